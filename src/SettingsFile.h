#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <variant>

// A settings file in the INI form: "key=value" lines, blank lines, comments
// starting with ";" or "#", and at most a [General] heading. Read by hand so
// that each problem names its line, which QSettings cannot tell.
struct SettingsFile
{
    struct Value
    {
        QString text;
        int line = 0;
    };
    QHash<QString, Value> values;
    // A line each for keys the app does not know: they are still read, so
    // that a misspelt key is named as well as the one that is missing.
    QStringList unknownKeys;

    // The file cannot be used: one message, naming the file and the line.
    struct Error
    {
        QString message;
    };

    static constexpr qint64 MaxBytes = 64 * 1024;
    // Characters of a key or value that a message shows; the rest is "...".
    static constexpr qsizetype ShownCharacters = 60;

    // A key or value as a message shows it: short enough for one line, and
    // every control character written as an escape, so that none ends or
    // breaks the message.
    static QString shown(const QString &text);

    static std::variant<SettingsFile, Error> read(const QString &path,
                                                  const QStringList &knownKeys);
};
