#include "ArticleBody.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

QString ArticleBody::widenPictures(const QString &html, double bodyWidth)
{
    const auto width = bodyWidth > 0 ? static_cast<long long>(std::floor(bodyWidth)) : 0LL;
    QString widened = html;
    widened.replace(u"<img "_s, u"<img width="_s + QString::number(width) + u' ',
                    Qt::CaseInsensitive);
    return widened;
}

Qt::LayoutDirection ArticleBody::paragraphDirection(QStringView text)
{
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
    // Nothing is touched when every paragraph is already set, so a view that
    // reports each change of its text does not go round for ever.
    QTextCursor cursor(&document);
    bool editing = false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        const Qt::LayoutDirection direction = paragraphDirection(block.text());
        const bool aligned = format.hasProperty(QTextFormat::BlockAlignment);
        if (format.layoutDirection() == direction && aligned)
            continue;
        format.setLayoutDirection(direction);
        if (!aligned)
            format.setAlignment(Qt::AlignLeading);
        if (!std::exchange(editing, true))
            cursor.beginEditBlock();
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
    if (editing)
        cursor.endEditBlock();
}
