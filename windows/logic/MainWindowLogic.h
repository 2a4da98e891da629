#pragma once
// What the main window does at its creation and closing that needs no widget.
#include <QString>

namespace core {

// The creation's preparing steps, in order: program directory, counter file,
// event log, standard figures, figure 1, timer and game defaults, state "Нет",
// the first round. Stops at the first failure (PlatformError), earlier steps done.
void PrepareProgram(const QString &programDir);

// After the name prompt: a non-empty name unlocks the game ("Стоп"). Returns
// whether the labels are to be shown.
bool AcceptPlayerName(const QString &name);

// The closing: archive and long line during a game, the short line otherwise.
void LogWindowClosing();

// The menu's "Вызов параметров" and "Вызов справки" drop any game: "Стоп".
void StopForDialog();

} // namespace core
