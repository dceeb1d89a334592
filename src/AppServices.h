#pragma once

class Clock;
class Device;
class FeedClient;
class LinkOpener;
class PrivateStorage;
class PushService;
class ShareService;
class WebViewFactory;

// What the app needs from outside, built in main() (or by a test) and handed
// to the shell, which hands it on to the screens.
struct AppServices
{
    Clock &clock;
    FeedClient &feeds;
    Device &device;
    LinkOpener &links;
    PrivateStorage &storage;
    ShareService &share;
    WebViewFactory &webViews;
    FeedClient &vod; // the VOD platform's mobile feed
    PushService &push;
};
