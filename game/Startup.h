#pragma once
// The program's start (Game::Prepare and EnterPlayerName, defined in
// Startup.cpp) and the folder its files live in.
#include <QString>

namespace core {

// The folder the program keeps its files in: the executable's own, or, when
// no file can be made there (an installed copy), the per-user data folder
// $XDG_DATA_HOME/bramvel, created when missing.
QString ChooseProgramDir(const QString &executablePath);

} // namespace core
