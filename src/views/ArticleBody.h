#pragma once

#include <QString>

class QTextDocument;

namespace ArticleBody {

// Every "<img " of the body, in any letter case, gets a width attribute of
// the body's width in whole units, so inline pictures are exactly as wide as
// the text.
QString widenPictures(const QString &html, double bodyWidth);

// Paragraph direction from the paragraph's own letters: right to left when
// any is Arabic (or another right-to-left script), left to right when it has
// letters and all are Latin-like, right to left like the body otherwise. So
// an Arabic paragraph that opens with a Latin name is not flipped.
Qt::LayoutDirection paragraphDirection(QStringView text);
// Sets that direction on each paragraph of a laid-out body; a paragraph
// without an alignment of its own starts at its leading edge.
void applyParagraphDirections(QTextDocument &document);

} // namespace ArticleBody
