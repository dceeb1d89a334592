#include "FeedCycle.h"

#include "SharedConstants.h"

FeedCycle::FeedCycle(Clock &clock, FeedClient &client, const SharedConstants &constants,
                     FeedPopups &popups, Options options, QObject *parent)
    : QObject(parent), m_client(client), m_constants(constants), m_options(options),
      m_timer(new RetryTimer(
          clock, [this] { resendOnTick(); }, this)),
      m_popups(popups), m_loader(&popups.loadingPopup())
{}

FeedRequest *FeedCycle::addRequest(FeedRequest::Endpoint endpoint, Role role,
                                   FeedRequest::ResultHandler onResult,
                                   FeedRequest::FailureHandler onFailure)
{
    auto *request = new FeedRequest(
        m_client, std::move(endpoint),
        [this, role, onResult = std::move(onResult)](const FeedElement &root) {
            answered(role, onResult, root);
        },
        [this, role, onFailure = std::move(onFailure)] { failed(role, onFailure); }, this);
    m_entries.append({request, role});
    return request;
}

void FeedCycle::load(FeedRequest *request)
{
    m_loader->open();
    send(request);
}

void FeedCycle::send(FeedRequest *request)
{
    if (m_options.retry == Retry::ResetBeforeEachSend && m_timer->currentCount() > 0)
        resetTimerAndHideMessage();
    request->send();
}

void FeedCycle::answered(const Role &role, const FeedRequest::ResultHandler &onResult,
                         const FeedElement &root)
{
    if (m_options.retry == Retry::UntilAnswer && m_timer->currentCount() > 0)
        resetTimerAndHideMessage();
    if (onResult)
        onResult(root);
    if (role.answerClosesLoader)
        m_loader->close();
}

void FeedCycle::failed(const Role &role, const FeedRequest::FailureHandler &onFailure)
{
    if (m_options.errorPopup && role.failureShowsMessage) {
        if (!m_message)
            m_message = &m_popups.errorPopup();
        m_message->setErrorMessage(m_constants.errorMsgInternetConnection);
        m_message->show();
    }
    if (m_options.retry != Retry::None && role.retried)
        m_timer->start();
    if (role.failureClosesLoader)
        m_loader->close();
    if (onFailure)
        onFailure();
}

void FeedCycle::resetTimerAndHideMessage()
{
    m_timer->reset();
    if (m_message)
        m_message->hide();
}

void FeedCycle::resendOnTick()
{
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.role.resentOnTick)
            send(entry.request);
    }
}
