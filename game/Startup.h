#pragma once
// The program's start: the folder its files live in, the preparing before
// the name prompt, and the player's name.
#include <QString>

namespace core {

struct GameState;
class GameActions;

// The folder the program keeps its files in: the executable's own, or, when
// no file can be made there (an installed copy), the per-user data folder
// $XDG_DATA_HOME/bramvel, created when missing.
QString ChooseProgramDir(const QString &executablePath);

// The start's preparing, in order: program directory, counter file, event
// log, standard figures, figure 1, the run's defaults, mode NoName, the first
// round.
void Prepare(GameState &state, GameActions &actions, const QString &programDir);
// The name prompt's answer, logged with the time stamp of this moment; a name
// then unlocks the game (Stopped). Returns whether it did; a log that cannot
// be written leaves the name unset.
bool EnterPlayerName(GameState &state, const QString &name);

} // namespace core
