#pragma once
// Event sounds the way desktop programs play them, through the desktop's
// sound library. The library is first touched when a sound is played, so a
// run that plays none opens no connection to a sound server or device.
#include <QString>

#include <cstdint>

// Starts playing a sound file as an event: its id is the file's name without
// the extension ("dialog-information"), its role "event". Returns at once,
// with the number to stop it by, or 0 when nothing plays: no sound server or
// device, a file the library refuses. Such a failure shows nowhere.
uint32_t PlayEventSound(const QString &path);

// Stops the sound that PlayEventSound started; nothing happens when it has
// ended already or never started (0).
void StopEventSound(uint32_t sound);
