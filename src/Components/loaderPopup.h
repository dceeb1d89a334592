#pragma once

#include "feed/FeedPopups.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class SharedConstants;

// The loading popup of a screen: at most one is shown at a time, centred by
// the loader sizes of SharedConstants.
class loaderPopup : public QObject, public FeedLoadingPopup
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LoaderPopup)
    QML_UNCREATABLE("Owned by a screen's popups")
    Q_PROPERTY(bool opened READ opened NOTIFY openedChanged FINAL)
    Q_PROPERTY(double x READ x NOTIFY geometryChanged FINAL)
    Q_PROPERTY(double y READ y NOTIFY geometryChanged FINAL)
    Q_PROPERTY(int width READ width CONSTANT FINAL)
    Q_PROPERTY(int height READ height CONSTANT FINAL)
    Q_PROPERTY(double animationX READ animationX CONSTANT FINAL)
    Q_PROPERTY(double animationY READ animationY CONSTANT FINAL)
    Q_PROPERTY(int animationSize READ animationSize CONSTANT FINAL)

public:
    static constexpr int BoxSize = 60;
    static constexpr int AnimationSize = 30;

    explicit loaderPopup(const SharedConstants &constants, QObject *parent = nullptr);

    void open() override;
    void close() override;

    bool opened() const { return m_opened; }
    double x() const;
    double y() const;
    int width() const { return BoxSize; }
    int height() const { return BoxSize; }
    // The animation's place in the box: across from the application's
    // centre and at the box's top.
    double animationX() const;
    double animationY() const { return 0; }
    int animationSize() const { return AnimationSize; }

Q_SIGNALS:
    void openedChanged();
    void geometryChanged();

private:
    const SharedConstants &m_constants;
    bool m_opened = false;
};
