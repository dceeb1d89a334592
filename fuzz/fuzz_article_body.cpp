// libFuzzer target: any bytes as an article answer, through the document
// reader, the article reader and the body pass, as the article screen reads
// them; then the body as the view reads it, which must ask for nothing but
// web locations.

#include "feed/ArticleDocument.h"
#include "feed/FeedDocument.h"
#include "platform/WebAddress.h"
#include "views/ArticleBody.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextObjectInterface>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Pictures sized as the view's Text item sizes them before they arrive: a
// side the markup does not give counts 16. (QTextDocument's own handler
// counts 0, on which its layout of a full-width picture never ends.)
class PictureSizes final : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &format) override
    {
        const QTextImageFormat picture = format.toImageFormat();
        return {picture.width() > 0 ? picture.width() : 16.0,
                picture.height() > 0 ? picture.height() : 16.0};
    }
    void drawObject(QPainter *, const QRectF &, QTextDocument *, int, const QTextFormat &) override
    {}
};

// Reads rich text as the view does; a location that is not a web one is a
// finding.
class ViewDocument final : public QTextDocument
{
public:
    ViewDocument() { documentLayout()->registerHandler(QTextFormat::ImageObject, &m_pictures); }

private:
    PictureSizes m_pictures;

protected:
    QVariant loadResource(int, const QUrl &name) override
    {
        if (!WebAddress::isWeb(name)) {
            std::fprintf(stderr, "the shown body asks for %s\n", qPrintable(name.toString()));
            std::abort();
        }
        return {};
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Rich text needs fonts, so an application with a screen of its own.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Never destroyed: its font caches stay reachable rather than leak at exit.
    static const QGuiApplication *app = new QGuiApplication(*argc, *argv);
    Q_UNUSED(app);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<FeedElement> root = FeedDocument::parse(bytes);
    if (!root)
        return 0;
    const ArticleDocument article = ArticleDocument::read(*root);
    const QString shown = ArticleBody::shownText(article.longDescription, 375);
    ViewDocument view;
    view.setHtml(shown);
    view.setTextWidth(375);
    view.documentLayout()->documentSize();
    return 0;
}

#include "fuzz_article_body.moc"
