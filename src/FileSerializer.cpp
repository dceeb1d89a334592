#include "FileSerializer.h"

#include "platform/PrivateStorage.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

// The record is a JSON object naming its kind, so that a file of another kind
// (or of a future version's) is never taken for preferences. Readers look up
// the keys they know and pass over others, so a key added later is read by
// earlier versions as the record they knew.
namespace {

const QString KindKey = u"kind"_s;
const QString Kind = u"UserPrefs"_s;
// Added after the four fields: absent in older files, where it reads as
// reported. Any value but "Yes" reads as not reported: a report too many
// costs one request, one too few a choice the server never learns.
const QString PushReportedKey = u"PushReported"_s;

struct Field
{
    QString key;
    QString UserPrefs::*member;
};

// Each row is required on reading. A row added here makes files written before it read as no
// record, and a renamed key does the same.
const Field Fields[] = {
    {u"Font"_s, &UserPrefs::Font},
    {u"Push"_s, &UserPrefs::Push},
    {u"UUID"_s, &UserPrefs::UUID},
    {u"showViews"_s, &UserPrefs::showViews},
};

} // namespace

FileSerializer::FileSerializer(PrivateStorage &storage) : m_storage(storage) {}

bool FileSerializer::writeObjectToFile(const UserPrefs &record)
{
    QJsonObject object{{KindKey, Kind}};
    for (const Field &field : Fields)
        object.insert(field.key, record.*field.member);
    object.insert(PushReportedKey, record.pushReported ? u"Yes"_s : u"No"_s);
    return m_storage.write(QString::fromLatin1(FileName),
                           QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<UserPrefs> FileSerializer::readObjectFromFile() const
{
    const std::optional<QByteArray> bytes = m_storage.read(QString::fromLatin1(FileName));
    if (!bytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    if (object.value(KindKey).toString() != Kind)
        return std::nullopt;
    UserPrefs record;
    for (const Field &field : Fields) {
        const QJsonValue value = object.value(field.key);
        if (!value.isString())
            return std::nullopt;
        record.*field.member = value.toString();
    }
    const QJsonValue reported = object.value(PushReportedKey);
    record.pushReported = reported.isUndefined() || reported.toString() == "Yes"_L1;
    return record;
}

void FileSerializer::tidyUp()
{
    m_storage.tidyUp(QString::fromLatin1(FileName));
}
