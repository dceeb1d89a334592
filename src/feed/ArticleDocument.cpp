/*
 * Copies the news element of an article's feed document into plain fields, and works out from two
 * facts about an article what its picture area shows. The two parts do not call each other, and
 * neither reports an error.
 */
#include "ArticleDocument.h"

using namespace Qt::Literals::StringLiterals;

ArticleDocument ArticleDocument::read(const FeedElement &root)
{
    ArticleDocument article;
    const FeedElement *details = root.child(u"lstNewsDetails");
    const FeedElement *news = details ? details->child(u"news") : nullptr;
    // With either level absent the article goes back as constructed: empty texts, false flags, no
    // slides.
    if (!news)
        return article;
    article.title = news->text(u"Title");
    article.categoryName = news->text(u"CategoryName");
    article.categoryId = news->text(u"CategoryID");
    article.publishingDate = news->text(u"PublishingDate");
    article.publishingTime = news->text(u"PublishingTime");
    article.viewed = news->text(u"Viewed");
    article.sourceName = news->text(u"SourceName");
    article.longDescription = news->text(u"LongDescription");
    // The element's name is spelled so by the feed server.
    article.hasMultiplePictures = news->flag(u"hasMulitiplePictures");
    if (const FeedElement *gallery = news->child(u"picturesgallery"))
        article.gallery = gallery->children();
    article.picture = news->text(u"Picture");
    // Trimmed before the check below, so that an id of blanks alone counts as no id.
    article.youtubeVideoId = news->text(u"YoutubeVideoId").trimmed();
    // A flagged video without an id has nothing to play.
    article.hasYoutubeVideo = news->flag(u"hasYoutubeVideo") && !article.youtubeVideoId.isEmpty();
    return article;
}

ArticleLayout ArticleLayout::of(bool hasGallery, bool hasVideo)
{
    // In field order: gallery and video give {false, true, true, true, false}, neither gives
    // {true, false, false, false, true}.
    return {!hasGallery, hasGallery, hasVideo, hasGallery && hasVideo, !hasGallery && !hasVideo};
}
