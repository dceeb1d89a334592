#pragma once

#include "FeedElement.h"

#include <QList>
#include <QString>

// The article document: its root holds lstNewsDetails with one news element.
struct ArticleDocument
{
    QString title;
    QString categoryName;
    QString categoryId;
    QString publishingDate;
    QString publishingTime;
    QString viewed;
    QString sourceName;
    QString longDescription;
    bool hasMultiplePictures = false;
    QList<FeedElement> gallery; // the slides, in document order
    QString picture;
    bool hasYoutubeVideo = false;
    QString youtubeVideoId;

    // Absent elements read as empty texts and unset flags.
    static ArticleDocument read(const FeedElement &root);
};

// What the picture area shows for each kind of article.
struct ArticleLayout
{
    bool singlePicture;
    bool gallery;
    bool playButton;
    bool playButtonRaised; // 24 units above the centre of the picture area
    bool placeholderBackground;

    static ArticleLayout of(bool hasGallery, bool hasVideo);
};
