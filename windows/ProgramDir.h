#pragma once
#include <QString>

// The directory the program keeps its files in: the executable's own, or,
// when that cannot be written (an installed copy), the per-user data folder
// $XDG_DATA_HOME/bramvel, created when missing.
QString ChooseProgramDir(const QString &executablePath);
