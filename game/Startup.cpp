#include "game/Startup.h"

#include "files/EventLog.h"
#include "files/StandardFigures.h"
#include "game/GameEnd.h"
#include "game/GameVariables.h"
#include "game/Round.h"
#include "platform/FileSystem.h"
#include "utils/FileHelpers.h"

#include <algorithm>

namespace core {

QString ChooseProgramDir(const QString &executablePath)
{
    const QString own = ExtractDir(executablePath, true);
    if (CanCreateFilesIn(own))
        return own;
    const QString perUser = UserDataHome() + QStringLiteral("/bramvel");
    MakeFolders(perUser); // a failure shows later, when the files are written
    return perUser;
}

void PrepareProgram(const QString &programDir)
{
    ProgramDir = programDir;
    CounterFile = ProgramDir + u'/' + CounterFileName;
    PrepareCounterFile();
    LogFile = ProgramDir + u'/' + LogFileName;
    PrepareLogFile(LogFile);
    const std::array<QString, StandardFigureCount> standard = PrepareStandardFigures(ProgramDir);
    std::copy(standard.begin(), standard.end(), FigureList.begin() + 1);
    // The start-up leaves the program's folder current: the options' figure
    // chooser opens in the current folder, so first beside the standard figures.
    SetCurrentDirectory(ProgramDir);
    FigureIndex = 1;
    FigureFile = FigureList[1];
    SetGameDefaults();
    GameState = StateNone;
    NewRound();
}

bool AcceptPlayerName(const QString &name)
{
    PlayerName = name;
    if (name.isEmpty())
        return false;
    GameState = StateStop;
    return true;
}

} // namespace core
