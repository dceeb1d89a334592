/*
 * Splits encoded text into an ordered list of decoded pairs, keeping duplicates, and answers
 * lookups from that list.
 */
#include "FormFields.h"

#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString decode(QByteArray part)
{
    // Must come before percent-decoding, or an encoded plus would turn into a blank too: "a+b%2Bc"
    // gives "a b+c".
    part.replace('+', ' ');
    return QUrl::fromPercentEncoding(part);
}

} // namespace

FormFields FormFields::parse(const QByteArray &encoded)
{
    FormFields fields;
    // Splitting comes before decoding, so "%26" and "%3D" stay part of a name or value.
    for (const QByteArray &pair : encoded.split('&')) {
        if (pair.isEmpty())
            continue;
        // Only the first "=" separates: "a=b=c" gives "a" the value "b=c".
        const qsizetype equals = pair.indexOf('=');
        if (equals < 0)
            fields.m_fields.append({decode(pair), u""_s});
        else
            fields.m_fields.append({decode(pair.left(equals)), decode(pair.mid(equals + 1))});
    }
    return fields;
}

bool FormFields::contains(const QString &name) const
{
    return std::any_of(m_fields.cbegin(), m_fields.cend(),
                       [&name](const auto &field) { return field.first == name; });
}

QString FormFields::value(const QString &name) const
{
    for (auto field = m_fields.crbegin(); field != m_fields.crend(); ++field) {
        if (field->first == name)
            return field->second;
    }
    return QString();
}

QJsonObject FormFields::toJson() const
{
    QJsonObject object;
    // A later duplicate replaces an earlier one, which agrees with value().
    for (const auto &[name, value] : m_fields)
        object.insert(name, value);
    return object;
}
