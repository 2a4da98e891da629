#pragma once
// The sound of a message box. Playing starts and returns at once; any
// failure after the file was found is silent.
#include <QString>

class QObject;

// The folder of the desktop's sound theme that stands in for the system's
// sound folder.
inline const QString SystemSoundFolder = QStringLiteral("/usr/share/sounds/freedesktop/stereo");

// The sound file of a message kind on this system ("" for none).
QString MessageSoundPath(int kind);

class SoundPlayer {
public:
    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer &) = delete;
    SoundPlayer &operator=(const SoundPlayer &) = delete;

    // The media layer is loaded on the first call, never before.
    void Play(const QString &path);
    void Stop(); // does nothing when nothing plays

    // The file the last Play started, until Stop ("" when stopped). A sound
    // that the media layer could not play still counts as started.
    const QString &Current() const { return current_; }

private:
    QObject *player_ = nullptr;
    QString current_;
};
