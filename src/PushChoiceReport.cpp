/*
 * Sends the stored notification choice to the feed server while the record is still marked
 * unreported. The answer may come long after the record was read, so the callback reads it afresh
 * and marks it reported when the choice and the identifier still match what went out.
 */
#include "PushChoiceReport.h"

#include "FileSerializer.h"
#include "feed/FeedRequest.h"

using namespace Qt::Literals::StringLiterals;

PushChoiceReport::Sent
PushChoiceReport::sendIfWaiting(FeedClient &feeds, PrivateStorage &storage,
                                const DeviceIdentifier::Generator &newIdentifier, QObject *context,
                                std::function<void(bool answered)> done)
{
    FileSerializer prefsFile(storage);
    const std::optional<UserPrefs> stored = prefsFile.readObjectFromFile();
    if (!stored)
        return Sent::CannotSend;
    if (stored->pushReported)
        return Sent::Reported;
    // Never a blank identifier: the server could not tell the device by it.
    const std::optional<QString> identifier = DeviceIdentifier::obtain(prefsFile, newIdentifier);
    if (!identifier)
        return Sent::CannotSend;
    const QString choice = stored->Push;
    FeedRequest::sendOnce(
        feeds, {u"DeviceSettings.aspx"_s}, {{u"UDID"_s, *identifier}, {u"PushType"_s, choice}},
        [&storage, identifier = *identifier, choice, done](const FeedElement &) {
            FileSerializer file(storage);
            std::optional<UserPrefs> now = file.readObjectFromFile();
            // Suppose Push went from A to B while A was under way: now->Push no longer equals
            // choice, so pushReported stays false and B still waits for its own report.
            if (now && !now->pushReported && now->Push == choice && now->UUID == identifier) {
                now->pushReported = true;
                // Should this write fail, the choice is only sent once more.
                file.writeObjectToFile(*now);
            }
            done(true);
        },
        [done] { done(false); }, context);
    return Sent::Sent;
}
