#include "windows/ProgramDir.h"

#include "utils/FileHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

// Whether files can be created in the folder. Permission bits alone do not
// tell (root passes every access test, a read-only mount fails them all), so
// a file is really created and removed again.
bool CanCreateFilesIn(const QString &directory)
{
    if (directory.isEmpty() || !QFileInfo(directory).isDir())
        return false;
    QTemporaryFile probe(directory + QStringLiteral("/.bramvel-probe-XXXXXX"));
    return probe.open(); // removed again when probe goes
}

QString PerUserDataDir()
{
    // Only an absolute XDG_DATA_HOME counts; a relative one is ignored.
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (!QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/bramvel");
}

} // namespace

QString ChooseProgramDir(const QString &executablePath)
{
    const QString own = ExtractDir(executablePath, true);
    if (CanCreateFilesIn(own))
        return own;
    const QString fallback = PerUserDataDir();
    QDir().mkpath(fallback); // a failure shows later, when the files are written
    return fallback;
}
