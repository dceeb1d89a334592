/*
 * Lays a Tab stop over its parent and turns three keys into activated(). itemChange steers it: a
 * new parent moves the size connections over, and a change of focus shows or hides the ring. The
 * ring is a child reaching past the control's edges, so each change of size places it again.
 */
#include "KeyboardControl.h"

#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace {
// How far the ring reaches past the control on every side.
constexpr qreal ringMargin = 2;
} // namespace

KeyboardControl::KeyboardControl(QQuickItem *parent) : QQuickItem(parent)
{
    setZ(1);
    setActiveFocusOnTab(true);
    // The base constructor cannot reach this class's itemChange, so the first parent is followed
    // here.
    followParent(parent);
}

void KeyboardControl::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        event->accept();
        Q_EMIT activated();
        return;
    default:
        // An ignored key goes on to the parent items, so an arrow can still scroll a view around
        // the control.
        event->ignore();
    }
}

void KeyboardControl::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemParentHasChanged)
        followParent(data.item);
    else if (change == ItemActiveFocusHasChanged)
        showRing(data.boolValue);
}

void KeyboardControl::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    placeRing();
}

void KeyboardControl::followParent(QQuickItem *parent)
{
    // Otherwise a former parent's size changes would go on calling fillParent.
    disconnect(m_parentWidth);
    disconnect(m_parentHeight);
    if (!parent)
        return;
    m_parentWidth = connect(parent, &QQuickItem::widthChanged, this, &KeyboardControl::fillParent);
    m_parentHeight =
        connect(parent, &QQuickItem::heightChanged, this, &KeyboardControl::fillParent);
    fillParent();
}

void KeyboardControl::fillParent()
{
    if (QQuickItem *parent = parentItem()) {
        setPosition({0, 0});
        setSize(parent->size());
    }
}

void KeyboardControl::showRing(bool shown)
{
    if (m_ring) {
        m_ring->setVisible(shown);
        return;
    }
    QQmlEngine *engine = qmlEngine(this);
    if (!shown || !engine)
        return;
    QQmlComponent component(engine, QUrl(u"qrc:/qt/qml/Dovrel/Components/FocusRing.qml"_s));
    QObject *made = component.beginCreate(qmlContext(this));
    m_ring = qobject_cast<QQuickItem *>(made);
    if (!m_ring) {
        // A ring that cannot be made leaves the stop working, only unringed.
        qWarning().noquote() << "KeyboardControl: no focus ring:" << component.errorString();
        // Null when nothing was created, which delete accepts; otherwise an object that is not an
        // item.
        delete made;
        return;
    }
    // Parented before completeCreate, so the ring's bindings find their parent when creation
    // finishes.
    m_ring->setParent(this);
    m_ring->setParentItem(this);
    component.completeCreate();
    placeRing();
}

void KeyboardControl::placeRing()
{
    if (m_ring) {
        m_ring->setPosition({-ringMargin, -ringMargin});
        // A control of 100 x 40 gets a ring of 104 x 44, starting at -2, -2.
        m_ring->setSize(size().grownBy({ringMargin, ringMargin, ringMargin, ringMargin}));
    }
}
