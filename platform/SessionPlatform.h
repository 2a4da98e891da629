#pragma once
// Which of the toolkit's platforms the program runs on in the desktop session
// it was started in. A Wayland compositor that draws no frames round its
// clients' windows and places none of them (GNOME's) would leave the game's
// dialogs in a corner under the toolkit's own plain title bars; through the
// session's X server (XWayland) the same compositor frames them and the game
// centres them. Elsewhere the toolkit's own choice stands.
#include <QByteArray>

#include <functional>
#include <optional>
#include <vector>

// What the choice is made from, as the program was started.
struct SessionFacts {
    QByteArray qpaPlatform;        // QT_QPA_PLATFORM: the player's choice
    bool platformArgument = false; // -platform on the command line: the player's choice too
    QByteArray waylandDisplay;     // WAYLAND_DISPLAY
    QByteArray waylandSocket;      // WAYLAND_SOCKET: a connection handed over, to be used once
    QByteArray x11Display;         // DISPLAY: the session's X server
};

enum class SessionPlatform {
    AsToolkitChooses,
    X11, // through the session's X server, falling back to Wayland
};

// Whether the session's compositor frames its clients' windows itself; no
// value when it could not be asked.
using FramesProbe = std::function<std::optional<bool>()>;

// The decision; the probe is asked only in a Wayland session with an X server
// beside it where the player chose nothing.
SessionPlatform ChooseSessionPlatform(const SessionFacts &facts, const FramesProbe &compositorFrames);

// Whether the command line names a platform ("-platform NAME", "--platform NAME").
bool NamesPlatform(int argc, const char *const *argv);

// Asks the compositor of WAYLAND_DISPLAY whether it offers server-side
// decorations (zxdg_decoration_manager_v1): one connection and one round
// trip. No value when there is no compositor to ask.
std::optional<bool> CompositorFramesWindows();

// The program's arguments with the platform chosen for this session: when X
// is chosen, "-platform xcb;wayland" is added. The application keeps a
// reference to the count and the list for its whole life, so this object
// outlives it. The environment is left as it is, so programs started from the
// game see the session unchanged. Made before the application object.
class SessionArguments {
public:
    SessionArguments(int argc, char **argv, const FramesProbe &compositorFrames = CompositorFramesWindows);
    SessionArguments(const SessionArguments &) = delete;
    SessionArguments &operator=(const SessionArguments &) = delete;

    int &Count() { return count_; }
    char **Values() { return values_.data(); }

private:
    QByteArray platformOption_ = "-platform";
    QByteArray platformNames_ = "xcb;wayland";
    std::vector<char *> values_; // ends with a null pointer, as argv does
    int count_ = 0;
};
