#include "platform/SessionPlatform.h"

#include <wayland-client.h>

#include <cstring>

SessionPlatform ChooseSessionPlatform(const SessionFacts &facts, const FramesProbe &compositorFrames)
{
    if (!facts.qpaPlatform.isEmpty() || facts.platformArgument)
        return SessionPlatform::AsToolkitChooses;
    // Not a Wayland session, or one without an X server to go to. A
    // connection handed over in WAYLAND_SOCKET can be taken once only, and
    // it is the toolkit's.
    if (facts.waylandDisplay.isEmpty() || !facts.waylandSocket.isEmpty() || facts.x11Display.isEmpty())
        return SessionPlatform::AsToolkitChooses;
    const std::optional<bool> frames = compositorFrames();
    return frames == false ? SessionPlatform::X11 : SessionPlatform::AsToolkitChooses;
}

bool NamesPlatform(int argc, const char *const *argv)
{
    // The toolkit reads "--name" as "-name" and takes the next argument as the value.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    return false;
}

std::optional<bool> CompositorFramesWindows()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return std::nullopt;
    bool decorations = false;
    static const wl_registry_listener listener = {
        [](void *data, wl_registry *, uint32_t, const char *interface, uint32_t) {
            if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
                *static_cast<bool *>(data) = true;
        },
        [](void *, wl_registry *, uint32_t) {}};
    std::optional<bool> answer;
    if (wl_registry *registry = wl_display_get_registry(display)) {
        wl_registry_add_listener(registry, &listener, &decorations);
        if (wl_display_roundtrip(display) >= 0)
            answer = decorations;
        wl_registry_destroy(registry);
    }
    wl_display_disconnect(display);
    return answer;
}

SessionArguments::SessionArguments(int argc, char **argv, const FramesProbe &compositorFrames)
    : values_(argv, argv + argc), count_(argc)
{
    SessionFacts facts;
    facts.qpaPlatform = qgetenv("QT_QPA_PLATFORM");
    facts.platformArgument = NamesPlatform(argc, argv);
    facts.waylandDisplay = qgetenv("WAYLAND_DISPLAY");
    facts.waylandSocket = qgetenv("WAYLAND_SOCKET");
    facts.x11Display = qgetenv("DISPLAY");
    // Should the X server not answer, the toolkit takes the next platform of the list.
    if (ChooseSessionPlatform(facts, compositorFrames) == SessionPlatform::X11) {
        values_.push_back(platformOption_.data());
        values_.push_back(platformNames_.data());
        count_ += 2;
    }
    values_.push_back(nullptr);
}
