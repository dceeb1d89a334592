#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>

class QQuickWindow;

// Work that would run before a window's first frame, held until that frame
// is drawn: a window that already shows content draws it first, and the
// work follows, in the order it came.
class FirstFrameHold : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Holds from now until the window's first frame has been swapped. A
    // window that does not draw holds nothing for long: the hold also ends
    // when the event loop turns to wait while the window is exposed (its
    // frame is then drawn, or being drawn on the render thread), hidden,
    // minimised or gone. No hold without an event loop to end it.
    void holdUntilDrawn(QQuickWindow &window);
    bool holding() const { return m_holding; }

    // At once unless holding; else after the work held before it, and not
    // at all once context is gone.
    void run(QObject *context, std::function<void()> work);
    // Ends the hold now and runs what it held.
    void release();

Q_SIGNALS:
    void released();

private:
    struct Held
    {
        QPointer<QObject> context;
        std::function<void()> work;
    };

    bool m_holding = false;
    bool m_releasing = false;
    QList<Held> m_held;
    QList<QMetaObject::Connection> m_watches;
};
