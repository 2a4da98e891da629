// xclose [--wm] WINDOW: asks an X11 window to close, as a window manager's
// close button does: a WM_DELETE_WINDOW message of the WM_PROTOCOLS kind.
// Without a window manager nothing else sends it, and destroying the window
// instead (xdotool windowclose) is no close request at all. With --wm the
// window manager is asked to close the window (_NET_CLOSE_WINDOW, as a
// taskbar does), and it sends the message itself.
// Exit status: 0 sent, 1 the window does not take the request (or no window
// manager takes it), 2 bad use or no display.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

xcb_atom_t Atom(xcb_connection_t *c, const char *name)
{
    const auto cookie = xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(c, cookie, nullptr),
                                                                         &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Whether a window's property, a list of atoms, holds the atom: the
// protocols a window takes, or what a window manager supports on the root.
bool Lists(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property, xcb_atom_t atom)
{
    const auto cookie = xcb_get_property(c, 0, window, property, XCB_ATOM_ATOM, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(xcb_get_property_reply(c, cookie, nullptr),
                                                                          &std::free);
    if (!reply || reply->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        if (atoms[i] == atom)
            return true;
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    const bool throughManager = argc == 3 && std::strcmp(argv[1], "--wm") == 0;
    if (argc != 2 && !throughManager) {
        std::fprintf(stderr, "usage: xclose [--wm] WINDOW-ID\n");
        return 2;
    }
    const char *idText = argv[argc - 1];
    char *end = nullptr;
    const unsigned long id = std::strtoul(idText, &end, 0);
    if (end == idText || *end != '\0' || id == 0) {
        std::fprintf(stderr, "xclose: not a window id: %s\n", idText);
        return 2;
    }
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "xclose: cannot open the display\n");
        xcb_disconnect(c);
        return 2;
    }
    const auto window = xcb_window_t(id);
    const xcb_atom_t protocols = Atom(c, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = Atom(c, "WM_DELETE_WINDOW");
    if (!Lists(c, window, protocols, deleteWindow)) {
        std::fprintf(stderr, "xclose: window 0x%lx does not take WM_DELETE_WINDOW\n", id);
        xcb_disconnect(c);
        return 1;
    }

    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    if (throughManager) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const xcb_atom_t closeWindow = Atom(c, "_NET_CLOSE_WINDOW");
        if (!Lists(c, root, Atom(c, "_NET_SUPPORTED"), closeWindow)) {
            std::fprintf(stderr, "xclose: no window manager closes windows on request\n");
            xcb_disconnect(c);
            return 1;
        }
        message.type = closeWindow;
        message.data.data32[0] = XCB_CURRENT_TIME;
        message.data.data32[1] = 2; // a user's request, through a pager or taskbar
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char *>(&message));
    } else {
        message.type = protocols;
        message.data.data32[0] = deleteWindow;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    }
    // A round trip makes sure the server has taken the message before we go.
    xcb_get_input_focus_reply_t *sync = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    std::free(sync);
    const int error = xcb_connection_has_error(c);
    xcb_disconnect(c);
    return error ? 2 : 0;
}
