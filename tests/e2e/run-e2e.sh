#!/usr/bin/env bash
# End-to-end scenarios: the real program in an X server of its own, driven
# with real key events (XTEST), its files checked byte for byte, and a
# screenshot of every window state kept as a PNG for a look.
#
# usage: run-e2e.sh BRAMVEL ARTEFACTS XCLOSE
#   BRAMVEL    the built program; each scenario runs a copy of it in a fresh
#              folder, since the program keeps its files beside itself
#   ARTEFACTS  folder for the screenshots, the program's output and the files
#              it wrote (created; old screenshots and logs are removed)
#   XCLOSE     the helper that sends a window the close request of a window
#              manager (there is none on the display)
# Exit status: 0 every check passed, 1 a check failed, 77 a tool is missing.
#
# Sanitizer options are passed on to the program (defaults below when unset);
# a sanitizer report in its output fails the scenario.

set -u -o pipefail
export LC_ALL=C.UTF-8

if (($# != 3)); then
    sed -n '2,/^$/s/^# \{0,1\}//p' "$0" >&2
    exit 2
fi
bramvel=$(realpath "$1") || exit 2
artefacts=$2
xclose=$(realpath "$3") || exit 2
here=$(cd "$(dirname "$0")" && pwd)

for tool in Xvfb xdotool xwininfo import convert compare iconv cmp od timeout; do
    if ! command -v "$tool" >/dev/null; then
        echo "run-e2e: $tool is missing (scripts/install-deps.sh --test installs it); skipped"
        exit 77
    fi
done

: "${ASAN_OPTIONS:=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1}"
: "${LSAN_OPTIONS:=suppressions=$here/../lsan.supp:print_suppressions=0}"
: "${UBSAN_OPTIONS:=print_stacktrace=1:halt_on_error=1}"
# The X keyboard library copies strings of a known length with strndup from
# buffers with no terminating NUL, which is sound C but what strict string
# checks report; the program's own code is held to them by the unit tests.
ASAN_OPTIONS+=:strict_string_checks=0

mkdir -p "$artefacts" || exit 2
artefacts=$(realpath "$artefacts")
rm -f "$artefacts"/*.png "$artefacts"/*.txt "$artefacts"/*.dat "$artefacts"/*.игра
tmp=$(mktemp -d "${TMPDIR:-/tmp}/bramvel-e2e.XXXXXX") || exit 2
mkdir -m 700 "$tmp/home" "$tmp/runtime"

failures=0
scenario=
shots=0
xvfb_pid=
prog_pid=

# --- processes: only what this script started is ever signalled ------------

# shellcheck source=../testsupport/processes.sh
source "$here/../testsupport/processes.sh"

cleanup() {
    stop_pid "$prog_pid"
    stop_pid "$xvfb_pid"
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if ! start_xvfb "$tmp"; then
    echo "run-e2e: Xvfb did not start:"
    cat "$tmp/xvfb.log"
    exit 1
fi
echo "run-e2e: display $DISPLAY, artefacts in $artefacts"

# --- reporting ---------------------------------------------------------------

pass() { echo "ok   - $scenario: $*"; }
fail() {
    echo "FAIL - $scenario: $*"
    ((failures++))
}
check() { # description command...
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}

# --- windows -----------------------------------------------------------------

# Qt leaves WM_NAME empty, so every mapped window is listed and its title
# (_NET_WM_NAME) read one by one.
find_window() { # title [id to skip] -> id of a mapped window with exactly that title
    local w t
    for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        [[ $w == "$root_win" || $w == "${2:-}" ]] && continue
        t=$(xdotool getwindowname "$w" 2>/dev/null) || continue
        if [[ $t == "$1" ]]; then
            echo "$w"
            return 0
        fi
    done
    return 1
}

find_sized_window() { # width height -> id of a mapped window of that size
    local w
    for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        [[ $w == "$root_win" ]] && continue
        if [[ $(xwininfo -id "$w" 2>/dev/null | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }') \
              == "$1x$2" ]]; then
            echo "$w"
            return 0
        fi
    done
    return 1
}

program_alive() { kill -0 "$prog_pid" 2>/dev/null; }

wait_window() { # seconds title [id to skip]
    local end=$((SECONDS + $1)) w
    while ((SECONDS < end)); do
        w=$(find_window "$2" "${3:-}") && { echo "$w"; return 0; }
        program_alive || return 1
        sleep 0.1
    done
    return 1
}

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

wait_gone() { # seconds id
    local end=$((SECONDS + $1))
    while ((SECONDS < end)); do
        viewable "$2" || return 0
        sleep 0.1
    done
    return 1
}

window_origin() { xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } END { print x "," y }'; }

window_height() { xwininfo -id "$1" 2>/dev/null | awk '/Height:/ { print $2 }'; }

window_size() { xwininfo -id "$1" 2>/dev/null | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w " " h }'; }

# Where a window of its size lies when it is centred on the 1280 x 1024 screen.
centred_origin() { # id
    local w h
    read -r w h < <(window_size "$1")
    echo "$((639 - (w - 1) / 2)),$((511 - (h - 1) / 2))"
}

# Keys go through XTEST to the window that has the input focus; with no
# window manager the focus is set by hand first.
send_keys() { # id key...
    local id=$1
    shift
    timeout 10 xdotool windowfocus --sync "$id" || { fail "could not focus window $id"; return 1; }
    xdotool key --delay 40 "$@"
}

type_text() { # id text
    timeout 10 xdotool windowfocus --sync "$1" || { fail "could not focus window $1"; return 1; }
    xdotool type --delay 60 "$2"
}

shot_name() { # name -> a new numbered artefact name in $last_shot
    ((++shots))
    last_shot=$(printf '%s/%s-%02d-%s.png' "$artefacts" "$scenario" "$shots" "$1")
}

shot() { # name id -> the file in $last_shot
    shot_name "$1"
    import -window "$2" "$last_shot" 2>/dev/null || fail "no screenshot of $1"
}

# Pixels of exactly one colour in a picture, or in a part of it (WxH+X+Y).
count_colour() { # png colour [crop]
    local crop=()
    [[ -n ${3:-} ]] && crop=(-crop "$3" +repage)
    convert "$1" "${crop[@]}" -alpha off -fill white +opaque "$2" -fill black -opaque "$2" \
        -format '%[fx:round((1-mean)*w*h)]' info: 2>/dev/null
}

# Dark pixels (text) in a part of a picture.
count_dark() { # png crop
    convert "$1" -crop "$2" +repage -alpha off -colorspace gray -threshold 50% \
        -format '%[fx:round((1-mean)*w*h)]' info: 2>/dev/null
}

# Waits until a part of the window shows at least (or, with "none", no)
# pixels of a colour; keeps the last picture in $last_look.
wait_colour() { # seconds id colour crop min|none
    local end=$((SECONDS + $1)) n
    last_look=$tmp/look.png
    while ((SECONDS < end)); do
        if import -window "$2" "$last_look" 2>/dev/null; then
            n=$(count_colour "$last_look" "$3" "$4")
            if [[ $5 == none ]]; then
                [[ $n == 0 ]] && return 0
            elif [[ -n $n ]] && ((n >= $5)); then
                return 0
            fi
        fi
        program_alive || return 1
        sleep 0.1
    done
    return 1
}

# Waits until a part of the window shows at least min dark pixels (text).
wait_dark() { # seconds id crop min
    local end=$((SECONDS + $1)) n
    last_look=$tmp/look.png
    while ((SECONDS < end)); do
        if import -window "$2" "$last_look" 2>/dev/null; then
            n=$(count_dark "$last_look" "$3")
            [[ -n $n ]] && ((n >= $4)) && return 0
        fi
        program_alive || return 1
        sleep 0.1
    done
    return 1
}

wait_exit() { # seconds -> the program's exit status in $exit_status
    local end=$((SECONDS + $1))
    while ((SECONDS < end)); do
        if ! program_alive; then
            wait "$prog_pid"
            exit_status=$?
            prog_pid=
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# --- the field ---------------------------------------------------------------

# The field label fills the client area below the menu bar, 510 high; the
# board's cells are 10 pixels apart. field_area W H X Y gives a crop of the
# main window's picture in field coordinates.
field_top=0
field_area() { echo "$1x$2+$3+$(($4 + field_top))"; }

readonly White='#FFFFFF' Red='#FF0000' Lime='#00FF00' Blue='#0000FF' Green='#008000' \
    Yellow='#FFFF00' Fuchsia='#FF00FF' Black='#000000' BtnFace='#F0F0F0'

# The field's rows from row $2 down as lines of 0 and 1, 1 where a cell shows
# the blue of the cubes: each 10 x 10 cell is averaged, and a cube's 9 x 9
# square fills most of it.
blue_cells() { # png first-row
    convert "$1" -crop "$(field_area 400 $((400 - 10 * $2)) 0 $((10 * $2)))" +repage -alpha off \
        -fill white +opaque "$Blue" -fill black -opaque "$Blue" -scale "40x$((40 - $2))!" -threshold 50% \
        -compress none pbm:- 2>/dev/null | tail -n +3 | tr -d ' \n' | fold -w 40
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
    local end=$((SECONDS + $1))
    while ((SECONDS < end)); do
        log_has "$2" "$3" && return 0
        program_alive || return 1
        sleep 0.2
    done
    return 1
}

# --- the program -------------------------------------------------------------

# A fresh program folder (a space and Cyrillic letters in its name) with a
# copy of the program; the program is started from another folder, so only
# its own path can tell it where its files belong.
new_folder() { # name -> $folder
    folder=$tmp/$1
    mkdir -p "$folder"
    cp "$bramvel" "$folder/bramvel"
}

start_program() {
    (
        cd "$tmp/home" || exit 127
        exec env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/runtime" \
            DISPLAY="$DISPLAY" LANG=C.UTF-8 QT_QPA_PLATFORM=xcb \
            ASAN_OPTIONS="$ASAN_OPTIONS" LSAN_OPTIONS="$LSAN_OPTIONS" UBSAN_OPTIONS="$UBSAN_OPTIONS" \
            "$folder/bramvel"
    ) >"$artefacts/$scenario-output.txt" 2>&1 </dev/null &
    prog_pid=$!
    scenario_start=$(date +%s)
}

# Ends the scenario: stops a program still running, keeps its files as
# artefacts, and fails on any sanitizer report.
finish_program() {
    if [[ -n $prog_pid ]]; then
        fail "the program was still running at the end; stopped"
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

# The name prompt, then the splash, then the main window, each alone on the
# screen. Sets $main.
expect_startup() { # what to do in the prompt: type|cancel
    local prompt splash
    if ! prompt=$(wait_window 60 "Ввод имени"); then
        fail "no name prompt \"Ввод имени\""
        return 1
    fi
    pass "the name prompt appears"
    check "nothing else is shown with the name prompt" \
        test -z "$(find_window "Брамвель"; find_sized_window 400 300)"
    shot name-prompt "$prompt"
    if [[ $1 == type ]]; then
        # The mask makes the first letter upper case and the others lower case.
        # Latin letters: xdotool types letters outside the keyboard map by
        # remapping a key on the fly, which the program may read after the
        # next remapping (the widget tests type Cyrillic names instead).
        type_text "$prompt" "iGROK"
        sleep 0.3
        shot name-typed "$prompt"
        send_keys "$prompt" Return
    else
        # Edit field, OK, Отмена in the tab order.
        send_keys "$prompt" Tab Tab space
    fi

    local t0
    if ! splash=$(wait_splash 60); then
        fail "no splash window (400 x 300, no frame)"
        return 1
    fi
    t0=$EPOCHREALTIME
    pass "the splash appears"
    check "the name prompt is gone when the splash shows" wait_gone 10 "$prompt"
    # The splash bears the game's name too.
    check "the main window is not shown with the splash" test -z "$(find_window "Брамвель" "$splash")"
    check "the splash is centred on the screen" test "$(window_origin "$splash")" == "440,362"
    check "the splash is named \"Брамвель\"" test "$(xdotool getwindowname "$splash")" == "Брамвель"
    shot splash "$splash"
    if wait_gone 60 "$splash"; then
        echo "     (splash seen for about $(awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }') s)"
    else
        fail "the splash does not close"
        return 1
    fi
    if ! main=$(wait_window 60 "Брамвель"); then
        fail "no main window \"Брамвель\" after the splash"
        return 1
    fi
    pass "the main window appears after the splash"
    field_top=$(($(window_height "$main") - 510))
}

wait_splash() { # seconds
    local end=$((SECONDS + $1)) w
    while ((SECONDS < end)); do
        w=$(find_sized_window 400 300) && { echo "$w"; return 0; }
        program_alive || return 1
        sleep 0.05
    done
    return 1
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
    shot stopped "$main"
    check "the key help is shown in red" test "$(count_colour "$last_shot" "$Red" "$key_help")" -gt 200
    check "the status text is shown in blue" test "$(count_colour "$last_shot" "$Blue" "$status")" -gt 200
    check "the state text is shown in green" test "$(count_colour "$last_shot" "$Green" "$state")" -gt 200
    expect_lines "the log holds the name line" "$log" "Igrok: <stamp>"

    # A new game, the paddle to the left wall at once.
    local lefts=() paddle_row rest_of_row
    for ((i = 0; i < 18; i++)); do lefts+=(Left); done
    send_keys "$main" F2 "${lefts[@]}"
    paddle_row=$(field_area 50 10 0 390)
    rest_of_row=$(field_area 355 10 50 390)
    check "the paddle reaches the left wall" wait_colour 20 "$main" "$Lime" "$paddle_row" 405
    check "the rest of the bottom row is empty" test "$(count_colour "$last_look" "$Lime" "$rest_of_row")" -eq 0
    check "the frame hatches the field beside the board" \
        wait_colour 10 "$main" "$Black" "$(field_area 100 100 402 0)" 500
    shot playing "$main"

    send_keys "$main" F3
    local pause_mark
    pause_mark=$(field_area 80 30 0 0)
    check "F3 shows the pause mark" wait_colour 10 "$main" "$Yellow" "$pause_mark" 50
    shot paused "$main"
    send_keys "$main" F3
    check "F3 again covers the pause mark" wait_colour 10 "$main" "$Yellow" "$pause_mark" none
    shot resumed "$main"

    # The miss: the marked cell in fuchsia for a second, then the score on
    # red for three. The first may pass between two looks; the rest may not.
    if wait_colour 120 "$main" "$Fuchsia" "$(field_area 505 505 0 0)" 81; then
        shot_name miss-mark
        cp "$last_look" "$last_shot"
        check "the ball misses entering cell (19, 39)" \
            test "$(count_colour "$last_look" "$Fuchsia" "$(field_area 9 9 191 391)")" -eq 81
    else
        echo "     (the one-second miss mark was not caught on a screenshot)"
    fi
    check "the miss is logged" wait_log 120 "$log" "Мимо ползунка!"
    if wait_colour 10 "$main" "$Red" "$(field_area 60 25 0 0)" 100; then
        shot_name lost
        cp "$last_look" "$last_shot"
        pass "the score is shown on red after the miss"
    else
        fail "no score on red after the miss"
    fi
    check "the welcome text returns after the hold" wait_colour 30 "$main" "$Lime" "$welcome" 1000
    shot after-game "$main"

    expect_lines "the log after the game" "$log" \
        "Igrok: <stamp>" \
        "   Новая игра. Скорость: 1; размер поля: 40*40" \
        "   Пауза. Счет: 0; скорость 1; тур: 1" \
        "   Мимо ползунка! Счет: 0; скорость: 1; тур: 1; размер поля: 40*40. Файл: 1.игра"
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

    # Options: a speed of 0 is refused, the dialog stays until it is closed
    # with the close request of a window manager.
    # The main window moved into a corner first: the dialog still opens in
    # the centre of the screen.
    local options box chooser
    xdotool windowmove "$main" 0 0
    sleep 0.3
    send_keys "$main" F5
    if options=$(wait_window 20 "Параметры"); then
        pass "F5 opens \"Параметры\""
        sleep 0.3
        shot options "$options"
        check "the options dialog is centred on the screen" test "$(window_origin "$options")" == "$(centred_origin "$options")"
        check "the options dialog has the client size of a 201 x 267 window" test "$(window_size "$options")" == "193 233"
        send_keys "$options" ctrl+a
        type_text "$options" 0
        send_keys "$options" Return
        if box=$(wait_window 20 "Ввод скорости"); then
            pass "speed 0 is refused with \"Ввод скорости\""
            sleep 0.3
            shot speed-refused "$box"
            cp "$last_shot" "$tmp/box.png"
            import -window root "${last_shot%.png}-screen.png" 2>/dev/null
            send_keys "$box" Return
            check "Enter closes the box" wait_gone 10 "$box"
            check "the options dialog stays open" viewable "$options"
            shot options-after-refusal "$options"
        else
            fail "no box \"Ввод скорости\" for speed 0"
        fi

        # A standard figure chosen in the real file dialog by keys alone:
        # "Выбрать фигуру" is fourth after the speed box in the tab order;
        # the dialog opens with the focus in its name field, Shift+Tab takes
        # it to the list of files, End to the last one.
        send_keys "$options" Tab Tab Tab Tab space
        if chooser=$(wait_window 20 "Открыть"); then
            pass "\"Выбрать фигуру\" opens the file dialog \"Открыть\""
            check "no window is named after the executable" test -z "$(find_window bramvel)"
            check "the file dialog lists the figure files" wait_dark 20 "$chooser" 480x280+120+45 2000
            # The list is sorted in the background once it is filled; End must
            # find the sorted order.
            sleep 1
            shot file-dialog "$chooser"
            send_keys "$chooser" shift+Tab End Return
            check "the file dialog closes on Enter" wait_gone 10 "$chooser"
            check "the last figure of the list is chosen and logged" \
                wait_log 10 "$log" "   Выбран файл для игры: $figure10"
            check "the options dialog stays open" viewable "$options"
        else
            fail "\"Выбрать фигуру\" opens no \"Открыть\""
        fi

        check "the dialog takes the close request" "$xclose" "$options"
        check "the options dialog closes" wait_gone 10 "$options"
        sleep 0.5
        shot after-options "$main"
    else
        fail "F5 opens no \"Параметры\""
    fi

    # F2 plays the chosen figure; F3 holds the ball before it reaches a cube.
    send_keys "$main" F2 F3
    if wait_colour 10 "$main" "$Yellow" "$(field_area 80 30 0 0)" 50; then
        sleep 0.3
        shot chosen-figure "$main"
        blue_cells "$last_shot" 4 >"$tmp/shown-cells"
        figure_cells "$figure10" 4 >"$tmp/figure-cells"
        if cmp -s "$tmp/shown-cells" "$tmp/figure-cells"; then
            pass "F2 puts the chosen figure on the field"
        else
            fail "the field does not show the chosen figure; expected, then shown (rows 4 to 39):"
            paste "$tmp/figure-cells" "$tmp/shown-cells" | sed 's/^/    /'
        fi
    else
        fail "F2 and F3 show no pause mark"
    fi

    # Help: "Далее" by the keyboard pages forward.
    local help page1 page2
    send_keys "$main" F1
    if help=$(wait_window 20 "Справка по программе \"Брамвель\""); then
        pass "F1 opens the help viewer"
        sleep 0.3
        check "the help viewer is centred on the screen" test "$(window_origin "$help")" == "$(centred_origin "$help")"
        check "the help viewer has the client size of a 392 x 302 window" test "$(window_size "$help")" == "384 268"
        shot help-page-1 "$help"
        page1=$last_shot
        # Закрыть, the page, Назад, Далее in the tab order.
        send_keys "$help" Tab Tab Tab space
        sleep 0.5
        shot help-page-2 "$help"
        page2=$last_shot
        local changed
        convert "$page1" -crop 273x249+104+8 +repage "$tmp/memo1.png"
        convert "$page2" -crop 273x249+104+8 +repage "$tmp/memo2.png"
        changed=$(compare -metric AE "$tmp/memo1.png" "$tmp/memo2.png" null: 2>&1)
        check "\"Далее\" shows another page ($changed pixels of the text changed)" test "${changed%% *}" -gt 2000
        # From Далее the tab order wraps round to Закрыть.
        send_keys "$help" Tab space
        check "\"Закрыть\" closes the help viewer" wait_gone 10 "$help"
    else
        fail "F1 opens no help viewer"
    fi

    sleep 0.5
    shot before-exit "$main"
    send_keys "$main" alt+F4
    if wait_exit 60; then
        check "Alt+F4 ends the program with status 0 (was $exit_status)" test "$exit_status" -eq 0
    else
        fail "Alt+F4 does not end the program"
    fi
    expect_lines "the log ends with the closing line" "$log" \
        "Igrok: <stamp>" \
        "   Новая игра. Скорость: 1; размер поля: 40*40" \
        "   Пауза. Счет: 0; скорость 1; тур: 1" \
        "   Мимо ползунка! Счет: 0; скорость: 1; тур: 1; размер поля: 40*40. Файл: 1.игра" \
        "   Выбран файл для игры: $figure10" \
        "   Новая игра. Скорость: 1; размер поля: 40*40" \
        "   Пауза. Счет: 0; скорость 1; тур: 1" \
        "   Закрытие окна: <stamp>"
    finish_program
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
    local below_menu
    below_menu="799x510+0+$field_top"
    check "the main window shows no labels" wait_colour 20 "$main" "$BtnFace" "$below_menu" $((799 * 510))
    shot no-labels "$main"
    check "the main window has its menu" test "$(count_dark "$last_shot" "300x$field_top+0+0")" -gt 20
    expect_lines "the log holds the name-missing line" "$log" "ДАННЫЕ НЕ ВВЕДЕНЫ! - <stamp>"

    send_keys "$main" a
    if box=$(wait_window 20 "Брамвель" "$main"); then
        pass "a key shows the box \"Брамвель\""
        sleep 0.3
        shot no-name-box "$box"
        send_keys "$box" Return
    else
        fail "a key shows no box \"Брамвель\""
    fi
    if wait_exit 60; then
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

scenario_session
scenario_no_name

echo
if ((failures)); then
    echo "run-e2e: $failures check(s) failed; screenshots in $artefacts"
    exit 1
fi
echo "run-e2e: all checks passed; screenshots in $artefacts"
