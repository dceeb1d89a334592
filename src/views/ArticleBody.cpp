#include "ArticleBody.h"

#include <QRegularExpression>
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
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        format.setLayoutDirection(paragraphDirection(block.text()));
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
    cursor.endEditBlock();
}

QString ArticleBody::withParagraphDirections(const QString &html)
{
    if (html.trimmed().isEmpty())
        return {};
    QTextDocument document;
    document.setHtml(html);
    applyParagraphDirections(document);
    static const QRegularExpression bodyStyle(u"<body style=\"[^\"]*\">"_s);
    return document.toHtml().replace(bodyStyle, u"<body>"_s);
}
