#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Where the keyboard reaches a control: Tab and Shift+Tab stop on it, a ring
// shows it, and Enter, Return or Space do what a tap does. Laid over the
// control it serves (it fills its parent); hidden or disabled, it is passed
// over like the control. One item of its own rather than an Item with a
// Loader and key handlers: every touch target of a screen has one.
class KeyboardControl : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit KeyboardControl(QQuickItem *parent = nullptr);

Q_SIGNALS:
    void activated();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void followParent(QQuickItem *parent);
    void fillParent();
    void showRing(bool shown);
    void placeRing();

    QMetaObject::Connection m_parentWidth;
    QMetaObject::Connection m_parentHeight;
    // Made the first time the stop has the keyboard: most controls of a
    // screen never do, and each would be made with it.
    QQuickItem *m_ring = nullptr;
};
