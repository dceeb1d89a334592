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
        Endless,      // HTTP 200 whose body never ends
        Oversized,    // HTTP 200 declaring a 1 GiB body, then silent
        Trickle,      // the right answer, its body one byte every delay
        Redirect,     // 302 to the same location
        Downgrade,    // 302 to the same path on this server's cleartext listener
        Offsite,      // 302 to the same path on a cleartext host elsewhere
        NotAPicture,  // HTTP 200 with a web page declared as a PNG picture
        HugePicture,  // HTTP 200 with a PNG that declares 20,000 x 20,000 pixels
        Gzip,         // the right document, gzip-compressed: no fault, an encoding
        GzipBomb,     // the document and 256 MiB of blanks, gzip-compressed to 256 KiB
        LongList,     // the document with empty items added to its first list
    };

    struct Fault
    {
        Mode mode = Mode::ServerError;
        // For LongList, the number of items added.
        int delayMs = DefaultDelayMs;
    };

    // A path that ends in "*" applies to every path starting with the rest;
    // a rule for the exact path comes first.
    struct Rule
    {
        QString path;
        Fault fault;
        int count = 1;
    };

    static constexpr int DefaultDelayMs = 5000;
    static constexpr int TrickleDelayMs = 1000;
    static constexpr int LongListItems = 1000000;

    static std::optional<Mode> modeFromName(const QString &name);
    static QString modeName(Mode mode);
    // Every mode's name, for messages: "500, drop, ...".
    static QString modeNames();
    // The delay (the items of a long list) a rule gets when none is given.
    static int defaultDelayMs(Mode mode);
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
