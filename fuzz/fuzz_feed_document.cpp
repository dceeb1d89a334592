// libFuzzer target: any bytes through the document reader and, when they make
// a root, through the home and latest-news readers, as the app reads answers.

#include "FuzzSink.h"
#include "feed/FeedDocument.h"
#include "feed/FeedElementNames.h"
#include "feed/HomeDocument.h"

#include <cstddef>
#include <cstdint>

namespace {

using FuzzSink::sink;
using FuzzSink::touch;

// What the screens ask of every list item.
std::size_t touchItem(const FeedElement &item)
{
    static const QString headline = QString::fromLatin1(FeedElementNames::Headline);
    static const QString publishDate = QString::fromLatin1(FeedElementNames::PublishDate);
    static const QString hasVideo = QString::fromLatin1(FeedElementNames::HasVideo);
    return touch(item) + touch(item.text(u"Id")) + touch(item.text(headline)) +
           touch(item.text(publishDate)) + std::size_t(item.flag(hasVideo));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // No copy: reads past the input's end then land outside libFuzzer's buffer.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<FeedElement> root = FeedDocument::parse(bytes);
    if (!root)
        return 0;

    std::size_t sum = touch(*root);
    const HomeDocument home = HomeDocument::read(*root);
    for (const QList<FeedElement> *list : {&home.topNews, &home.topVideos, &home.latestNews}) {
        for (const FeedElement &item : *list)
            sum += touchItem(item);
    }
    sum += touch(home.weather.picture) + touch(home.weather.city) + touch(home.weather.currentTemp);
    const LatestNewsPage page = LatestNewsPage::read(*root);
    for (const FeedElement &item : page.latestNews)
        sum += touchItem(item);
    sink = sum;
    return 0;
}
