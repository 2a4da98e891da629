#!/usr/bin/env bash
# End-to-end scenarios: the real program in a session of its own, driven with
# real key events, its files checked byte for byte, and a screenshot of every
# window state kept as a PNG for a look. One set of steps runs in each of
# three sessions (scripts/lib/windows.sh swaps the session underneath):
#   x11      a bare X server (Xvfb)
#   x11-wm   an X desktop: Xvfb, a window manager and a session bus
#   wayland  a headless sway, the program a native Wayland client
#
# usage: run-e2e.sh SESSION BRAMVEL ARTEFACTS TOOLS [SCENARIO...]
#   SESSION    x11, x11-wm or wayland
#   BRAMVEL    the built program; each scenario runs a copy of it in a fresh
#              folder, since the program keeps its files beside itself
#   ARTEFACTS  folder for the screenshots, the program's output and the files
#              it wrote (created; old screenshots and logs are removed)
#   TOOLS      the folder of the helpers built with the tests: e2e_xclose
#              (an X close request), e2e_xpixels (a colour counted in a
#              window at once), e2e_wlpointer (a pointer for the compositor)
#   SCENARIO   session, no-name or box (default: all three, in that order)
# Exit status: 0 every check passed, 1 a check failed, 77 a tool is missing.
#
# A sanitized program carries its sanitizers' options and leak suppressions
# (tests/sanitizers.env); options set in the environment are passed on to it,
# over those. A sanitizer report in its output fails the scenario.

set -u -o pipefail
export LC_ALL=C.UTF-8

usage() { sed -n '2,/^$/s/^# \{0,1\}//p' "$0" >&2; exit 2; }
(($# >= 4)) || usage
session=$1
bramvel=$(realpath "$2") || exit 2
artefacts=$3
tools=$(realpath "$4") || exit 2
scenarios=("${@:5}")
((${#scenarios[@]})) || scenarios=(session no-name box)
for name in "${scenarios[@]}"; do
    [[ $name == @(session|no-name|box) ]] || usage
done
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=../../scripts/lib/processes.sh
source "$here/../../scripts/lib/processes.sh"
# shellcheck source=../../scripts/lib/windows.sh
source "$here/../../scripts/lib/windows.sh"
use_session "$session" "$tools" || exit 2

needed=(iconv cmp od timeout convert compare)
case $session in
    x11) needed+=(Xvfb xdotool xwininfo xprop xwd import) ;;
    x11-wm) needed+=(Xvfb xdotool xwininfo xprop xwd import openbox dbus-daemon dbus-send) ;;
    wayland) needed+=(sway swaymsg wtype grim jq)
        ((EUID == 0)) && needed+=(setpriv) ;;
esac
for tool in "${needed[@]}"; do
    if ! command -v "$tool" >/dev/null; then
        echo "run-e2e: $tool is missing (scripts/install-deps.sh --test installs it); skipped"
        exit 77
    fi
done
if [[ $session == wayland ]] && ! compgen -G '/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so' >/dev/null; then
    echo "run-e2e: Qt's Wayland platform plugin (qt6-wayland) is missing (scripts/install-deps.sh --test installs it); skipped"
    exit 77
fi

mkdir -p "$artefacts" || exit 2
artefacts=$(realpath "$artefacts")
rm -f "$artefacts"/*.png "$artefacts"/*.txt "$artefacts"/*.dat "$artefacts"/*.игра
tmp=$(mktemp -d "${TMPDIR:-/tmp}/bramvel-e2e.XXXXXX") || exit 2
# The Wayland session's programs run as its user, who must reach their folders.
chmod 755 "$tmp"

failures=0
scenario=
shots=0
prog_pid=
xvfb_pid= bus_pid= a11y_pid= wm_pid= sway_pid= pointer_pid=

cleanup() {
    [[ -n $prog_pid ]] && kill -CONT "$prog_pid" 2>/dev/null
    stop_pid "$prog_pid"
    stop_pointer
    stop_sway
    stop_desktop
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

case $session in
    x11) start_xvfb "$tmp" ;;
    x11-wm) start_desktop "$tmp" ;;
    wayland) start_sway "$tmp" && start_pointer "$tmp" ;;
esac || {
    echo "run-e2e: the $session session did not start:"
    tail -n 20 "$tmp"/*.log
    exit 1
}
# The program's environment: what a start from the session's launcher gives.
case $session in
    x11)
        mkdir -m 700 "$tmp/runtime"
        session_env=(DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$tmp/runtime" QT_QPA_PLATFORM=xcb)
        ;;
    x11-wm)
        session_env=(DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$desktop_runtime"
            DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" QT_QPA_PLATFORM=xcb)
        ;;
    wayland)
        session_env=(WAYLAND_DISPLAY="$sway_display" XDG_RUNTIME_DIR="$sway_runtime" QT_QPA_PLATFORM=wayland)
        ;;
esac
choose_session_user
# Only the Wayland session's programs run as its own user (sway's); on X the
# program runs as the script.
is_wayland || as_session_user=()
home=$tmp/home
if is_wayland; then session_user_dir "$home"; else mkdir -m 700 "$home"; fi
echo "run-e2e: $session session (${DISPLAY:-}${WAYLAND_DISPLAY:-}), artefacts in $artefacts"

# --- reporting ---------------------------------------------------------------

pass() { echo "ok   - $session $scenario: $*"; }
fail() {
    echo "FAIL - $session $scenario: $*"
    ((failures++))
}
check() { # description command...
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}

program_alive() { kill -0 "$prog_pid" 2>/dev/null; }

# Polls a condition until it holds, for at most SECONDS, and gives up as soon
# as the program has ended.
wait_until() { # seconds command...
    wait_for "$1" "$prog_pid" "${@:2}"
}

# --- pictures ----------------------------------------------------------------

shot_name() { # name -> a new numbered artefact name in $last_shot
    ((++shots))
    last_shot=$(printf '%s/%s-%02d-%s.png' "$artefacts" "$scenario" "$shots" "$1")
}

shot() { # name id -> the file in $last_shot
    shot_name "$1"
    shot_window "$2" "$last_shot" 2>"$tmp/shot-errors" || fail "no screenshot of $1: $(head -c 400 "$tmp/shot-errors")"
}

# Keeps the last look at a window as the next screenshot.
keep_look() { # name
    shot_name "$1"
    cp "$last_look" "$last_shot"
}

# A picture of the window in $last_look.
look() { # id
    last_look=$tmp/look.png
    shot_window "$1" "$last_look" 2>/dev/null
}

# Dark pixels (text) in a part of a picture.
count_dark() { # png crop
    convert "$1" -crop "$2" +repage -alpha off -colorspace gray -threshold 50% \
        -format '%[fx:round((1-mean)*w*h)]' info: 2>/dev/null
}

# Pixels that differ between two pictures, or between the same part of both.
count_changed() { # png png [crop]
    local a=$1 b=$2
    if [[ -n ${3:-} ]]; then
        convert "$1" -crop "$3" +repage "$tmp/changed-a.png" && convert "$2" -crop "$3" +repage "$tmp/changed-b.png" ||
            return 1
        a=$tmp/changed-a.png b=$tmp/changed-b.png
    fi
    # compare's status is 1 when the pictures differ: only its count counts.
    { compare -metric AE "$a" "$b" null: 2>&1 || true; } | awk '$1 ~ /^[0-9]+$/ { print $1 }'
}

# A part of the window shows at least MIN pixels of a colour (or none with
# "none"); the picture stays in $last_look.
shows_colour() { # id colour crop min|none
    local n
    look "$1" && n=$(count_colour "$last_look" "$2" "$3") && [[ -n $n ]] || return 1
    if [[ $4 == none ]]; then ((n == 0)); else ((n >= $4)); fi
}
wait_colour() { # seconds id colour crop min|none
    wait_until "$1" shows_colour "${@:2}"
}

shows_dark() { # id crop min
    local n
    look "$1" && n=$(count_dark "$last_look" "$2") && [[ -n $n ]] && ((n >= $3))
}
wait_dark() { # seconds id crop min
    wait_until "$1" shows_dark "${@:2}"
}

# A part of the window differs from the same part of a reference picture by
# at least MIN pixels.
shows_change() { # id reference crop min
    local n
    look "$1" && n=$(count_changed "$last_look" "$2" "$3") && [[ -n $n ]] && ((n >= $4))
}
wait_change() { # seconds id reference crop min
    wait_until "$1" shows_change "${@:2}"
}

# A part of the window has stopped changing: the same in three looks in a
# row, a fifth of a second apart (a list filled and sorted in the background,
# text typed and drawn), but for at most TOLERANCE pixels (a blinking caret).
settled() { # id crop [tolerance]
    local before=$tmp/settled-before.png n
    look "$1" || return 1
    cp "$last_look" "$before"
    for ((n = 0; n < 2; n++)); do
        sleep 0.2
        look "$1" && (($(count_changed "$before" "$last_look" "$2") <= ${3:-0})) || return 1
    done
}
wait_settled() { # seconds id crop [tolerance]
    wait_until "$1" settled "${@:2}"
}

# --- the field ---------------------------------------------------------------

# The field label fills the client area below the menu bar, whose last row is
# its grey rule; the board's cells are 10 pixels apart. field_area W H X Y
# gives a crop of the main window's picture in field coordinates.
field_top=0
field_area() { echo "$1x$2+$3+$(($4 + field_top))"; }

menu_height() { # png
    convert "$1" -crop 1x80+1+0 +repage txt:- 2>/dev/null |
        awk -F'[,:]' '/#D8D8D8/ { print $2 + 1; exit }'
}

readonly White='#FFFFFF' Red='#FF0000' Lime='#00FF00' Blue='#0000FF' Green='#008000' \
    Yellow='#FFFF00' Fuchsia='#FF00FF' Black='#000000' BtnFace='#F0F0F0'

# The field's rows from row $2 down as lines of 0 and 1, 1 where a cell shows
# the blue of the cubes: each 10 x 10 cell is averaged, and a cube's 9 x 9
# square fills most of it.
blue_cells() { # png first-row
    convert "$1" -crop "$(field_area 400 $((400 - 10 * $2)) 0 $((10 * $2)))" +repage -alpha off \
        -fill white +opaque "$Blue" -fill black -opaque "$Blue" -scale "40x$((40 - $2))!" -threshold 50% \
        -compress none pbm:- 2>/dev/null | grep -v '^#' | tail -n +3 | tr -d ' \n' | fold -w 40
    echo
}

# The same rows of a 40 x 40 field with the figure of a file centred on it.
figure_cells() { # file first-row
    local rows=() line i j w h x y out
    while IFS= read -r line; do rows+=("${line%$'\r'}"); done < <(iconv -f CP1251 -t UTF-8 "$1")
    w=${#rows[0]} h=${#rows[@]}
    for ((j = $2; j < 40; j++)); do
        y=$((j - (40 - h) / 2)) line= out=
        ((y >= 0 && y < h)) && line=${rows[y]:0:w}
        for ((i = 0; i < 40; i++)); do
            x=$((i - (40 - w) / 2))
            if ((x >= 0)) && [[ ${line:x:1} == 2 ]]; then out+=1; else out+=0; fi
        done
        echo "$out"
    done
}

shows_figure() { # id file
    look "$1" && blue_cells "$last_look" 4 >"$tmp/shown-cells" && figure_cells "$2" 4 >"$tmp/figure-cells" &&
        cmp -s "$tmp/shown-cells" "$tmp/figure-cells"
}

# --- where the session puts windows ------------------------------------------

# Whether a window is centred on the screen, as the program asks for its
# windows. On a bare server the window has no frame and lies where the
# program put it. A window manager puts its frame round the window, and the
# frame, title bar and all, is what must lie in the centre. On Wayland the
# compositor places every window and the program cannot: nothing to check.
centred() { # id
    is_wayland && return 0
    [[ $(frame_origin "$1") == "$(centred_frame_origin "$1")" ]]
}
where() { echo "frame at $(frame_origin "$1"), centred would be $(centred_frame_origin "$1")"; }

# --- files -------------------------------------------------------------------

stamp_re='[0-9]{2}\.[0-9]{2}\.[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}'

# Lines in UTF-8, written as the program writes text files: Windows-1251,
# every line ended by CR LF.
cp1251_lines() { printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP1251; }

# Compares a file byte for byte with lines of UTF-8 text; "<stamp>" stands
# for any time stamp "dd.mm.yyyy hh:nn:ss", and every stamp must lie within
# the scenario's run.
expect_lines() { # description file line...
    local what=$1 file=$2 s t
    shift 2
    if [[ ! -f $file ]]; then
        fail "$what: $(basename "$file") is missing"
        return 1
    fi
    cp1251_lines "$@" >"$tmp/expected"
    LC_ALL=C sed -E "s/$stamp_re/<stamp>/g" "$file" >"$tmp/masked"
    if ! cmp -s "$tmp/expected" "$tmp/masked"; then
        fail "$what: $(basename "$file") differs; expected, then found (CP1251 shown as UTF-8):"
        iconv -f CP1251 -t UTF-8 "$tmp/expected" | cat -A | sed 's/^/    /'
        echo "    ---"
        iconv -f CP1251 -t UTF-8 "$file" | cat -A | sed 's/^/    /'
        return 1
    fi
    while read -r s; do
        t=$(date -d "${s:6:4}-${s:3:2}-${s:0:2} ${s:11:8}" +%s 2>/dev/null)
        if [[ -z $t ]] || ((t < scenario_start - 1 || t > $(date +%s) + 1)); then
            fail "$what: time stamp $s is not a time of this run"
            return 1
        fi
    done < <(LC_ALL=C grep -aoE "$stamp_re" "$file")
    pass "$what"
}

expect_bytes() { # description file expected-file
    if cmp -s "$2" "$3"; then
        pass "$1"
    else
        fail "$1: $(basename "$2") differs; expected, then found:"
        od -An -c "$3" | head -20 | sed 's/^/    /'
        echo "    ---"
        od -An -c "$2" 2>&1 | head -20 | sed 's/^/    /'
    fi
}

log_has() { # file utf-8 text
    [[ -f $1 ]] && LC_ALL=C grep -aqF "$(printf '%s' "$2" | iconv -f UTF-8 -t CP1251)" "$1"
}

wait_log() { # seconds file utf-8 text
    wait_until "$1" log_has "$2" "$3"
}

# --- the program -------------------------------------------------------------

# A fresh program folder (a space and Cyrillic letters in its name) with a
# copy of the program; the program is started from another folder, so only
# its own path can tell it where its files belong.
new_folder() { # name -> $folder
    folder=$tmp/$1
    if is_wayland; then session_user_dir "$folder"; else mkdir -p "$folder"; fi
    cp "$bramvel" "$folder/bramvel"
    is_wayland && ((EUID == 0)) && chown "$session_uid:$session_gid" "$folder/bramvel"
    return 0
}

start_program() {
    (
        cd "$home" || exit 127
        exec "${as_session_user[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$home" LANG=C.UTF-8 \
            "${session_env[@]}" \
            ASAN_OPTIONS="${ASAN_OPTIONS-}" LSAN_OPTIONS="${LSAN_OPTIONS-}" UBSAN_OPTIONS="${UBSAN_OPTIONS-}" \
            "$folder/bramvel"
    ) >"$artefacts/$scenario-output.txt" 2>&1 </dev/null &
    prog_pid=$!
    scenario_start=$(date +%s)
}

program_ended() {
    program_alive && return 1
    wait "$prog_pid"
    exit_status=$?
    prog_pid=
}

# Ends the scenario: stops a program still running, keeps its files as
# artefacts, and fails on any sanitizer report.
finish_program() {
    if [[ -n $prog_pid ]]; then
        kill -CONT "$prog_pid" 2>/dev/null
        dump_stacks "$prog_pid" "$artefacts/$scenario-stacks.txt"
        fail "the program was still running at the end; stopped (its threads were in" \
            "$scenario-stacks.txt):"
        sed 's/^/    /' "$artefacts/$scenario-stacks.txt" | head -80
        stop_pid "$prog_pid"
        prog_pid=
    fi
    local f
    for f in "$folder"/*.txt "$folder"/*.dat "$folder"/[0-9]*.игра; do
        [[ -f $f ]] && cp "$f" "$artefacts/$scenario-$(basename "$f")"
    done
    if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:|UndefinedBehaviorSanitizer|AddressSanitizer' \
        "$artefacts/$scenario-output.txt"; then
        fail "sanitizer report in the program's output:"
        sed 's/^/    /' "$artefacts/$scenario-output.txt" | head -60
    else
        pass "no sanitizer report"
    fi
}

# Alt+F4 to the main window ends the program with status 0. With a window
# manager, Alt+F4 is the manager's: it sends the main window its close
# request, which ends the program all the same.
quit_by_alt_f4() {
    send_keys "$main" alt+F4
    if wait_until 60 program_ended; then
        check "Alt+F4 ends the program with status 0 (was $exit_status)" test "$exit_status" -eq 0
    else
        fail "Alt+F4 does not end the program"
    fi
}

# --- the program's icon ------------------------------------------------------

# On X the window carries the icon's pixels (_NET_WM_ICON: width, height,
# then one ARGB value a pixel, row by row): the 48 x 48 picture, opaque, with
# the light-yellow ground at (47, 47), the blue square at (30, 10), the
# magenta one at (10, 30) and the red showing at (30, 40). On Wayland the
# compositor shows the icon of the desktop entry that the app id names.
expect_program_icon() { # what id
    local icon
    icon=$(window_icon "$2")
    if is_wayland; then
        check "$1 names the desktop entry bramvel.desktop (app id \"$icon\")" test "$icon" == bramvel
        return
    fi
    local px
    read -r -a px <<<"${icon//,/ }"
    if ((${#px[@]} >= 2 + 48 * 48)) && [[ ${px[0]} == 48 && ${px[1]} == 48 ]] &&
        ((px[2 + 47 * 48 + 47] == 0xFFFFFF80 && px[2 + 10 * 48 + 30] == 0xFF0000FF &&
            px[2 + 30 * 48 + 10] == 0xFFFF00FF && px[2 + 40 * 48 + 30] == 0xFFFF0000)); then
        pass "$1 carries the program's icon"
    else
        fail "$1 does not carry the program's icon: _NET_WM_ICON = ${icon:0:80}..."
    fi
}

# --- start-up ----------------------------------------------------------------

# The name prompt, then the splash, then the main window, each alone on the
# screen. Sets $main and $field_top.
expect_startup() { # what to do in the prompt: type|cancel
    local prompt splash blank t0
    if ! prompt=$(wait_window 60 "$prog_pid" "Ввод имени"); then
        fail "no name prompt \"Ввод имени\""
        return 1
    fi
    pass "the name prompt appears"
    check "nothing else is shown with the name prompt" test -z "$(find_window "Брамвель")"
    expect_program_icon "the name prompt" "$prompt"
    shot name-prompt "$prompt"
    blank=$last_shot
    # In the session's frame, which shows the icon where there is one.
    shot_frame "$prompt" "$artefacts/$scenario-name-prompt-in-$session.png"
    if [[ $1 == type ]]; then
        # The mask makes the first letter upper case and the others lower case.
        # Latin letters: xdotool types letters outside the keyboard map by
        # remapping a key on the fly, which the program may read after the
        # next remapping (the widget tests type Cyrillic names instead).
        type_text "$prompt" "iGROK"
        local whole
        whole="$(client_size "$prompt" | tr ' ' x)+0+0"
        if wait_change 10 "$prompt" "$blank" "$whole" 20 && wait_settled 10 "$prompt" "$whole" 40; then
            keep_look name-typed
        else
            fail "the typed name is not drawn in the prompt"
        fi
        send_keys "$prompt" Return
    else
        # Edit field, OK, Отмена in the tab order.
        send_keys "$prompt" Tab Tab space
    fi

    # The splash bears the game's name too; it is the one of its size.
    if ! splash=$(wait_window 60 "$prog_pid" "Брамвель" "" 400x300); then
        fail "no splash window \"Брамвель\" (400 x 300, no frame)"
        return 1
    fi
    t0=$EPOCHREALTIME
    pass "the splash appears"
    # Its three seconds are short: where it lies and its picture first.
    local placed=no placement others
    others=$(find_window "Брамвель" "$splash")
    placement=$(where "$splash")
    centred "$splash" && placed=yes
    shot splash "$splash"
    check "the main window is not shown with the splash" test -z "$others"
    check "the splash is centred on the screen ($placement)" test $placed == yes
    check "the name prompt is gone when the splash shows" wait_gone 10 "$prompt"
    if wait_gone 60 "$splash"; then
        echo "     (splash seen for about $(awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }') s)"
    else
        fail "the splash does not close"
        return 1
    fi
    if ! main=$(wait_window 60 "$prog_pid" "Брамвель" "" '!400x300'); then
        fail "no main window \"Брамвель\" after the splash"
        return 1
    fi
    pass "the main window appears after the splash"
    expect_program_icon "the main window" "$main"
    wait_until 20 eval 'look "$main" && field_top=$(menu_height "$last_look") && [[ -n $field_top ]]' ||
        { fail "no menu bar on the main window"; return 1; }
    # On Wayland the compositor tiles the main window over the screen.
    is_wayland || check "the main window's client area is 799 x 510 below its menu bar" \
        test "$(client_size "$main")" == "799 $((510 + field_top))"
}

# --- scenario 1: a whole session ---------------------------------------------

scenario_session() {
    scenario=session shots=0
    new_folder "Игра 1"
    local log=$folder/Брамвель-1.txt figure=$folder/"Стандарт - Кубик-1.игра"
    # The last of the standard figures in the chooser's order of names.
    local figure10=$folder/"Стандарт - Кубик-10.игра"
    # A one-cube figure, nine lines so that start-up keeps it: with the paddle
    # at the left wall the ball never touches the cube and misses at its 77th
    # step, entering cell (19, 39).
    local rows=("20000000000000000000") i
    for ((i = 0; i < 8; i++)); do rows+=("00000000000000000000"); done
    cp1251_lines "${rows[@]}" >"$figure"
    cp "$figure" "$tmp/figure-before"
    start_program

    expect_startup type || { finish_program; return; }

    # State "Стоп": the welcome texts on the field and the four labels.
    local welcome key_help status state
    welcome=$(field_area 330 75 70 200)
    key_help="295x100+504+$field_top" status="289x72+504+$((field_top + 100))" state="289x72+504+$((field_top + 175))"
    check "the welcome text is drawn on the field" wait_colour 20 "$main" "$Lime" "$welcome" 1000
    keep_look stopped
    local stopped=$last_shot
    check "the key help is shown in red" test "$(count_colour "$stopped" "$Red" "$key_help")" -gt 200
    check "the status text is shown in blue" test "$(count_colour "$stopped" "$Blue" "$status")" -gt 200
    check "the state text is shown in green" test "$(count_colour "$stopped" "$Green" "$state")" -gt 200
    expect_lines "the log holds the name line" "$log" "Igrok: <stamp>"

    # Options, first opening: a speed of 0 is refused; the colour chooser
    # opens on blue and is left without a choice; speed 25 is applied, so
    # that the game below reaches its miss in a few seconds.
    local options box chooser colours
    send_keys "$main" F5
    if ! options=$(wait_window 20 "$prog_pid" "Параметры"); then
        fail "F5 opens no \"Параметры\""
        finish_program
        return
    fi
    pass "F5 opens \"Параметры\""
    # The swatch "Цвет кубиков" on the cube colour, blue.
    check "the options dialog shows its colour swatch" wait_colour 10 "$options" "$Blue" 120x24+40+0 1000
    keep_look options
    check "the options dialog is centred on the screen ($(where "$options"))" centred "$options"
    check "the options dialog has the client size of a 201 x 267 window" test "$(client_size "$options")" == "193 233"
    send_keys "$options" ctrl+a
    type_text "$options" 0
    send_keys "$options" Return
    if box=$(wait_window 20 "$prog_pid" "Ввод скорости"); then
        pass "speed 0 is refused with \"Ввод скорости\""
        check "the box shows its text" wait_dark 10 "$box" "$(client_size "$box" | tr ' ' x)+0+0" 200
        keep_look speed-refused
        shot_screen "${last_shot%.png}-screen.png"
        send_keys "$box" Return
        check "Enter closes the box" wait_gone 10 "$box"
        check "the options dialog stays open" window_shown "$options"
    else
        fail "no box \"Ввод скорости\" for speed 0"
    fi

    # The swatch is a label: only the pointer opens the chooser.
    click_at "$options" 100 12
    if colours=$(wait_window 20 "$prog_pid" "Выбор цвета"); then
        pass "a click on the swatch opens the colour chooser \"Выбор цвета\""
        # Its current colour is blue, the last one confirmed (none yet: the start).
        check "the colour chooser opens on blue" wait_colour 10 "$colours" "$Blue" \
            "$(client_size "$colours" | tr ' ' x)+0+0" 500
        wait_settled 10 "$colours" "$(client_size "$colours" | tr ' ' x)+0+0" 40
        keep_look colour-chooser
        send_keys "$colours" Escape
        check "Escape leaves the colour chooser" wait_gone 10 "$colours"
        check "the swatch keeps its blue" wait_colour 10 "$options" "$Blue" 120x24+40+0 1000
    else
        fail "a click on the swatch opens no colour chooser"
        shot_screen "$artefacts/$scenario-no-colour-chooser.png"
    fi

    look "$main"
    cp "$last_look" "$tmp/before-speed.png"
    send_keys "$options" ctrl+a
    type_text "$options" 25
    send_keys "$options" Return
    check "\"Закрыть окно\" applies speed 25 and closes the dialog" wait_gone 10 "$options"
    check "the options line is logged" wait_log 10 "$log" \
        "   Изменение параметров: цвет кубиков: 16711680; скорость кубика: 25; размер поля: 40*40; длина нижнего ползунка: 5"
    # The speed counts from the next tick, which shows it in the status text.
    check "the status text shows the new speed" wait_change 10 "$main" "$tmp/before-speed.png" "$status" 20

    # A new game, the paddle to the left wall and the game paused at once, all
    # in one go: the ball is nowhere near the bottom yet.
    local lefts=() paddle_row rest_of_row pause_mark
    for ((i = 0; i < 18; i++)); do lefts+=(Left); done
    send_keys "$main" F2 "${lefts[@]}" F3
    pause_mark=$(field_area 80 30 0 0)
    check "F3 shows the pause mark" wait_colour 10 "$main" "$Yellow" "$pause_mark" 50
    paddle_row=$(field_area 50 10 0 390)
    rest_of_row=$(field_area 355 10 50 390)
    check "the paddle reaches the left wall" wait_colour 10 "$main" "$Lime" "$paddle_row" 405
    check "the rest of the bottom row is empty" test "$(count_colour "$last_look" "$Lime" "$rest_of_row")" -eq 0
    check "the frame hatches the field beside the board" \
        test "$(count_colour "$last_look" "$Black" "$(field_area 100 100 402 0)")" -gt 500
    keep_look paused
    send_keys "$main" F3
    check "F3 again covers the pause mark" wait_colour 10 "$main" "$Yellow" "$pause_mark" none
    keep_look playing
    # The window in the session's own frame, for a look at the session.
    shot_frame "$main" "$artefacts/$scenario-playing-in-$session.png"

    # The miss: the marked cell in fuchsia for a second. The cell is watched
    # with one quick look after another; once it shows, the program is held
    # still while the screenshot is taken, so the picture of the hold is
    # caught however busy the machine is. The hold then ends at once.
    local cell
    cell=(191 $((391 + field_top)) 9 9)
    if wait_until 60 mark_shown "${cell[@]}"; then
        kill -STOP "$prog_pid"
        shot miss-mark "$main"
        kill -CONT "$prog_pid"
        check "the screenshot of the hold shows the miss mark entering cell (19, 39)" \
            test "$(count_colour "$last_shot" "$Fuchsia" "$(field_area 9 9 191 391)")" -eq 81
        check "nothing else on the field is marked" \
            test "$(count_colour "$last_shot" "$Fuchsia" "$(field_area 505 505 0 0)")" -eq 81
    else
        fail "the miss mark does not appear in cell (19, 39)"
    fi
    check "the miss is logged" wait_log 20 "$log" "Мимо ползунка!"
    if wait_colour 10 "$main" "$Red" "$(field_area 60 25 0 0)" 100; then
        keep_look lost
        pass "the score is shown on red after the miss"
    else
        fail "no score on red after the miss"
    fi
    check "the welcome text returns after the hold" wait_colour 30 "$main" "$Lime" "$welcome" 1000
    keep_look after-game

    local game_lines=(
        "Igrok: <stamp>"
        "   Изменение параметров: цвет кубиков: 16711680; скорость кубика: 25; размер поля: 40*40; длина нижнего ползунка: 5"
        "   Новая игра. Скорость: 25; размер поля: 40*40"
        "   Пауза. Счет: 0; скорость 25; тур: 1"
        "   Мимо ползунка! Счет: 0; скорость: 25; тур: 1; размер поля: 40*40. Файл: 1.игра")
    expect_lines "the log after the game" "$log" "${game_lines[@]}"
    local board=() row
    for ((i = 0; i < 40; i++)); do
        row=$(printf '%040d' 0)
        ((i == 15)) && row=${row:0:10}2${row:11}
        ((i == 39)) && row=11111${row:5}
        board+=("$row")
    done
    expect_lines "the archive 1.игра holds the board" "$folder/1.игра" "${board[@]}"
    cp1251_lines "" "Файл №1" >"$tmp/counter"
    expect_bytes "the counter file holds the new number" "$folder/Unit1.dat" "$tmp/counter"
    expect_bytes "the figure file of nine lines is kept" "$figure" "$tmp/figure-before"
    for ((i = 2; i <= 10; i++)); do
        [[ -s "$folder/Стандарт - Кубик-$i.игра" ]] || fail "Стандарт - Кубик-$i.игра was not written"
    done

    # Options, second opening: a figure chosen in the real file dialog by keys
    # alone, then the dialog closed by the close request of its title bar.
    # Where windows can be moved, the main window goes into a corner first:
    # the dialog still opens in the centre of the screen.
    if ! is_wayland; then
        local origin
        origin=$(frame_origin "$main")
        xdotool windowmove "$main" 0 0
        check "the main window moves into the corner" wait_until 10 eval '[[ $(frame_origin "$main") != "$origin" ]]'
    fi
    send_keys "$main" F5
    if options=$(wait_window 20 "$prog_pid" "Параметры"); then
        pass "F5 opens \"Параметры\" again"
        check "the options dialog shows its colour swatch" wait_colour 10 "$options" "$Blue" 120x24+40+0 1000
        check "the options dialog is centred on the screen ($(where "$options"))" centred "$options"
        # "Выбрать фигуру" is fourth after the speed box in the tab order; the
        # file dialog opens with the focus in its name field, Shift+Tab takes it
        # to the list of files, End to the last one.
        send_keys "$options" Tab Tab Tab Tab space
        if chooser=$(wait_window 20 "$prog_pid" "Открыть"); then
            pass "\"Выбрать фигуру\" opens the file dialog \"Открыть\""
            check "no window is named after the executable" test -z "$(find_window bramvel)"
            # The list is sorted in the background once it is filled; End must
            # find the sorted order.
            check "the file dialog lists the figure files" wait_dark 20 "$chooser" 480x280+120+45 2000
            check "the list of files settles" wait_settled 20 "$chooser" 480x280+120+45
            keep_look file-dialog
            send_keys "$chooser" shift+Tab End Return
            check "the file dialog closes on Enter" wait_gone 10 "$chooser"
            check "the last figure of the list is chosen and logged" \
                wait_log 10 "$log" "   Выбран файл для игры: $figure10"
            check "the options dialog stays open" window_shown "$options"
        else
            fail "\"Выбрать фигуру\" opens no \"Открыть\""
        fi

        check "the dialog takes the close request" close_window "$options"
        check "the options dialog closes" wait_gone 10 "$options"
        shot after-options "$main"
    else
        fail "F5 opens no \"Параметры\""
    fi

    # F2 plays the chosen figure; F3 holds the ball before it reaches a cube.
    send_keys "$main" F2 F3
    if wait_colour 10 "$main" "$Yellow" "$(field_area 80 30 0 0)" 50; then
        if wait_until 10 shows_figure "$main" "$figure10"; then
            pass "F2 puts the chosen figure on the field"
        else
            fail "the field does not show the chosen figure; expected, then shown (rows 4 to 39):"
            paste "$tmp/figure-cells" "$tmp/shown-cells" | sed 's/^/    /'
        fi
        keep_look chosen-figure
    else
        fail "F2 and F3 show no pause mark"
    fi

    # Help: "Далее" by the keyboard pages forward.
    local help page1 memo=273x249+104+8
    send_keys "$main" F1
    if help=$(wait_window 20 "$prog_pid" "Справка по программе \"Брамвель\""); then
        pass "F1 opens the help viewer"
        check "the help viewer shows its first page" wait_dark 10 "$help" "$memo" 2000
        keep_look help-page-1
        page1=$last_shot
        check "the help viewer is centred on the screen ($(where "$help"))" centred "$help"
        check "the help viewer has the client size of a 392 x 302 window" test "$(client_size "$help")" == "384 268"
        # Закрыть, the page, Назад, Далее in the tab order.
        send_keys "$help" Tab Tab Tab space
        check "\"Далее\" shows another page" wait_change 10 "$help" "$page1" "$memo" 2000
        keep_look help-page-2
        # From Далее the tab order wraps round to Закрыть.
        send_keys "$help" Tab space
        check "\"Закрыть\" closes the help viewer" wait_gone 10 "$help"
    else
        fail "F1 opens no help viewer"
    fi

    shot before-exit "$main"
    quit_by_alt_f4
    expect_lines "the log ends with the closing line" "$log" "${game_lines[@]}" \
        "   Выбран файл для игры: $figure10" \
        "   Новая игра. Скорость: 25; размер поля: 40*40" \
        "   Пауза. Счет: 0; скорость 25; тур: 1" \
        "   Закрытие окна: <stamp>"
    finish_program
}

# The miss mark fills the cell: a quick count of its fuchsia pixels.
mark_shown() { # x y w h of the client area
    local n
    if is_wayland; then
        local r
        r=($(client_rect "$main")) || return 1
        n=$(timeout 10 grim -g "$((r[0] + $1)),$((r[1] + $2)) $3x$4" -t ppm - 2>/dev/null | tail -c $(($3 * $4 * 3)) |
            od -An -v -tx1 -w3 | grep -c '^ ff 00 ff$')
    else
        n=$("$tools/e2e_xpixels" "$main" "$@" FF00FF 2>/dev/null)
    fi
    [[ $n == $(($3 * $4)) ]]
}

# --- scenario 2: no name -----------------------------------------------------

scenario_no_name() {
    scenario=no-name shots=0
    new_folder "Игра 2"
    local log=$folder/Брамвель-1.txt box
    start_program

    expect_startup cancel || { finish_program; return; }
    # No labels and no field: the client area below the menu is all window
    # face; the menu bar is there.
    check "the main window shows no labels" wait_colour 20 "$main" "$BtnFace" "799x510+0+$field_top" $((799 * 510))
    keep_look no-labels
    check "the main window has its menu" test "$(count_dark "$last_shot" "300x$field_top+0+0")" -gt 20
    expect_lines "the log holds the name-missing line" "$log" "ДАННЫЕ НЕ ВВЕДЕНЫ! - <stamp>"

    send_keys "$main" a
    if box=$(wait_window 20 "$prog_pid" "Брамвель" "$main"); then
        pass "a key shows the box \"Брамвель\""
        check "the box shows its text" wait_dark 10 "$box" "$(client_size "$box" | tr ' ' x)+0+0" 200
        keep_look no-name-box
        send_keys "$box" Return
    else
        fail "a key shows no box \"Брамвель\""
    fi
    if wait_until 60 program_ended; then
        check "the program ends with status 0 (was $exit_status)" test "$exit_status" -eq 0
    else
        fail "the program does not end after the box"
    fi
    expect_lines "the log ends with the short closing line" "$log" \
        "ДАННЫЕ НЕ ВВЕДЕНЫ! - <stamp>" \
        "   Закрытие окна: <stamp>"
    cp1251_lines "" "Файл №0" >"$tmp/counter"
    expect_bytes "the counter file is as created" "$folder/Unit1.dat" "$tmp/counter"
    check "no board is archived" test -z "$(compgen -G "$folder/[0-9]*.игра")"
    finish_program
}

# --- scenario 3: the game goes on under an error box -------------------------

# A won tour whose next figure file has gone shows the platform's error box
# from inside the tick; the ticks go on in the box's loop: the next one wins
# again with the figure after it, and the game runs on to its miss while the
# box is still open. The files are those of the game played through.
scenario_box() {
    scenario=box shots=0
    new_folder "Игра 3"
    local log=$folder/Брамвель-1.txt rows=() i box
    # On a field 40 wide and 30 high the ball, from (20, 28) up and to the
    # right, meets figure 1's one cube, in the figure's last line at (30, 18),
    # at its tenth step: the tour is won. Figure 3 holds one cube, at (10, 10),
    # away from the ball's way; the ball, not met by the paddle where the
    # round puts it (columns 18 to 22), misses at its 57th step, entering
    # cell (1, 29). Figure files keep the line counts that start-up keeps.
    for ((i = 0; i < 8; i++)); do rows+=("$(printf '%040d' 0)"); done
    rows+=("$(printf '%030d' 0)2$(printf '%09d' 0)")
    cp1251_lines "${rows[@]}" >"$folder/Стандарт - Кубик-1.игра"
    rows=()
    for ((i = 0; i < 20; i++)); do
        if ((i == 5)); then rows+=("2$(printf '%019d' 0)"); else rows+=("$(printf '%020d' 0)"); fi
    done
    cp1251_lines "${rows[@]}" >"$folder/Стандарт - Кубик-3.игра"
    start_program

    expect_startup type || { finish_program; return; }
    # Start-up wrote figure 2; it goes now, while the game runs.
    rm "$folder/Стандарт - Кубик-2.игра" || fail "figure 2 was not written at start-up"

    local options status="289x72+504+$((field_top + 100))"
    look "$main"
    cp "$last_look" "$tmp/before-speed.png"
    send_keys "$main" F5
    if ! options=$(wait_window 20 "$prog_pid" "Параметры"); then
        fail "F5 opens no \"Параметры\""
        finish_program
        return
    fi
    # Speed box, then two tabs on, the height box.
    send_keys "$options" ctrl+a
    type_text "$options" 25
    send_keys "$options" Tab Tab ctrl+a
    type_text "$options" 30
    send_keys "$options" Return
    check "the options dialog applies speed 25 and a field of 40 * 30" wait_gone 10 "$options"
    check "the status text shows the new speed and size" wait_change 10 "$main" "$tmp/before-speed.png" "$status" 20

    send_keys "$main" F2
    if box=$(wait_window 30 "$prog_pid" "Брамвель" "$main" '!400x300'); then
        pass "the won tour whose next figure has gone shows the error box \"Брамвель\""
        check "the box shows its text" wait_dark 10 "$box" "$(client_size "$box" | tr ' ' x)+0+0" 200
        keep_look error-box
        check "behind the open box the game goes on to its miss" wait_log 60 "$log" "Мимо ползунка!"
        check "the box is still open" window_shown "$box"
        shot_screen "$artefacts/$scenario-$(printf %02d $((++shots)))-miss-behind-box.png"
    else
        fail "no error box for the figure file that has gone"
    fi
    local game_lines=(
        "Igrok: <stamp>"
        "   Изменение параметров: цвет кубиков: 16711680; скорость кубика: 25; размер поля: 40*30; длина нижнего ползунка: 5"
        "   Новая игра. Скорость: 25; размер поля: 40*30"
        "   Вы выиграли! Счет: 53; скорость: 25; тур: 1; размер поля: 40*30. Файл: 0.игра"
        "   Вы выиграли! Счет: 77; скорость: 25; тур: 2; размер поля: 40*30. Файл: 0.игра"
        "   Мимо ползунка! Счет: 77; скорость: 27; тур: 3; размер поля: 40*30. Файл: 1.игра")
    # The first win: the cube (25 + 1200 / 300) and the tour bonus (1200 /
    # 50). The tick that fails skips its status, so the second win, a tick
    # later, still shows speed 25; the period is 40 ms from then on.
    expect_lines "the log is that of the game played through" "$log" "${game_lines[@]}"
    local board=() row
    for ((i = 0; i < 30; i++)); do
        row=$(printf '%040d' 0)
        ((i == 10)) && row=${row:0:10}2${row:11}
        ((i == 29)) && row=${row:0:18}11111${row:23}
        board+=("$row")
    done
    expect_lines "the archive 1.игра holds the board of figure 3 at the miss" "$folder/1.игра" "${board[@]}"
    cp1251_lines "" "Файл №1" >"$tmp/counter"
    expect_bytes "the counter file holds the new number" "$folder/Unit1.dat" "$tmp/counter"

    if [[ -n ${box:-} ]]; then
        # After the hold of the game's end the ticks of "Стоп" draw the welcome
        # text, still under the box. Keys wait for that: a Wayland client may
        # drop the first key of a new virtual keyboard that reaches it in a hold.
        check "the welcome text returns behind the box" wait_colour 30 "$main" "$Lime" "$(field_area 330 75 70 200)" 1000
        send_keys "$box" Return
        check "Enter closes the error box at last" wait_gone 10 "$box"
    fi
    quit_by_alt_f4
    expect_lines "the log ends with the closing line" "$log" "${game_lines[@]}" "   Закрытие окна: <stamp>"
    finish_program
}

for name in "${scenarios[@]}"; do
    "scenario_${name//-/_}"
done

echo
if ((failures)); then
    echo "run-e2e: $session: $failures check(s) failed; screenshots in $artefacts"
    exit 1
fi
echo "run-e2e: $session: all checks passed; screenshots in $artefacts"
