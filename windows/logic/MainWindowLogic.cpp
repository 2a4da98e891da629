/*
 * Sets up the game's shared variables at the start, and changes or logs them when a name is
 * entered, a dialog opens or the window closes. The file paths are set before the steps that use
 * them.
 */
#include "windows/logic/MainWindowLogic.h"

#include "files/EventLog.h"
#include "files/StandardFigures.h"
#include "game/GameEnd.h"
#include "game/GameVariables.h"
#include "game/Round.h"
#include "platform/FileSystem.h"
#include "utils/FileHelpers.h"

namespace core {

void PrepareProgram(const QString &programDir)
{
    ProgramDir = programDir;
    CounterFile = ProgramDir + u'/' + CounterFileName;
    PrepareCounterFile();
    LogFile = ProgramDir + u'/' + LogFileName;
    PrepareLogFile(LogFile);
    const std::array<QString, 10> standard = PrepareStandardFigures(ProgramDir);
    // The ten figures land in slots 1 to 10; slot 0 is left alone.
    std::copy(standard.begin(), standard.end(), FigureList.begin() + 1);
    // Archives are written under relative names: they belong in the
    // program's folder unless something later moves the current directory.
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
    // An empty name is still stored, but the game state stays as it was.
    if (name.isEmpty())
        return false;
    GameState = StateStop;
    return true;
}

void LogWindowClosing()
{
    if (GameState == StatePlay || GameState == StatePause) {
        SaveBoard();
        // The line is built after the save, so it carries ArchiveNumber as the save leaves it.
        AppendLine(WindowClosedInGameLine(NowText(), Score, Speed, Tour, FieldWidth, FieldHeight, ArchiveNumber),
                   LogFile);
    } else {
        AppendLine(WindowClosedLine(NowText()), LogFile);
    }
}

void StopForDialog() { GameState = StateStop; }

} // namespace core
