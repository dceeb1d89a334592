/*
 * Holds one web view's address, viewport, attachment and mute state, and signals real changes to
 * QML. Attaching and detaching also go to the overlay while it exists. The loaded address then
 * decides where the main frame may navigate.
 */
#include "QuickWebView.h"

#include "QuickWebOverlay.h"
#include "WebAddress.h"

using namespace Qt::Literals::StringLiterals;

namespace {

int effectivePort(const QUrl &url)
{
    // A port left out counts as the scheme's default, so https with :443 matches https without a
    // port.
    return url.port(url.scheme() == u"https" ? 443 : 80);
}

} // namespace

QuickWebView::QuickWebView(QuickWebOverlay *overlay) : m_overlay(overlay) {}

QuickWebView::~QuickWebView()
{
    if (m_overlay)
        m_overlay->forget(this);
}

void QuickWebView::attach()
{
    if (m_attached)
        return;
    m_attached = true;
    Q_EMIT attachedChanged();
    if (m_overlay)
        m_overlay->attachedChanged(this);
}

void QuickWebView::detach()
{
    if (!m_attached)
        return;
    m_attached = false;
    Q_EMIT attachedChanged();
    if (m_overlay)
        m_overlay->attachedChanged(this);
}

void QuickWebView::setViewPort(const QRect &pixels)
{
    // Empty rectangles all become the null one, so moving between two of them signals nothing.
    const QRect viewPort = pixels.isEmpty() ? QRect() : pixels;
    if (viewPort == m_viewPort)
        return;
    m_viewPort = viewPort;
    Q_EMIT viewPortChanged();
}

void QuickWebView::load(const QUrl &url)
{
    m_url = WebAddress::isWeb(url) ? url : QUrl();
    // Unmutes before urlChanged, so its handlers already see the new page's state.
    setMuted(false);
    Q_EMIT urlChanged();
}

void QuickWebView::mute()
{
    setMuted(true);
}

bool QuickWebView::acceptsNavigation(const QUrl &url, bool mainFrame) const
{
    if (!WebAddress::isWeb(url))
        return false;
    if (!mainFrame)
        return true;
    return !m_url.isEmpty() && url.scheme() == m_url.scheme() && url.host() == m_url.host() &&
           effectivePort(url) == effectivePort(m_url);
}

void QuickWebView::setMuted(bool muted)
{
    if (muted == m_muted)
        return;
    m_muted = muted;
    Q_EMIT mutedChanged();
}
