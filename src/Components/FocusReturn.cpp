/*
 * Turns the focused item into a list of steps down from its page, and later walks those steps in a
 * page built anew to find the matching control. screenChanging stores the path in the slot of the
 * depth being covered; screenShown takes it out and hands it to returnFocus. That runs once per
 * frame until the control can take the keyboard or the focus has left the page. Both entry points
 * first drop a wait still running, so at most one page is waited for.
 */
#include "FocusReturn.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace {

// The list whose content item item is, if it is a list's.
QQuickItem *listOfContent(QQuickItem *item)
{
    // Lists are recognised by what they offer, an itemAtIndex(int) method and a contentItem that
    // is this very item, so no list class has to be named.
    QQuickItem *list = item ? item->parentItem() : nullptr;
    if (!list || list->metaObject()->indexOfMethod("itemAtIndex(int)") < 0 ||
        list->property("contentItem").value<QQuickItem *>() != item)
        return nullptr;
    return list;
}

} // namespace

std::optional<FocusReturn::Path> FocusReturn::pathTo(QQuickItem *page, QQuickItem *item)
{
    if (!page || !item || !page->isAncestorOf(item))
        return std::nullopt;
    Path path;
    while (item != page) {
        QQuickItem *parent = item->parentItem();
        // The position among a content item's children need not follow row order, so the row's
        // index is kept instead. Going on from the list skips its content item, matching follow,
        // which asks the list itself.
        if (QQuickItem *list = listOfContent(parent)) {
            if (item == list->property("headerItem").value<QQuickItem *>())
                path.prepend({Step::Header, 0});
            else if (item == list->property("footerItem").value<QQuickItem *>())
                path.prepend({Step::Footer, 0});
            else if (const QVariant index = item->property("index"); index.isValid())
                path.prepend({Step::Row, index.toInt()});
            else
                return std::nullopt; // the list's highlight or another part of its own
            item = list;
        } else {
            path.prepend({Step::Child, int(parent->childItems().indexOf(item))});
            item = parent;
        }
    }
    return path;
}

QQuickItem *FocusReturn::follow(QQuickItem *page, const Path &path)
{
    QQuickItem *item = page;
    for (const Step &step : path) {
        if (!item)
            return nullptr;
        switch (step.kind) {
        case Step::Child:
            item = item->childItems().value(step.index);
            break;
        case Step::Row: {
            QQuickItem *row = nullptr;
            if (item->metaObject()->indexOfMethod("itemAtIndex(int)") < 0)
                return nullptr;
            // A row that is not instantiated yet comes back null, which ends the walk with null
            // and leaves the caller to try again.
            QMetaObject::invokeMethod(item, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row),
                                      Q_ARG(int, step.index));
            item = row;
            break;
        }
        case Step::Header:
            item = item->property("headerItem").value<QQuickItem *>();
            break;
        case Step::Footer:
            item = item->property("footerItem").value<QQuickItem *>();
            break;
        }
    }
    return item;
}

void FocusReturn::screenChanging(QQuickItem *page, int depth)
{
    stopWaiting();
    // Growing from depth 1 to 2 fills slot 0; on the way back to 1 the trim below keeps that slot,
    // and screenShown(page, 1) reads it.
    if (depth > m_depth && m_depth > 0 && page && page->window()) {
        m_kept.resize(m_depth);
        m_kept[m_depth - 1] = pathTo(page, page->window()->activeFocusItem());
    }
    m_depth = std::max(0, depth);
    m_kept.resize(std::min<qsizetype>(m_kept.size(), m_depth));
}

void FocusReturn::screenShown(QQuickItem *page, int depth)
{
    stopWaiting();
    if (!page || !page->window() || depth != m_depth)
        return;
    page->forceActiveFocus(Qt::OtherFocusReason);
    if (depth < 1 || depth > m_kept.size() || !m_kept[depth - 1])
        return;
    m_waitingPage = page;
    m_waitingPath = *m_kept[depth - 1];
    m_kept[depth - 1].reset();
    // The control comes with the content, in one of the frames to come; the
    // wait ends with the first key that moves the keyboard elsewhere.
    m_frames =
        connect(page->window(), &QQuickWindow::afterAnimating, this, &FocusReturn::returnFocus);
    returnFocus();
}

void FocusReturn::returnFocus()
{
    QQuickItem *page = m_waitingPage;
    if (!page || !page->window() || page->window()->activeFocusItem() != page) {
        stopWaiting();
        return;
    }
    QQuickItem *control = follow(page, m_waitingPath);
    // Returning without stopWaiting keeps the frame connection, so the next frame tries again.
    if (!control || !control->isVisible() || !control->isEnabled() || !control->activeFocusOnTab())
        return;
    stopWaiting();
    control->forceActiveFocus(Qt::TabFocusReason);
}

void FocusReturn::stopWaiting()
{
    disconnect(m_frames);
    m_waitingPage = nullptr;
    m_waitingPath.clear();
}
