#include "AppUnderTest.h"

#include <QDir>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

bool AppUnderTest::start(QString *error)
{
    return startServer(error) && startApp(error);
}

bool AppUnderTest::startServer(QString *error)
{
    QStandardPaths::setTestModeEnabled(true);
    return m_server.start(error);
}

bool AppUnderTest::startApp(QString *error, const QStringList &arguments)
{
    const AppSettings::Parsed parsed =
        AppSettings::parse(QStringList{u"dovrel-news"_s} + m_server.appArguments() + arguments);
    if (!std::holds_alternative<AppSettings>(parsed)) {
        *error = u"the server's locations were not accepted"_s;
        return false;
    }
    m_runtime = std::make_unique<AppRuntime>(std::get<AppSettings>(parsed));
    if (!m_runtime->start() || !QTest::qWaitForWindowExposed(m_runtime->window())) {
        *error = u"the window did not come up"_s;
        return false;
    }
    return true;
}

namespace {

void collect(QQuickItem *item, const QString &objectName, QList<QQuickItem *> &found)
{
    if (item->objectName() == objectName)
        found.append(item);
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collect(child, objectName, found);
}

} // namespace

QList<QQuickItem *> AppUnderTest::items(const QString &objectName) const
{
    QList<QQuickItem *> found;
    collect(m_runtime->window()->contentItem(), objectName, found);
    return found;
}

QQuickItem *AppUnderTest::item(const QString &objectName) const
{
    const QList<QQuickItem *> found = items(objectName);
    return found.isEmpty() ? nullptr : found.first();
}

bool AppUnderTest::screenshot(const QString &name) const
{
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    return m_runtime->window()->grabWindow().save(QStringLiteral(SCREENSHOT_DIR) + u'/' + name +
                                                  u".png"_s);
}
