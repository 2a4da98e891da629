#pragma once
// Reads the system's font configuration and font caches on a thread of its
// own. The first text a window shows waits for them; started before the
// toolkit connects to the display, the reading overlaps that connection.
#include <thread>

class FontSetupInBackground {
public:
    FontSetupInBackground();
    ~FontSetupInBackground();
    FontSetupInBackground(const FontSetupInBackground &) = delete;
    FontSetupInBackground &operator=(const FontSetupInBackground &) = delete;

    // Returns when the configuration has been read; call it before any text
    // is measured or drawn.
    void Wait();

private:
    std::thread thread_;
};
