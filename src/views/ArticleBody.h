#pragma once

#include "HtmlBounds.h"

#include <QList>
#include <QString>
#include <QVariantList>

class QTextDocument;

namespace ArticleBody {

// Every picture of the read body as wide as the body in whole units, so
// inline pictures are exactly as wide as the text however their tags are
// written; a width or height of their own is dropped, so they keep their
// shape.
void widenPictures(QTextDocument &document, double bodyWidth);

// Paragraph direction from the paragraph's own letters: right to left when
// any is Arabic (or another right-to-left script), left to right when it has
// letters and all are Latin-like, right to left like the body otherwise. So
// an Arabic paragraph that opens with a Latin name is not flipped.
Qt::LayoutDirection paragraphDirection(QStringView text);
// Sets that direction on each paragraph of a document.
void applyParagraphDirections(QTextDocument &document);

// What a body may hold, so that the view lays out any body within a frame or
// two (measured in bench/); real articles stay well inside.
inline constexpr HtmlBounds::Limits Limits{32768, 1000, 32, 100};

// The body as the view shows it: its pictures widened, cut to the limits,
// every paragraph stating its direction. Pictures are kept only where they
// name a web location, so that nothing of the device is read to show them.
// The document's own font is left out, so the view's font and size apply.
QString shownText(const QString &html, double bodyWidth);

// One paragraph of the body as a screen reader reads it: its words on one
// line, and the first link it holds (empty when none).
struct ReadParagraph
{
    QString text;
    QString link;
    bool operator==(const ReadParagraph &) const = default;
};
// The body's paragraphs, within the same limits as the shown text; those
// that hold only pictures or blanks are left out.
QList<ReadParagraph> readParagraphs(const QString &html);
// The same as maps of "text" and "link", for a view's ReadParagraphs.
QVariantList readParagraphMaps(const QString &html);

} // namespace ArticleBody
