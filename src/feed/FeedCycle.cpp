/*
 * Runs a group of feed requests as one cycle, with a shared loading popup, an error popup, a retry
 * timer, and kept answers that stand in while fresh ones fail. Each request has an entry, which
 * its callbacks find by index. A success ends in answered(); a failure ends in failed(), which may
 * mark the entry as failing and start the timer, whose tick resends what is still failing. The
 * loading popup stays open until m_loading is empty.
 */
#include "FeedCycle.h"

#include "SharedConstants.h"

#include <algorithm>

FeedCycle::FeedCycle(Clock &clock, FeedClient &client, const SharedConstants &constants,
                     FeedPopups &popups, Options options, QObject *parent)
    : QObject(parent), m_client(client), m_constants(constants), m_options(options),
      m_timer(new RetryTimer(
          clock, [this] { resendOnTick(); }, this)),
      m_popups(popups), m_loader(&popups.loadingPopup()), m_savedAtLine(new SavedAtLine(this))
{}

FeedRequest *FeedCycle::addRequest(FeedRequest::Endpoint endpoint, Role role,
                                   FeedRequest::ResultHandler onResult,
                                   FeedRequest::FailureHandler onFailure)
{
    // The callbacks hold this index for good, so entries must not be removed or reordered.
    const qsizetype entry = m_entries.size();
    auto *request = new FeedRequest(
        m_client, std::move(endpoint),
        [this, entry](const FeedElement &root) { answered(entry, root); },
        [this, entry, onFailure = std::move(onFailure)] { failed(entry, onFailure); }, this);
    m_entries.append({request, role, std::move(onResult)});
    return request;
}

void FeedCycle::load(FeedRequest *request)
{
    // Listed once however often it is loaded, so that one release is enough.
    if (!m_loading.contains(request))
        m_loading.append(request);
    m_loader->open();
    send(request);
}

void FeedCycle::send(FeedRequest *request)
{
    if (m_options.retry == Retry::ResetBeforeEachSend && m_timer->currentCount() > 0)
        resetTimerAndHideMessage();
    request->send();
}

void FeedCycle::cancel(FeedRequest *request)
{
    // The failing mark goes as well, or the next tick would retry this entry after its cancel.
    request->cancel();
    for (Entry &entry : m_entries) {
        if (entry.request == request)
            entry.failing = false;
    }
    releaseLoader(request);
}

void FeedCycle::stop()
{
    for (const Entry &entry : std::as_const(m_entries))
        cancel(entry.request);
    m_timer->stop();
}

bool FeedCycle::showKept(FeedRequest *request)
{
    const qsizetype entry = entryOf(request);
    // Passes false because nothing has failed yet: kept rows shown this way do not by themselves
    // bring up the saved-at line.
    return entry >= 0 && handKept(entry, false);
}

bool FeedCycle::showsKept(const FeedRequest *request) const
{
    const qsizetype entry = entryOf(request);
    return entry >= 0 && m_entries.at(entry).keptShown.isValid();
}

qsizetype FeedCycle::entryOf(const FeedRequest *request) const
{
    for (qsizetype entry = 0; entry < m_entries.size(); ++entry) {
        if (m_entries.at(entry).request == request)
            return entry;
    }
    return -1;
}

// Gives the kept answer to the entry's own result handler, as if it had just arrived. True means
// kept rows for the current values are on view, newly read or from before; false leaves the entry
// unchanged.
bool FeedCycle::handKept(qsizetype entry, bool afterFailure)
{
    Entry &kept = m_entries[entry];
    // What this run was answered with is fresher than anything kept.
    if (kept.request->answered() || !kept.onResult)
        return false;
    // Already on view: each retry's failure leaves it as it is.
    if (kept.keptShown.isValid() && kept.keptValues == kept.request->values()) {
        // Once set, the flag survives later calls with false. Rows first shown without a failure
        // gain the line when one follows.
        kept.keptAfterFailure = kept.keptAfterFailure || afterFailure;
        updateSavedAtLine();
        return true;
    }
    std::optional<SavedAnswers::Saved> saved = kept.request->kept();
    if (!saved)
        return false;
    kept.keptShown = saved->savedAt;
    kept.keptValues = kept.request->values();
    kept.keptAfterFailure = kept.keptAfterFailure || afterFailure;
    // A handler that adds requests can grow m_entries and move this entry, so a copy is run and
    // the reference is not used afterwards.
    const FeedRequest::ResultHandler onResult = kept.onResult;
    onResult(saved->root);
    updateSavedAtLine();
    return true;
}

void FeedCycle::updateSavedAtLine()
{
    // The oldest of what is on view, so the line never flatters it.
    QDateTime oldest;
    // Rows saved at 9:00 and at 10:30, both shown after a failure, give 9:00. With no such rows
    // the time passed on stays invalid.
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.keptAfterFailure && entry.keptShown.isValid() &&
            (!oldest.isValid() || entry.keptShown < oldest))
            oldest = entry.keptShown;
    }
    m_savedAtLine->show(oldest);
}

void FeedCycle::answered(qsizetype entry, const FeedElement &root)
{
    // Cleared first, since anyFailing() below must no longer count this entry.
    m_entries[entry].failing = false;
    const Entry &answeredEntry = m_entries.at(entry);
    FeedRequest *const request = answeredEntry.request;
    const Role role = answeredEntry.role;
    const FeedRequest::ResultHandler onResult = answeredEntry.onResult;
    // Another request's answer says nothing about the one being retried.
    if (m_options.retry == Retry::UntilAnswer && role.retried && m_timer->currentCount() > 0)
        resetTimerAndHideMessage();
    // With two retried requests failing, the first answer leaves the timer running and the second
    // resets it. Under UntilAnswer the first is enough.
    if (m_options.retry == Retry::UntilEveryAnswer && role.retried && !anyFailing() &&
        m_timer->currentCount() > 0)
        resetTimerAndHideMessage();
    if (onResult)
        onResult(root);
    // A later page adds to the kept rows: they and the line stay until the
    // first page comes fresh.
    if (request->answered()) {
        m_entries[entry].keptShown = {};
        m_entries[entry].keptAfterFailure = false;
        updateSavedAtLine();
    }
    // Released after the handler: if that loads a further request, the list is not empty in
    // between and the popup stays open.
    if (role.answerClosesLoader)
        releaseLoader(request);
}

void FeedCycle::failed(qsizetype entry, const FeedRequest::FailureHandler &onFailure)
{
    FeedRequest *const request = m_entries.at(entry).request;
    const Role role = m_entries.at(entry).role;
    if (m_options.errorPopup && role.failureShowsMessage) {
        if (!m_message)
            m_message = &m_popups.errorPopup();
        m_message->setErrorMessage(m_constants.errorMsgInternetConnection);
        m_message->show();
    }
    if (m_options.retry != Retry::None && role.retried) {
        m_entries[entry].failing = true;
        m_timer->start();
    }
    // The kept answer is what the reader reads meanwhile: the loading
    // popup goes as for an answer, the error popup and the retry stay.
    const bool keptShown = handKept(entry, true);
    if (role.failureClosesLoader || (keptShown && role.answerClosesLoader))
        releaseLoader(request);
    // Runs last, so that a handler which loads the same request again does not have its popup
    // closed by the release above.
    if (onFailure)
        onFailure();
}

void FeedCycle::releaseLoader(const FeedRequest *request)
{
    // A request that is not listed is simply not found, so sends that never went through load()
    // may end here too.
    m_loading.removeOne(request);
    if (m_loading.isEmpty())
        m_loader->close();
}

void FeedCycle::resetTimerAndHideMessage()
{
    m_timer->reset();
    if (m_message)
        m_message->hide();
}

bool FeedCycle::anyFailing() const
{
    return std::any_of(m_entries.cbegin(), m_entries.cend(),
                       [](const Entry &entry) { return entry.failing; });
}

void FeedCycle::resendOnTick()
{
    // Answered since the failure, by a refresh say: the retry is over.
    if (!anyFailing()) {
        resetTimerAndHideMessage();
        return;
    }
    // A send still out is awaited, not doubled: the transport's deadline
    // turns one that hangs into a failure.
    QList<FeedRequest *> due;
    for (const Entry &entry : std::as_const(m_entries)) {
        if (!entry.failing || entry.request->outstanding() > 0)
            continue;
        // An entry that another request's answer sends is retried by sending that other request.
        // If two failing entries both name the same one, it goes into the list once.
        FeedRequest *resent = entry.role.sentByAnswerOf ? entry.role.sentByAnswerOf
                              : entry.role.resentOnTick ? entry.request
                                                        : nullptr;
        if (resent && resent->outstanding() == 0 && !due.contains(resent))
            due.append(resent);
    }
    // Sent only after the loop, so that every entry is judged by its state at the tick, before any
    // resend changes it.
    for (FeedRequest *request : std::as_const(due))
        send(request);
}
