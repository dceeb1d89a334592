// Element names that the site leaves open, as this server writes them; the
// app's readers use the same names.
//
// - Root elements (readers never look at them): HomePage, LatestNews,
//   CategoryNews, BreakingNews, Categories, NewsDetails, Weather,
//   VideoHighlighted, VideosCategories, CategoryVideos, VideoDetails,
//   VideoControls, Result (device requests), MobileFeed (VOD platform).
// - Headline, publishing date and time, video marker of topnews, latestnews,
//   news and TopVideo items: FeedElementNames.h (Title, PublishDate,
//   PublishTime, HasVideo with "True" or "False").
// - Breaking-news text inside TopBreakingNews: Title.
// - A gallery slide inside picturesgallery: GalleryItem, holding picture.
// - Texts of a Video item (video strips, listing, companion lists): Name,
//   PublishingDate, PublishingTime, as in HighlightedVideo; also Viewed,
//   CategoryID, VideoType, YoutubeVideoID, ItworksId.
// - Texts of a video Category: Name, Description, VideosCount.
// - Home document lstCategory/category: Id, Name; lstSubCategory/subcategory:
//   id, Name, ParentId.
// - Answer to the two device requests: Result/Status with "OK".
// - VOD mobile feed besides iOSHighlink: androidLink, Title.

#include "DocumentBuilder.h"

#include "BodyHtml.h"
#include "SampleContent.h"
#include "feed/FeedElementNames.h"

#include <QXmlStreamWriter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The Latin-1 constant is converted once, on first use, and the static string outlives every
// document, so returning a reference is sound. The three functions below work the same way.
const QString &headlineName()
{
    static const QString name = QString::fromLatin1(FeedElementNames::Headline);
    return name;
}

const QString &publishDateName()
{
    static const QString name = QString::fromLatin1(FeedElementNames::PublishDate);
    return name;
}

const QString &publishTimeName()
{
    static const QString name = QString::fromLatin1(FeedElementNames::PublishTime);
    return name;
}

const QString &hasVideoName()
{
    static const QString name = QString::fromLatin1(FeedElementNames::HasVideo);
    return name;
}

QString flag(bool set)
{
    return set ? u"True"_s : u"False"_s;
}

// Articles may have no video, so this overload has a third value, "0", that the one for Video
// lacks. The switch has no default, which lets compilers warn when a new kind is added without a
// case.
QString videoTypeText(NewsArticle::VideoKind kind)
{
    switch (kind) {
    case NewsArticle::VideoKind::YouTube:
        return u"1"_s;
    case NewsArticle::VideoKind::Vod:
        return u"2"_s;
    case NewsArticle::VideoKind::None:
        break;
    }
    return u"0"_s;
}

// Every kind other than Vod is written as "1", so a new Video kind needs its own branch here.
QString videoTypeText(Video::Kind kind)
{
    return kind == Video::Kind::Vod ? u"2"_s : u"1"_s;
}

// Cuts one page out of a list without running past its end: with 25 items, first 20 and count 10
// give the last 5. The guard on count matters because QList::mid() takes -1 to mean everything up
// to the end. A page outside the list is empty, so the caller writes an empty list element rather
// than failing.
template <typename T> QList<T> slice(const QList<T> &items, qsizetype first, qsizetype count)
{
    if (first < 0 || count <= 0 || first >= items.size())
        return {};
    return items.mid(first, count);
}

// Collects one XML document in memory. The constructor opens the root element, callers add
// balanced start() and end() pairs inside it, and finish() closes the root and hands over the
// bytes. An end() too many would close the root early and leave later elements outside it.
class XmlDocument
{
public:
    explicit XmlDocument(const QString &root) : m_writer(&m_bytes)
    {
        m_writer.setAutoFormatting(true);
        m_writer.setAutoFormattingIndent(1);
        m_writer.writeStartDocument();
        m_writer.writeStartElement(root);
    }

    void start(const QString &name) { m_writer.writeStartElement(name); }
    void end() { m_writer.writeEndElement(); }
    // The writer escapes the value, so plain text and HTML can both be passed as they are. An
    // empty or null value still produces the element, with no content.
    void text(const QString &name, const QString &value) { m_writer.writeTextElement(name, value); }
    void number(const QString &name, qint64 value) { text(name, QString::number(value)); }

    QByteArray finish()
    {
        // Closes whatever is still open, which is why builders do not end the root element
        // themselves. Nothing may be written after this.
        m_writer.writeEndDocument();
        return m_bytes;
    }

private:
    // Must stay declared before m_writer: the writer is constructed on a pointer to these bytes
    // and has to be destroyed before them.
    QByteArray m_bytes;
    QXmlStreamWriter m_writer;
};

// Shared by the home document and the latest-news pages, so an item has the same fields in both.
void writeLatestNews(XmlDocument &doc, const NewsArticle &news, const SampleContent &content)
{
    doc.start(u"latestnews"_s);
    doc.number(u"Id"_s, news.id);
    doc.text(u"Thumbnail"_s, news.thumbnail);
    doc.text(headlineName(), news.title);
    doc.text(publishDateName(), news.date);
    doc.text(publishTimeName(), news.time);
    doc.text(u"CategoryName"_s, content.categoryName(news.categoryId));
    doc.text(hasVideoName(), flag(news.hasVideo()));
    doc.end();
}

void writeVideoItem(XmlDocument &doc, const Video &video)
{
    doc.start(u"Video"_s);
    doc.number(u"id"_s, video.id);
    doc.text(u"Thumbnail"_s, video.thumbnail);
    doc.text(u"Name"_s, video.name);
    doc.text(u"PublishingDate"_s, video.date);
    doc.text(u"PublishingTime"_s, video.time);
    doc.number(u"Viewed"_s, video.views);
    doc.number(u"CategoryID"_s, video.categoryId);
    doc.text(u"VideoType"_s, videoTypeText(video.kind));
    doc.text(u"YoutubeVideoID"_s, video.youtubeId);
    doc.text(u"ItworksId"_s, video.vodId);
    doc.end();
}

// The list element is written even when there are no videos; the pointers must not be null, as
// they are dereferenced unchecked.
void writeVideoList(XmlDocument &doc, const QString &listName, const QList<const Video *> &videos)
{
    doc.start(listName);
    for (const Video *video : videos)
        writeVideoItem(doc, *video);
    doc.end();
}

// An unknown video gives an empty HighlightedVideo element.
void writeHighlightedVideo(XmlDocument &doc, const Video *video, const QString &description)
{
    doc.start(u"HighlightedVideo"_s);
    if (video) {
        doc.number(u"id"_s, video->id);
        doc.text(u"Name"_s, video->name);
        doc.text(u"Picture"_s, video->picture);
        doc.text(u"Thumbnail"_s, video->thumbnail);
        doc.text(u"PublishingDate"_s, video->date);
        doc.text(u"PublishingTime"_s, video->time);
        doc.number(u"CategoryID"_s, video->categoryId);
        doc.number(u"Viewed"_s, video->views);
        // The test is for null, not empty: callers pass QString() to leave the element out. For a
        // known video, videoDetails() passes a string that is not null, since BodyHtml::video()
        // adds a picture even when there are no paragraphs.
        if (!description.isNull())
            doc.text(u"LongDescription"_s, description);
        doc.text(u"VideoType"_s, videoTypeText(video->kind));
        doc.text(u"YoutubeVideoID"_s, video->youtubeId);
        doc.text(u"ItworksId"_s, video->vodId);
    }
    doc.end();
}

} // namespace

// The base location has to end in "/", because "site/" is appended directly: a base ending in
// "host/" gives "host/site/".
DocumentBuilder::DocumentBuilder(const SampleContent &content, const QString &baseLocation)
    : m_content(content), m_base(baseLocation), m_site(baseLocation + u"site/"_s)
{}

QByteArray DocumentBuilder::home() const
{
    XmlDocument doc(u"HomePage"_s);

    doc.start(u"lstTopNews"_s);
    for (const NewsArticle *news : m_content.topNews()) {
        doc.start(u"topnews"_s);
        doc.number(u"Id"_s, news->id);
        doc.text(u"Picture"_s, news->picture);
        doc.text(headlineName(), news->title);
        doc.text(u"CategoryName"_s, m_content.categoryName(news->categoryId));
        doc.end();
    }
    doc.end();

    doc.start(u"lstTopVideos"_s);
    for (const Video *video : m_content.topVideos()) {
        doc.start(u"TopVideo"_s);
        doc.number(u"Id"_s, video->id);
        doc.text(u"Thumbnail"_s, video->thumbnail);
        // Here the video's name goes out under the headline element, whereas writeVideoItem() uses
        // Name.
        doc.text(headlineName(), video->name);
        doc.end();
    }
    doc.end();

    doc.start(u"lstLatestNews"_s);
    // HomeLatestCount is an upper limit; a shorter list is written whole.
    for (const NewsArticle &news : slice(m_content.latestNews(), 0, HomeLatestCount))
        writeLatestNews(doc, news, m_content);
    doc.end();

    doc.start(u"lstTopBreakingNews"_s);
    for (const BreakingItem &item : m_content.breakingNews()) {
        doc.start(u"TopBreakingNews"_s);
        doc.number(u"NewsID"_s, item.newsId);
        doc.text(headlineName(), item.text);
        doc.end();
    }
    doc.end();

    doc.start(u"lstCategory"_s);
    for (const MenuEntry &entry : m_content.menu()) {
        doc.start(u"category"_s);
        doc.number(u"Id"_s, entry.id);
        doc.text(u"Name"_s, entry.name);
        doc.end();
    }
    doc.end();
    // Subcategories form one flat list, tied to their category by ParentId: a menu entry 3 with
    // subcategories 31 and 32 gives two items with ParentId 3. XML names are case-sensitive, so
    // the lowercase id here and the Id above are different names to a reader.
    doc.start(u"lstSubCategory"_s);
    for (const MenuEntry &entry : m_content.menu()) {
        for (const SubCategory &sub : entry.subCategories) {
            doc.start(u"subcategory"_s);
            doc.number(u"id"_s, sub.id);
            doc.text(u"Name"_s, sub.name);
            doc.number(u"ParentId"_s, entry.id);
            doc.end();
        }
    }
    doc.end();

    const City &city = m_content.defaultCity();
    doc.start(u"weather"_s);
    doc.text(u"Picture"_s, city.state + u".png"_s);
    doc.text(u"city"_s, city.name);
    doc.text(u"CurrentTemp"_s, city.temperature);
    doc.end();

    return doc.finish();
}

// Both bounds come from the caller and go through slice(), so a page beyond the last article is a
// valid document with an empty lstLatestNews.
QByteArray DocumentBuilder::latestNewsPage(qsizetype first, qsizetype count) const
{
    XmlDocument doc(u"LatestNews"_s);
    doc.start(u"lstLatestNews"_s);
    for (const NewsArticle &news : slice(m_content.latestNews(), first, count))
        writeLatestNews(doc, news, m_content);
    doc.end();
    return doc.finish();
}

// The argument first is an item index, not a page number: the second page starts at
// CategoryPageSize. Items resemble those of writeLatestNews() but omit CategoryName, as the whole
// page belongs to one category.
QByteArray DocumentBuilder::categoryNewsPage(int categoryId, qsizetype first) const
{
    XmlDocument doc(u"CategoryNews"_s);
    doc.start(u"lstCategoryNews"_s);
    for (const NewsArticle *news :
         slice(m_content.categoryNews(categoryId), first, CategoryPageSize)) {
        doc.start(u"news"_s);
        doc.number(u"Id"_s, news->id);
        doc.text(u"Thumbnail"_s, news->thumbnail);
        doc.text(headlineName(), news->title);
        doc.text(publishDateName(), news->date);
        doc.text(publishTimeName(), news->time);
        doc.text(hasVideoName(), flag(news->hasVideo()));
        doc.end();
    }
    doc.end();
    return doc.finish();
}

QByteArray DocumentBuilder::breakingNews() const
{
    XmlDocument doc(u"BreakingNews"_s);
    doc.start(u"lstTopBreakingNews"_s);
    for (const BreakingItem &item : m_content.breakingNews()) {
        doc.start(u"TopBreakingNews"_s);
        doc.number(u"NewsID"_s, item.newsId);
        doc.text(headlineName(), item.text);
        doc.end();
    }
    doc.end();
    return doc.finish();
}

// Carries the same menu as home(), but nests subcategories inside their category instead of
// linking them by ParentId. An entry without any has a ChildrensCnt of 0 and an empty
// SubCategories element.
QByteArray DocumentBuilder::categories() const
{
    XmlDocument doc(u"Categories"_s);
    doc.start(u"lstCategory"_s);
    for (const MenuEntry &entry : m_content.menu()) {
        doc.start(u"category"_s);
        doc.number(u"Id"_s, entry.id);
        doc.text(u"Name"_s, entry.name);
        doc.number(u"ChildrensCnt"_s, entry.subCategories.size());
        doc.start(u"SubCategories"_s);
        for (const SubCategory &sub : entry.subCategories) {
            doc.start(u"SubCategory"_s);
            doc.number(u"id"_s, sub.id);
            doc.text(u"Name"_s, sub.name);
            doc.end();
        }
        // The first end() closes SubCategories, the second closes category.
        doc.end();
        doc.end();
    }
    doc.end();
    return doc.finish();
}

QByteArray DocumentBuilder::article(int newsId) const
{
    XmlDocument doc(u"NewsDetails"_s);
    doc.start(u"lstNewsDetails"_s);
    // An unknown id leaves lstNewsDetails empty, so the reader gets a well-formed document without
    // a news element.
    if (const NewsArticle *news = m_content.article(newsId)) {
        doc.start(u"news"_s);
        doc.number(u"Id"_s, news->id);
        // Written literally rather than through headlineName(), so changing the constant in
        // FeedElementNames does not alter this document.
        doc.text(u"Title"_s, news->title);
        doc.text(u"CategoryName"_s, m_content.categoryName(news->categoryId));
        doc.number(u"CategoryID"_s, news->categoryId);
        doc.text(u"PublishingDate"_s, news->date);
        doc.text(u"PublishingTime"_s, news->time);
        doc.number(u"Viewed"_s, news->views);
        doc.text(u"SourceName"_s, news->source);
        // The body is HTML carried as text, so the XML writer escapes its markup. An ampersand in
        // the article is therefore escaped twice, and a reader gets the HTML back after one round
        // of XML decoding.
        doc.text(u"LongDescription"_s, BodyHtml::article(*news, m_content, m_site));
        doc.text(u"hasMulitiplePictures"_s, flag(!news->gallery.isEmpty()));
        doc.start(u"picturesgallery"_s);
        for (const QString &slide : news->gallery) {
            doc.start(u"GalleryItem"_s);
            doc.text(u"picture"_s, slide);
            doc.end();
        }
        doc.end();
        doc.text(u"Picture"_s, news->picture);
        doc.text(u"Thumbnail"_s, news->thumbnail);
        doc.text(u"hasYoutubeVideo"_s, flag(news->hasVideo()));
        doc.text(u"YoutubeVideoId"_s, news->youtubeId);
        doc.text(u"VideoType"_s, videoTypeText(news->video));
        doc.text(u"ItworksId"_s, news->vodId);
        doc.end();
    }
    doc.end();
    return doc.finish();
}

QByteArray DocumentBuilder::weather() const
{
    // Unlike the home document, picture values here are complete locations;
    // a city without a state has none.
    const QString folder = m_site + u"weatherstateimages/"_s;
    // The prefix picks the picture variant: state "rain" gives rain.png with no prefix and
    // bg-rain.png with "bg-". For an empty state the result is a null string, so the element is
    // written without content.
    const auto picture = [&folder](const QString &prefix, const QString &state) {
        return state.isEmpty() ? QString() : folder + prefix + state + u".png"_s;
    };
    XmlDocument doc(u"Weather"_s);
    doc.start(u"Weathers"_s);
    for (const City &city : m_content.cities()) {
        doc.start(u"City"_s);
        doc.text(u"cityID"_s, city.id);
        doc.text(u"cityName"_s, city.name);
        doc.text(u"LastUpdated"_s, city.lastUpdated);
        doc.text(u"CurrentTemperature"_s, city.temperature);
        doc.text(u"CurrentState"_s, city.stateText);
        doc.text(u"D1Picture"_s, picture({}, city.state));
        doc.text(u"D1High"_s, city.high);
        doc.text(u"D1Low"_s, city.low);
        doc.text(u"windCondition"_s, city.wind);
        doc.text(u"Humidity"_s, city.humidity);
        doc.text(u"BGweather"_s, picture(u"bg-"_s, city.state));
        // D1 is the current day, filled from the city's own fields above, so the forecast days
        // start at D2: index 0 becomes D2 and index 3 becomes D5. The number of groups follows the
        // length of the list, with no padding for missing days.
        for (qsizetype d = 0; d < city.days.size(); ++d) {
            const DayForecast &day = city.days.at(d);
            const QString prefix = u"D"_s + QString::number(d + 2);
            doc.text(prefix + u"Name"_s, day.dayName);
            doc.text(prefix + u"Num"_s, day.dayNumber);
            doc.text(prefix + u"Month"_s, day.month);
            doc.text(prefix + u"Picture"_s, picture({}, day.state));
            doc.text(prefix + u"High"_s, day.high);
            doc.text(prefix + u"Low"_s, day.low);
        }
        doc.end();
    }
    doc.end();
    return doc.finish();
}

QByteArray DocumentBuilder::highlightedVideo() const
{
    XmlDocument doc(u"VideoHighlighted"_s);
    // The null description leaves LongDescription out; only videoDetails() supplies one.
    writeHighlightedVideo(doc, m_content.highlightedVideo(), QString());
    return doc.finish();
}

QByteArray DocumentBuilder::highlightedVideo(int categoryId) const
{
    const QList<const Video *> videos = m_content.categoryVideos(categoryId);
    XmlDocument doc(u"VideoHighlighted"_s);
    // The first video of the category stands for it. In an empty category value() falls back to
    // null, which becomes an empty HighlightedVideo.
    writeHighlightedVideo(doc, videos.value(0, nullptr), QString());
    return doc.finish();
}

QByteArray DocumentBuilder::videoCategories() const
{
    constexpr qsizetype StripLength = 8;
    XmlDocument doc(u"VideosCategories"_s);
    doc.start(u"lstVideosCategory"_s);
    for (const VideoCategory &category : m_content.videoCategories()) {
        const QList<const Video *> videos = m_content.categoryVideos(category.id);
        doc.start(u"Category"_s);
        doc.number(u"Id"_s, category.id);
        doc.text(u"Name"_s, category.name);
        doc.text(u"Description"_s, category.description);
        // This is the full size of the category, not the length of the strip: with 12 videos it
        // says 12 while 8 are listed below.
        doc.number(u"VideosCount"_s, videos.size());
        writeVideoList(doc, u"Videos"_s, videos.mid(0, StripLength));
        doc.end();
    }
    doc.end();
    return doc.finish();
}

// An offset past the end, or a category without videos, gives an empty Videos element.
QByteArray DocumentBuilder::categoryVideosPage(int categoryId, qsizetype first,
                                               qsizetype count) const
{
    XmlDocument doc(u"CategoryVideos"_s);
    writeVideoList(doc, u"Videos"_s, slice(m_content.categoryVideos(categoryId), first, count));
    return doc.finish();
}

QByteArray DocumentBuilder::videoDetails(int videoId) const
{
    const Video *video = m_content.video(videoId);
    XmlDocument doc(u"VideoDetails"_s);
    // The body is built only for a video that was found, since BodyHtml::video() takes a reference
    // and a null pointer must not be dereferenced.
    writeHighlightedVideo(doc, video, video ? BodyHtml::video(*video, m_site) : QString());
    return doc.finish();
}

// Writes two lists drawn from the same category, neither containing the video itself: Videos holds
// the most viewed, RelVideos the next ones in category order. A video may appear in both.
QByteArray DocumentBuilder::videoCompanions(int categoryId, int videoId) const
{
    constexpr qsizetype ListLength = 6;
    const QList<const Video *> videos = m_content.categoryVideos(categoryId);

    QList<const Video *> others;
    std::copy_if(videos.cbegin(), videos.cend(), std::back_inserter(others),
                 [videoId](const Video *video) { return video->id != videoId; });

    QList<const Video *> mostViewed = others;
    // The stable sort keeps videos with equal views in category order, so repeated requests give
    // the same list. It has to run before the cut to ListLength, or popular videos late in the
    // category would be lost.
    std::stable_sort(mostViewed.begin(), mostViewed.end(),
                     [](const Video *a, const Video *b) { return a->views > b->views; });
    mostViewed = mostViewed.mid(0, ListLength);

    // Related: the videos that follow this one in its category, wrapping round.
    QList<const Video *> related;
    const auto self = std::find_if(videos.cbegin(), videos.cend(),
                                   [videoId](const Video *video) { return video->id == videoId; });
    // Starts just after the video itself, or at the beginning when the category does not contain
    // it. For ids 10, 11, 12, 13 and video 12, start is 3 and the loop below yields 13, 10, 11.
    const qsizetype start = self == videos.cend() ? 0 : (self - videos.cbegin()) + 1;
    // Limiting i to the size of the category allows one round at most, so a short category gives
    // fewer entries instead of repeats. With no videos the body does not run, which also avoids a
    // modulo by zero.
    for (qsizetype i = 0; i < videos.size() && related.size() < ListLength; ++i) {
        const Video *candidate = videos.at((start + i) % videos.size());
        // When the video is in the category, a full round meets it last; this test keeps it out of
        // its own list.
        if (candidate->id != videoId)
            related.append(candidate);
    }

    XmlDocument doc(u"VideoControls"_s);
    writeVideoList(doc, u"Videos"_s, mostViewed);
    writeVideoList(doc, u"RelVideos"_s, related);
    return doc.finish();
}

QByteArray DocumentBuilder::acknowledgement() const
{
    XmlDocument doc(u"Result"_s);
    doc.text(u"Status"_s, u"OK"_s);
    return doc.finish();
}

QByteArray DocumentBuilder::vodMobileFeed(const QString &vodId) const
{
    XmlDocument doc(u"MobileFeed"_s);
    // An unknown id still gets a document, but with an empty iOSHighlink as its only element, so a
    // reader must check the value and not just the presence of the element.
    if (m_content.isVodId(vodId)) {
        // Streams hang off the base location, not the site folder, and both platform elements
        // carry the same location.
        const QString stream = m_base + u"vod/stream/"_s + vodId;
        doc.text(u"iOSHighlink"_s, stream);
        doc.text(u"androidLink"_s, stream);
        doc.text(u"Title"_s, m_content.vodTitle(vodId));
    } else {
        doc.text(u"iOSHighlink"_s, QString());
    }
    return doc.finish();
}
