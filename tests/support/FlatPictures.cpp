/*
 * Answers each request with the same small picture: the factory's managers swap the requested
 * address for a data: URL, which Qt decodes itself, so nothing leaves the process.
 */
#include "FlatPictures.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

using namespace Qt::Literals::StringLiterals;

namespace {

class FlatPictures final : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request,
                                 QIODevice *data) override
    {
        // Built on the first request and then shared by every manager; C++ runs this initialiser
        // once even when threads race for it.
        static const QUrl picture = [] {
            QImage image(16, 9, QImage::Format_RGB32);
            image.fill(QColor(u"#6a8caf"_s));
            QBuffer png;
            png.open(QIODevice::WriteOnly);
            image.save(&png, "PNG");
            return QUrl(u"data:image/png;base64,"_s + QString::fromLatin1(png.data().toBase64()));
        }();
        QNetworkRequest local(request);
        local.setUrl(picture);
        return QNetworkAccessManager::createRequest(op, local, data);
    }
};

} // namespace

QNetworkAccessManager *FlatPicturesFactory::create(QObject *parent)
{
    return new FlatPictures(parent);
}
