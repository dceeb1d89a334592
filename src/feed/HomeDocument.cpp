/*
 * Reads the home document's item lists and weather texts, and a latest-news page, from a root
 * element by fixed names.
 */
#include "HomeDocument.h"

using namespace Qt::Literals::StringLiterals;

HomeDocument HomeDocument::read(const FeedElement &root)
{
    HomeDocument document;
    document.topNews = root.items(u"lstTopNews", u"topnews");
    document.topVideos = root.items(u"lstTopVideos", u"TopVideo");
    document.latestNews = root.items(u"lstLatestNews", u"latestnews");
    document.weather = readWeather(root);
    return document;
}

WeatherTexts HomeDocument::readWeather(const FeedElement &root)
{
    // Filled by position: the order must match the fields of WeatherTexts, all strings, so a swap
    // would still compile.
    return {root.text(u"weather/Picture"), root.text(u"weather/city"),
            root.text(u"weather/CurrentTemp")};
}

LatestNewsPage LatestNewsPage::read(const FeedElement &root)
{
    return {root.items(u"lstLatestNews", u"latestnews")};
}
