/*
 * Settles the folder for the program's files, fills the game state from it and takes the player's
 * name. EnterPlayerName writes to the log path that Prepare stored in the state, so Prepare has to
 * run first. Between them the mode goes from NoName to Stopped, and an empty name leaves it where
 * it was.
 */
#include "game/Startup.h"

#include "files/EventLog.h"
#include "files/StandardFigures.h"
#include "game/GameEnd.h"
#include "game/GameState.h"
#include "game/Round.h"
#include "platform/FileSystem.h"
#include "utils/FileHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace core {

QString ChooseProgramDir(const QString &executablePath)
{
    const QString own = QFileInfo(executablePath).path();
    if (CanCreateFilesIn(own))
        return own;
    // With a relative value such as "data", the result is .local/share/bramvel under the home
    // folder.
    QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Qt takes a relative XDG_DATA_HOME as it is; the XDG rules ignore it.
    if (QDir::isRelativePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    const QString perUser = dataHome + QStringLiteral("/bramvel");
    QDir().mkpath(perUser); // a failure shows later, when the files are written
    return perUser;
}

void Prepare(GameState &s, GameActions &actions, const QString &programDir)
{
    s.programDir = programDir;
    s.counterFile = s.programDir + u'/' + CounterFileName;
    PrepareCounterFile(s);
    s.logFile = s.programDir + u'/' + LogFileName;
    PrepareLogFile(s.logFile);
    const std::array<QString, StandardFigureCount> standard = PrepareStandardFigures(s.programDir);
    std::copy(standard.begin(), standard.end(), s.figureList.begin());
    s.figureFile = s.figureList[0];
    s.nextFigure = 1;
    s.SetRunDefaults();
    s.mode = Mode::NoName;
    // Comes last because the round setup loads the figure file chosen above.
    NewRound(s, actions);
}

bool EnterPlayerName(GameState &s, const QString &name)
{
    if (name.isEmpty())
        AppendLine(NameMissingLine(NowText()), s.logFile);
    else
        AppendLine(NameEnteredLine(name, NowText()), s.logFile);
    // An empty answer is stored too, replacing any earlier name.
    s.playerName = name;
    if (name.isEmpty())
        return false;
    s.mode = Mode::Stopped;
    return true;
}

} // namespace core
