#pragma once
// The player-name prompt: the input dialog with the name's mask, and the
// answer in the event log.
#include <QString>

// Asks for the player's name and logs the answer to `path`.
QString AskPlayerName(const QString &path);
