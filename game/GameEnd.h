#pragma once
// The end of a tour or a game, the archive of lost boards, and the last log
// line of the main window's closing (Game::EndGame, SaveBoard,
// PrepareCounterFile and WindowClosing, defined in GameEnd.cpp).
#include <QString>

namespace core {

// The counter file's name in the program's directory.
inline const QString CounterFileName = QStringLiteral("Unit1.dat");

} // namespace core
