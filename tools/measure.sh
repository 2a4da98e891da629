#!/usr/bin/env bash
# Performance figures of the game against yardsticks measured in the same
# run, run by hand on a build with the tools (BRAMVEL_TOOLS=ON; Release for
# figures that mean something). Rounds and sessions interleave the programs,
# so a load that comes and goes falls on all of them alike; the figures are
# medians. CPU is utime + stime from /proc, which a busy machine disturbs less
# than wall time; the display server's CPU is shown beside each figure, since
# drawing lands there too.
#
# The session is a player's X desktop: one session bus for the whole run,
# its accessibility bus activated, and one runtime folder for the session,
# where both buses keep their sockets (a runtime folder made anew for every
# start would take the sockets with it, and the program would find no
# accessibility bus where the session bus says it is). Every program gets
# that DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR, a fresh HOME, and an X
# server of its own with no window manager, so that the map event of its
# first window can be timed. The launch figures have a second column, "bare
# display": no bus, no bus address, a fresh runtime folder for every start.
#
# Phases (-m):
#   launch   Launch to the first window, timed by launch_timer from the X
#            server's map event, in both columns: a bare Qt window
#            (bare_window), each peer, and each game build to its name prompt
#            "Ввод имени", once in a fresh folder (it writes its files first)
#            and once more in the same folder (its files already there).
#   x11      In the desktop session, one X server per program: a bare widget
#            repainting a 9 x 9 square 100 times a second (bare_repaint), its
#            CPU over 10 s, the yardstick of play; then each game chosen with
#            -G: CPU over 10 s in state "Стоп" once the main window is shown
#            (name typed, splash over), resident memory after that, and CPU
#            over 10 s of play at speed 30: options "30" and a field 40 wide
#            and 41 high, then F2. On that field the ball, met by the paddle
#            where it starts, runs one closed loop for ever; the figure is a
#            single cube off that loop, so the tour is never won either.
#            Every tick thus does the full ball step (erase, move, bottom row,
#            cube count, frame and hatching, texts). The log must show no
#            miss afterwards.
#   wayland  The same figures in one headless sway, the programs native
#            Wayland clients of the session's user (nobody when run as
#            root), one at a time; sway's CPU beside each.
#
# Targets, judged on the medians: launch <= 1.10 x the bare Qt window and
# <= 1.0 x the faster peer; play at speed 30 <= 1.0 x bare_repaint in CPU;
# RSS with the main window <= 40 MiB; CPU in "Стоп" <= 20 ms per 10 s.
#
# usage: tools/measure.sh [options] BUILD-DIR
#   BUILD-DIR    a build holding bramvel, labelled "game", and the yardsticks
#                tools/bare_window, bare_repaint and launch_timer (cmake -S .
#                -B build-measure -DCMAKE_BUILD_TYPE=Release
#                -DBRAMVEL_TESTS=OFF -DBRAMVEL_TOOLS=ON)
# options:
#   -g LABEL=DIR one more build of the game (say, the one before a change):
#                DIR holds an executable bramvel; repeatable
#   -p 'TITLE=COMMAND WORDS'
#                a peer program launched beside the game, with the exact
#                title of its first window, the command as words (no quoting
#                inside; PATH has /usr/games); repeatable
#   -m PHASES    which phases, comma separated (default launch,x11,wayland)
#   -G LABELS    the builds that take part in the x11 and wayland sessions,
#                comma separated (default all; a session costs ~35 s)
#   -r ROUNDS    launch rounds (default 15)
#   -s N         sessions of each of x11 and wayland (default 15)
#   -o OUTDIR    results and screenshots (default /tmp/bramvel-measure)
# example, with two peers from Debian's archive (apt-get install peg-e
# gnome-mines):
#   tools/measure.sh -g before=../build-before -p 'Peg-E=/usr/games/peg-e' \
#       -p 'Mines=/usr/games/gnome-mines' build-measure
# Needs Xvfb, xdotool, x11-utils, x11-apps, imagemagick, dbus and
# at-spi2-core; for the wayland phase sway, wtype, grim and jq.

set -u -o pipefail
export LC_ALL=C.UTF-8

rounds=15 sessions=15 outdir=/tmp/bramvel-measure phases=launch,x11,wayland chosen=
labels=(game) games=() peer_titles=() peer_cmds=()
usage() { sed -n '2,/^$/s/^# \{0,1\}//p' "$0"; }
die() { echo "measure: $*" >&2; exit 2; }
while getopts g:p:m:G:r:s:o:h opt; do
    case $opt in
        g) [[ $OPTARG =~ ^[A-Za-z0-9_-]+=. ]] || die "-g wants LABEL=DIR: $OPTARG"
            labels+=("${OPTARG%%=*}") games+=("${OPTARG#*=}") ;;
        p) [[ $OPTARG == ?*=?* ]] || die "-p wants 'TITLE=COMMAND': $OPTARG"
            peer_titles+=("${OPTARG%%=*}") peer_cmds+=("${OPTARG#*=}") ;;
        m) phases=$OPTARG ;;
        G) chosen=$OPTARG ;;
        r) rounds=$OPTARG ;;
        s) sessions=$OPTARG ;;
        o) outdir=$OPTARG ;;
        *) usage; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
(($# == 1)) || { usage >&2; exit 2; }
[[ $rounds =~ ^[0-9]+$ && $sessions =~ ^[0-9]+$ ]] || die "-r and -s want numbers"
build=$(realpath "$1") || exit 2
games=("$build" "${games[@]}")
bare=$build/tools/bare_window repaint=$build/tools/bare_repaint timer=$build/tools/launch_timer
for f in "$bare" "$repaint" "$timer"; do
    [[ -x $f ]] || die "$f is not built"
done
declare -A seen=()
for ((g = 0; g < ${#games[@]}; g++)); do
    [[ -z ${seen[${labels[g]}]:-} ]] || die "the label ${labels[g]} is given twice"
    seen[${labels[g]}]=1
    if ! games[g]=$(realpath "${games[g]}/bramvel") || [[ ! -x ${games[g]} ]]; then
        die "${labels[g]}: no bramvel built there"
    fi
done
# The builds of the sessions, as indices into labels and games.
session_games=()
for l in ${chosen//,/ }; do
    [[ -n ${seen[$l]:-} ]] || die "-G: no build labelled $l"
done
for ((g = 0; g < ${#games[@]}; g++)); do
    [[ -z $chosen || ,$chosen, == *",${labels[g]},"* ]] && session_games+=("$g")
done
declare -A phase=()
for p in ${phases//,/ }; do
    case $p in
        launch | x11 | wayland) phase[$p]=1 ;;
        *) die "no phase \"$p\" (launch, x11, wayland)" ;;
    esac
done

needed=(iconv)
[[ -n ${phase[launch]:-}${phase[x11]:-} ]] && needed+=(Xvfb xdotool xwininfo xwd convert dbus-daemon dbus-send)
[[ -n ${phase[wayland]:-} ]] && needed+=(sway swaymsg wtype grim jq)
[[ -n ${phase[wayland]:-} ]] && ((EUID == 0)) && needed+=(setpriv)
for tool in "${needed[@]}"; do
    command -v "$tool" >/dev/null || die "$tool not found"
done
mkdir -p "$outdir" || exit 2
outdir=$(realpath "$outdir")
rm -f "$outdir"/*.png "$outdir"/*-output.txt "$outdir"/summary.txt "$outdir"/figures.txt "$outdir"/launch.log
work=$(mktemp -d "${TMPDIR:-/tmp}/bramvel-measure.XXXXXX") || exit 2
# The Wayland session's programs run as its user, who must reach their folders.
chmod 755 "$work"
hz=$(getconf CLK_TCK)
path=/usr/local/bin:/usr/bin:/bin:/usr/games
# The session's servers are the script's own: none of the caller's.
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
prog_pid= xvfb_pid= bus_pid= a11y_pid= sway_pid=

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../scripts/lib/processes.sh
source "$here/../scripts/lib/processes.sh"
# shellcheck source=../scripts/lib/windows.sh
source "$here/../scripts/lib/windows.sh"

cleanup() {
    stop_pid "$prog_pid"
    stop_xvfb
    stop_session_bus
    stop_sway
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# --- figures and tables ------------------------------------------------------

declare -A figure=()
add() { figure[$1]+=" $2"; } # key value

stats() { # values... -> "min median max"
    printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 }
        END { if (NR) print v[1], (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, v[NR] }'
}
median_of() { # key
    local s
    s=($(stats ${figure[$1]:-})) && echo "${s[1]:-}"
}
# min, median and max of a key, or three blanks.
cells() { # key
    local s
    s=($(stats ${figure[$1]:-}))
    printf '%7s %7s %7s' "${s[0]:--}" "${s[1]:--}" "${s[2]:--}"
}
# Text padded to a width in characters (printf pads by bytes, and the labels
# hold Cyrillic).
pad() { # width text
    printf '%s%*s' "$2" $(($1 > ${#2} ? $1 - ${#2} : 0)) ''
}
row() { # what unit key...: one group of min, median, max for each key
    local what=$1 unit=$2 k line
    shift 2
    line="  $(pad 46 "$what")"
    for k; do line+="  $(cells "$k")"; done
    echo "$line  $unit"
}
# The ratio of two medians, with the target it is judged on: "-" when a
# figure is missing.
ratio_of() { # numerator-key denominator-key
    local n d
    n=$(median_of "$1") d=$(median_of "$2")
    [[ -n $n && -n $d ]] || { echo -; return; }
    awk -v n="$n" -v d="$d" 'BEGIN { if (d > 0) printf "%.2f", n / d; else print "-" }'
}
verdict() { # value limit -> met, NOT met or -
    [[ $1 == - || -z $1 ]] && { echo -; return; }
    awk -v v="$1" -v l="$2" 'BEGIN { print (v <= l) ? "met" : "NOT met" }'
}

# --- programs in a session ---------------------------------------------------

ticks_of() { # pid -> utime + stime in clock ticks
    local s
    s=$(<"/proc/$1/stat") || return 1
    s=${s##*) }
    set -- $s
    echo $((${12} + ${13}))
}
rss_of() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

# "program-ms server-ms" over SECONDS: the program and its display server.
cpu_over() { # seconds
    local p0 s0 p1 s1
    p0=$(ticks_of "$prog_pid") s0=$(ticks_of "$server_pid")
    sleep "$1"
    p1=$(ticks_of "$prog_pid") s1=$(ticks_of "$server_pid")
    [[ -n $p0 && -n $p1 && -n $s0 && -n $s1 ]] || return 1
    echo "$(((p1 - p0) * 1000 / hz)) $(((s1 - s0) * 1000 / hz))"
}

# A folder the session's programs may write in.
session_dir() { # folder
    if is_wayland; then session_user_dir "$1"; else mkdir -p "$1"; fi
}

# Starts a program as the session starts it; sets prog_pid and server_pid.
# On X, the program gets an X server of its own.
start_in_session() { # home output command...
    local home=$1 output=$2
    shift 2
    if is_wayland; then
        (
            cd "$home" || exit 127
            exec "${as_session_user[@]}" env -i PATH="$path" HOME="$home" LANG=C.UTF-8 \
                XDG_RUNTIME_DIR="$sway_runtime" WAYLAND_DISPLAY="$sway_display" QT_QPA_PLATFORM=wayland "$@"
        ) >"$output" 2>&1 </dev/null &
        prog_pid=$! server_pid=$sway_pid
        return 0
    fi
    start_xvfb "$work" || return 1
    (
        cd "$home" || exit 127
        exec env -i PATH="$path" HOME="$home" LANG=C.UTF-8 XDG_RUNTIME_DIR="$desktop_runtime" \
            DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb "$@"
    ) >"$output" 2>&1 </dev/null &
    prog_pid=$! server_pid=$xvfb_pid
}

end_program() {
    stop_pid "$prog_pid"
    prog_pid=
    is_wayland || stop_xvfb
}

program_ended() { ! kill -0 "$prog_pid" 2>/dev/null; }

# A line of the game's log, which it writes in Windows-1251.
log_has() { # file utf-8 text
    [[ -f $1 ]] && LC_ALL=C grep -aqF "$(printf '%s' "$2" | iconv -f UTF-8 -t CP1251)" "$1"
}

# The desktop session of the run: its bus and runtime folder.
start_player_session() {
    [[ -n $bus_pid ]] && return 0
    desktop_runtime=$work/runtime
    mkdir -p -m 700 "$desktop_runtime" && start_session_bus "$work" "$desktop_runtime" || {
        echo "measure: the session bus did not start:" >&2
        tail -n 20 "$work/bus.log" >&2
        exit 1
    }
}

# --- launch ------------------------------------------------------------------

columns=(desktop bare)
declare -A column_name=([desktop]="desktop session" [bare]="bare display")

# Sets ms to the milliseconds from the start of the command to its window
# TITLE, in a fresh X server and HOME, in the column's session.
launch_ms() { # column label title command...
    local column=$1 label=$2 title=$3 home=$work/launch-home runtime session=()
    shift 3
    ms=
    rm -rf "$home" && mkdir -p "$home" || return 1
    if [[ $column == desktop ]]; then
        runtime=$desktop_runtime session=(DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS")
    else
        runtime=$work/launch-runtime
        rm -rf "$runtime" && mkdir -m 700 "$runtime" || return 1
    fi
    echo "--- ${column_name[$column]}: $label" >>"$outdir/launch.log"
    start_xvfb "$work" || { echo "Xvfb did not start" >>"$outdir/launch.log"; return 1; }
    ms=$(cd "$home" && "$timer" "$title" 60 env -i PATH="$path" HOME="$home" XDG_RUNTIME_DIR="$runtime" \
        DISPLAY="$DISPLAY" LANG=C.UTF-8 QT_QPA_PLATFORM=xcb "${session[@]}" "$@" 2>>"$outdir/launch.log" </dev/null)
    stop_xvfb
    [[ $column == bare ]] && rm -rf "$runtime"
    [[ -n $ms ]]
}

launch_phase() {
    local r g p c k column line ok order
    declare -A got=() what=() short=()
    # The kinds of launch, in the order of a round and of the table.
    local kinds=(bare)
    what[bare]="bare Qt window" short[bare]=bare
    for ((p = 0; p < ${#peer_titles[@]}; p++)); do
        kinds+=("peer$p")
        what[peer$p]="peer \"${peer_titles[p]}\"" short[peer$p]=${peer_titles[p]}
    done
    for ((g = 0; g < ${#games[@]}; g++)); do
        kinds+=("${labels[g]}-fresh" "${labels[g]}-again")
        what[${labels[g]}-fresh]="${labels[g]} to the name prompt, fresh folder"
        what[${labels[g]}-again]="${labels[g]} to the name prompt, its files there"
        short[${labels[g]}-fresh]="${labels[g]} fresh" short[${labels[g]}-again]="${labels[g]} again"
    done

    echo "Launch to the first window: $rounds rounds, programs and columns interleaved (launch_timer, from the map event)"
    : >"$outdir/launch.log"
    # Every round's folder holds a copy of the executable, written to disk
    # before the rounds: an installed program is not a file written a moment
    # ago, whose pages the start would wait on.
    for ((r = 1; r <= rounds; r++)); do
        for column in "${columns[@]}"; do
            for ((g = 0; g < ${#games[@]}; g++)); do
                mkdir -p "$work/launch-$column-$r-${labels[g]}" &&
                    cp "${games[g]}" "$work/launch-$column-$r-${labels[g]}/bramvel"
            done
        done
    done
    ((rounds)) && sync "$work"/launch-*/bramvel
    for ((r = 1; r <= rounds; r++)); do
        got=() ok=1
        # The column that starts each program alternates from round to round.
        order=("${columns[@]}")
        ((r % 2)) || order=("${columns[1]}" "${columns[0]}")
        for column in "${order[@]}"; do
            launch_ms "$column" "bare-$r" 'Пустое окно' "$bare" && got[$column/bare]=$ms || ok=
        done
        for ((p = 0; p < ${#peer_titles[@]}; p++)); do
            local cmd=()
            read -r -a cmd <<<"${peer_cmds[p]}"
            for column in "${order[@]}"; do
                launch_ms "$column" "peer$p-$r" "${peer_titles[p]}" "${cmd[@]}" && got[$column/peer$p]=$ms || ok=
            done
        done
        for ((g = 0; g < ${#games[@]}; g++)); do
            for column in "${order[@]}"; do
                local folder=$work/launch-$column-$r-${labels[g]} l=${labels[g]}
                launch_ms "$column" "$l-fresh-$r" 'Ввод имени' "$folder/bramvel" && got[$column/$l-fresh]=$ms || ok=
                launch_ms "$column" "$l-again-$r" 'Ввод имени' "$folder/bramvel" && got[$column/$l-again]=$ms || ok=
            done
        done
        # A round counts whole or not at all: its figures are taken side by side.
        if [[ -z $ok ]]; then
            echo "  round $r failed (see $outdir/launch.log)"
            continue
        fi
        for column in "${columns[@]}"; do
            line="  round $r, ${column_name[$column]}:"
            for k in "${kinds[@]}"; do
                add "launch/$column/$k" "${got[$column/$k]}"
                line+=" ${short[$k]} ${got[$column/$k]},"
            done
            echo "${line%,} ms"
        done
    done

    {
        echo
        echo "Launch to the first window, ms ($rounds rounds)"
        printf '  %-46s  %-23s  %-23s\n' "" "${column_name[desktop]}" "${column_name[bare]}"
        printf '  %-46s  %7s %7s %7s  %7s %7s %7s\n' "" min median max min median max
        for k in "${kinds[@]}"; do
            row "${what[$k]}" ms "launch/desktop/$k" "launch/bare/$k"
        done
        # The faster peer of each column, by its median.
        declare -A fastest=()
        for column in "${columns[@]}"; do
            local best= m
            for ((p = 0; p < ${#peer_titles[@]}; p++)); do
                m=$(median_of "launch/$column/peer$p")
                [[ -n $m ]] || continue
                if [[ -z $best ]] || awk -v a="$m" -v b="$(median_of "launch/$column/$best")" 'BEGIN { exit !(a < b) }'; then
                    best=peer$p
                fi
            done
            fastest[$column]=$best
            [[ -n $best ]] && echo "  faster peer, ${column_name[$column]}: ${what[$best]}"
        done
        echo
        printf '  %-62s  %-16s  %-16s\n' "" "${column_name[desktop]}" "${column_name[bare]}"
        local kind a b
        for ((g = 0; g < ${#games[@]}; g++)); do
            for kind in fresh again; do
                k=${labels[g]}-$kind
                line=$(printf '  %-62s' "${labels[g]} $kind / bare Qt window (medians; target <= 1.10)")
                for column in "${columns[@]}"; do
                    a=$(ratio_of "launch/$column/$k" "launch/$column/bare")
                    line+=$(printf '  %5s %-10s' "$a" "$(verdict "$a" 1.10)")
                done
                echo "$line"
                ((${#peer_titles[@]})) || continue
                line=$(printf '  %-62s' "${labels[g]} $kind / faster peer (medians; target <= 1.0)")
                for column in "${columns[@]}"; do
                    b=-
                    [[ -n ${fastest[$column]} ]] && b=$(ratio_of "launch/$column/$k" "launch/$column/${fastest[$column]}")
                    line+=$(printf '  %5s %-10s' "$b" "$(verdict "$b" 1.0)")
                done
                echo "$line"
            done
        done
    } | tee -a "$outdir/summary.txt"
}

# --- CPU and memory ----------------------------------------------------------

repaint_session() { # phase number
    local ph=$1 n=$2 home=$work/$1-$2-repaint c
    session_dir "$home"
    start_in_session "$home" "$outdir/$ph-$n-repaint-output.txt" "$repaint" ||
        { echo "  $ph $n bare_repaint: the display did not start"; return 1; }
    local win
    win=$(wait_window 60 "$prog_pid" 'Пустое окно') || { echo "  $ph $n bare_repaint: no window"; return 1; }
    # The window has just been mapped: its first paints and the start of its
    # timer are not the steady state measured.
    sleep 2
    c=$(cpu_over 10) || { echo "  $ph $n bare_repaint: ended early"; return 1; }
    ((n == 1)) && shot_window "$win" "$outdir/$ph-$n-repaint.png" 2>/dev/null
    add "$ph/repaint" "${c% *}"
    add "$ph/repaint-server" "${c#* }"
    echo "  $ph session $n: bare_repaint ${c% *} ms ($server_name ${c#* } ms) per 10 s"
}

game_session() { # phase number label executable
    local ph=$1 n=$2 label=$3 executable=$4
    local folder=$work/$1-$2-$3 home=$work/$1-$2-$3-home
    local prompt main options i stop play rss fail="  $ph session $n $label:"
    local log=$folder/Брамвель-1.txt
    session_dir "$folder" && session_dir "$home" || return 1
    cp "$executable" "$folder/bramvel"
    # Figure 1 replaced by one cube off the ball's loop (nine lines, so the
    # program keeps the file).
    {
        printf '20000000000000000000\r\n'
        for ((i = 0; i < 8; i++)); do printf '00000000000000000000\r\n'; done
    } >"$folder/Стандарт - Кубик-1.игра"
    is_wayland && ((EUID == 0)) && chown -R "$session_uid:$session_gid" "$folder"

    start_in_session "$home" "$outdir/$ph-$n-$label-output.txt" "$folder/bramvel" ||
        { echo "$fail the display did not start"; return 1; }
    prompt=$(wait_window 60 "$prog_pid" "Ввод имени") || { echo "$fail no name prompt"; return 1; }
    # Latin letters: xdotool types others by remapping a key on the fly,
    # which the program may read after the next remapping.
    type_text "$prompt" iGROK && send_keys "$prompt" Return || { echo "$fail no keys to the prompt"; return 1; }
    main=$(wait_window 60 "$prog_pid" "Брамвель" "" '!400x300') || { echo "$fail no main window"; return 1; }
    wait_for 10 "$prog_pid" log_has "$log" "Igrok: " || { echo "$fail the name was not taken"; return 1; }
    # The main window has just been shown: its first paints are not the idle
    # state measured.
    sleep 2
    stop=$(cpu_over 10) || { echo "$fail ended in \"Стоп\""; return 1; }
    rss=$(rss_of "$prog_pid")
    shot_window "$main" "$outdir/$ph-$n-$label-stop.png" 2>/dev/null

    # A key that arrives while the window still takes the focus is lost: asked again.
    for ((i = 0; i < 3; i++)); do
        send_keys "$main" F5
        options=$(wait_window 5 "$prog_pid" "Параметры") && break
    done
    [[ -n $options ]] || { echo "$fail no options dialog"; return 1; }
    # The speed box has the focus; two tabs on, the height box.
    send_keys "$options" ctrl+a && type_text "$options" 30 &&
        send_keys "$options" Tab Tab ctrl+a && type_text "$options" 41 && send_keys "$options" Return
    if ! wait_gone 10 "$options" ||
        ! wait_for 10 "$prog_pid" log_has "$log" "скорость кубика: 30; размер поля: 40*41"; then
        shot_screen "$outdir/$ph-$n-$label-options-refused.png"
        echo "$fail the options were not taken (see $ph-$n-$label-options-refused.png)"
        return 1
    fi
    send_keys "$main" F2
    wait_for 10 "$prog_pid" log_has "$log" "Новая игра. Скорость: 30; размер поля: 40*41" ||
        { echo "$fail F2 started no game"; return 1; }
    # The ball's first steps from the paddle: the loop is the steady state.
    sleep 1
    play=$(cpu_over 10) || { echo "$fail ended in play"; return 1; }
    shot_window "$main" "$outdir/$ph-$n-$label-play.png" 2>/dev/null
    if log_has "$log" "Мимо ползунка!"; then
        echo "$fail the play was not the one planned; the log:"
        iconv -f CP1251 -t UTF-8 "$log" | sed 's/^/    /'
        return 1
    fi
    add "$ph/$label-stop" "${stop% *}"
    add "$ph/$label-stop-server" "${stop#* }"
    add "$ph/$label-rss" "$rss"
    add "$ph/$label-play" "${play% *}"
    add "$ph/$label-play-server" "${play#* }"
    echo "  $ph session $n: $label CPU in \"Стоп\" ${stop% *} ms ($server_name ${stop#* } ms), RSS $rss kB;" \
        "at speed 30 ${play% *} ms ($server_name ${play#* } ms), per 10 s"
    send_keys "$main" alt+F4
    wait_for 10 "" program_ended || echo "$fail Alt+F4 did not end it; stopped"
}

session_table() { # phase title
    local ph=$1 g l r
    {
        echo
        echo "$2 ($sessions sessions; CPU in ms per 10 s, RSS in kB)"
        printf '  %-46s  %7s %7s %7s\n' "" min median max
        row "bare_repaint CPU" ms "$ph/repaint"
        row "  $server_name CPU meanwhile" ms "$ph/repaint-server"
        for g in "${session_games[@]}"; do
            l=${labels[g]}
            row "$l CPU in \"Стоп\"" ms "$ph/$l-stop"
            row "  $server_name CPU meanwhile" ms "$ph/$l-stop-server"
            row "$l CPU at speed 30" ms "$ph/$l-play"
            row "  $server_name CPU meanwhile" ms "$ph/$l-play-server"
            row "$l RSS with the main window" kB "$ph/$l-rss"
        done
        echo
        for g in "${session_games[@]}"; do
            l=${labels[g]}
            r=$(ratio_of "$ph/$l-play" "$ph/repaint")
            echo "  $(pad 62 "$l play / bare_repaint, CPU (medians; target <= 1.0)")  $(printf '%5s' "$r")" \
                "$(verdict "$r" 1.0)"
            r=$(median_of "$ph/$l-stop")
            echo "  $(pad 62 "$l CPU in \"Стоп\", ms per 10 s (median; target <= 20)")  $(printf '%5s' "${r:--}")" \
                "$(verdict "${r:--}" 20)"
            r=$(median_of "$ph/$l-rss")
            echo "  $(pad 62 "$l RSS with the main window, kB (median; target <= 40960)")  $(printf '%5s' "${r:--}")" \
                "$(verdict "${r:--}" 40960)"
        done
    } | tee -a "$outdir/summary.txt"
}

sessions_phase() { # phase
    local ph=$1 s g
    for ((s = 1; s <= sessions; s++)); do
        repaint_session "$ph" "$s"
        end_program
        for g in "${session_games[@]}"; do
            game_session "$ph" "$s" "${labels[g]}" "${games[g]}"
            end_program
        done
    done
}

# --- the run -----------------------------------------------------------------

if [[ -n ${phase[launch]:-}${phase[x11]:-} ]]; then
    start_player_session
    echo "Desktop session: session bus $DBUS_SESSION_BUS_ADDRESS, runtime folder $desktop_runtime"
fi
if [[ -n ${phase[launch]:-} ]]; then
    launch_phase
fi
if [[ -n ${phase[x11]:-} ]]; then
    use_session x11
    server_name="X server"
    echo
    echo "X desktop session: CPU and memory, $sessions interleaved sessions (outputs and screenshots in $outdir)"
    sessions_phase x11
    session_table x11 "X desktop session"
fi
if [[ -n ${phase[wayland]:-} ]]; then
    stop_session_bus
    use_session wayland
    server_name=sway
    mkdir -m 755 "$work/wayland"
    if ! start_sway "$work/wayland"; then
        echo "measure: sway did not start:" >&2
        tail -n 20 "$work/wayland/sway.log" >&2
        exit 1
    fi
    echo
    echo "Wayland session (headless sway, programs as $session_user): CPU and memory, $sessions interleaved sessions"
    sessions_phase wayland
    session_table wayland "Wayland session, headless sway"
fi
for k in "${!figure[@]}"; do echo "$k:${figure[$k]}"; done | sort >"$outdir/figures.txt"
echo
echo "Tables in $outdir/summary.txt, every figure in $outdir/figures.txt"
