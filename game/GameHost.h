#pragma once
// What the game core needs from the windows, without knowing them. The main
// window installs its own host; tests install one that records the calls.
#include <QString>

class GameHost {
public:
    virtual ~GameHost() = default;
    // The main window's repaint, after the field canvas was cleared.
    virtual void RepaintMainWindow() {}
    // Closes the main window (which logs its closing line and ends the program).
    virtual void CloseMainWindow() {}
    // The game's own message box (icon, sound, "Да"/"Нет"/"Отмена"); returns 6, 7 or 2.
    virtual int ShowMessageBox(const QString &caption, const QString &text, int kind)
    {
        (void)caption;
        (void)text;
        (void)kind;
        return 2;
    }
};

GameHost &Host();
void SetGameHost(GameHost *host); // nullptr restores the silent default

// Clears the field to its colour and repaints the main window.
void RepaintMainWindow();
