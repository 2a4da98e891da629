#include "dialogs/SoundPlayer.h"

#include "platform/Sound.h"

#include <QFileInfo>

#include <iterator>

QString MessageSoundPath(MessageKind kind)
{
    static const char *const files[] = {"dialog-error.oga", "dialog-warning.oga", "dialog-information.oga",
                                        "window-question.oga"};
    const auto index = size_t(kind);
    if (index >= std::size(files))
        return {};
    const QString path = SystemSoundFolder + u'/' + QLatin1String(files[index]);
    // The theme makes some sounds links to others, and the file search takes
    // plain files only: use the file the link leads to.
    const QFileInfo info(path);
    if (info.isSymLink() && !info.canonicalFilePath().isEmpty())
        return info.canonicalFilePath();
    return path;
}

QString MessageSoundFolder(MessageKind kind)
{
    const QString path = MessageSoundPath(kind);
    if (path.isEmpty())
        return {};
    const QString folder = QFileInfo(path).path();
    return QFileInfo(folder).isDir() ? folder : QString();
}

SoundPlayer::SoundPlayer() = default;

SoundPlayer::~SoundPlayer() { Stop(); }

void SoundPlayer::Play(const QString &path)
{
    Stop();
    sound_ = PlayEventSound(path);
}

void SoundPlayer::Stop()
{
    StopEventSound(sound_);
    sound_ = 0;
}
