#pragma once
// The sound of a message box. Playing starts and returns at once; any
// failure after the file was found is silent.
#include <QString>

class QObject;

// The sound file of a message kind on this system ("" for none).
QString MessageSoundPath(int kind);

class SoundPlayer {
public:
    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer &) = delete;
    SoundPlayer &operator=(const SoundPlayer &) = delete;

    void Play(const QString &path);
    void Stop(); // does nothing when nothing plays

private:
    QObject *player_ = nullptr;
};
