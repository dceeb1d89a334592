/*
 * Reads the markup once from left to right and writes a plain copy, taking text and tags in turn;
 * each tag handler returns the position where reading goes on. Two stacks hold what is open:
 * elements written to the output, and elements left out inside them. A start tag that can hold
 * content first writes the ends it implies, is then counted with any parents made up for it, and
 * lands on one of the two stacks. An end tag tries the left-out stack first, so that the end of a
 * dropped element closes nothing that was written.
 */
#include "HtmlBounds.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isNameChar(QChar c)
{
    // The colon lets prefixed names such as "o:p" through whole. The same set decides which
    // attribute names are written out again.
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' || c == u':' ||
           c == u'.';
}

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Elements that Qt's reader never gives children.
bool isVoid(const QString &name)
{
    return name == "br"_L1 || name == "hr"_L1 || name == "img"_L1 || name == "meta"_L1;
}

// Inline elements that a new paragraph closes on its way to an open one.
bool isInline(const QString &name)
{
    static const QStringList names{u"a"_s,    u"b"_s,     u"big"_s,  u"cite"_s,   u"code"_s,
                                   u"em"_s,   u"font"_s,  u"i"_s,    u"kbd"_s,    u"s"_s,
                                   u"samp"_s, u"small"_s, u"span"_s, u"strike"_s, u"strong"_s,
                                   u"sub"_s,  u"sup"_s,   u"tt"_s,   u"u"_s,      u"var"_s};
    return names.contains(name);
}

// Left out with everything up to their end tag.
bool isLeftOutWhole(const QString &name)
{
    return name == "script"_L1 || name == "style"_L1;
}

// The parents an element may only stand in, as Qt's reader places it: it
// closes whatever is open above the nearest of them.
QStringList contextOf(const QString &name)
{
    if (name == "td"_L1 || name == "th"_L1)
        return {u"tr"_s};
    if (name == "tr"_L1)
        return {u"table"_s, u"thead"_s, u"tbody"_s, u"tfoot"_s};
    if (name == "thead"_L1 || name == "tbody"_L1 || name == "tfoot"_L1 || name == "caption"_L1)
        return {u"table"_s};
    if (name == "dt"_L1)
        return {u"dl"_s};
    // With dl and dt open, a dd finds dt nearest and stays inside it. A second dd closes the
    // first, and the next dt finds only dl and closes both dd and dt.
    if (name == "dd"_L1)
        return {u"dt"_s, u"dl"_s};
    return {};
}

struct Attribute
{
    // Views into the input, not copies, so a tag must be written out while the caller's string
    // still lives.
    QStringView name;
    QStringView value;
    bool hasValue = false;
    bool singleQuoted = false;
};

struct StartTag
{
    QString name;
    QList<Attribute> attributes;
    bool selfClosed = false;
};

class Bounder
{
public:
    Bounder(QStringView html, const HtmlBounds::Limits &limits) : m_limits(limits)
    {
        m_cut = html.size() > limits.length;
        m_in = html.left(limits.length);
        // A cut between the two halves of a surrogate pair would leave half a character at the
        // end, so that half goes too.
        if (m_cut && !m_in.isEmpty() && m_in.back().isHighSurrogate())
            m_in.chop(1);
        m_out.reserve(m_in.size());
    }

    QString run()
    {
        qsizetype pos = 0;
        while (pos < m_in.size()) {
            const qsizetype lt = m_in.indexOf(u'<', pos);
            if (lt < 0) {
                // Only this last run can touch the cut; a run that ends at a "<" is whole.
                text(m_in.mid(pos), m_cut);
                break;
            }
            text(m_in.mid(pos, lt - pos), false);
            pos = markup(lt);
        }
        return std::move(m_out);
    }

private:
    void text(QStringView run, bool atCut)
    {
        // A reference that the cut broke would show as its letters.
        if (atCut) {
            // "fish &am" becomes "fish ". An "&" more than 32 characters before the end is taken
            // as plain text and stays, as does one with a ";" after it.
            const qsizetype amp = run.lastIndexOf(u'&');
            if (amp >= 0 && run.size() - amp <= 32 && run.indexOf(u';', amp) < 0)
                run = run.left(amp);
        }
        m_out += run;
    }

    qsizetype endOf(QStringView what, qsizetype from) const
    {
        const qsizetype at = m_in.indexOf(what, from, Qt::CaseInsensitive);
        // Without a match the end of the input is returned, so an unclosed comment or declaration
        // takes the rest of the markup with it.
        return at < 0 ? m_in.size() : at + what.size();
    }

    qsizetype markup(qsizetype lt)
    {
        // A "<" as the last character gets a null QChar here, matches none of the cases and comes
        // out as "&lt;".
        const QChar next = lt + 1 < m_in.size() ? m_in[lt + 1] : QChar();
        if (m_in.mid(lt).startsWith(u"<!--"))
            return endOf(u"-->", lt + 4);
        // Comes after the comment test, because a comment may hold a ">" that would end it too
        // early here.
        if (next == u'!' || next == u'?')
            return endOf(u">", lt);
        if (next == u'/') {
            qsizetype pos = lt + 2;
            while (pos < m_in.size() && isNameChar(m_in[pos]))
                ++pos;
            const QString name = m_in.mid(lt + 2, pos - lt - 2).toString().toLower();
            const qsizetype gt = m_in.indexOf(u'>', pos);
            // An end tag that the cut broke is left out with the rest.
            if (gt < 0)
                return m_in.size();
            if (!name.isEmpty())
                endTag(name);
            return gt + 1;
        }
        if (isAsciiLetter(next))
            return startTag(lt);
        m_out += u"&lt;"_s;
        return lt + 1;
    }

    // Reads the tag at lt; a tag without its ">" is left out.
    qsizetype startTag(qsizetype lt)
    {
        StartTag tag;
        qsizetype pos = lt + 1;
        while (pos < m_in.size() && isNameChar(m_in[pos]))
            ++pos;
        tag.name = m_in.mid(lt + 1, pos - lt - 1).toString().toLower();
        while (true) {
            while (pos < m_in.size() && isSpace(m_in[pos]))
                ++pos;
            if (pos >= m_in.size())
                return m_in.size();
            const QChar c = m_in[pos];
            if (c == u'>') {
                ++pos;
                break;
            }
            if (c == u'/') {
                tag.selfClosed = true;
                ++pos;
                continue;
            }
            // A slash counts only when nothing but spaces or slashes follows it before the ">": in
            // "<b / x>" the attribute takes the mark back.
            tag.selfClosed = false;
            const qsizetype nameStart = pos;
            while (pos < m_in.size() && !isSpace(m_in[pos]) && m_in[pos] != u'=' &&
                   m_in[pos] != u'>' && m_in[pos] != u'/')
                ++pos;
            Attribute attribute;
            attribute.name = m_in.mid(nameStart, pos - nameStart);
            // Looks ahead for "=" past spaces without moving pos, so that in "a b=1" the name a
            // stays without a value and b is read next.
            qsizetype after = pos;
            while (after < m_in.size() && isSpace(m_in[after]))
                ++after;
            if (after < m_in.size() && m_in[after] == u'=') {
                pos = after + 1;
                while (pos < m_in.size() && isSpace(m_in[pos]))
                    ++pos;
                if (pos >= m_in.size())
                    return m_in.size();
                attribute.hasValue = true;
                const QChar quote = m_in[pos];
                if (quote == u'"' || quote == u'\'') {
                    const qsizetype close = m_in.indexOf(quote, pos + 1);
                    // A quote that never closes makes the whole rest part of the value, so the tag
                    // and everything after it are dropped.
                    if (close < 0)
                        return m_in.size();
                    attribute.value = m_in.mid(pos + 1, close - pos - 1);
                    attribute.singleQuoted = quote == u'\'';
                    pos = close + 1;
                } else {
                    const qsizetype valueStart = pos;
                    // A slash belongs to an unquoted value: "<a href=x/>" gives "x/" and does not
                    // close itself.
                    while (pos < m_in.size() && !isSpace(m_in[pos]) && m_in[pos] != u'>')
                        ++pos;
                    attribute.value = m_in.mid(valueStart, pos - valueStart);
                }
            }
            // Names are written out unescaped, so one with other characters, such as a stray
            // quote, is dropped along with its value. all_of is true for an empty name, hence the
            // separate test.
            const bool plainName =
                std::all_of(attribute.name.begin(), attribute.name.end(), isNameChar);
            if (!attribute.name.isEmpty() && plainName)
                tag.attributes << attribute;
        }
        // The inner search passes the end tag's name and the outer one its ">", so tags inside a
        // script are not read as markup.
        if (isLeftOutWhole(tag.name) && !tag.selfClosed)
            return endOf(u">", endOf(QString(u"</"_s + tag.name), pos));
        open(tag);
        return pos;
    }

    void open(const StartTag &tag)
    {
        const bool picture = tag.name == "img"_L1;
        if (picture && m_pictures >= m_limits.pictures)
            return;
        const bool leaf = isVoid(tag.name) || tag.selfClosed;
        // Inside a left-out element everything that can hold content is left out as well, even if
        // the limits would allow it, so that end tags pair up. Pictures and other childless
        // elements can still be written.
        if (!leaf && !m_deeper.empty()) {
            openDeeper(tag.name);
            return;
        }
        QStringList madeUp;
        if (!leaf) {
            // Must run before the parents and the depth are worked out, since both depend on what
            // is still open. These ends are written even if the element itself is then left out.
            closeImplied(tag.name);
            madeUp = madeUpParents(tag.name);
        }
        // Made-up parents count like any other element, and the whole group is written or none of
        // it. With a limit of 10 and 8 written, a lone td needs 3 places: 8 + 2 >= 10, so it is
        // left out. With 7 written it fits and the count becomes 10.
        const bool tooMany = m_elements + madeUp.size() >= m_limits.elements;
        const bool tooDeep = !leaf && m_open.size() + madeUp.size() >= m_limits.depth;
        if (tooMany || tooDeep) {
            if (!leaf)
                openDeeper(tag.name);
            return;
        }
        // Counted only once the tag is sure to be written, so elements left out use up none of the
        // limits.
        m_pictures += picture ? 1 : 0;
        m_elements += madeUp.size() + 1;
        for (const QString &parent : madeUp) {
            m_out += u'<' + parent + u'>';
            m_open << parent;
        }
        emitStartTag(tag);
        if (!leaf)
            m_open << tag.name;
    }

    // The table parts that Qt's reader would make up around a lone cell or
    // row, written out instead.
    QStringList madeUpParents(const QString &name) const
    {
        // A td with nothing open comes out as "<table><tr><td>"; with a table but no row open only
        // the tr is added.
        if ((name == "td"_L1 || name == "th"_L1) && !m_open.contains(u"tr"_s)) {
            if (!m_open.contains(u"table"_s))
                return {u"table"_s, u"tr"_s};
            return {u"tr"_s};
        }
        if (name == "tr"_L1 && nearest(contextOf(name)) < 0)
            return {u"table"_s};
        return {};
    }

    // The ends that Qt's reader would imply, written out, so that it sees
    // the same elements open as counted here.
    void closeImplied(const QString &name)
    {
        if (name == "p"_L1) {
            // With p and b open, a new p steps over b, finds p and writes "</b></p>". A div in
            // between stops the walk, and the outer p stays open.
            qsizetype i = m_open.size() - 1;
            while (i >= 0 && isInline(m_open[i]))
                --i;
            if (i >= 0 && m_open[i] == "p"_L1)
                closeFrom(i);
            return;
        }
        if (name == "li"_L1) {
            // Only an li that is innermost is closed; with a ul or a b open inside it, the new
            // item nests.
            if (!m_open.isEmpty() && m_open.last() == "li"_L1)
                closeFrom(m_open.size() - 1);
            return;
        }
        // With table, tr, td and b open, a new td finds tr at index 1 and closes from 2, writing
        // "</b></td>". Names without a context get -1 and close nothing.
        const qsizetype parent = nearest(contextOf(name));
        if (parent >= 0)
            closeFrom(parent + 1);
    }

    qsizetype nearest(const QStringList &names) const
    {
        // Goes from the innermost element outwards, so in nested tables the inner one is found
        // first.
        for (qsizetype i = m_open.size() - 1; i >= 0; --i) {
            if (names.contains(m_open[i]))
                return i;
        }
        return -1;
    }

    void closeFrom(qsizetype index)
    {
        while (m_open.size() > index)
            m_out += u"</"_s + m_open.takeLast() + u'>';
    }

    void openDeeper(const QString &name)
    {
        // The stack and its counts must change together; endTag() relies on the counts to know
        // that its loop will find the name.
        m_deeper.push_back(name);
        ++m_deeperCount[name];
    }

    void endTag(const QString &name)
    {
        // Elements left out above the depth bound take their end tags along.
        if (m_deeperCount.value(name) > 0) {
            // With b and i left out, "</b>" drops both, as i was opened inside b. The count above
            // zero means the name is met before the stack runs empty.
            while (true) {
                const QString top = m_deeper.back();
                m_deeper.pop_back();
                --m_deeperCount[top];
                if (top == name)
                    return;
            }
        }
        const qsizetype index = m_open.lastIndexOf(name);
        if (index < 0)
            return; // nothing to close: Qt's reader ignores it too
        // The left-out elements all lie inside the written one that ends here, so they end with
        // it.
        m_deeper.clear();
        m_deeperCount.clear();
        closeFrom(index);
    }

    void emitStartTag(const StartTag &tag)
    {
        m_out += u'<' + tag.name;
        for (const Attribute &attribute : tag.attributes) {
            m_out += u' ' + attribute.name;
            if (!attribute.hasValue)
                continue;
            QString value = attribute.value.toString();
            // Single-quoted values are read without references, double-quoted
            // ones with them.
            if (attribute.singleQuoted)
                value.replace(u'&', u"&amp;"_s);
            // Comes after the "&" replacement, which would otherwise escape this one's own "&"
            // again: 'a&b"c' becomes "a&amp;b&quot;c".
            value.replace(u'"', u"&quot;"_s);
            m_out += u"=\""_s + value + u'"';
        }
        m_out += tag.selfClosed ? u" />"_s : u">"_s;
    }

    const HtmlBounds::Limits m_limits;
    QStringView m_in;
    bool m_cut = false;
    QString m_out;
    // Names of the written elements still open, outermost first. Its size stays within the depth
    // limit, which keeps the searches through it short.
    QStringList m_open;
    // Left-out elements still open, innermost last. The limits do not bound its size, so it is
    // never searched by name; the counts below answer that in one lookup.
    std::vector<QString> m_deeper;
    QHash<QString, int> m_deeperCount;
    int m_pictures = 0;
    qsizetype m_elements = 0;
};

} // namespace

QString HtmlBounds::bounded(QStringView html, const Limits &limits)
{
    return Bounder(html, limits).run();
}
