#pragma once

#include <QHash>
#include <QJsonArray>
#include <QString>

#include <optional>

// Faults to play on the next requests of one path, so that clients' retry and
// error handling can be seen at work.
class FaultInjector
{
public:
    enum class Mode
    {
        ServerError,  // HTTP 500
        Drop,         // the connection is closed without an answer
        Slow,         // the right answer, after a delay
        Malformed,    // HTTP 200 with a body that is not well-formed
        Encoding1256, // the document re-encoded in windows-1256 and declared so
    };

    struct Fault
    {
        Mode mode = Mode::ServerError;
        int delayMs = DefaultDelayMs;
    };

    struct Rule
    {
        QString path;
        Fault fault;
        int count = 1;
    };

    static constexpr int DefaultDelayMs = 5000;

    static std::optional<Mode> modeFromName(const QString &name);
    static QString modeName(Mode mode);
    // "path:mode:count" or "path:mode:count:delayMs", as given on the command line.
    static std::optional<Rule> parseRule(const QString &text, QString *error);

    // Replaces any rule for the same path; a count of 0 removes it.
    void set(const Rule &rule);
    // The fault for this request of the path, if any; each call uses one up.
    std::optional<Fault> take(const QString &path);
    void clear() { m_rules.clear(); }
    QJsonArray toJson() const;

private:
    QHash<QString, Rule> m_rules;
};
