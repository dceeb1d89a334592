#pragma once

#include <QRect>
#include <QUrl>

#include <memory>

// An embedded web view laid over the whole display, above every screen; its
// view port is in display pixels. Destroying it disposes of it.
class WebView
{
public:
    virtual ~WebView() = default;

    virtual void attach() = 0;
    virtual void detach() = 0;
    // An empty rectangle clears the view port.
    virtual void setViewPort(const QRect &pixels) = 0;
    virtual void load(const QUrl &url) = 0;
};

class WebViewFactory
{
public:
    virtual ~WebViewFactory() = default;
    // Made detached, with an empty view port and nothing loaded.
    virtual std::unique_ptr<WebView> createWebView() = 0;
};
