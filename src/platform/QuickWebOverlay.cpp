/*
 * Keeps two lists of pointers to views that their callers own: the live ones, and the attached
 * ones in stacking order. A view enters the first when it is made, and its destructor takes it out
 * of both through forget().
 */
#include "QuickWebOverlay.h"

#include "QuickWebView.h"

QuickWebOverlay::QuickWebOverlay(QObject *parent) : QObject(parent) {}

QuickWebOverlay::~QuickWebOverlay() = default;

std::unique_ptr<WebView> QuickWebOverlay::createWebView()
{
    auto view = std::make_unique<QuickWebView>(this);
    m_live.append(view.get());
    return view;
}

QQmlListProperty<QuickWebView> QuickWebOverlay::viewList()
{
    return {this, &m_attached,
            [](QQmlListProperty<QuickWebView> *list) {
                return static_cast<QList<QuickWebView *> *>(list->data)->size();
            },
            [](QQmlListProperty<QuickWebView> *list, qsizetype index) {
                return static_cast<QList<QuickWebView *> *>(list->data)->at(index);
            }};
}

void QuickWebOverlay::muteAll()
{
    for (QuickWebView *view : std::as_const(m_live))
        view->mute();
}

void QuickWebOverlay::attachedChanged(QuickWebView *view)
{
    // Removing first keeps a view listed once and puts one attached again last, on top.
    m_attached.removeAll(view);
    if (view->attached())
        m_attached.append(view);
    Q_EMIT viewsChanged();
}

// Called from the view's destructor, while it is still a whole view.
void QuickWebOverlay::forget(QuickWebView *view)
{
    m_live.removeAll(view);
    // A view that was not attached leaves QML's list unchanged, so nothing is signalled.
    if (m_attached.removeAll(view) > 0)
        Q_EMIT viewsChanged();
}
