/*
 * Holds the error popup's text and shown state, signalling only real changes, and works out its
 * sizes on demand from the shell's current scale.
 */
#include "messagePopup.h"

#include "ScreenContext.h"
#include "SharedConstants.h"

messagePopup::messagePopup(ScreenContext &context, QObject *parent)
    : QObject(parent), m_context(context)
{
    connect(&context, &ScreenContext::ViewCoofChanged, this, &messagePopup::scaleChanged);
    connect(context.sharedConstants(), &SharedConstants::sizeChanged, this,
            &messagePopup::scaleChanged);
}

void messagePopup::setErrorMessage(const QString &text)
{
    if (m_message == text)
        return;
    m_message = text;
    Q_EMIT messageChanged();
}

void messagePopup::show()
{
    if (m_shown)
        return;
    m_shown = true;
    Q_EMIT shownChanged();
}

void messagePopup::hide()
{
    if (!m_shown)
        return;
    m_shown = false;
    Q_EMIT shownChanged();
}

double messagePopup::textPixelSize() const
{
    // With a Ratio of 0.5 and a ViewCoof of 1.5 the text is 24 * 0.5 * 1.5 = 18 pixels, while the
    // padding, which ignores ViewCoof, is 10.
    return DesignTextSize * m_context.sharedConstants()->Ratio() * m_context.ViewCoof();
}

double messagePopup::padding() const
{
    return DesignPadding * m_context.sharedConstants()->Ratio();
}
