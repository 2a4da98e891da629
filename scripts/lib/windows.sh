# shellcheck shell=bash
# Sourced after processes.sh by the scripts that drive a program's windows:
# one set of window operations over the three sessions, so that a scenario
# is written once. use_session picks the session; the rest asks it.
#
#   x11     a bare X server: no window manager, so the script sets the focus
#           itself and sends the close request a window manager would send.
#   x11-wm  an X desktop: the window manager places and frames the windows,
#           activates them and closes them when asked.
#   wayland a headless sway: windows are found in its tree, activated and
#           closed through its commands; keys come through the
#           virtual-keyboard protocol (wtype), clicks through a virtual
#           pointer, pictures through the screen-copy protocol (grim).
#
# A window is named by an id: the X window, or sway's container id.
# Geometry is "X Y WIDTH HEIGHT" in screen pixels; the client area is what
# the program draws, the frame adds what the session puts round it.

# use_session KIND [TOOLS]: TOOLS is the folder of the helpers built with the
# tests, e2e_xclose (X close requests) and e2e_wlpointer (the Wayland
# pointer), for close_window and click_at.
use_session() {
    session_kind=$1 session_tools=${2:-}
    case $session_kind in
        x11 | x11-wm | wayland) ;;
        *) echo "windows.sh: no session \"$session_kind\"" >&2; return 2 ;;
    esac
}

is_wayland() { [[ $session_kind == wayland ]]; }

# --- finding windows ---------------------------------------------------------

# Every shown window with its title, one a line: "id WIDTHxHEIGHT title".
list_windows() {
    if is_wayland; then
        swaymsg -t get_tree 2>/dev/null | jq -r '.. | objects | select(has("app_id") and .visible == true)
            | "\(.id) \(.window_rect.width)x\(.window_rect.height) \(.name // "")"'
        return
    fi
    # One look at the whole tree of windows (titles as the window manager
    # reads them, _NET_WM_NAME), then the mapped state of those with a title.
    # A window being destroyed may still be listed, with its title, after it
    # is gone; only one that is viewable counts.
    local id title size
    while IFS=$'\t' read -r id title size; do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id $size $title"
    done < <(xwininfo -root -tree 2>/dev/null |
        sed -nE 's/^ *(0x[0-9a-f]+) "(.+)": \(.*\) +([0-9]+x[0-9]+)[+-][0-9]+[+-][0-9]+ +[+-][0-9]+[+-][0-9]+$/\1\t\2\t\3/p')
}

# The id of a shown window with exactly that title; not SKIP; when SIZE is
# "WxH" of that client size, when it is "!WxH" of any other.
find_window() { # title [skip] [size]
    local id size title
    while read -r id size title; do
        [[ $title == "$1" && $id != "${2:-}" ]] || continue
        case ${3:-} in
            '') ;;
            !*) [[ $size == "${3#!}" ]] && continue ;;
            *) [[ $size == "$3" ]] || continue ;;
        esac
        echo "$id"
        return 0
    done < <(list_windows)
    return 1
}

# Waits for find_window; gives up early when the process PID has ended.
wait_window() { # seconds pid title [skip] [size]
    local end=$((SECONDS + $1)) pid=$2
    shift 2
    while ((SECONDS < end)); do
        find_window "$@" && return 0
        [[ -z $pid ]] || kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

window_shown() { # id
    if is_wayland; then
        list_windows | grep -q "^$1 "
    else
        xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
    fi
}

wait_gone() { # seconds id
    local end=$((SECONDS + $1))
    while ((SECONDS < end)); do
        window_shown "$2" || return 0
        sleep 0.1
    done
    return 1
}

# --- geometry ----------------------------------------------------------------

sway_node() { swaymsg -t get_tree 2>/dev/null | jq -c --argjson id "$1" '.. | objects | select(.id? == $id)'; }

client_rect() { # id -> X Y W H of the client area
    if is_wayland; then
        sway_node "$1" | jq -r '"\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height)"'
    else
        xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
            /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }'
    fi
}

frame_rect() { # id -> X Y W H of the window with the frame round it
    if is_wayland; then
        # The title bar lies above the container's rectangle.
        sway_node "$1" | jq -r '"\(.rect.x) \(.rect.y - .deco_rect.height) \(.rect.width) \(.rect.height + .deco_rect.height)"'
        return
    fi
    local x y w h left=0 right=0 top=0 bottom=0 extents
    read -r x y w h < <(client_rect "$1")
    # The window manager says how wide its frame is; no frame without one.
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ,)
    [[ -n $extents ]] && read -r left right top bottom <<<"$extents"
    echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}

client_size() { local r; r=($(client_rect "$1")) && echo "${r[2]} ${r[3]}"; }
client_origin() { local r; r=($(client_rect "$1")) && echo "${r[0]},${r[1]}"; }

# Where the window's frame lies when it is centred on the 1280 x 1024 screen,
# and where it lies now: "X,Y" each.
centred_frame_origin() { # id
    local r
    r=($(frame_rect "$1")) && echo "$((639 - (r[2] - 1) / 2)),$((511 - (r[3] - 1) / 2))"
}
frame_origin() { local r; r=($(frame_rect "$1")) && echo "${r[0]},${r[1]}"; }

# --- input -------------------------------------------------------------------

# Gives the window the keyboard: by hand on a bare server, through the window
# manager or the compositor in a session.
activate_window() { # id
    case $session_kind in
        x11) timeout 10 xdotool windowfocus --sync "$1" ;;
        x11-wm) timeout 10 xdotool windowactivate --sync "$1" ;;
        wayland) swaymsg "[con_id=$1] focus" >/dev/null && wait_for 10 "" sway_focused "$1" ;;
    esac
}

sway_focused() { [[ $(sway_node "$1" | jq -r .focused) == true ]]; }

# Keys by their X names (Left, F2, Return, alt+F4, shift+Tab) to the window.
send_keys() { # id key...
    local id=$1 key args=()
    shift
    activate_window "$id" || { echo "could not activate window $id" >&2; return 1; }
    if ! is_wayland; then
        xdotool key --delay 40 "$@"
        return
    fi
    # Each call is a new virtual keyboard with a keymap of its own; a client
    # may lose the first key that comes right after a new keymap.
    args=(-s 150)
    for key; do
        if [[ $key == *+* ]]; then
            args+=(-M "${key%%+*}" -k "${key#*+}" -m "${key%%+*}" -s 40)
        else
            args+=(-k "$key" -s 40)
        fi
    done
    timeout 20 wtype "${args[@]}"
}

type_text() { # id text
    activate_window "$1" || { echo "could not activate window $1" >&2; return 1; }
    if is_wayland; then
        timeout 20 wtype -s 150 -d 60 -- "$2"
    else
        xdotool type --delay 60 "$2"
    fi
}

# A pointer for the Wayland session, started before the program under test so
# that the seat has one from the start. Sets pointer_pid; the tool answers
# "ok" to every command.
start_pointer() { # folder
    is_wayland || return 0
    coproc wlpointer { "$session_tools/e2e_wlpointer" 1280 1024 2>"$1/wlpointer.log"; }
    pointer_pid=$wlpointer_PID
    pointer_in=${wlpointer[1]} pointer_out=${wlpointer[0]}
    local answer
    read -r -t 20 answer <&"$pointer_out" && [[ $answer == ok ]] && pointer "move 1279 1023"
}

stop_pointer() {
    [[ -n ${pointer_pid:-} ]] || return 0
    exec {pointer_in}>&-
    stop_pid "$pointer_pid"
    pointer_pid=
}

# A left click at X, Y of the window's client area.
click_at() { # id x y
    if ! is_wayland; then
        xdotool mousemove --sync --window "$1" "$2" "$3" click 1
        return
    fi
    local r
    r=($(client_rect "$1")) || return 1
    # The compositor draws the pointer into the screen's picture: it rests on
    # the screen's last pixel, out of the windows' way.
    pointer "click $((r[0] + $2)) $((r[1] + $3))" && pointer "move 1279 1023"
}

pointer() { # command
    local answer
    echo "$1" >&"$pointer_in" && read -r -t 20 answer <&"$pointer_out" && [[ $answer == ok ]]
}

# The close request of a window's close button.
close_window() { # id
    case $session_kind in
        x11) "$session_tools/e2e_xclose" "$1" ;;
        x11-wm) "$session_tools/e2e_xclose" --wm "$1" ;;
        wayland) swaymsg "[con_id=$1] kill" >/dev/null ;;
    esac
}

# What the session shows as the window's icon: the icon's pixels on X, the
# app id by which the compositor finds the desktop entry and its icon on
# Wayland.
window_icon() { # id
    if is_wayland; then
        sway_node "$1" | jq -r .app_id
    else
        xprop -id "$1" -notype 32c _NET_WM_ICON 2>/dev/null | sed -n 's/^_NET_WM_ICON = //p'
    fi
}

# --- pictures ----------------------------------------------------------------

# The client area as PNG (what went wrong on standard error).
shot_window() { # id file
    if is_wayland; then
        local r
        r=($(client_rect "$1")) || return 1
        timeout 20 grim -g "${r[0]},${r[1]} ${r[2]}x${r[3]}" "$2"
    else
        # The server's own picture of the window, converted; ImageMagick's
        # import may hang on a window that is going away.
        timeout 20 xwd -silent -id "$1" | convert xwd:- "png:$2"
    fi
}

# The window with the frame the session puts round it.
shot_frame() { # id file
    local r
    r=($(frame_rect "$1")) || return 1
    if is_wayland; then
        timeout 20 grim -g "${r[0]},${r[1]} ${r[2]}x${r[3]}" "$2" 2>/dev/null
    else
        timeout 20 import -window root -crop "${r[2]}x${r[3]}+${r[0]}+${r[1]}" +repage "$2" 2>/dev/null
    fi
}

shot_screen() { # file
    if is_wayland; then
        timeout 20 grim "$1" 2>/dev/null
    else
        # The screen is put together window by window: a single picture of
        # the root shows a dialog with an owner as black on Xvfb.
        timeout 20 import -window root "$1" 2>/dev/null
    fi
}

# Pixels of exactly one colour in a picture, or in a part of it (WxH+X+Y).
count_colour() { # png colour [crop]
    local crop=()
    [[ -n ${3:-} ]] && crop=(-crop "$3" +repage)
    convert "$1" "${crop[@]}" -alpha off -fill white +opaque "$2" -fill black -opaque "$2" \
        -format '%[fx:round((1-mean)*w*h)]' info: 2>/dev/null
}
