#pragma once
// The player-name prompt.
#include <QString>

// Asks for the player's name: the name confirmed, or "" when there is none.
QString AskPlayerName();
