#!/usr/bin/python3
"""Every way one screen opens another, by a screen reader's actions alone.

Starts the sample feed server and the real app, and reads and drives the app
only through AT-SPI, as a screen reader does: each flow starts on the first
home screen, presses its controls by their accessibility action, checks the
screen it reaches by the window's title and by the texts it reads out against
the documents the server answered, checks that nothing hidden is in the tree,
and goes back with the on-screen back control.

Run by CTest inside dbus-run-session under the UI tests' X server, with
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1:
    tst_screenreader.py --app dovrel-news --server dovrel-feed-server
Every wait polls for its condition up to a generous limit (--limit seconds).
"""

import argparse
import html.parser
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import traceback
import urllib.parse
import urllib.request
import xml.etree.ElementTree as ET

import pyatspi
from gi.repository import Atspi

APP_TITLE = "دوفرل"
TITLE_SEPARATOR = " — "

# The screens as the window's title names them, with what each reads out.
HOME = ("الرئيسية", "home")
ARTICLE = ("الخبر", "article")
VIDEOS = ("أقسام الفيديو", "videos")
VIDEO = ("الفيديو", "video")
WEATHER = ("الطقس", "weather")
SETTINGS = ("الإعدادات", "settings")
# A category's news and a video category's listing are named after it.
LOCAL = ("محليات", "category")
MIDDLE_EAST = ("الشرق الأوسط", "category")
UNNAMED_CATEGORY = ("أخبار القسم", "category")
INTERVIEWS = ("مقابلات", "listing")

# The error popup's message, as the app words it.
CONNECTION_ERROR = "Unable to receive data. Please check your internet connection"
MENU_BUTTON = "القائمة"
BACK_BUTTON = "رجوع"
# Controls of the window itself, which every screen shows.
SHELL_CONTROLS = {MENU_BUTTON, BACK_BUTTON, "الصفحة الرئيسية", "الطقس", "إلى أعلى الصفحة"}
# Controls only the side menu has.
MENU_ONLY_CONTROLS = {"إغلاق القائمة", "الإعدادات", "موقع دوفرل على الإنترنت"}

ROLE_BUTTON = pyatspi.ROLE_PUSH_BUTTON
ROLE_LINK = pyatspi.ROLE_LINK


class Failure(Exception):
    pass


class Node:
    """One accessible object as read at one moment."""

    def __init__(self, acc):
        self.acc = acc
        self.next_name = None  # the next button's
        self.role = acc.getRole()
        self.name = acc.name or ""
        self.path = acc.path
        states = acc.getState()
        self.visible = states.contains(pyatspi.STATE_VISIBLE)
        self.text = ""
        try:
            text = acc.queryText()
            self.text = text.getText(0, text.characterCount)
        except NotImplementedError:
            pass

    def __repr__(self):
        return "%s %r" % (pyatspi.Role(self.role).value_nick if hasattr(pyatspi.Role(self.role), "value_nick")
                          else self.role, self.name)

    def press(self):
        return self.act("Press")

    def act(self, name):
        """Does the action of that name, as AT-SPI names it ("Press", "Scroll Down")."""
        action = self.acc.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        wanted = name.replace(" ", "").lower()
        for i, offered in enumerate(names):
            if offered.replace(" ", "").lower() == wanted:
                return action.doAction(i)
        raise Failure("%r offers no %s action, only %r" % (self, name, names))


class ParagraphText(html.parser.HTMLParser):
    """The paragraphs of a body's HTML as a reader hears them."""

    def __init__(self):
        super().__init__()
        self.paragraphs = [""]

    def handle_starttag(self, tag, attrs):
        if tag in ("p", "br", "div"):
            self.paragraphs.append("")

    def handle_data(self, data):
        self.paragraphs[-1] += data

    def result(self):
        return [" ".join(p.split()) for p in self.paragraphs if p.strip()]


class Server:
    def __init__(self, path):
        self.process = subprocess.Popen([path, "--port", "0", "--exit-on-stdin-close"],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.base = self.process.stdout.readline().decode().strip()
        if not self.base.startswith("http://127.0.0.1:"):
            raise Failure("feed server printed no location")

    def app_arguments(self):
        return ["--feeds-location", self.base + "feeds/", "--site-location", self.base + "site/",
                "--maker-location", self.base + "maker/", "--vod-location", self.base + "vod/",
                "--youtube-location", self.base + "youtube/"]

    def _get(self, relative, data=None):
        with urllib.request.urlopen(self.base + relative, data=data, timeout=10) as answer:
            return answer.read()

    def document(self, path):
        """The document the app was last answered at path, asked again the same way."""
        entries = [e for e in json.loads(self._get("_control/log")) if e["path"] == path]
        if not entries:
            raise Failure("the app never asked for " + path)
        last = entries[-1]
        relative = path
        if last["query"]:
            relative += "?" + urllib.parse.urlencode(last["query"])
        data = urllib.parse.urlencode(last["body"]).encode() if last["method"] == "POST" else None
        return ET.fromstring(self._get(relative, data))

    def fail(self, path):
        """Every request to path fails until heal()."""
        self._get("_control/fail?path=%s&mode=500&count=100000" % path, b"")

    def heal(self):
        self._get("_control/reset", b"")

    def stop(self):
        self.process.stdin.close()
        self.process.wait(10)


def texts(document, tag):
    return [e.text or "" for e in document.iter(tag)]


class Reader:
    """The app as a screen reader sees it."""

    def __init__(self, pid, limit):
        self.pid = pid
        self.limit = limit
        self.app = None

    def wait(self, condition, what):
        """condition's first true value, polled until the overall limit."""
        deadline = time.monotonic() + self.limit
        last_error = None
        while time.monotonic() < deadline:
            try:
                value = condition()
                if value:
                    return value
            except (Failure, LookupError, NotImplementedError, RuntimeError) as error:
                last_error = error
            except Exception as error:  # D-Bus errors while the tree changes
                last_error = error
            time.sleep(0.1)  # the poll's pace, not a condition
        raise Failure("waited %d s for %s%s" % (self.limit, what,
                                                  " (last: %s)" % last_error if last_error else ""))

    def find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            candidate = desktop.getChildAtIndex(i)
            if candidate is not None and candidate.get_process_id() == self.pid:
                return candidate
        return None

    def connect(self):
        self.app = self.wait(lambda: (a := self.find_app()) and a.childCount > 0 and a,
                             "the app on the accessibility bus")
        # The tree changes under the reader: every read asks the app.
        self.app.set_cache_mask(Atspi.Cache.NONE)

    def frame(self):
        for i in range(self.app.childCount):
            child = self.app.getChildAtIndex(i)
            if child is not None and child.getRole() == pyatspi.ROLE_FRAME:
                return child
        raise Failure("no window")

    def nodes(self):
        """Every accessible object in the window, in reading order."""
        self.app.clear_cache()
        found = []

        def walk(acc):
            for i in range(acc.childCount):
                child = acc.getChildAtIndex(i)
                if child is not None:
                    found.append(Node(child))
                    walk(child)

        walk(self.frame())
        buttons = [n for n in found if n.role == ROLE_BUTTON]
        for node, following in zip(buttons, buttons[1:] + [None]):
            node.next_name = following.name if following else None
        return found

    def screen(self):
        title = self.frame().name or ""
        prefix = APP_TITLE + TITLE_SEPARATOR
        return title[len(prefix):] if title.startswith(prefix) else None


def busy(nodes):
    """A screen still loading: its loading notice is announced."""
    return any(n.role == pyatspi.ROLE_ALERT and n.name == "جار التحميل" for n in nodes)


# What a flow presses: each a name for the report and a test on a node.
def button(name):
    return (name, lambda n, docs: n.role == ROLE_BUTTON and n.name == name)


def link(name):
    return (name, lambda n, docs: n.role == ROLE_LINK and n.name == name)


class AfterAFailure:
    """Presses target while the server fails every request to path, waits
    for the reader to hear the error, then lets the retries through."""

    def __init__(self, path, target):
        self.path = path
        self.target = target

    def run(self, walk):
        walk.server.fail(self.path)
        walk.press(self.target)
        walk.reader.wait(lambda: [n for n in walk.reader.nodes()
                                  if n.role == pyatspi.ROLE_ALERT
                                  and " ".join(n.name.split()) == CONNECTION_ERROR],
                         "the error announced")
        walk.server.heal()


def element(docs, path, where, index):
    return docs(path).findall(".//" + where)[index]


def menu_entry(name):
    """A category of the side menu: the entry followed by its go-link."""
    def test(n, docs):
        return n.role == ROLE_BUTTON and n.name == name and n.next_name == "أخبار " + name
    return ("menu entry " + name, test)


def row_of(path, where, index):
    """A news row of the screen's document at path, read as headline then date."""
    def test(n, docs):
        row = element(docs, path, where, index)
        return n.role == ROLE_BUTTON and n.name.startswith(row.findtext("Title") + "، ")
    return ("row %d of %s" % (index, path), test)


def item_of(path, where, index, field="Title", prefix=""):
    """An item of a strip or list, read by its title alone."""
    def test(n, docs):
        return n.role == ROLE_BUTTON and n.name == prefix + element(docs, path, where,
                                                                      index).findtext(field)
    return ("item %d of %s" % (index, path), test)


HOME_DOC = "feeds/getHomePageV2.aspx"
CATEGORY_DOC = "feeds/getCategoryNews.aspx"
ARTICLE_DOC = "feeds/getNewsDetails.aspx"
VIDEO_CATEGORIES_DOC = "feeds/getVideosCategoriesV2.aspx"
LISTING_DOC = "feeds/getCategoryVideosListingV2.aspx"
VIDEO_DOC = "feeds/GetVideoDcontrols.aspx"
VIDEO_DETAILS_DOC = "feeds/getVideoDetails.aspx"
WEATHER_DOC = "feeds/getweather.aspx"

MENU = button(MENU_BUTTON)
VIDEOS_HEADING = button("فيديو")


class ScrolledTo:
    """Scrolls the list named list by its accessibility action (a page, or an
    item of a carousel, at a time) until target is in the tree, then presses
    it: Qt builds a list's rows only while they are in view."""

    def __init__(self, list_name, action, target):
        self.list_name = list_name
        self.action = action
        self.target = target

    def run(self, walk):
        what, test = self.target

        def reached():
            walk.documents.clear()
            nodes = walk.reader.nodes()
            matches = [n for n in nodes if test(n, walk.docs)]
            if len(matches) == 1:
                return matches[0].press()
            lists = [n for n in nodes if n.role == pyatspi.ROLE_LIST and n.name == self.list_name]
            if len(lists) != 1:
                raise Failure("%d lists named %r" % (len(lists), self.list_name))
            lists[0].act(self.action)
            raise Failure("%s not in the tree yet" % what)

        walk.reader.wait(reached, what + " scrolled to")


# Each flow: its name, what it presses from the first home screen, the screen
# it reaches and the screen that back leads to. The weather and the settings
# screen over the home screen have no back control: a reader leaves them by
# the logo, for another home screen.
FLOWS = [
    ("logo", [button("الصفحة الرئيسية")], HOME, HOME),
    ("menu-home-entry", [MENU, menu_entry("الرئيسية")], HOME, HOME),
    ("home-latest-news", [row_of(HOME_DOC, "lstLatestNews/*", 0)], ARTICLE, HOME),
    ("home-top-news", [item_of(HOME_DOC, "lstTopNews/*", 1)], ARTICLE, HOME),
    ("category-row", [MENU, menu_entry("محليات"), row_of(CATEGORY_DOC, "lstCategoryNews/*", 2)],
     ARTICLE, LOCAL),
    ("ticker", [item_of("feeds/getBreakingNews.aspx", "TopBreakingNews", 1, prefix="عاجل: ")],
     ARTICLE, HOME),
    ("menu-category", [MENU, menu_entry("محليات")], LOCAL, HOME),
    ("menu-sub-category", [MENU, menu_entry("عربي ودولي"), button("الشرق الأوسط")], MIDDLE_EAST, HOME),
    ("article-category-link", [row_of(HOME_DOC, "lstLatestNews/*", 0), link("أخبار كرة القدم")],
     UNNAMED_CATEGORY, ARTICLE),
    ("home-videos-heading", [VIDEOS_HEADING], VIDEOS, HOME),
    ("menu-videos-entry", [MENU, menu_entry("فيديو")], VIDEOS, HOME),
    ("video-category", [VIDEOS_HEADING, button("فيديوهات مقابلات")], INTERVIEWS, VIDEOS),
    ("home-top-video", [item_of(HOME_DOC, "lstTopVideos/*", 1, prefix="فيديو: ")], VIDEO, HOME),
    ("listing-video", [VIDEOS_HEADING, button("فيديوهات مقابلات"),
                       item_of(LISTING_DOC, "Videos/*", 1, "Name", "فيديو: ")], VIDEO, INTERVIEWS),
    ("weather-strip", [("weather strip", lambda n, d: n.role == ROLE_BUTTON
                        and n.name.startswith("الطقس: "))], WEATHER, HOME),
    ("menu-settings", [MENU, button("الإعدادات")], SETTINGS, HOME),
    ("article-after-a-failure",
     [AfterAFailure(ARTICLE_DOC, row_of(HOME_DOC, "lstLatestNews/*", 0))], ARTICLE, HOME),
    # Last: back on the home screen, its list stays where these scrolled it.
    ("home-top-news-beyond-the-view",
     [ScrolledTo("أهم الأخبار", "Scroll Left", item_of(HOME_DOC, "lstTopNews/*", 5))],
     ARTICLE, HOME),
    ("home-row-beyond-the-view",
     [ScrolledTo("آخر الأخبار", "Scroll Down", row_of(HOME_DOC, "lstLatestNews/*", 26))],
     ARTICLE, HOME),
    ("category-row-beyond-the-view",
     [MENU, menu_entry("محليات"),
      ScrolledTo("أخبار القسم", "Scroll Down", row_of(CATEGORY_DOC, "lstCategoryNews/*", 30))],
     ARTICLE, LOCAL),
]


class Walk:
    def __init__(self, reader, server):
        self.reader = reader
        self.server = server
        self.documents = {}

    def docs(self, path):
        if path not in self.documents:
            self.documents[path] = self.server.document(path)
        return self.documents[path]

    def settled(self, screen):
        """The nodes of screen once it shows, done loading, or None."""
        if self.reader.screen() != screen:
            return None
        nodes = self.reader.nodes()
        return None if busy(nodes) else nodes

    def press(self, target):
        what, test = target

        def pressed():
            self.documents.clear()
            matches = [n for n in self.reader.nodes() if test(n, self.docs)]
            if len(matches) != 1:
                raise Failure("%d controls for %s: %r" % (len(matches), what, matches))
            return matches[0].press()

        self.reader.wait(pressed, "one control for " + what + " to press")

    def check_nothing_hidden(self, nodes, below):
        problems = []
        # The action bar's weather strip reads its city and temperature.
        strip = [n.name for n in nodes if n.role == ROLE_BUTTON and n.name.startswith("الطقس: ")]
        shell = SHELL_CONTROLS.union(strip, *(name.split(" ")[1:] for name in strip))
        menu_open = any(n.name == "إغلاق القائمة" for n in nodes if n.visible)
        for n in nodes:
            if not menu_open and n.role == ROLE_BUTTON and n.name in MENU_ONLY_CONTROLS:
                problems.append("closed menu's %r" % n)
            if n.role == pyatspi.ROLE_ALERT:
                problems.append("alert %r" % n)
            if n.path in below and n.name not in shell:
                problems.append("%r of the screen below" % n)
        radios = [n.name for n in nodes if n.role == pyatspi.ROLE_RADIO_BUTTON]
        problems += ["radio %r twice" % r for r in set(radios) if radios.count(r) > 1]
        if problems:
            raise Failure("hidden in the tree: " + "; ".join(problems))

    def check_reads(self, kind, nodes):
        """The texts a reader hears on a screen of that kind match the server's documents."""
        self.documents.clear()
        heard = [" ".join(t.split()) for n in nodes for t in (n.name, n.text) if t]
        expected = []
        first = lambda path, where: element(self.docs, path, where, 0)
        if kind == "home":
            row = first(HOME_DOC, "lstLatestNews/*")
            expected.append(row.findtext("Title") + "، " + row.findtext("PublishDate"))
        elif kind == "category":
            row = first(CATEGORY_DOC, "lstCategoryNews/*")
            expected.append(row.findtext("Title") + "، " + row.findtext("PublishDate"))
        elif kind == "article":
            news = first(ARTICLE_DOC, "news")
            title = news.findtext("Title")
            if not any(n.role == pyatspi.ROLE_HEADING and n.name == title for n in nodes):
                raise Failure("no heading reads the title %r" % title)
            body = ParagraphText()
            body.feed(news.findtext("LongDescription"))
            expected += [news.findtext(f) for f in ("CategoryName", "PublishingDate",
                                                    "PublishingTime", "SourceName")]
            expected += body.result()
        elif kind == "videos":
            expected.append("فيديوهات " + first(VIDEO_CATEGORIES_DOC, "lstVideosCategory/*")
                            .findtext("Name"))
        elif kind == "listing":
            expected.append("فيديو: " + first(LISTING_DOC, "Videos/*").findtext("Name"))
        elif kind == "video":
            expected.append("فيديو: " + first(VIDEO_DOC, "RelVideos/*").findtext("Name"))
            description = ParagraphText()
            description.feed(first(VIDEO_DETAILS_DOC, "HighlightedVideo").findtext("LongDescription"))
            expected += description.result()
        elif kind == "weather":
            expected += ["الطقس في " + e.text for e in
                         self.docs(WEATHER_DOC).findall(".//cityName")[:3]]
        missing = [e for e in expected if not any(e in h for h in heard)]
        if missing:
            raise Failure("not read: %r" % missing)
        return True

    def home_at_rest(self):
        """Back to the first home screen, the menu closed, by the back control."""
        def there():
            nodes = self.reader.nodes()
            closer = [n for n in nodes if n.name == "إغلاق القائمة" and n.role == ROLE_BUTTON]
            back = [n for n in nodes if n.name == BACK_BUTTON and n.role == ROLE_BUTTON]
            if closer:
                closer[0].press()
                raise Failure("the menu was open")
            if back:
                back[0].press()
                raise Failure("a back control on %r" % self.reader.frame().name)
            if self.settled(HOME[0]) is None:
                raise Failure("the window's title is %r" % self.reader.frame().name)
            return True

        self.reader.wait(there, "the first home screen")

    def leave(self, nodes):
        """The back control, or the logo where a screen has none."""
        names = {n.name for n in nodes if n.role == ROLE_BUTTON}
        self.press(button(BACK_BUTTON if BACK_BUTTON in names else "الصفحة الرئيسية"))

    def flow(self, presses, screen, below_screen):
        title, kind = screen
        self.home_at_rest()
        below = set()
        for target in presses:
            # Objects may go while the tree is read (a strip reloads): read again.
            below = self.reader.wait(lambda: {n.path for n in self.reader.nodes()}, "the tree")
            if isinstance(target, (AfterAFailure, ScrolledTo)):
                target.run(self)
            else:
                self.press(target)
        self.reader.wait(lambda: self.settled(title), "the screen " + title)
        # Pictures and lists may still come in: the texts are polled for.
        self.reader.wait(lambda: self.check_reads(kind, self.settled(title) or []),
                         "the texts of " + title)
        nodes = self.reader.wait(lambda: self.settled(title), title)
        self.check_nothing_hidden(nodes, below)
        self.leave(nodes)
        self.reader.wait(lambda: self.settled(below_screen[0]), "back on " + below_screen[0])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--server", required=True)
    parser.add_argument("--window-size", default="375x667")
    parser.add_argument("--limit", type=float, default=60)
    parser.add_argument("--verbose", action="store_true", help="the tree of a failed flow")
    parser.add_argument("--only", help="a regular expression of the flows to walk")
    options = parser.parse_args()

    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        print("needs a session bus: run it inside dbus-run-session", file=sys.stderr)
        return 2
    server = Server(options.server)
    home = tempfile.TemporaryDirectory()
    environment = dict(os.environ, HOME=home.name, XDG_CONFIG_HOME=home.name + "/config",
                       XDG_DATA_HOME=home.name + "/data", XDG_CACHE_HOME=home.name + "/cache",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    app = subprocess.Popen([options.app, "--window-size", options.window_size] + server.app_arguments(), env=environment)
    failures = []
    try:
        reader = Reader(app.pid, options.limit)
        reader.connect()
        walk = Walk(reader, server)
        for name, presses, screen, below in FLOWS:
            if options.only and not re.search(options.only, name):
                continue
            started = time.monotonic()
            try:
                walk.flow(presses, screen, below)
                print("PASS   %s (%.1f s)" % (name, time.monotonic() - started), flush=True)
            except Exception as failure:  # a flow's failure, or the bus's: the next flow goes on
                failures.append(name)
                print("FAIL!  %s: %s" % (name, failure), flush=True)
                if not isinstance(failure, Failure):
                    traceback.print_exc()
                if options.verbose:
                    tree = reader.wait(reader.nodes, "the tree")
                    print("\n".join("       %r %r" % (n, n.text[:80]) for n in tree))
            if app.poll() is not None:
                failures.append("the app ended with %d" % app.returncode)
                break
    except Exception:
        traceback.print_exc()
        failures.append("the walk")
    finally:
        if app.poll() is None:
            app.terminate()
            app.wait(10)
        server.stop()
    print("%d failed: %s" % (len(failures), ", ".join(failures)) if failures else "all flows passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
