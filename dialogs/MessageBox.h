#pragma once
// The game's own message box: icon, sound, text and "Да"/"Нет"/"Отмена".
#include "dialogs/CentredDialog.h"
#include "dialogs/SoundPlayer.h"
#include "utils/MessageKind.h"

#include <QString>

// Modal; "Отмена" and the title-bar close both give Cancel.
MessageResult ShowMessageBox(const QString &caption, const QString &text, MessageKind kind);

// The window of one box. Built whole, with its sound already started, by the
// constructor; ShowMessageBox makes a new one for every call.
class MessageBoxDialog : public CentredDialog {
    Q_OBJECT
public:
    MessageBoxDialog(const QString &caption, const QString &text, MessageKind kind);

public Q_SLOTS:
    // The title-bar close, the system menu and Alt+F4 all end up here.
    void reject() override;

private:
    void Leave(MessageResult result);

    SoundPlayer sound_;
};
