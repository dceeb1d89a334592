#pragma once

#include "FeedElement.h"

// The home document and the latest-news pages, read into the item sequences
// that the home screen shows and the weather texts of the action bar. Items
// are elements of the document; each list reads the texts it shows of them.
struct WeatherTexts
{
    QString picture;
    QString city;
    QString currentTemp;
};

struct HomeDocument
{
    QList<FeedElement> topNews;
    QList<FeedElement> topVideos;
    QList<FeedElement> latestNews;
    WeatherTexts weather;

    static HomeDocument read(const FeedElement &root);
    static WeatherTexts readWeather(const FeedElement &root);
};

struct LatestNewsPage
{
    QList<FeedElement> latestNews;

    static LatestNewsPage read(const FeedElement &root);
};
