# shellcheck shell=bash
# Sourced by the scripts that start programs in a display of their own: the
# end-to-end and package lanes and tools/measure.sh. Three sessions: a bare X
# server (start_xvfb), an X desktop with a window manager and a session bus
# (start_desktop), and a headless Wayland compositor (start_sway). Each
# starter sets the ids of what it started; only those are ever signalled.

# Ends a process this script started: politely first, then for sure.
stop_pid() {
    local pid=$1 i
    [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null || return 0
    kill -TERM "$pid" 2>/dev/null
    for ((i = 0; i < 30; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

# What a process that would not end is doing, for the report: each thread's
# state and kernel stack, the same for its children (the leak check's tracer
# is one), and the threads' stacks as gdb sees them where it can attach.
dump_stacks() { # pid file
    local pid=$1 task child
    [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null || return 0
    {
        for child in "$pid" $(cat /proc/"$pid"/task/*/children 2>/dev/null); do
            echo "process $child: $(tr '\0' ' ' <"/proc/$child/cmdline" 2>/dev/null)"
            for task in /proc/"$child"/task/*; do
                echo "  thread ${task##*/} ($(cat "$task/comm" 2>/dev/null)): state" \
                    "$(cut -d' ' -f3 "$task/stat" 2>/dev/null), in $(cat "$task/wchan" 2>/dev/null)"
                sed 's/^/      /' "$task/stack" 2>/dev/null
            done
        done
        if command -v gdb >/dev/null; then
            timeout 60 gdb -p "$pid" -batch -nx -ex 'thread apply all bt' 2>&1 | grep -E '^(Thread|#)'
        fi
    } >"$2"
}

# Waits up to SECONDS for a command to succeed, every tenth of a second;
# gives up early when the process PID has ended (after one last try, since
# it may have ended just after doing what was waited for).
wait_for() { # seconds pid command...
    local end=$((SECONDS + $1)) pid=$2
    shift 2
    while ((SECONDS < end)); do
        "$@" && return 0
        if [[ -n $pid ]] && ! kill -0 "$pid" 2>/dev/null; then
            "$@"
            return
        fi
        sleep 0.1
    done
    return 1
}

# --- bare X ------------------------------------------------------------------

# Starts an X server of the script's own on a free display; its log is
# FOLDER/xvfb.log. Sets xvfb_pid, exports DISPLAY, and sets root_win to the
# root window's id. Fails when the server does not come up.
start_xvfb() { # FOLDER
    local display= i
    : >"$1/displayfd"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$1/displayfd" >"$1/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for ((i = 0; i < 100; i++)); do
        read -r display <"$1/displayfd" 2>/dev/null
        [[ -n $display ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    [[ -n $display ]] || return 1
    export DISPLAY=:$display
    root_win=$(xdotool search --maxdepth 0 --name '' 2>/dev/null | head -n1)
}

stop_xvfb() {
    stop_pid "$xvfb_pid"
    xvfb_pid=
}

# --- an X desktop: window manager and session bus ---------------------------

# A session bus of the script's own, as a logged-in desktop has one, with its
# accessibility bus activated the way a desktop's first toolkit program does.
# What the bus activates shares the session's runtime folder RUNTIME (the
# accessibility bus puts its socket there). Sets bus_pid and a11y_pid (the
# bus launcher the session bus activated) and exports
# DBUS_SESSION_BUS_ADDRESS; the bus's log is FOLDER/bus.log.
start_session_bus() { # FOLDER RUNTIME
    local address=
    : >"$1/bus-address"
    XDG_RUNTIME_DIR=$2 dbus-daemon --session --nofork --nopidfile --address="unix:path=$2/bus" \
        --print-address=3 3>"$1/bus-address" >"$1/bus.log" 2>&1 &
    bus_pid=$!
    wait_for 10 "$bus_pid" test -s "$1/bus-address" || return 1
    read -r address <"$1/bus-address"
    export DBUS_SESSION_BUS_ADDRESS=$address
    dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >>"$1/bus.log" 2>&1 || return 1
    a11y_pid=$(dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.Bus 2>>"$1/bus.log" | awk '{ print $2 }')
    [[ -n $a11y_pid ]]
}

stop_session_bus() {
    # The launcher takes its accessibility bus with it.
    stop_pid "$a11y_pid"
    stop_pid "$bus_pid"
    a11y_pid= bus_pid=
}

# Whether a window manager has taken the screen: it names its check window
# on the root window.
window_manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Openbox, with its own settings as Debian ships them, on $DISPLAY. Sets
# wm_pid; its log is FOLDER/wm.log.
start_window_manager() { # FOLDER
    openbox --sm-disable >"$1/wm.log" 2>&1 </dev/null &
    wm_pid=$!
    wait_for 20 "$wm_pid" window_manager_running
}

# An X desktop of the script's own: X server, session bus, window manager,
# and the session's runtime folder FOLDER/runtime, set in desktop_runtime.
# Programs started from the script see DISPLAY and DBUS_SESSION_BUS_ADDRESS;
# those of the session get XDG_RUNTIME_DIR=$desktop_runtime too.
start_desktop() { # FOLDER
    desktop_runtime=$1/runtime
    mkdir -p -m 700 "$desktop_runtime" || return 1
    start_xvfb "$1" && start_session_bus "$1" "$desktop_runtime" && start_window_manager "$1"
}

stop_desktop() {
    stop_pid "$wm_pid"
    wm_pid=
    stop_session_bus
    stop_xvfb
}

# --- Wayland -----------------------------------------------------------------

# The user a session runs as: sway refuses to run as root, so a root script
# runs it (and the programs of the session) as nobody. Sets session_user,
# its uid and gid, and as_session_user, the command prefix that runs a
# program as that user (empty when the script is not root).
choose_session_user() {
    as_session_user=()
    if ((EUID == 0)); then
        session_user=nobody
        as_session_user=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
    else
        session_user=$(id -un)
    fi
    session_uid=$(id -u "$session_user") session_gid=$(id -g "$session_user")
}

# A folder of the session user's, for none but them.
session_user_dir() { # folder
    mkdir -p -m 700 "$1" && { ((EUID != 0)) || chown "$session_uid:$session_gid" "$1"; }
}

# A headless sway of the script's own, 1280 x 1024, as the session user
# with its runtime folder in FOLDER. Sets sway_pid, sway_runtime and
# sway_display (the socket's name there) and exports WAYLAND_DISPLAY (the
# socket's full path, for the script's own tools) and SWAYSOCK. Programs of
# the session get XDG_RUNTIME_DIR=$sway_runtime WAYLAND_DISPLAY=$sway_display.
# Sway's log is FOLDER/sway.log.
start_sway() { # FOLDER
    choose_session_user
    sway_runtime=$1/sway-runtime sway_display=wayland-1
    session_user_dir "$sway_runtime" && session_user_dir "$1/sway-home" || return 1
    # What a headless run needs: the screen's size, no bar, and no X server,
    # so that a program can reach the session only as a Wayland client.
    printf '%s\n' 'output HEADLESS-1 resolution 1280x1024 position 0 0' 'xwayland disable' >"$1/sway.conf"
    chmod 644 "$1/sway.conf"
    (
        cd "$1/sway-home" || exit 127
        exec "${as_session_user[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$1/sway-home" \
            XDG_RUNTIME_DIR="$sway_runtime" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
            sway -c "$1/sway.conf"
    ) >"$1/sway.log" 2>&1 </dev/null &
    sway_pid=$!
    export WAYLAND_DISPLAY=$sway_runtime/$sway_display
    wait_for 20 "$sway_pid" compgen -G "$sway_runtime/sway-ipc.*.sock" >/dev/null || return 1
    SWAYSOCK=$(compgen -G "$sway_runtime/sway-ipc.*.sock")
    export SWAYSOCK
    wait_for 20 "$sway_pid" sway_output_ready
}

sway_output_ready() {
    [[ -S $WAYLAND_DISPLAY ]] && swaymsg -t get_outputs 2>/dev/null | jq -e 'any(.[]; .active)' >/dev/null
}

stop_sway() {
    stop_pid "$sway_pid"
    sway_pid=
}
