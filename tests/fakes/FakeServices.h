/*
 * Owns the fakes a test runs the app against and hands them out as one AppServices. Both feed
 * clients send through the same FakeTransport, which works on the same VirtualClock.
 */
#pragma once

#include "AppServices.h"
#include "AppSettings.h"
#include "FakeDevice.h"
#include "FakeLinkOpener.h"
#include "FakePushService.h"
#include "FakeShareService.h"
#include "FakeTransport.h"
#include "FakeWebView.h"
#include "MemorySavedAnswers.h"
#include "MemoryStorage.h"
#include "VirtualClock.h"
#include "feed/FeedClient.h"

// Every service of the app, faked, on virtual time.
struct FakeServices
{
    explicit FakeServices(QSizeF size = {375, 667}) : device(size)
    {
        // Repeats the address given to feeds below, which is built before this body runs; the two
        // have to be kept alike.
        settings.feedsLocation = QUrl(QStringLiteral("https://feeds.test/"));
        settings.siteLocation = QUrl(QStringLiteral("https://site.test/"));
        settings.makerLocation = QUrl(QStringLiteral("https://maker.test/"));
        settings.vodLocation = QUrl(QStringLiteral("https://vod.test/"));
        settings.youtubeLocation = QUrl(QStringLiteral("https://youtube.test/"));
    }

    AppServices services()
    {
        return {clock, feeds, device, links, storage, share, webViews, vod, push};
    }

    // Declaration order matters: the clock is built before the transport that takes it, and both
    // before the feed clients.
    VirtualClock clock;
    FakeTransport transport{clock};
    MemorySavedAnswers saved;
    FeedClient feeds{transport, QUrl(QStringLiteral("https://feeds.test/")), &saved};
    FeedClient vod{transport, QUrl(QStringLiteral("https://vod.test/"))};
    FakeDevice device;
    FakeLinkOpener links;
    MemoryStorage storage;
    FakeShareService share;
    FakeWebViewFactory webViews;
    FakePushService push;
    AppSettings settings;
};
