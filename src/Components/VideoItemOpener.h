#pragma once

#include "feed/FeedListModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class ScreenContext;
class SharedConstants;
class SlideTransition;

// The video items of every video list: what their rows read from a Video
// element, and where a tap anywhere on one goes (the video's own page).
class VideoItemOpener : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen")

public:
    VideoItemOpener(ScreenContext &shell, QObject *parent);

    // The roles of a list of Video elements, as the video item shows them.
    static QList<FeedListModel::Role> roles(const SharedConstants &constants);

    // Pushes the page of the video in that row, its id without the blanks
    // around it; an id that is not a plain decimal, or a row that does not
    // exist, opens nothing.
    Q_INVOKABLE void open(const FeedListModel *videos, int row);

private:
    ScreenContext &m_shell;
    SlideTransition *m_transition; // the platform's default slide
};
