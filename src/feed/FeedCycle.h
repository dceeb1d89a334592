#pragma once

#include "FeedPopups.h"
#include "FeedRequest.h"
#include "RetryTimer.h"
#include "SavedAtLine.h"

#include <QtQml/qqmlregistration.h>

class Clock;
class SharedConstants;

// What a screen does around its feed requests: the loading popup while it
// waits, the error popup and the retry timer when a send fails. Each screen
// makes one, says how it retries, and adds its requests; the cycle does the
// rest. A failed request with a kept answer, and nothing fresher shown, has
// that answer handed to the screen as if it had answered, with the line
// saying when it was received; popups and retry go on as for any failure.
class FeedCycle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen")

public:
    enum class Retry
    {
        None,                // failures are not retried
        UntilAnswer,         // a failure starts the timer; the first answer after a tick resets it
        UntilEveryAnswer,    // the same, reset only once every failed request has an answer
        ResetBeforeEachSend, // each send first resets a timer that has ticked
    };
    struct Options
    {
        Retry retry = Retry::UntilAnswer;
        bool errorPopup = true;
    };
    // How one request takes part in the cycle. A tick sends again only the
    // retried requests whose last send failed and that have none out, so an
    // answered request is not fetched and applied anew while another fails.
    struct Role
    {
        // Its failure starts the timer, and only its answer ends the retry.
        bool retried = true;
        bool resentOnTick = true; // a tick sends it again
        // Sent from that request's answer, with values read from it: a tick
        // sends that one in its place.
        FeedRequest *sentByAnswerOf = nullptr;
        bool answerClosesLoader = true;
        bool failureClosesLoader = false;
        bool failureShowsMessage = true; // where the screen has an error popup
    };

    FeedCycle(Clock &clock, FeedClient &client, const SharedConstants &constants,
              FeedPopups &popups, Options options, QObject *parent);

    FeedRequest *addRequest(FeedRequest::Endpoint endpoint, Role role,
                            FeedRequest::ResultHandler onResult,
                            FeedRequest::FailureHandler onFailure = {});

    // Opens the loading popup, then sends. The popup stays open until every
    // request loaded with it has been answered (or has failed, where its
    // role closes the popup then) or cancelled.
    void load(FeedRequest *request);
    // Sends without touching the loading popup.
    void send(FeedRequest *request);
    // Drops the request's sends still out; it no longer holds the popup open.
    void cancel(FeedRequest *request);
    // The screen left: every send still out is dropped and the retry timer
    // stops, so no answer arrives and no retry goes out.
    void stop();
    // The answer kept for the request handed to the screen before any send
    // is answered, so it opens on it; false when none is kept.
    bool showKept(FeedRequest *request);
    // What the request's answer handler is given now comes from the store:
    // the rows on view are kept ones until its first fresh answer.
    bool showsKept(const FeedRequest *request) const;

    RetryTimer &timer() { return *m_timer; }
    SavedAtLine *savedAtLine() const { return m_savedAtLine; }

private:
    struct Entry
    {
        FeedRequest *request;
        Role role;
        FeedRequest::ResultHandler onResult;
        bool failing = false; // its last delivered send failed
        // When the kept answer on view was received; invalid while none is.
        QDateTime keptShown = {};
        FeedValues keptValues = {};    // the values it was kept for
        bool keptAfterFailure = false; // the line tells of it
    };

    void answered(qsizetype entry, const FeedElement &root);
    void failed(qsizetype entry, const FeedRequest::FailureHandler &onFailure);
    bool handKept(qsizetype entry, bool afterFailure);
    void updateSavedAtLine();
    qsizetype entryOf(const FeedRequest *request) const;
    void releaseLoader(const FeedRequest *request);
    void resetTimerAndHideMessage();
    bool anyFailing() const;
    void resendOnTick();

    FeedClient &m_client;
    const SharedConstants &m_constants;
    const Options m_options;
    RetryTimer *m_timer;
    FeedPopups &m_popups;
    FeedLoadingPopup *m_loader;
    FeedErrorPopup *m_message = nullptr;
    SavedAtLine *m_savedAtLine;
    QList<Entry> m_entries;
    QList<const FeedRequest *> m_loading; // awaited with the loading popup
};
