#pragma once
// The sound of a message box. Playing starts and returns at once; any
// failure after the file was found is silent.
#include "utils/MessageKind.h"

#include <QString>

#include <cstdint>

// The folder of the desktop's sound theme that stands in for the system's
// sound folder.
inline const QString SystemSoundFolder = QStringLiteral("/usr/share/sounds/freedesktop/stereo");

// The sound file of a message kind on this system ("" for none).
QString MessageSoundPath(MessageKind kind);

class SoundPlayer {
public:
    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer &) = delete;
    SoundPlayer &operator=(const SoundPlayer &) = delete;

    // The sound library is first used by the first call, never before.
    void Play(const QString &path);
    void Stop(); // does nothing when nothing plays

    // The file the last Play started, until Stop ("" when stopped). A sound
    // that the library could not play still counts as started.
    const QString &Current() const { return current_; }
    // Whether the library took the last Play's file and plays it (it may
    // have ended since); false with no sound device or a refused file.
    bool Audible() const { return sound_ != 0; }

private:
    QString current_;
    uint32_t sound_ = 0;
};
