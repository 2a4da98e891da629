#pragma once
// The game's own message box: icon, sound, text and "Да"/"Нет"/"Отмена".
#include <QString>

using MessageKind = unsigned char;

constexpr int ResultYes = 6;
constexpr int ResultNo = 7;
constexpr int ResultCancel = 2;

// Modal; returns 6 ("Да"), 7 ("Нет") or 2 ("Отмена", or the title-bar close).
int ShowMessageBox(const QString &caption, const QString &text, MessageKind kind);
