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
// The folder a box of this kind looks for its sound in, when that folder
// exists ("" otherwise, and for a kind without a sound).
QString MessageSoundFolder(MessageKind kind);

class SoundPlayer {
public:
    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer &) = delete;
    SoundPlayer &operator=(const SoundPlayer &) = delete;

    // The sound library is first used by the first call, never before.
    void Play(const QString &path);
    void Stop(); // does nothing when nothing plays

private:
    uint32_t sound_ = 0;
};
