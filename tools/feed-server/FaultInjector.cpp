/*
 * Keeps a table of fault rules keyed by path and hands the faults out one request at a time. Text
 * becomes a rule in parseRule(), set() stores it, and each take() that matches spends one of its
 * count until the rule disappears. Paths are normalised on the way in and on lookup, so both sides
 * must go through the same function to meet.
 */
#include "FaultInjector.h"

#include "NamedValues.h"

#include <QJsonObject>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// Drops one leading slash, so "/home" and "home" share a key.
QString normalised(const QString &path)
{
    return path.startsWith(u'/') ? path.mid(1) : path;
}

// Each mode with the name that rules and the request log give it.
constexpr Named<FaultInjector::Mode> Modes[] = {
    {FaultInjector::Mode::ServerError, u"500"},
    {FaultInjector::Mode::Drop, u"drop"},
    {FaultInjector::Mode::Slow, u"slow"},
    {FaultInjector::Mode::Malformed, u"malformed"},
    {FaultInjector::Mode::Encoding1256, u"encoding1256"},
    {FaultInjector::Mode::Endless, u"endless"},
    {FaultInjector::Mode::Oversized, u"oversized"},
    {FaultInjector::Mode::Trickle, u"trickle"},
    {FaultInjector::Mode::Redirect, u"redirect"},
    {FaultInjector::Mode::Downgrade, u"downgrade"},
    {FaultInjector::Mode::Offsite, u"offsite"},
    {FaultInjector::Mode::NotAPicture, u"notapicture"},
    {FaultInjector::Mode::HugePicture, u"hugepicture"},
    {FaultInjector::Mode::Gzip, u"gzip"},
    {FaultInjector::Mode::GzipBomb, u"gzipbomb"},
    {FaultInjector::Mode::LongList, u"longlist"},
};

} // namespace

std::optional<FaultInjector::Mode> FaultInjector::modeFromName(const QString &name)
{
    return valueNamed(Modes, name);
}

QString FaultInjector::modeNames()
{
    return namesOf(Modes);
}

int FaultInjector::defaultDelayMs(Mode mode)
{
    switch (mode) {
    case Mode::Trickle:
        return TrickleDelayMs;
    // For this mode the number is a count of items, not milliseconds, though it travels in
    // delayMs.
    case Mode::LongList:
        return LongListItems;
    default:
        return DefaultDelayMs;
    }
}

QString FaultInjector::modeName(Mode mode)
{
    return nameOf(Modes, mode);
}

// "/home:slow:2" gives path "home", Slow with 5000 ms, count 2. `error` must not be null; it is
// written only on failure.
std::optional<FaultInjector::Rule> FaultInjector::parseRule(const QString &text, QString *error)
{
    // Every colon splits, so a path cannot itself contain one.
    const QStringList parts = text.split(u':');
    if (parts.size() != 3 && parts.size() != 4) {
        *error = u"expected path:mode:count[:delayMs], got \"%1\""_s.arg(text);
        return std::nullopt;
    }
    const std::optional<Mode> mode = modeFromName(parts.at(1));
    if (!mode) {
        *error = u"unknown fault mode \"%1\" (%2)"_s.arg(parts.at(1), modeNames());
        return std::nullopt;
    }
    bool countOk = false;
    const int count = parts.at(2).toInt(&countOk);
    // Starts true because a three-part rule has no delay to convert.
    bool delayOk = true;
    const int delay = parts.size() == 4 ? parts.at(3).toInt(&delayOk) : defaultDelayMs(*mode);
    if (!countOk || count < 0 || !delayOk || delay < 0) {
        *error = u"count and delay must be whole numbers of 0 or more in \"%1\""_s.arg(text);
        return std::nullopt;
    }
    return Rule{normalised(parts.at(0)), Fault{*mode, delay}, count};
}

void FaultInjector::set(const Rule &rule)
{
    const QString path = normalised(rule.path);
    if (rule.count <= 0) {
        m_rules.remove(path);
        return;
    }
    Rule stored = rule;
    stored.path = path;
    m_rules.insert(path, stored);
}

std::optional<FaultInjector::Fault> FaultInjector::take(const QString &path)
{
    const QString asked = normalised(path);
    auto found = m_rules.find(asked);
    for (auto rule = m_rules.begin(); found == m_rules.end() && rule != m_rules.end(); ++rule) {
        if (rule->path.endsWith(u'*') && asked.startsWith(rule->path.chopped(1)))
            found = rule;
    }
    if (found == m_rules.end())
        return std::nullopt;
    // Copied first, because erase() below invalidates `found`.
    const Fault fault = found->fault;
    if (--found->count <= 0)
        m_rules.erase(found);
    return fault;
}

QJsonArray FaultInjector::toJson() const
{
    QJsonArray rules;
    // The count listed is what remains, not what was set.
    for (const Rule &rule : m_rules) {
        rules.append(QJsonObject{{u"path"_s, rule.path},
                                 {u"mode"_s, modeName(rule.fault.mode)},
                                 {u"count"_s, rule.count},
                                 {u"delayMs"_s, rule.fault.delayMs}});
    }
    return rules;
}
