#pragma once
// The end of a tour or a game, and the archive of lost boards.
#include <QString>

namespace core {

// The counter file's name in the program's directory.
inline const QString CounterFileName = QStringLiteral("Unit1.dat");

void PrepareCounterFile();
void SaveBoard();
void EndGame(const QString &reason, bool won);

} // namespace core
