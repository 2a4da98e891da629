// wlpointer WIDTH HEIGHT: a pointer device for a wlroots compositor with no
// input devices of its own (a headless sway), driven by lines on standard
// input, each answered with "ok" once the compositor has taken it:
//   move X Y    the pointer to X, Y of the WIDTH x HEIGHT output layout
//   click X Y   there, then the left button pressed and released
// It lives until its input ends. One device for the whole run: the seat has a
// pointer before the program under test starts, since a client that sees the
// pointer appear binds it only after a round trip and loses what comes first.
// Exit status: 0 input ended, 1 the compositor has no virtual pointers or went
// away, 2 bad use or no display.
#include "virtual-pointer-client.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

struct Globals {
    wl_seat *seat = nullptr;
    zwlr_virtual_pointer_manager_v1 *manager = nullptr;
};

void Global(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t /*version*/)
{
    auto *globals = static_cast<Globals *>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
        globals->seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        globals->manager = static_cast<zwlr_virtual_pointer_manager_v1 *>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}

void GlobalRemove(void * /*data*/, wl_registry * /*registry*/, uint32_t /*name*/) {}

const wl_registry_listener kRegistryListener = {Global, GlobalRemove};

uint32_t NowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint32_t(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

} // namespace

int main(int argc, char **argv)
{
    unsigned width = 0, height = 0;
    if (argc != 3 || std::sscanf(argv[1], "%u", &width) != 1 || std::sscanf(argv[2], "%u", &height) != 1 || width == 0
        || height == 0) {
        std::fprintf(stderr, "usage: wlpointer WIDTH HEIGHT\n");
        return 2;
    }
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "wlpointer: cannot connect to the compositor\n");
        return 2;
    }
    Globals globals;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.manager) {
        std::fprintf(stderr, "wlpointer: the compositor makes no virtual pointers\n");
        wl_display_disconnect(display);
        return 1;
    }
    zwlr_virtual_pointer_v1 *pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager,
                                                                                              globals.seat);
    int status = wl_display_roundtrip(display) < 0 ? 1 : 0;
    if (status == 0) {
        std::puts("ok");
        std::fflush(stdout);
    }

    char line[256];
    while (status == 0 && std::fgets(line, sizeof line, stdin)) {
        char verb[16] = {};
        unsigned x = 0, y = 0;
        if (std::sscanf(line, "%15s %u %u", verb, &x, &y) != 3 || x >= width || y >= height
            || (std::strcmp(verb, "move") != 0 && std::strcmp(verb, "click") != 0)) {
            std::fprintf(stderr, "wlpointer: not understood: %s", line);
            std::puts("error");
            std::fflush(stdout);
            continue;
        }
        zwlr_virtual_pointer_v1_motion_absolute(pointer, NowMs(), x, y, width, height);
        zwlr_virtual_pointer_v1_frame(pointer);
        if (std::strcmp(verb, "click") == 0) {
            zwlr_virtual_pointer_v1_button(pointer, NowMs(), BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
            zwlr_virtual_pointer_v1_frame(pointer);
            zwlr_virtual_pointer_v1_button(pointer, NowMs(), BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
            zwlr_virtual_pointer_v1_frame(pointer);
        }
        if (wl_display_roundtrip(display) < 0) {
            std::fprintf(stderr, "wlpointer: the compositor went away\n");
            status = 1;
            break;
        }
        std::puts("ok");
        std::fflush(stdout);
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwlr_virtual_pointer_manager_v1_destroy(globals.manager);
    if (globals.seat)
        wl_seat_destroy(globals.seat);
    wl_registry_destroy(registry);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return status;
}
