#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <utility>

// Named values of a query string or an application/x-www-form-urlencoded
// body, percent-decoded, with "+" read as a blank as forms write it.
class FormFields
{
public:
    FormFields() = default;
    static FormFields parse(const QByteArray &encoded);

    bool contains(const QString &name) const;
    // The last value given for the name, or a null text.
    QString value(const QString &name) const;
    QJsonObject toJson() const;

private:
    QList<std::pair<QString, QString>> m_fields;
};
