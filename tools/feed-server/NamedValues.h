#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// A fixed table of values with the names the command line, the control
// interface and the request log give them.
template <typename Value> struct Named
{
    Value value;
    const char16_t *name;
};

template <typename Value, std::size_t N>
std::optional<Value> valueNamed(const Named<Value> (&table)[N], const QString &name)
{
    for (const Named<Value> &entry : table) {
        if (QStringView(entry.name) == name)
            return entry.value;
    }
    return std::nullopt;
}

template <typename Value, std::size_t N> QString nameOf(const Named<Value> (&table)[N], Value value)
{
    for (const Named<Value> &entry : table) {
        if (entry.value == value)
            return QString::fromUtf16(entry.name);
    }
    return QString();
}

// Every name, for a usage or an error message.
template <typename Value, std::size_t N> QString namesOf(const Named<Value> (&table)[N])
{
    QStringList names;
    for (const Named<Value> &entry : table)
        names.append(QString::fromUtf16(entry.name));
    return names.join(u", ");
}
