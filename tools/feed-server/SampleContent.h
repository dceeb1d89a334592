#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The sample site's data: Arabic news, categories, videos and weather, built
// once and the same on every run, so tests can name ids and counts.

struct NewsArticle
{
    enum class VideoKind
    {
        None,
        YouTube,
        Vod
    };

    int id = 0;
    int categoryId = 0;
    QString title;
    QString date;
    QString time;
    QString picture;     // lead picture under newsimages/, empty when the article has none
    QString thumbnail;   // under newsimages/
    QStringList gallery; // slides under GalleryImages/, empty without a gallery
    VideoKind video = VideoKind::None;
    QString youtubeId;
    QString vodId;
    int views = 0;
    QString source;
    QStringList paragraphs;
    QString bodyPicture; // the picture inside the body, under newsimages/
    int relatedId = 0;   // an article the body links to, 0 for none

    bool hasVideo() const { return video != VideoKind::None; }
};

struct SubCategory
{
    int id = 0;
    QString name;
};

// An entry of the side menu: a news category, or one of the special ids
// (0 opens the home screen, -2 the video section).
struct MenuEntry
{
    int id = 0;
    QString name;
    QList<SubCategory> subCategories;
};

struct Video
{
    enum class Kind
    {
        YouTube,
        Vod
    };

    int id = 0;
    int categoryId = 0;
    QString name;
    QString date;
    QString time;
    QString picture;   // under VideosImages/
    QString thumbnail; // under VideosImages/
    Kind kind = Kind::YouTube;
    QString youtubeId; // empty for a video that lives on the VOD platform
    QString vodId;     // empty for a YouTube video
    int views = 0;
    QStringList paragraphs;
    QString bodyPicture;
};

struct VideoCategory
{
    int id = 0;
    QString name;
    QString description;
};

struct BreakingItem
{
    int newsId = 0; // 0 for a flash that has no article
    QString text;
};

struct DayForecast
{
    QString dayName;
    QString dayNumber;
    QString month;
    QString state; // picture key, see PictureGenerator
    QString high;
    QString low;
};

struct City
{
    QString id;
    QString name;
    QString lastUpdated;
    QString temperature;
    QString stateText;
    QString state; // picture key of today's weather
    QString high;
    QString low;
    QString wind;
    QString humidity;
    QList<DayForecast> days;
};

class SampleContent
{
public:
    // The categories' own counts add up to this; a longer sequence repeats
    // their shuffled order, a shorter one is its beginning.
    static constexpr int DefaultLatestNewsCount = 420;
    static constexpr int MinimumLatestNewsCount = 30;
    static constexpr int MaximumLatestNewsCount = 20000;

    explicit SampleContent(int latestNewsCount = DefaultLatestNewsCount);

    // Newest first; item i of this list is item number i of the site's
    // latest-news sequence.
    const QList<NewsArticle> &latestNews() const { return m_latest; }
    const NewsArticle *article(int id) const;
    QString categoryName(int categoryId) const { return m_categoryNames.value(categoryId); }
    // Newest first. A category with sub-categories lists their news too; an
    // unknown id gives an empty list.
    QList<const NewsArticle *> categoryNews(int categoryId) const;
    QList<const NewsArticle *> topNews() const;
    const QList<MenuEntry> &menu() const { return m_menu; }
    const QList<BreakingItem> &breakingNews() const { return m_breaking; }

    const QList<VideoCategory> &videoCategories() const { return m_videoCategories; }
    QList<const Video *> categoryVideos(int categoryId) const;
    const Video *video(int id) const;
    QList<const Video *> topVideos() const;
    const Video *highlightedVideo() const;
    bool isVodId(const QString &vodId) const;
    QString vodTitle(const QString &vodId) const;

    const QList<City> &cities() const { return m_cities; }
    const City &defaultCity() const;

private:
    void buildNews(int count);
    void buildMenu();
    void buildBreakingNews();
    void buildVideos();
    void buildCities();

    QList<NewsArticle> m_latest;
    QHash<int, qsizetype> m_articleIndex;
    QHash<int, QString> m_categoryNames;
    QHash<int, int> m_parentOf;
    QList<MenuEntry> m_menu;
    QList<BreakingItem> m_breaking;
    QList<VideoCategory> m_videoCategories;
    QList<Video> m_videos;
    QHash<int, qsizetype> m_videoIndex;
    QHash<QString, QString> m_vodTitles;
    QList<City> m_cities;
};
