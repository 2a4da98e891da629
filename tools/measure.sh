#!/usr/bin/env bash
# Performance figures of the game against yardsticks measured in the same
# run, run by hand on a build with the tools (BRAMVEL_TOOLS=ON; Release for
# figures that mean something). Every program runs in an X server of its own,
# with HOME, runtime folder and environment cleared as a desktop start would
# leave them; the rounds interleave the programs, so a load that comes and
# goes falls on all of them alike. CPU is utime + stime from /proc, which a
# busy machine disturbs less than wall time.
#   1. Launch to the first window, timed by launch_timer from the X server's
#      map event: a bare Qt window (bare_window), the peer program when one is
#      given, and the game to its name prompt "Ввод имени", once in a fresh
#      folder (it writes its files first) and once more in the same folder
#      (its files already there).
#   2. A bare widget repainting a 9 x 9 square 100 times a second
#      (bare_repaint): its CPU over 10 s, the yardstick of the play figure.
#   3. The game in a session: resident memory with the main window shown
#      (name typed, splash over, 5 s later); CPU over 10 s in state "Стоп";
#      CPU over 10 s of play at speed 30: options "30" and a field 40 wide and
#      41 high, then F2. On that field the ball, met by the paddle where it
#      starts, runs one closed loop for ever; the figure is a single cube off
#      that loop, so the tour is never won either. Every tick thus does the
#      full ball step (erase, move, bottom row, cube count, frame and
#      hatching, texts). The log must show no miss afterwards.
#   The X server's CPU is shown beside each figure: drawing that lands there.
#
# usage: tools/measure.sh [options] BUILD-DIR
#   BUILD-DIR    a build holding bramvel and tools/bare_window, bare_repaint
#                and launch_timer (cmake -S . -B build-measure
#                -DCMAKE_BUILD_TYPE=Release -DBRAMVEL_TESTS=OFF -DBRAMVEL_TOOLS=ON)
# options:
#   -p COMMAND   the peer program to launch beside the game, as one string of
#                words (no quoting inside), for example
#                '/usr/games/NAME' or 'env SDL_AUDIODRIVER=dummy /usr/games/NAME';
#                PATH has /usr/games
#   -t TITLE     the title of the peer's first window (needed with -p)
#   -c BUILD     a second build of the game (say, the one before a change),
#                measured in the same rounds and sessions
#   -r ROUNDS    launch rounds (default 7)
#   -s N         sessions for memory and CPU (default 3)
#   -o OUTDIR    results and screenshots (default /tmp/bramvel-measure)
# Needs Xvfb, xdotool, x11-utils and imagemagick.

set -u -o pipefail
export LC_ALL=C.UTF-8

rounds=7 sessions=3 outdir=/tmp/bramvel-measure peer= peer_title= other=
usage() { sed -n '2,/^$/s/^# \{0,1\}//p' "$0"; }
while getopts p:t:c:r:s:o:h opt; do
    case $opt in
        p) peer=$OPTARG ;;
        t) peer_title=$OPTARG ;;
        c) other=$OPTARG ;;
        r) rounds=$OPTARG ;;
        s) sessions=$OPTARG ;;
        o) outdir=$OPTARG ;;
        *) usage; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
if (($# != 1)) || [[ -n $peer && -z $peer_title ]]; then
    usage >&2
    exit 2
fi
build=$(realpath "$1") || exit 2
game=$build/bramvel bare=$build/tools/bare_window repaint=$build/tools/bare_repaint timer=$build/tools/launch_timer
for f in "$game" "$bare" "$repaint" "$timer"; do
    [[ -x $f ]] || { echo "measure: $f is not built" >&2; exit 2; }
done
games=("$game") labels=("game")
if [[ -n $other ]]; then
    other=$(realpath "$other") || exit 2
    [[ -x $other/bramvel ]] || { echo "measure: $other/bramvel is not built" >&2; exit 2; }
    games+=("$other/bramvel") labels+=("other")
fi
read -r -a peer_cmd <<<"$peer"
for tool in Xvfb xdotool xwininfo import; do
    command -v "$tool" >/dev/null || { echo "measure: $tool not found" >&2; exit 2; }
done
mkdir -p "$outdir" || exit 2
outdir=$(realpath "$outdir")
work=$(mktemp -d "${TMPDIR:-/tmp}/bramvel-measure.XXXXXX") || exit 2
hz=$(getconf CLK_TCK)
xvfb_pid= prog_pid=

# stop_pid, start_xvfb and stop_xvfb, shared with the tests.
# shellcheck source=../scripts/lib/processes.sh
source "$(dirname "$0")/../scripts/lib/processes.sh"

cleanup() {
    stop_pid "$prog_pid"
    stop_pid "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
summary() { # label unit values...
    local label=$1 unit=$2
    shift 2
    printf '  %-44s min %6s  median %6s  max %6s %s   (%s)\n' "$label" \
        "$(printf '%s\n' "$@" | sort -n | head -n1)" "$(printf '%s\n' "$@" | median)" \
        "$(printf '%s\n' "$@" | sort -n | tail -n1)" "$unit" "$*"
}
ratio() { # label numerator-values... -- denominator-values...: the ratio of the medians
    local label=$1 a=() b=()
    shift
    while (($#)) && [[ $1 != -- ]]; do a+=("$1"); shift; done
    shift
    b=("$@")
    ((${#a[@]} && ${#b[@]})) || return 0
    awk -v l="$label" -v n="$(printf '%s\n' "${a[@]}" | median)" -v d="$(printf '%s\n' "${b[@]}" | median)" \
        'BEGIN { printf "  %-44s %.2f\n", l, d ? n / d : 0 }'
}

# An X server of our own for every program measured, a moment to settle
# before the program starts; sets xvfb_pid and DISPLAY.
start_display() { start_xvfb "$work" && sleep 0.3; }

# The cleared environment every program starts with; HOME and the runtime
# folder are fresh for each start.
clean_env() { # home runtime
    echo env -i PATH=/usr/bin:/bin:/usr/games HOME="$1" XDG_RUNTIME_DIR="$2" DISPLAY="$DISPLAY" LANG=C.UTF-8 \
        QT_QPA_PLATFORM=xcb
}

# --- 1. launch to the first window ------------------------------------------

# Sets ms to the milliseconds from the start of the command to its window
# TITLE, in a fresh X server, HOME and runtime folder.
launch_ms() { # label title command...
    local label=$1 title=$2
    shift 2
    ms=
    rm -rf "$work/launch-home" "$work/launch-runtime"
    mkdir -p "$work/launch-home" && mkdir -m 700 "$work/launch-runtime"
    start_display || { echo "Xvfb did not start" >>"$outdir/launch.log"; return 1; }
    echo "--- $label" >>"$outdir/launch.log"
    ms=$(cd "$work/launch-home" && "$timer" "$title" 60 $(clean_env "$work/launch-home" "$work/launch-runtime") \
        "$@" 2>>"$outdir/launch.log" </dev/null)
    stop_xvfb
    [[ -n $ms ]]
}

echo "1. Launch to the first window, $rounds interleaved rounds (launch_timer, from the map event)"
: >"$outdir/launch.log"
declare -A launch=()
kinds=(bare)
[[ -n $peer ]] && kinds+=(peer)
for ((g = 0; g < ${#games[@]}; g++)); do kinds+=("${labels[g]}-fresh" "${labels[g]}-again"); done
# Every round's folder holds a copy of the executable, written to disk
# before the rounds: an installed program is not a file written a moment
# ago, whose pages the start would wait on.
for ((r = 1; r <= rounds; r++)); do
    for ((g = 0; g < ${#games[@]}; g++)); do
        mkdir -p "$work/launch-$r-${labels[g]}" && cp "${games[g]}" "$work/launch-$r-${labels[g]}/bramvel"
    done
done
sync "$work"/launch-*/bramvel
for ((r = 1; r <= rounds; r++)); do
    line="  round $r:" ok=1
    declare -A got=()
    launch_ms "bare-$r" 'Пустое окно' "$bare" && got[bare]=$ms || ok=
    if [[ -n $peer ]]; then
        launch_ms "peer-$r" "$peer_title" "${peer_cmd[@]}" && got[peer]=$ms || ok=
    fi
    for ((g = 0; g < ${#games[@]}; g++)); do
        folder=$work/launch-$r-${labels[g]}
        launch_ms "${labels[g]}-fresh-$r" 'Ввод имени' "$folder/bramvel" && got[${labels[g]}-fresh]=$ms || ok=
        launch_ms "${labels[g]}-again-$r" 'Ввод имени' "$folder/bramvel" && got[${labels[g]}-again]=$ms || ok=
    done
    if [[ -z $ok ]]; then
        echo "  round $r failed (see $outdir/launch.log)"
        unset got
        continue
    fi
    for k in "${kinds[@]}"; do
        launch[$k]+=" ${got[$k]}"
        line+=" $k ${got[$k]} ms,"
    done
    unset got
    echo "${line%,}"
done
if [[ -n ${launch[bare]:-} ]]; then
    summary "bare Qt window" ms ${launch[bare]}
    [[ -n $peer ]] && summary "peer ($peer_title)" ms ${launch[peer]}
    for l in "${labels[@]}"; do
        summary "$l to the name prompt, fresh folder" ms ${launch[$l-fresh]}
        summary "$l to the name prompt, folder with its files" ms ${launch[$l-again]}
    done
    for l in "${labels[@]}"; do
        ratio "$l fresh / bare window (medians)" ${launch[$l-fresh]} -- ${launch[bare]}
        ratio "$l again / bare window (medians)" ${launch[$l-again]} -- ${launch[bare]}
        if [[ -n $peer ]]; then
            ratio "$l fresh / peer (medians; target <= 0.90)" ${launch[$l-fresh]} -- ${launch[peer]}
            ratio "$l again / peer (medians; target <= 0.90)" ${launch[$l-again]} -- ${launch[peer]}
        fi
    done
fi

# --- 2 and 3. CPU and memory -------------------------------------------------

ticks_of() { # pid -> utime + stime in clock ticks
    local s
    s=$(<"/proc/$1/stat") || return 1
    s=${s##*) }
    set -- $s
    echo $((${12} + ${13}))
}
rss_of() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

find_window() { # title [least width]: the splash bears the main window's title, not its width
    local w WIDTH
    for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        [[ $(xdotool getwindowname "$w" 2>/dev/null) == "$1" ]] || continue
        if (($# > 1)); then
            eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null | grep '^WIDTH=')"
            ((${WIDTH:-0} >= $2)) || continue
        fi
        echo "$w"
        return 0
    done
    return 1
}
wait_window() { # seconds title [least width]
    local end=$((SECONDS + $1)) w
    while ((SECONDS < end)); do
        w=$(find_window "${@:2}") && { echo "$w"; return 0; }
        kill -0 "$prog_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
keys() { # id key...
    local id=$1
    shift
    timeout 10 xdotool windowfocus --sync "$id" && xdotool key --delay 40 "$@"
}
cpu_over() { # seconds -> "program-ms xvfb-ms"
    local p0 x0 p1 x1
    p0=$(ticks_of "$prog_pid") x0=$(ticks_of "$xvfb_pid")
    sleep "$1"
    p1=$(ticks_of "$prog_pid") x1=$(ticks_of "$xvfb_pid")
    echo "$(((p1 - p0) * 1000 / hz)) $(((x1 - x0) * 1000 / hz))"
}
shot() { # window file: a screenshot that cannot hold the run up
    timeout 20 import -window "$1" "$2" 2>/dev/null || echo "  (no screenshot $2)"
}
cp1251() { printf '%s' "$1" | iconv -f UTF-8 -t CP1251; }

declare -A figure=()
add() { figure[$1]+=" $2"; } # name value

repaint_session() { # number
    local n=$1 c
    mkdir -p "$work/repaint-home-$n" "$work/repaint-runtime-$n"
    chmod 700 "$work/repaint-runtime-$n"
    start_display || { echo "  bare_repaint $n: Xvfb did not start"; return 1; }
    (cd "$work/repaint-home-$n" && exec $(clean_env "$work/repaint-home-$n" "$work/repaint-runtime-$n") "$repaint") \
        >"$outdir/repaint-$n-output.txt" 2>&1 </dev/null &
    prog_pid=$!
    wait_window 60 'Пустое окно' >/dev/null || { echo "  bare_repaint $n: no window"; return 1; }
    sleep 2
    c=$(cpu_over 10)
    add repaint "${c% *}"
    add repaint-x "${c#* }"
    echo "  session $n: bare_repaint ${c% *} ms (X server ${c#* } ms) per 10 s"
}

game_session() { # number label executable
    local n=$1 label=$2 executable=$3
    local folder=$work/session-$n-$label home=$work/home-$n-$label runtime=$work/runtime-$n-$label
    local main options prompt i c rss stop
    mkdir -p "$folder" "$home" "$runtime"
    chmod 700 "$runtime"
    cp "$executable" "$folder/bramvel"
    # Figure 1 replaced by one cube off the ball's loop (nine lines, so the
    # program keeps the file).
    {
        printf '20000000000000000000\r\n'
        for ((i = 0; i < 8; i++)); do printf '00000000000000000000\r\n'; done
    } >"$folder/Стандарт - Кубик-1.игра"

    start_display || { echo "  session $n $label: Xvfb did not start"; return 1; }
    (cd "$home" && exec $(clean_env "$home" "$runtime") "$folder/bramvel") \
        >"$outdir/session-$n-$label-output.txt" 2>&1 </dev/null &
    prog_pid=$!

    prompt=$(wait_window 60 "Ввод имени") || { echo "  session $n $label: no name prompt"; return 1; }
    timeout 10 xdotool windowfocus --sync "$prompt" && xdotool type --delay 40 "Игрок"
    keys "$prompt" Return
    main=$(wait_window 60 "Брамвель" 700) || { echo "  session $n $label: no main window"; return 1; }
    sleep 5
    rss=$(rss_of "$prog_pid")
    shot "$main" "$outdir/session-$n-$label-stop.png"
    sleep 1

    stop=$(cpu_over 10)

    # A key that arrives while the window still takes the focus is lost: asked again.
    for ((i = 0; i < 3; i++)); do
        keys "$main" F5
        options=$(wait_window 5 "Параметры") && break
    done
    [[ -n $options ]] || { echo "  session $n $label: no options dialog"; return 1; }
    sleep 0.3
    # Speed box and height box, by their places in the dialog.
    timeout 10 xdotool windowfocus --sync "$options"
    xdotool mousemove --window "$options" 24 82 click 1 key ctrl+a type 30
    xdotool mousemove --window "$options" 144 82 click 1 key ctrl+a type 41
    xdotool key Return
    sleep 1
    if find_window "Параметры" >/dev/null; then
        shot root "$outdir/session-$n-$label-options-stuck.png"
        echo "  session $n $label: the options were refused (see session-$n-$label-options-stuck.png)"
        return 1
    fi
    keys "$main" F2
    sleep 2
    c=$(cpu_over 10)
    shot "$main" "$outdir/session-$n-$label-play.png"
    local log=$folder/Брамвель-1.txt
    if LC_ALL=C grep -aqF "$(cp1251 "Мимо ползунка!")" "$log" \
        || ! LC_ALL=C grep -aqF "$(cp1251 "Новая игра. Скорость: 30; размер поля: 40*41")" "$log"; then
        echo "  session $n $label: the play was not the one planned; the log:"
        iconv -f CP1251 -t UTF-8 "$log" | sed 's/^/    /'
        return 1
    fi
    add "$label-rss" "$rss"
    add "$label-stop" "${stop% *}"
    add "$label-stop-x" "${stop#* }"
    add "$label-play" "${c% *}"
    add "$label-play-x" "${c#* }"
    echo "  session $n: $label RSS $rss kB; CPU in \"Стоп\" ${stop% *} ms (X server ${stop#* } ms);" \
        "at speed 30 ${c% *} ms (X server ${c#* } ms), per 10 s"
    keys "$main" alt+F4
    for ((i = 0; i < 100; i++)); do kill -0 "$prog_pid" 2>/dev/null || break; sleep 0.1; done
}

end_session() {
    stop_pid "$prog_pid"
    prog_pid=
    stop_xvfb
}

echo
echo "2-3. CPU and memory, $sessions interleaved sessions (outputs and screenshots in $outdir)"
for ((s = 1; s <= sessions; s++)); do
    repaint_session "$s"
    end_session
    for ((g = 0; g < ${#games[@]}; g++)); do
        game_session "$s" "${labels[g]}" "${games[g]}"
        end_session
    done
done
[[ -n ${figure[repaint]:-} ]] && summary "bare_repaint CPU per 10 s" ms ${figure[repaint]} \
    && summary "X server CPU meanwhile" ms ${figure[repaint-x]}
for l in "${labels[@]}"; do
    [[ -n ${figure[$l-rss]:-} ]] || continue
    summary "$l CPU at speed 30 per 10 s" ms ${figure[$l-play]}
    summary "X server CPU meanwhile" ms ${figure[$l-play-x]}
    summary "$l RSS with the main window shown" kB ${figure[$l-rss]}
    summary "$l CPU in \"Стоп\" per 10 s" ms ${figure[$l-stop]}
    summary "X server CPU meanwhile" ms ${figure[$l-stop-x]}
done
for l in "${labels[@]}"; do
    [[ -n ${figure[$l-play]:-} && -n ${figure[repaint]:-} ]] &&
        ratio "$l play / bare_repaint (medians; target <= 1.20)" ${figure[$l-play]} -- ${figure[repaint]}
done
echo "  targets: RSS <= 40960 kB, CPU in \"Стоп\" <= 50 ms per 10 s"
