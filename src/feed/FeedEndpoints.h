#pragma once

#include <QStringView>
#include <QtGlobal>

// The feed endpoints the app sends to, each with the most bytes of answer it
// takes: a few times the largest answer the endpoint gives, so that a broken
// or hostile server costs a reader at most that much data per send, also
// for a body that never ends or a small compressed one that unpacks to a
// gibibyte. The figures are some 16 times the sample server's largest
// answer, in powers of two and 64 KiB at the least; the article and the
// video page carry free HTML, so they get more; the two device requests and
// the VOD platform's feed answer a few lines. Within a body, each list keeps
// at most FeedElement::MaxItems items.
namespace FeedEndpoints {

struct Bound
{
    QStringView path; // ending in "/": every path below it
    qint64 maxBodyBytes;
};

inline constexpr qint64 KiB = 1024;

inline constexpr Bound Bounds[] = {
    {u"getHomePageV2.aspx", 256 * KiB},               // 15 KiB in the sample
    {u"getNews.aspx", 256 * KiB},                     // 10 KiB, a page of 30
    {u"getCategoryNews.aspx", 256 * KiB},             // 12 KiB, a page of 40
    {u"getBreakingNews.aspx", 64 * KiB},              // 1 KiB
    {u"getCategoriesV2.aspx", 64 * KiB},              // 2 KiB
    {u"getNewsDetails.aspx", 512 * KiB},              // 2 KiB, a body of free HTML
    {u"getweather.aspx", 128 * KiB},                  // 8 KiB
    {u"getVideoHighlighted.aspx", 64 * KiB},          // 0.5 KiB
    {u"getVideosCategoriesV2.aspx", 256 * KiB},       // 15 KiB
    {u"getCategoryVideosListingV2.aspx", 64 * KiB},   // 4 KiB, a page of 10
    {u"getVideoDetails.aspx", 256 * KiB},             // 1 KiB, a description of free HTML
    {u"GetVideoDcontrols.aspx", 128 * KiB},           // 5 KiB
    {u"SetDeviceForPushNotification.aspx", 16 * KiB}, // answer not read
    {u"DeviceSettings.aspx", 16 * KiB},               // answer not read
    {u"mobilefeed/", 16 * KiB},                       // 0.3 KiB, on the VOD platform
};

// A path that is not listed: as the largest list document.
inline constexpr qint64 UnlistedMaxBodyBytes = 256 * KiB;

// The bound of the endpoint at this path, without its query.
qint64 maxBodyBytes(QStringView path);

} // namespace FeedEndpoints
