#pragma once
// What the game core needs from the windows, without knowing them. The main
// window installs its own host; tests install one that records the calls.
#include "utils/MessageKind.h"

#include <QString>

namespace core {

class GameHost {
public:
    virtual ~GameHost() = default;
    // The main window's repaint, after the field canvas was cleared.
    virtual void RepaintWindow() {}
    // Shows at once what was drawn, before the core blocks for a hold.
    virtual void PresentBeforeHold() {}
    // Closes the main window (which logs its closing line and ends the program).
    virtual void CloseWindow() {}
    // The game's own message box (icon, sound, "Да"/"Нет"/"Отмена").
    virtual MessageResult ShowGameMessage(const QString &caption, const QString &text, MessageKind kind)
    {
        (void)caption;
        (void)text;
        (void)kind;
        return MessageResult::Cancel;
    }
};

GameHost &Host();
void SetGameHost(GameHost *host); // nullptr restores the silent default

// Clears the field to its colour and repaints the main window.
void RepaintMainWindow();

// The one blocking wait of the game (the hold after a miss and at a game's
// end): the windows show what was drawn, then the wait clock waits.
void Hold(int milliseconds);

} // namespace core
