#pragma once

#include "Screen.h"

#include "FileSerializer.h"
#include "UserPrefs.h"

class RetryTimer;

// The settings screen: the content's text size and which notifications the
// device receives, two groups of options with one selected in each. Each
// choice is stored at once, a notification choice is reported to the feed
// server as well, again and again while the screen is open until the server
// has answered; opening the screen hands the stored text size and
// view-count flag to the shell, and reports a choice still waiting.
class SettingsViewPanel : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell")
    Q_PROPERTY(bool asasiSelected READ asasiSelected NOTIFY marksChanged FINAL)
    Q_PROPERTY(bool kabirSelected READ kabirSelected NOTIFY marksChanged FINAL)
    Q_PROPERTY(bool alltabSelected READ alltabSelected NOTIFY marksChanged FINAL)
    Q_PROPERTY(bool mostimpSelected READ mostimpSelected NOTIFY marksChanged FINAL)
    Q_PROPERTY(bool notabSelected READ notabSelected NOTIFY marksChanged FINAL)

public:
    SettingsViewPanel(ScreenContext &shell, const QVariantMap &params);

    // The marks: the selected option of each group.
    bool asasiSelected() const { return isSelected(u"asasi"); }
    bool kabirSelected() const { return isSelected(u"kabir"); }
    bool alltabSelected() const { return isSelected(u"alltab"); }
    bool mostimpSelected() const { return isSelected(u"mostimp"); }
    bool notabSelected() const { return isSelected(u"notab"); }
    // The working copy of the stored record.
    const UserPrefs &up() const { return m_up; }

    // A tap on one of the options' pictures, by its name: an option's
    // selected picture ends in "Chk", its unselected one in "Unchk".
    Q_INVOKABLE void toggleCheck(const QString &picture);
    // A tap on the maker's credit.
    Q_INVOKABLE void GoToKestrane();

Q_SIGNALS:
    void marksChanged();

private:
    bool isSelected(QStringView option) const;
    void checkPhone();
    // Stores the choice of an unselected option's picture.
    void savePhone(const QString &picture);
    void regPhone();
    void reportEnded(bool answered);
    void timerHandler();

    FileSerializer m_prefsFile;
    RetryTimer *m_retryTimer;
    int m_reportsOut = 0;
    UserPrefs m_up;
    // The selected option of each group, as the stored value of its field
    // (Font and Push). The layout starts with the choices of a fresh record.
    UserPrefs m_marks;
};
