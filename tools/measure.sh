#!/usr/bin/env bash
# Performance figures of the game, run by hand on a build with the tools
# (BRAMVEL_TOOLS=ON; Release for figures that mean something):
#   1. launch to the name prompt "Ввод имени", in alternating rounds with a
#      bare Qt window (bare_window), each in an X server of its own, timed by
#      launch_timer from the X server's map event; the game once in a fresh
#      folder (it writes its files first) and once more in the same folder
#      (files already there);
#   2. resident memory with the main window shown: name typed, splash over,
#      5 s later;
#   3. CPU (user + system) over 10 s in state "Стоп", and the X server's;
#   4. CPU over 10 s of play at speed 30: options "30" and a field 40 wide
#      and 41 high, then F2. On that field the ball, met by the paddle where
#      it starts, runs one closed loop for ever; the figure is a single cube
#      off that loop, so the tour is never won either. Every tick thus does
#      the full ball step (erase, move, bottom row, cube count, frame and
#      hatching, texts). The log must show no miss afterwards.
#
# usage: tools/measure.sh [-r ROUNDS] [-s SESSIONS] [-o OUTDIR] BUILD-DIR
#   BUILD-DIR  a build holding bramvel, tools/bare_window and tools/launch_timer
#              (cmake -S . -B build-measure -DCMAKE_BUILD_TYPE=Release
#              -DBRAMVEL_TESTS=OFF -DBRAMVEL_TOOLS=ON)
#   -r ROUNDS  launch rounds (default 7)
#   -s N       sessions for memory and CPU (default 3)
#   -o OUTDIR  results and screenshots (default /tmp/bramvel-measure)
# Needs Xvfb, xdotool, x11-utils and imagemagick.

set -u -o pipefail
export LC_ALL=C.UTF-8

rounds=7 sessions=3 outdir=/tmp/bramvel-measure
while getopts r:s:o:h opt; do
    case $opt in
        r) rounds=$OPTARG ;;
        s) sessions=$OPTARG ;;
        o) outdir=$OPTARG ;;
        *) sed -n '2,/^$/s/^# \{0,1\}//p' "$0"; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
if (($# != 1)); then
    sed -n '2,/^$/s/^# \{0,1\}//p' "$0" >&2
    exit 2
fi
build=$(realpath "$1") || exit 2
game=$build/bramvel bare=$build/tools/bare_window timer=$build/tools/launch_timer
for f in "$game" "$bare" "$timer"; do
    [[ -x $f ]] || { echo "measure: $f is not built" >&2; exit 2; }
done
for tool in Xvfb xdotool xwininfo import; do
    command -v "$tool" >/dev/null || { echo "measure: $tool not found" >&2; exit 2; }
done
mkdir -p "$outdir" || exit 2
outdir=$(realpath "$outdir")
work=$(mktemp -d "${TMPDIR:-/tmp}/bramvel-measure.XXXXXX") || exit 2
hz=$(getconf CLK_TCK)
xvfb_pid= prog_pid=

stop_pid() {
    local pid=$1 i
    [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null || return 0
    kill -TERM "$pid" 2>/dev/null
    for ((i = 0; i < 30; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}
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

# --- 1. launch to the first window ------------------------------------------

# An X server of our own; sets xvfb_pid and DISPLAY.
start_xvfb() {
    local d= i
    : >"$work/displayfd"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/displayfd" >/dev/null 2>&1 &
    xvfb_pid=$!
    for ((i = 0; i < 100; i++)); do
        read -r d <"$work/displayfd" 2>/dev/null
        [[ -n $d ]] && break
        sleep 0.1
    done
    [[ -n $d ]] || return 1
    export DISPLAY=:$d
    sleep 0.3
}

# Sets ms to the milliseconds from the start of PROGRAM to its window TITLE,
# in a fresh X server, HOME and runtime folder, with the environment cleared
# as a desktop start would leave it.
launch_ms() { # label title program
    local label=$1 title=$2 program=$3
    ms=
    rm -rf "$work/launch-home" "$work/launch-runtime"
    mkdir -p "$work/launch-home" && mkdir -m 700 "$work/launch-runtime"
    start_xvfb || { echo "Xvfb did not start" >>"$outdir/launch.log"; return 1; }
    echo "--- $label" >>"$outdir/launch.log"
    ms=$(cd "$work/launch-home" && "$timer" "$title" 60 env -i PATH=/usr/bin:/bin HOME="$work/launch-home" \
        XDG_RUNTIME_DIR="$work/launch-runtime" DISPLAY="$DISPLAY" LANG=C.UTF-8 QT_QPA_PLATFORM=xcb "$program" \
        2>>"$outdir/launch.log" </dev/null)
    stop_pid "$xvfb_pid"
    xvfb_pid=
}

echo "1. Launch to the first window, $rounds alternating rounds (launch_timer, from the map event)"
: >"$outdir/launch.log"
bare_ms=() fresh_ms=() again_ms=() diff_fresh=() diff_again=()
for ((r = 1; r <= rounds; r++)); do
    folder=$work/launch-$r
    mkdir -p "$folder" && cp "$game" "$folder/bramvel"
    b= f= a=
    launch_ms "bare-$r" 'Пустое окно' "$bare" && b=$ms
    launch_ms "fresh-$r" 'Ввод имени' "$folder/bramvel" && f=$ms
    launch_ms "again-$r" 'Ввод имени' "$folder/bramvel" && a=$ms
    if [[ -z $b || -z $f || -z $a ]]; then
        echo "  round $r failed (see $outdir/launch.log)"
        continue
    fi
    bare_ms+=("$b") fresh_ms+=("$f") again_ms+=("$a")
    diff_fresh+=($((f - b))) diff_again+=($((a - b)))
    echo "  round $r: bare $b ms, game in a fresh folder $f ms, game again $a ms"
done
if ((${#bare_ms[@]})); then
    summary "bare Qt window" ms "${bare_ms[@]}"
    summary "game, fresh folder" ms "${fresh_ms[@]}"
    summary "game, folder with its files" ms "${again_ms[@]}"
    summary "game fresh - bare, same round" ms "${diff_fresh[@]}"
    summary "game again - bare, same round" ms "${diff_again[@]}"
fi

# --- 2 to 4. memory and CPU in a session -------------------------------------

ticks_of() { # pid -> utime + stime in clock ticks
    local s
    s=$(<"/proc/$1/stat") || return 1
    s=${s##*) }
    set -- $s
    echo $((${12} + ${13}))
}
rss_of() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

find_window() { # title
    local w
    for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        [[ $(xdotool getwindowname "$w" 2>/dev/null) == "$1" ]] && { echo "$w"; return 0; }
    done
    return 1
}
wait_window() { # seconds title
    local end=$((SECONDS + $1)) w
    while ((SECONDS < end)); do
        w=$(find_window "$2") && { echo "$w"; return 0; }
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
cp1251() { printf '%s' "$1" | iconv -f UTF-8 -t CP1251; }

rss=() stop_cpu=() stop_x=() play_cpu=() play_x=()
session() { # number
    local n=$1
    local folder=$work/session-$n main options i
    mkdir -p "$folder" "$work/home-$n" "$work/runtime-$n"
    chmod 700 "$work/runtime-$n"
    cp "$game" "$folder/bramvel"
    # Figure 1 replaced by one cube off the ball's loop (nine lines, so the
    # program keeps the file).
    {
        printf '20000000000000000000\r\n'
        for ((i = 0; i < 8; i++)); do printf '00000000000000000000\r\n'; done
    } >"$folder/Стандарт - Кубик-1.игра"

    start_xvfb || { echo "  session $n: Xvfb did not start"; return 1; }

    (
        cd "$work/home-$n" || exit 127
        exec env -i PATH=/usr/bin:/bin HOME="$work/home-$n" XDG_RUNTIME_DIR="$work/runtime-$n" DISPLAY="$DISPLAY" \
            LANG=C.UTF-8 QT_QPA_PLATFORM=xcb "$folder/bramvel"
    ) >"$outdir/session-$n-output.txt" 2>&1 </dev/null &
    prog_pid=$!

    local prompt
    prompt=$(wait_window 60 "Ввод имени") || { echo "  session $n: no name prompt"; return 1; }
    timeout 10 xdotool windowfocus --sync "$prompt" && xdotool type --delay 40 "Игрок"
    keys "$prompt" Return
    main=$(wait_window 60 "Брамвель") || { echo "  session $n: no main window"; return 1; }
    sleep 5
    rss+=("$(rss_of "$prog_pid")")
    import -window "$main" "$outdir/session-$n-stop.png"

    local c
    c=$(cpu_over 10)
    stop_cpu+=("${c% *}") stop_x+=("${c#* }")

    keys "$main" F5
    options=$(wait_window 20 "Параметры") || { echo "  session $n: no options dialog"; return 1; }
    sleep 0.3
    # Speed box and height box, by their places in the dialog.
    timeout 10 xdotool windowfocus --sync "$options"
    xdotool mousemove --window "$options" 24 82 click 1 key ctrl+a type 30
    xdotool mousemove --window "$options" 144 82 click 1 key ctrl+a type 41
    xdotool key Return
    sleep 1
    if find_window "Параметры" >/dev/null; then
        import -window root "$outdir/session-$n-options-stuck.png"
        echo "  session $n: the options were refused (see session-$n-options-stuck.png)"
        return 1
    fi
    keys "$main" F2
    sleep 2
    c=$(cpu_over 10)
    import -window "$main" "$outdir/session-$n-play.png"
    local log=$folder/Брамвель-1.txt
    if LC_ALL=C grep -aqF "$(cp1251 "Мимо ползунка!")" "$log" \
        || ! LC_ALL=C grep -aqF "$(cp1251 "Новая игра. Скорость: 30; размер поля: 40*41")" "$log"; then
        echo "  session $n: the play was not the one planned; the log:"
        iconv -f CP1251 -t UTF-8 "$log" | sed 's/^/    /'
        return 1
    fi
    play_cpu+=("${c% *}") play_x+=("${c#* }")
    echo "  session $n: RSS ${rss[-1]} kB; CPU in \"Стоп\" ${stop_cpu[-1]} ms (X server ${stop_x[-1]} ms);" \
        "at speed 30 ${play_cpu[-1]} ms (X server ${play_x[-1]} ms), per 10 s"
    keys "$main" alt+F4
    for ((i = 0; i < 100; i++)); do kill -0 "$prog_pid" 2>/dev/null || break; sleep 0.1; done
}

echo
echo "2-4. Memory and CPU, $sessions sessions (outputs and screenshots in $outdir)"
for ((s = 1; s <= sessions; s++)); do
    session "$s"
    stop_pid "$prog_pid"
    prog_pid=
    stop_pid "$xvfb_pid"
    xvfb_pid=
done
if ((${#rss[@]})); then
    summary "RSS with the main window shown" kB "${rss[@]}"
    summary "CPU in \"Стоп\" per 10 s" ms "${stop_cpu[@]}"
    summary "X server CPU meanwhile" ms "${stop_x[@]}"
fi
if ((${#play_cpu[@]})); then
    summary "CPU at speed 30 per 10 s" ms "${play_cpu[@]}"
    summary "X server CPU meanwhile" ms "${play_x[@]}"
fi
