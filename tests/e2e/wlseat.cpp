// wlseat WIDTH HEIGHT: the input devices of a seat for a wlroots compositor
// with none of its own (a headless sway), as a player's machine has them: a
// pointer, driven by lines on standard input, each answered with "ok" once the
// compositor has taken it:
//   move X Y    the pointer to X, Y of the WIDTH x HEIGHT output layout
//   click X Y   there, then the left button pressed and released
// and a keyboard that never types (keys come from a tool of their own, on a
// keyboard of its own). Both live until the input ends, there before the
// program under test starts: a client that sees a device appear binds it only
// after a round trip and loses what comes first; and a keyboard that comes and
// goes with each key tool takes the window's activation with it, which Qt
// gives back only a round trip after the keyboard enters (a shortcut in that
// time is lost).
// Exit status: 0 input ended, 1 the compositor has no virtual pointers or
// keyboards or went away, 2 bad use or no display.
#include "virtual-keyboard-client.h"
#include "virtual-pointer-client.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

struct Globals {
    wl_seat *seat = nullptr;
    zwlr_virtual_pointer_manager_v1 *manager = nullptr;
    zwp_virtual_keyboard_manager_v1 *keyboards = nullptr;
};

void Global(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t /*version*/)
{
    auto *globals = static_cast<Globals *>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
        globals->seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        globals->manager = static_cast<zwlr_virtual_pointer_manager_v1 *>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        globals->keyboards = static_cast<zwp_virtual_keyboard_manager_v1 *>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
}

void GlobalRemove(void * /*data*/, wl_registry * /*registry*/, uint32_t /*name*/) {}

const wl_registry_listener kRegistryListener = {Global, GlobalRemove};

uint32_t NowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint32_t(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

// The default keymap of the keyboard library, as a seat's keyboard sends it
// to its clients; false when there is none.
bool GiveKeymap(zwp_virtual_keyboard_v1 *keyboard)
{
    xkb_context *context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_keymap *keymap = context ? xkb_keymap_new_from_names(context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
    char *text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
    bool given = false;
    if (text) {
        // With its terminating zero, as the compositor reads it.
        const size_t size = std::strlen(text) + 1;
        const int fd = memfd_create("keymap", MFD_CLOEXEC);
        if (fd >= 0 && write(fd, text, size) == ssize_t(size)) {
            zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, uint32_t(size));
            given = true;
        }
        if (fd >= 0)
            close(fd);
        std::free(text);
    }
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return given;
}

} // namespace

int main(int argc, char **argv)
{
    unsigned width = 0, height = 0;
    if (argc != 3 || std::sscanf(argv[1], "%u", &width) != 1 || std::sscanf(argv[2], "%u", &height) != 1 || width == 0
        || height == 0) {
        std::fprintf(stderr, "usage: wlseat WIDTH HEIGHT\n");
        return 2;
    }
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "wlseat: cannot connect to the compositor\n");
        return 2;
    }
    Globals globals;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.manager || !globals.keyboards) {
        std::fprintf(stderr, "wlseat: the compositor makes no virtual pointers or keyboards\n");
        wl_display_disconnect(display);
        return 1;
    }
    zwlr_virtual_pointer_v1 *pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager,
                                                                                              globals.seat);
    zwp_virtual_keyboard_v1 *keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(globals.keyboards,
                                                                                                globals.seat);
    int status = 0;
    if (!GiveKeymap(keyboard)) {
        std::fprintf(stderr, "wlseat: no keymap for the keyboard\n");
        status = 1;
    }
    if (status == 0 && wl_display_roundtrip(display) < 0)
        status = 1;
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
            std::fprintf(stderr, "wlseat: not understood: %s", line);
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
            std::fprintf(stderr, "wlseat: the compositor went away\n");
            status = 1;
            break;
        }
        std::puts("ok");
        std::fflush(stdout);
    }
    zwp_virtual_keyboard_v1_destroy(keyboard);
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwlr_virtual_pointer_manager_v1_destroy(globals.manager);
    zwp_virtual_keyboard_manager_v1_destroy(globals.keyboards);
    if (globals.seat)
        wl_seat_destroy(globals.seat);
    wl_registry_destroy(registry);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return status;
}
