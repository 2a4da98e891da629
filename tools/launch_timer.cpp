// launch_timer TITLE SECONDS COMMAND [ARGS...]: starts COMMAND and prints the
// whole milliseconds from its start until a top-level window titled TITLE (exactly,
// _NET_WM_NAME or else WM_NAME) is mapped on $DISPLAY; then ends COMMAND.
// The X server reports the mapping as an event, so the figure is not rounded
// to a polling interval. Meant for a display without a window manager, where
// top-level windows are children of the root window. COMMAND's own output
// goes to stderr, so stdout holds the figure alone.
// Exit status: 0 measured, 1 no such window within SECONDS or COMMAND ended
// first, 2 bad use or no display.
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t *c, const char *name)
{
    const auto cookie = xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name);
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::string Property(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property)
{
    const auto cookie = xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr), &std::free);
    if (!reply || reply->format != 8)
        return {};
    return std::string(static_cast<const char *>(xcb_get_property_value(reply.get())),
                       size_t(xcb_get_property_value_length(reply.get())));
}

// Ends the child: a polite request first, then a kill.
void Stop(pid_t child)
{
    ::kill(child, SIGTERM);
    for (int i = 0; i < 30; ++i) {
        if (::waitpid(child, nullptr, WNOHANG) == child)
            return;
        ::usleep(100000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: launch_timer TITLE SECONDS COMMAND [ARGS...]\n");
        return 2;
    }
    const std::string title = argv[1];
    const int seconds = std::atoi(argv[2]);
    if (seconds <= 0) {
        std::fprintf(stderr, "launch_timer: not a number of seconds: %s\n", argv[2]);
        return 2;
    }
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "launch_timer: cannot open the display\n");
        xcb_disconnect(c);
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t netName = Atom(c, "_NET_WM_NAME");
    const auto titled = [&](xcb_window_t window) {
        const std::string name = Property(c, window, netName);
        return (name.empty() ? Property(c, window, XCB_ATOM_WM_NAME) : name) == title;
    };
    // Watching starts before the command does, so no mapping is missed.
    const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &rootMask);
    Reply<xcb_get_input_focus_reply_t> sync(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("launch_timer: fork");
        return 2;
    }
    if (child == 0) {
        ::close(xcb_get_file_descriptor(c));
        ::dup2(STDERR_FILENO, STDOUT_FILENO);
        ::execvp(argv[3], argv + 3);
        std::perror("launch_timer: exec");
        ::_exit(127);
    }

    const auto report = [&](std::chrono::steady_clock::time_point seen) {
        std::printf("%.0f\n", std::chrono::duration<double, std::milli>(seen - start).count());
        std::fflush(stdout);
        Stop(child);
        xcb_disconnect(c);
        return 0;
    };
    std::set<xcb_window_t> mapped; // shown under another title, watched for a new one
    const auto deadline = start + std::chrono::seconds(seconds);
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (std::chrono::steady_clock::now() < deadline) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            const int type = event->response_type & 0x7F;
            const auto now = std::chrono::steady_clock::now();
            xcb_window_t candidate = XCB_WINDOW_NONE;
            if (type == XCB_MAP_NOTIFY) {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                if (map->event == root)
                    candidate = map->window;
            } else if (type == XCB_PROPERTY_NOTIFY) {
                const auto *property = reinterpret_cast<xcb_property_notify_event_t *>(event);
                if (mapped.count(property->window) && (property->atom == netName || property->atom == XCB_ATOM_WM_NAME))
                    candidate = property->window;
            } else if (type == XCB_UNMAP_NOTIFY) {
                mapped.erase(reinterpret_cast<xcb_unmap_notify_event_t *>(event)->window);
            }
            std::free(event);
            if (candidate == XCB_WINDOW_NONE)
                continue;
            if (titled(candidate))
                return report(now);
            if (mapped.insert(candidate).second) {
                const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(c, candidate, XCB_CW_EVENT_MASK, &mask);
                if (titled(candidate)) // renamed before the watch began
                    return report(std::chrono::steady_clock::now());
            }
        }
        if (xcb_connection_has_error(c)) {
            std::fprintf(stderr, "launch_timer: the display connection broke\n");
            break;
        }
        if (::waitpid(child, nullptr, WNOHANG) == child) {
            std::fprintf(stderr, "launch_timer: %s ended before a window \"%s\" appeared\n", argv[3], title.c_str());
            xcb_disconnect(c);
            return 1;
        }
        ::poll(&fd, 1, 20);
    }
    std::fprintf(stderr, "launch_timer: no window \"%s\" within %d s\n", title.c_str(), seconds);
    Stop(child);
    xcb_disconnect(c);
    return 1;
}
