#include "FirstFrameHold.h"

#include <QAbstractEventDispatcher>
#include <QQuickWindow>

namespace {

bool drawsNothing(const QQuickWindow &window)
{
    const QWindow::Visibility visibility = window.visibility();
    return visibility == QWindow::Hidden || visibility == QWindow::Minimized;
}

} // namespace

void FirstFrameHold::holdUntilDrawn(QQuickWindow &window)
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(thread());
    if (m_holding || !dispatcher)
        return;
    m_holding = true;
    // Queued: the threaded render loop swaps on its own thread, and the work
    // held comes after the frame, not inside its swap.
    m_watches.append(connect(&window, &QQuickWindow::frameSwapped, this, &FirstFrameHold::release,
                             Qt::QueuedConnection));
    m_watches.append(connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                             [this, shown = QPointer<QQuickWindow>(&window)] {
                                 if (!shown || shown->isExposed() || drawsNothing(*shown))
                                     release();
                             }));
}

void FirstFrameHold::run(QObject *context, std::function<void()> work)
{
    if (!m_holding) {
        work();
        return;
    }
    m_held.append({context, std::move(work)});
}

void FirstFrameHold::release()
{
    if (!m_holding || m_releasing)
        return;
    for (const QMetaObject::Connection &watch : std::as_const(m_watches))
        disconnect(watch);
    m_watches.clear();
    // Still holding while the held work runs: what it starts queues behind
    // the rest, so the order stays the order things came in.
    m_releasing = true;
    while (!m_held.isEmpty()) {
        const Held held = m_held.takeFirst();
        if (held.context)
            held.work();
    }
    m_releasing = false;
    m_holding = false;
    Q_EMIT released();
}
