#pragma once
// The end of a tour or a game, the archive of lost boards, and the last log
// line of the main window's closing.
#include <QString>

namespace core {

// The counter file's name in the program's directory.
inline const QString CounterFileName = QStringLiteral("Unit1.dat");

void PrepareCounterFile();
void SaveBoard();
void EndGame(const QString &reason, bool won);

// The closing of the main window: during a game the board's archive and the
// long closing line, otherwise the short one.
void LogWindowClosing();

} // namespace core
