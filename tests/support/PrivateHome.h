#pragma once

#include <QByteArray>
#include <QTemporaryDir>

// A home folder of its own, empty at first, set as HOME for as long as this
// lives; the previous HOME comes back after. With Qt's test mode on, every
// writable location QStandardPaths gives (the app's data, its preferences
// among them, and its cache) lies below it, so nothing one app under test
// stores reaches another, nor the developer's own folders.
class PrivateHome
{
public:
    PrivateHome();
    ~PrivateHome();
    PrivateHome(const PrivateHome &) = delete;
    PrivateHome &operator=(const PrivateHome &) = delete;

    bool isValid() const { return m_folder.isValid(); }
    // A file in the folder, which only this user can enter.
    QString filePath(const QString &name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
    QByteArray m_previous;
    bool m_hadPrevious;
};
