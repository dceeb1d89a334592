#pragma once

#include "KeyScrollStep.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;
class QQuickWindow;

// The keyboard's hold on a scrolled view (a Flickable or a ListView),
// attached as `KeyScroll.enabled: true`. The arrow keys, Page Up and Down,
// Home and End that reach the view from the control that has the keyboard,
// or from the view itself, scroll it as KeyScrollStep says; keys it does not
// take go on to the view around it. A control inside it that takes the
// keyboard is scrolled into view, so the focus ring is always seen, and Tab
// goes through a list's rows in their order, whichever it made first. A view
// that moves only by its own bindings (not interactive) is left alone.
class KeyScroll : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Attached to a Flickable")
    QML_ATTACHED(KeyScroll)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged FINAL)

public:
    explicit KeyScroll(QObject *view);
    static KeyScroll *qmlAttachedProperties(QObject *object);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Scrolls as that key does (Qt::Key_PageDown, say): a screen reader's
    // scroll actions on the list, which bring its rows beyond the view into
    // being. False when the key moves nothing here.
    Q_INVOKABLE bool scroll(int key);

Q_SIGNALS:
    void enabledChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The view's reading along its scrolling axis.
    struct Reading
    {
        bool across = false; // scrolls horizontally
        double origin = 0;
        KeyScrollStep::Axis axis{};
        const char *positionName() const { return across ? "contentX" : "contentY"; }
    };

    bool scrolls() const;
    bool horizontal() const;
    Reading read() const;
    void moveTo(const Reading &reading, double target);
    // Moves the view for the key; false when the key is not this view's.
    bool scrollFor(int key, Qt::KeyboardModifiers modifiers);
    void watchFocus(QQuickWindow *window);
    void orderRows();
    void revealFocus();

    QQuickItem *const m_view;
    bool m_enabled = false;
    QPointer<QQuickWindow> m_window;
};
