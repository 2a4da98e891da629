#pragma once
// The player-name prompt: the input dialog with the name's mask.
#include <QString>

// Asks for the player's name: the name confirmed, or "" when there is none.
QString AskPlayerName();
