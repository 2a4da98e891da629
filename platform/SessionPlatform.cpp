#include "platform/SessionPlatform.h"

#include "platform/LibrarySymbol.h"

#include <QLibrary>

#include <cstdint>
#include <cstring>
#include <vector>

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

namespace {

// The few calls of the Wayland client library that one look at the registry
// needs. The library is loaded only in a Wayland session, and not linked: the
// game does not depend on it where the toolkit's Wayland platform is not
// installed.
struct WaylandClient {
    void *(*connect)(const char *) = nullptr;
    void (*disconnect)(void *) = nullptr;
    int (*roundtrip)(void *) = nullptr;
    void *(*marshalConstructor)(void *, uint32_t, const void *, ...) = nullptr;
    int (*addListener)(void *, void (**)(), void *) = nullptr;
    void (*destroy)(void *) = nullptr;
    const void *registryInterface = nullptr;
};

std::optional<WaylandClient> LoadWaylandClient()
{
    // A QLibrary going out of scope leaves the library loaded; the toolkit's
    // Wayland platform uses the same one.
    QLibrary library(QStringLiteral("wayland-client"), 0);
    if (!library.load())
        return std::nullopt;
    // The registry's interface description is data: looked up like a function.
    const auto resolve = [&library](auto &symbol, const char *name) { return ResolveSymbol(library, symbol, name); };
    WaylandClient w;
    if (!resolve(w.connect, "wl_display_connect") || !resolve(w.disconnect, "wl_display_disconnect")
        || !resolve(w.roundtrip, "wl_display_roundtrip")
        || !resolve(w.marshalConstructor, "wl_proxy_marshal_constructor")
        || !resolve(w.addListener, "wl_proxy_add_listener") || !resolve(w.destroy, "wl_proxy_destroy")
        || !resolve(w.registryInterface, "wl_registry_interface"))
        return std::nullopt;
    return w;
}

// wl_registry's events, in the protocol's order.
struct RegistryListener {
    void (*global)(void *data, void *registry, uint32_t name, const char *interface, uint32_t version);
    void (*globalRemove)(void *data, void *registry, uint32_t name);
};

constexpr uint32_t DisplayGetRegistry = 1; // wl_display's request

} // namespace

std::optional<bool> CompositorFramesWindows()
{
    static const std::optional<WaylandClient> loaded = LoadWaylandClient();
    if (!loaded)
        return std::nullopt;
    const WaylandClient &w = *loaded;
    void *display = w.connect(nullptr);
    if (!display)
        return std::nullopt;
    bool decorations = false;
    static const RegistryListener listener = {[](void *data, void *, uint32_t, const char *interface, uint32_t) {
                                                  if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
                                                      *static_cast<bool *>(data) = true;
                                              },
                                              [](void *, void *, uint32_t) {}};
    void *registry = w.marshalConstructor(display, DisplayGetRegistry, w.registryInterface, nullptr);
    std::optional<bool> answer;
    if (registry) {
        w.addListener(registry, reinterpret_cast<void (**)()>(const_cast<RegistryListener *>(&listener)), &decorations);
        if (w.roundtrip(display) >= 0)
            answer = decorations;
        w.destroy(registry);
    }
    w.disconnect(display);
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
