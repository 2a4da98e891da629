#pragma once
// The program's start, as the main window's creation runs it: the folder its
// files live in, what is prepared before the name prompt, and what the name
// unlocks.
#include <QString>

namespace core {

// The folder the program keeps its files in: the executable's own, or, when
// no file can be made there (an installed copy), the per-user data folder
// $XDG_DATA_HOME/bramvel, created when missing.
QString ChooseProgramDir(const QString &executablePath);

// The creation's preparing steps, in order: program directory, counter file,
// event log, standard figures, figure 1, timer and game defaults, state "Нет",
// the first round. Stops at the first failure (PlatformError), earlier steps done.
void PrepareProgram(const QString &programDir);

// After the name prompt: a non-empty name unlocks the game ("Стоп"). Returns
// whether the labels are to be shown.
bool AcceptPlayerName(const QString &name);

} // namespace core
