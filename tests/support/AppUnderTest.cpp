#include "AppUnderTest.h"

#include <QDir>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

bool AppUnderTest::start(QString *error)
{
    QStandardPaths::setTestModeEnabled(true);
    if (!m_server.start(error))
        return false;
    const AppSettings::Parsed parsed =
        AppSettings::parse(QStringList{u"dovrel-news"_s} + m_server.appArguments());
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

QQuickItem *AppUnderTest::item(const QString &objectName) const
{
    return m_runtime->window()->findChild<QQuickItem *>(objectName);
}

bool AppUnderTest::screenshot(const QString &name) const
{
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    return m_runtime->window()->grabWindow().save(QStringLiteral(SCREENSHOT_DIR) + u'/' + name +
                                                  u".png"_s);
}
