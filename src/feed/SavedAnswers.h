#pragma once

#include "FeedElement.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The last good answer of each request a reader may want to read again
// without a network: a screen whose request fails shows what it showed
// before, and the app opens on the last home document at once. What is kept
// is outside input like any answer: it is read with the same reader and
// bounds, and what does not read back counts as absent.
class SavedAnswers
{
public:
    // What is kept; each kind keeps its own number of answers, the least
    // recently used going first.
    enum class Kind
    {
        Home,             // the home document: one
        Categories,       // the side menu's categories: one
        CategoryNews,     // a category's first page: the latest twenty categories
        Article,          // an article: the latest fifty
        VideoCategories,  // the video sections: one
        HighlightedVideo, // the highlighted video of the video screen: one
        Weather,          // the weather: the latest ten requests (it names no city yet: one)
    };

    struct Saved
    {
        FeedElement root;
        QDateTime savedAt; // UTC
    };

    virtual ~SavedAnswers() = default;

    // The answer kept for the request, named by its endpoint path and its
    // encoded values (the query of a GET, the form of a POST). Nothing when
    // none is kept; what is kept but does not read back as a document
    // within the endpoint's bound is removed and counts as absent. A read
    // makes the answer the most recently used of its kind.
    virtual std::optional<Saved> read(Kind kind, const QString &path, const QByteArray &values) = 0;
    // Keeps a body that was read without fault, in place of the one kept for
    // the same request, atomically; the least recently used answers go when
    // the kind's number or the whole store's bound is passed.
    virtual void keep(Kind kind, const QString &path, const QByteArray &values,
                      const QByteArray &body) = 0;
};
