#pragma once
// What the game's areas ask of the game's owner, which alone knows the
// window: the areas change the state and draw, their owner shows it.
#include "utils/MessageKind.h"

#include <QString>

namespace core {

class GameActions {
public:
    // Shows what was drawn so far and holds the step still for the given
    // time; the player's input waits until the hold is over.
    virtual void Hold(int milliseconds) = 0;
    // The game's own message box, modal; how it was left does not matter.
    virtual void ShowMessage(const QString &caption, const QString &text, MessageKind kind) = 0;
    // The window's repaint: the field shows its bare colour again.
    virtual void RepaintField() = 0;
    // The main window is to close, which ends the program.
    virtual void RequestClose() = 0;

protected:
    // The owner is never destroyed through this interface.
    ~GameActions() = default;
};

} // namespace core
