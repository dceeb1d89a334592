#include "KeyScroll.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// The focus ring lies a little outside its control.
constexpr double RingMargin = 5;
// A list's row longer than half its view (a header of blocks) is no step.
constexpr double LongestRowShare = 0.5;
// With no row to measure, an arrow moves an eighth of the view.
constexpr double DefaultStepShare = 0.125;

std::optional<KeyScrollStep::Key> stepKey(int key)
{
    using K = KeyScrollStep::Key;
    switch (key) {
    case Qt::Key_Up:
        return K::Up;
    case Qt::Key_Down:
        return K::Down;
    case Qt::Key_Left:
        return K::Left;
    case Qt::Key_Right:
        return K::Right;
    case Qt::Key_PageUp:
        return K::PageUp;
    case Qt::Key_PageDown:
        return K::PageDown;
    case Qt::Key_Home:
        return K::Home;
    case Qt::Key_End:
        return K::End;
    default:
        return std::nullopt;
    }
}

double number(const QQuickItem *item, const char *name)
{
    return item->property(name).toDouble();
}

} // namespace

KeyScroll::KeyScroll(QObject *view) : QObject(view), m_view(qobject_cast<QQuickItem *>(view)) {}

KeyScroll *KeyScroll::qmlAttachedProperties(QObject *object)
{
    return new KeyScroll(object);
}

void KeyScroll::setEnabled(bool enabled)
{
    if (enabled == m_enabled || !m_view)
        return;
    m_enabled = enabled;
    if (enabled) {
        // A list's own arrow keys would move its current row, which no list
        // here shows.
        if (m_view->metaObject()->indexOfProperty("keyNavigationEnabled") >= 0)
            m_view->setProperty("keyNavigationEnabled", false);
        m_view->installEventFilter(this);
        connect(m_view, &QQuickItem::windowChanged, this, &KeyScroll::watchFocus);
        watchFocus(m_view->window());
    } else {
        m_view->removeEventFilter(this);
        disconnect(m_view, &QQuickItem::windowChanged, this, &KeyScroll::watchFocus);
        watchFocus(nullptr);
    }
    Q_EMIT enabledChanged();
}

bool KeyScroll::scroll(int key)
{
    return m_enabled && scrolls() && scrollFor(key, Qt::NoModifier);
}

bool KeyScroll::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    if (watched == m_window) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            orderRows();
        return false;
    }
    if (watched != m_view || !scrolls())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (!scrollFor(key->key(), key->modifiers()))
        return false;
    key->accept();
    return true;
}

bool KeyScroll::scrolls() const
{
    return m_view && m_view->isVisible() && m_view->property("interactive").toBool();
}

bool KeyScroll::horizontal() const
{
    // A ListView says its orientation; a Flickable the way it is flicked.
    const QVariant orientation = m_view->property("orientation");
    if (orientation.isValid())
        return orientation.toInt() == Qt::Horizontal;
    constexpr int HorizontalFlick = 1;
    return m_view->property("flickableDirection").toInt() == HorizontalFlick;
}

KeyScroll::Reading KeyScroll::read() const
{
    // Rows that have just come are measured when the list lays out, before
    // the next frame: a key pressed before it would read the old length.
    m_view->ensurePolished();
    Reading reading;
    reading.across = horizontal();
    reading.origin = number(m_view, reading.across ? "originX" : "originY");
    reading.axis = {number(m_view, reading.positionName()) - reading.origin,
                    number(m_view, reading.across ? "contentWidth" : "contentHeight"),
                    reading.across ? m_view->width() : m_view->height()};
    return reading;
}

void KeyScroll::moveTo(const Reading &reading, double target)
{
    QMetaObject::invokeMethod(m_view, "cancelFlick");
    m_view->setProperty(reading.positionName(), reading.origin + target);
}

bool KeyScroll::scrollFor(int keyCode, Qt::KeyboardModifiers modifiers)
{
    // Keys with Alt, Control or Shift are the window's (Alt+Left goes back).
    if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const std::optional<KeyScrollStep::Key> key = stepKey(keyCode);
    if (!key)
        return false;

    const Reading reading = read();
    const KeyScrollStep::Axis &axis = reading.axis;

    // A row is the list's item in the middle of the view, where there is one.
    double row = 0;
    QQuickItem *middle = nullptr;
    if (m_view->metaObject()->indexOfMethod("itemAt(qreal,qreal)") >= 0) {
        QMetaObject::invokeMethod(m_view, "itemAt", Q_RETURN_ARG(QQuickItem *, middle),
                                  Q_ARG(qreal, number(m_view, "contentX") + m_view->width() / 2),
                                  Q_ARG(qreal, number(m_view, "contentY") + m_view->height() / 2));
    }
    if (middle)
        row = reading.across ? middle->width() : middle->height();

    std::optional<double> target;
    if (reading.across) {
        const bool rightToLeft =
            m_view->property("effectiveLayoutDirection").toInt() == Qt::RightToLeft;
        target = KeyScrollStep::horizontal(*key, axis, row > 0 ? row : axis.view, rightToLeft);
    } else {
        if (row <= 0 || row > axis.view * LongestRowShare)
            row = axis.view * DefaultStepShare;
        target = KeyScrollStep::vertical(*key, axis, row);
    }
    if (!target)
        return false;

    // A list's length is partly estimated: its own end is exact.
    const bool toEnd =
        *key == KeyScrollStep::Key::End ||
        (!reading.across && *target > axis.position && *target >= axis.content - axis.view);
    if (toEnd && m_view->metaObject()->indexOfMethod("positionViewAtEnd()") >= 0) {
        QMetaObject::invokeMethod(m_view, "cancelFlick");
        QMetaObject::invokeMethod(m_view, "positionViewAtEnd");
    } else {
        moveTo(reading, *target);
    }
    return true;
}

void KeyScroll::watchFocus(QQuickWindow *window)
{
    if (m_window) {
        disconnect(m_window, &QQuickWindow::activeFocusItemChanged, this, &KeyScroll::revealFocus);
        m_window->removeEventFilter(this);
    }
    m_window = window;
    if (m_window) {
        connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &KeyScroll::revealFocus);
        m_window->installEventFilter(this);
    }
}

void KeyScroll::orderRows()
{
    // Tab goes through the items in their order among their siblings; a
    // list adds its rows in the order it makes them, and one scrolled back
    // up makes the rows above after those below. Put back in reading order
    // (header, rows, footer), the next Tab goes to the next row.
    auto *content = m_view->property("contentItem").value<QQuickItem *>();
    if (!content || m_view->metaObject()->indexOfMethod("itemAtIndex(int)") < 0)
        return;
    const auto *header = m_view->property("headerItem").value<QQuickItem *>();
    const auto *footer = m_view->property("footerItem").value<QQuickItem *>();
    const auto rank = [&](const QQuickItem *item) {
        if (item == header)
            return -1;
        if (item == footer)
            return std::numeric_limits<int>::max();
        const QVariant index = item->property("index");
        return index.isValid() ? index.toInt() : -1;
    };
    QList<QQuickItem *> order = content->childItems();
    std::stable_sort(order.begin(), order.end(),
                     [&](const QQuickItem *a, const QQuickItem *b) { return rank(a) < rank(b); });
    for (qsizetype i = 1; i < order.size(); ++i)
        order[i]->stackAfter(order[i - 1]);
}

void KeyScroll::revealFocus()
{
    QQuickItem *focused = m_window ? m_window->activeFocusItem() : nullptr;
    auto *content = m_view->property("contentItem").value<QQuickItem *>();
    if (!focused || !content || !content->isAncestorOf(focused) || !scrolls())
        return;
    const QRectF shown = focused->mapRectToItem(content, focused->boundingRect());

    const Reading reading = read();
    const KeyScrollStep::Axis &axis = reading.axis;
    const double start = (reading.across ? shown.left() : shown.top()) - reading.origin;
    const double end = (reading.across ? shown.right() : shown.bottom()) - reading.origin;
    if (const std::optional<double> target = KeyScrollStep::reveal(start, end, RingMargin, axis);
        target && *target != axis.position)
        moveTo(reading, *target);
}
