/*
 * Turns an article's HTML into the markup the view shows and into the paragraphs a screen reader
 * reads. Both paths first cut the markup to the limits and parse it into a document that loads no
 * resources. The shown path then edits that document in place, pictures first and directions last,
 * and writes it out as HTML again. The read path only walks its blocks, gathering text and links.
 */
#include "ArticleBody.h"

#include "platform/WebAddress.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

void ArticleBody::widenPictures(QTextDocument &document, double bodyWidth)
{
    // Rounded down, so a body 359.6 wide gives pictures 359 wide, not wider than the text. Zero, a
    // negative width or NaN gives 0.
    const double width = bodyWidth > 0 ? std::floor(bodyWidth) : 0;
    // Collected first and applied afterwards, because setting a format can split or merge the
    // fragments the iterator is walking. The positions stay valid, as a new format moves no text.
    QList<std::pair<int, QTextImageFormat>> pictures; // position and format
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            format.setWidth(width);
            format.clearProperty(QTextFormat::ImageHeight);
            // Each picture is one character of its fragment.
            for (int i = 0; i < fragment.length(); ++i)
                pictures.append({fragment.position() + i, format});
        }
    }
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (const auto &[position, format] : std::as_const(pictures)) {
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
    cursor.endEditBlock();
}

Qt::LayoutDirection ArticleBody::paragraphDirection(QStringView text)
{
    // A right-to-left letter decides at once, while a left-to-right one is only remembered. "Qt
    // في" returns right to left at its first Arabic letter, "Qt 6" left to right, and "2024" or an
    // empty paragraph right to left, since digits are not letters of either kind.
    bool latin = false;
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
            return Qt::RightToLeft;
        case QChar::DirL:
            latin = true;
            break;
        default:
            break;
        }
    }
    return latin ? Qt::LeftToRight : Qt::RightToLeft;
}

void ArticleBody::applyParagraphDirections(QTextDocument &document)
{
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // setBlockFormat() replaces the whole format, so the block's own is the starting point; a
        // fresh one would lose its margins, alignment and heading level.
        QTextBlockFormat format = block.blockFormat();
        format.setLayoutDirection(paragraphDirection(block.text()));
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
    cursor.endEditBlock();
}

namespace {

// Reads markup without fetching anything it names: a picture or style sheet
// of the body could name a file, a device or a slow host.
class InertDocument final : public QTextDocument
{
protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

bool isWeb(const QString &location)
{
    // Parsed without a base address, so a relative name such as "a.png" has no host and does not
    // count as web.
    return WebAddress::isWeb(QUrl(location));
}

// Pictures and cell backgrounds that name no web location are left out.
void keepOnlyWebPictures(QTextDocument &document)
{
    QList<int> pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextCursor at(block);
        if (QTextTable *table = at.currentTable()) {
            QTextTableCell cell = table->cellAt(at);
            QTextCharFormat format = cell.format();
            if (format.hasProperty(QTextFormat::BackgroundImageUrl) &&
                !isWeb(format.stringProperty(QTextFormat::BackgroundImageUrl))) {
                format.clearProperty(QTextFormat::BackgroundImageUrl);
                // cell.format() returned a copy, so the change reaches the document only here. A
                // cell with several blocks is visited once for each, and the later visits find the
                // property already gone.
                cell.setFormat(format);
            }
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat() && !isWeb(format.toImageFormat().name())) {
                for (int i = 0; i < fragment.length(); ++i)
                    pictures << fragment.position() + i;
            }
        }
    }
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    // From the last to the first, so that a removal shifts no position still to come: with
    // pictures at 3 and 7, removing 3 first would move the other to 6.
    for (auto position = pictures.crbegin(); position != pictures.crend(); ++position) {
        cursor.setPosition(*position);
        cursor.setPosition(*position + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();
}

} // namespace

QList<ArticleBody::ReadParagraph> ArticleBody::readParagraphs(const QString &html)
{
    InertDocument document;
    document.setHtml(HtmlBounds::bounded(html, Limits));
    QList<ReadParagraph> paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        ReadParagraph paragraph;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                continue;
            // A fragment is a run of one format, so a word partly in bold arrives in pieces. They
            // are joined with nothing between, as any real space is in the text already.
            paragraph.text += it.fragment().text();
            // An anchor without an address leaves the link empty, so a later one can still fill
            // it. A link around a picture alone is not taken, as pictures are skipped above.
            if (paragraph.link.isEmpty() && format.isAnchor())
                paragraph.link = format.anchorHref();
        }
        // Also turns line breaks inside the paragraph, which Qt keeps as U+2028, into plain
        // spaces.
        paragraph.text = paragraph.text.simplified();
        if (!paragraph.text.isEmpty())
            paragraphs.append(paragraph);
    }
    return paragraphs;
}

QVariantList ArticleBody::readParagraphMaps(const QString &html)
{
    QVariantList maps;
    for (const ReadParagraph &paragraph : readParagraphs(html))
        maps.append(QVariantMap{{u"text"_s, paragraph.text}, {u"link"_s, paragraph.link}});
    return maps;
}

QString ArticleBody::shownText(const QString &html, double bodyWidth)
{
    // toHtml() writes a whole page even for an empty document, so a blank body returns early to
    // stay empty.
    if (html.trimmed().isEmpty())
        return {};
    InertDocument document;
    document.setHtml(HtmlBounds::bounded(html, Limits));
    keepOnlyWebPictures(document);
    widenPictures(document, bodyWidth);
    applyParagraphDirections(document);
    static const QRegularExpression bodyStyle(u"<body style=\"[^\"]*\">"_s);
    return document.toHtml().replace(bodyStyle, u"<body>"_s);
}
