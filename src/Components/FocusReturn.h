#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Where the keyboard goes as screens come and go. A screen that comes to the
// top takes the keyboard itself, so that the next Tab starts in it; a screen
// that is covered leaves word of the control that had the keyboard, and when
// it comes back, made again, that control takes the keyboard once it is
// there again (its list's rows come with the content). The control is found
// by its way down from the page: a row of a list by its index, anything else
// by its place among its parent's children.
class FocusReturn : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    // One step down from an item: to a child, or to a list's row, header
    // or footer.
    struct Step
    {
        enum Kind
        {
            Child,
            Row,
            Header,
            Footer,
        };
        Kind kind = Child;
        int index = 0;
        bool operator==(const Step &) const = default;
    };
    using Path = QList<Step>;

    // The way from page down to item; none when item is not inside page
    // (the page itself, which takes the keyboard as it comes, included).
    static std::optional<Path> pathTo(QQuickItem *page, QQuickItem *item);
    // The item at the end of the way, if it is there now.
    static QQuickItem *follow(QQuickItem *page, const Path &path);

    // The shell's stack is now depth deep and page, the old top's page, is
    // still shown: when the stack grew, page's focused control is kept for
    // its return. Word of screens that left the stack is dropped.
    Q_INVOKABLE void screenChanging(QQuickItem *page, int depth);
    // page, at the top of a stack depth deep, is shown: it takes the
    // keyboard, and its kept control takes it from the page when it is there.
    Q_INVOKABLE void screenShown(QQuickItem *page, int depth);

private:
    void returnFocus();
    void stopWaiting();

    int m_depth = 0;
    // The control that had the keyboard on each covered screen, by depth.
    QList<std::optional<Path>> m_kept;
    QPointer<QQuickItem> m_waitingPage;
    Path m_waitingPath;
    QMetaObject::Connection m_frames;
};
