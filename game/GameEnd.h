#pragma once
// The end of a tour or a game, the archive of lost boards with its counter,
// and the last log line of the main window's closing.
#include <QString>

namespace core {

struct GameState;
class GameActions;

// The counter file's name in the program's directory.
inline const QString CounterFileName = QStringLiteral("Unit1.dat");

// The counter file with its two lines, written anew when it has fewer.
void PrepareCounterFile(const GameState &state);
// Raises the counter and writes the board as the archive of that number.
void SaveBoard(GameState &state);
// A won tour or a lost game: texts, log line, the result drawn, the hold.
void EndGame(GameState &state, GameActions &actions, const QString &reason, bool won);
// The main window's closing: during a game the board's archive and the long
// closing line, otherwise the short one.
void WindowClosing(GameState &state);

} // namespace core
