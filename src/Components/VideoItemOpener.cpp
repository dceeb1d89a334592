/*
 * Describes the fields a video row reads and turns a tap on a row into a push of the details
 * screen. roles() and open() share IdPath, so the id is looked up under the same path the list was
 * told to read.
 */
#include "VideoItemOpener.h"

#include "ScreenContext.h"
#include "SharedConstants.h"
#include "SlideTransition.h"
#include "feed/DecimalId.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString IdPath = u"id"_s;

} // namespace

VideoItemOpener::VideoItemOpener(ScreenContext &shell, QObject *parent)
    : QObject(parent), m_shell(shell), m_transition(new SlideTransition(this))
{}

QList<FeedListModel::Role> VideoItemOpener::roles(const SharedConstants &constants)
{
    using Kind = FeedListModel::Role::Kind;
    return {{"videoId", IdPath},
            {"name", u"Name"_s},
            {"date", u"PublishingDate"_s},
            {"thumbnailUrl", u"Thumbnail"_s, Kind::Picture, constants.VideosImagesLocation()}};
}

void VideoItemOpener::open(const FeedListModel *videos, int row)
{
    if (!videos)
        return;
    // An id that is not one would reach the details request as it is.
    const std::optional<QString> videoId = DecimalId::plain(videos->text(row, IdPath));
    if (!videoId)
        return;
    // The checked id is passed on, not the row's raw text, so the details screen gets a plain
    // decimal.
    m_shell.push(u"VideosDetailsView"_s, {{u"VideoId"_s, *videoId}}, *m_transition);
}
