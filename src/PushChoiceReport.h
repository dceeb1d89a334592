#pragma once

#include "DeviceIdentifier.h"

#include <functional>

class FeedClient;
class PrivateStorage;
class QObject;

// The notification choice on its way to the feed server. The stored record
// marks a choice the server has not yet answered; each report sends the
// stored choice with the device's identifier, and the server's answer marks
// it reported, unless another choice was stored meanwhile.
namespace PushChoiceReport {

enum class Sent
{
    Reported,   // nothing waits: the stored choice has been answered
    Sent,       // on its way; done follows
    CannotSend, // the record cannot be read, or no identifier stored for it
};

// done(answered) runs once for a report that went out, when the server has
// answered it or the send failed; not at all when the context goes first.
Sent sendIfWaiting(FeedClient &feeds, PrivateStorage &storage,
                   const DeviceIdentifier::Generator &newIdentifier, QObject *context,
                   std::function<void(bool answered)> done);

} // namespace PushChoiceReport
