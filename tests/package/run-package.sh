#!/usr/bin/env bash
# The Debian package, made and used as a player gets it: built from a Release
# tree of its own (preset "package"), its fields and files checked with
# dpkg-deb and lintian, then unpacked into a temporary root and started in
# Xvfb by a user who cannot write there (nobody when run as root, else the
# current user, with the unpacked program folder made read-only). Its files
# must land in that user's data folder, byte for byte as a copy of the same
# program writes them beside itself.
#
# usage: run-package.sh SOURCE WORK VERSION
#   SOURCE   the source tree
#   WORK     folder for the Release tree, the package and the artefacts
#   VERSION  the version the package must carry
# Exit status: 0 every check passed, 1 a check failed, 77 a tool is missing.

set -u -o pipefail
export LC_ALL=C.UTF-8

if (($# != 3)); then
    sed -n '2,/^$/s/^# \{0,1\}//p' "$0" >&2
    exit 2
fi
source_dir=$(realpath "$1") || exit 2
mkdir -p "$2" || exit 2
work=$(realpath "$2")
version=$3

for tool in cmake cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate Xvfb xdotool xwininfo xwd import \
    convert iconv cmp setpriv timeout; do
    if ! command -v "$tool" >/dev/null; then
        echo "run-package: $tool is missing (scripts/install-deps.sh --test installs it); skipped"
        exit 77
    fi
done

artefacts=$work/artefacts
rm -rf "$artefacts" "$work/out"
mkdir -p "$artefacts" "$work/out"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/bramvel-package.XXXXXX") || exit 2
chmod 755 "$tmp"
failures=0
xvfb_pid=
prog_pid=
lintian_pid=
t_start=$EPOCHREALTIME

# shellcheck source=../../scripts/lib/processes.sh
source "$source_dir/scripts/lib/processes.sh"
# shellcheck source=../../scripts/lib/windows.sh
source "$source_dir/scripts/lib/windows.sh"
use_session x11
cleanup() {
    stop_pid "$prog_pid"
    stop_pid "$lintian_pid"
    stop_pid "$xvfb_pid"
    chmod -R u+w "$tmp" 2>/dev/null # the unpacked program folder was made read-only
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

pass() { echo "ok   - $*"; }
fail() {
    echo "FAIL - $*"
    ((failures++))
}
check() { # description command...
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}
lap() { awk -v a="$t_start" -v b="$EPOCHREALTIME" -v w="$1" 'BEGIN { printf "     (%s: %.1f s from the start)\n", w, b - a }'; }
quietly() { # command... : its output only when it fails
    "$@" >"$tmp/quiet.txt" 2>&1 && return 0
    sed 's/^/    /' "$tmp/quiet.txt"
    return 1
}
give_up() {
    fail "$*"
    echo "run-package: $failures check(s) failed"
    exit 1
}

# The player: a user who cannot write into the unpacked root (nobody when
# the script runs as root), as a session's programs run.
choose_session_user
player=$session_user player_uid=$session_uid as_user=("${as_session_user[@]}")
user_dir() { # name -> a fresh folder of the player's, for none but them
    session_user_dir "$tmp/$1" && echo "$tmp/$1"
}

# --- the package ---------------------------------------------------------------

build=$work/build
# A build of this tree started beforehand (scripts/test.sh starts one beside
# the test tree's) holds the lock until it ends; what it left to do, or its
# failure, shows here.
flock "$work/build.lock" true
echo "run-package: building the Release tree in $build"
cmake -S "$source_dir" --preset package -B "$build" >"$artefacts/configure.txt" 2>&1 ||
    { cat "$artefacts/configure.txt"; give_up "the package tree does not configure"; }
cmake --build "$build" -j"$(nproc)" >"$artefacts/build.txt" 2>&1 ||
    { tail -40 "$artefacts/build.txt"; give_up "the package tree does not build"; }
lap "built"
(cd "$build" && cpack -G DEB -B "$work/out") >"$artefacts/cpack.txt" 2>&1 ||
    { cat "$artefacts/cpack.txt"; give_up "cpack makes no package"; }
deb=$work/out/bramvel_${version}_amd64.deb
[[ -f $deb ]] || give_up "no $(basename "$deb") in $work/out: $(ls "$work/out")"
pass "cpack makes $(basename "$deb")"
lap "packed"

field() { dpkg-deb -f "$deb" "$1"; }
check "Package: bramvel" test "$(field Package)" == bramvel
check "Version: $version" test "$(field Version)" == "$version"
check "Architecture: amd64" test "$(field Architecture)" == amd64
check "Section: games" test "$(field Section)" == games
check "a Maintainer" test -n "$(field Maintainer)"
depends=$(field Depends)
# One dependency a line, versions left out.
sed -E 's/ \([^)]*\)//g; s/, /\n/g' <<<"$depends" >"$tmp/depends"
# Found by shlibdeps in the binary, and named because they are loaded by name.
for dependency in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libcanberra0 qt6-qpa-plugins \
    "fonts-liberation2 | fonts-liberation" sound-theme-freedesktop qt6-translations-l10n; do
    check "Depends names $dependency" grep -qxF "$dependency" "$tmp/depends"
done
check "no Qt Multimedia or GStreamer in Depends" test -z "$(grep -oiE 'multimedia|gstreamer' <<<"$depends")"
# The Wayland plugin is recommended, not required: the X one above is what
# every session can fall back on.
check "Recommends: qt6-wayland" test "$(field Recommends)" == qt6-wayland

# Every file, with owner and mode; directories as the games layout wants.
dpkg-deb -c "$deb" >"$artefacts/contents.txt"
awk '{ sub(/^\./, "", $6); print $1, $2, $6 }' "$artefacts/contents.txt" | LC_ALL=C sort >"$tmp/contents"
{
    for d in /usr/ /usr/games/ /usr/share/ /usr/share/applications/ /usr/share/doc/ /usr/share/doc/bramvel/ \
        /usr/share/icons/ /usr/share/icons/hicolor/ /usr/share/man/ /usr/share/man/man6/ /usr/share/metainfo/; do
        echo "drwxr-xr-x root/root $d"
    done
    for s in 16 32 48 64 128; do
        echo "drwxr-xr-x root/root /usr/share/icons/hicolor/${s}x${s}/"
        echo "drwxr-xr-x root/root /usr/share/icons/hicolor/${s}x${s}/apps/"
        echo "-rw-r--r-- root/root /usr/share/icons/hicolor/${s}x${s}/apps/bramvel.png"
    done
    echo "-rwxr-xr-x root/root /usr/games/bramvel"
    echo "-rw-r--r-- root/root /usr/share/applications/bramvel.desktop"
    echo "-rw-r--r-- root/root /usr/share/doc/bramvel/changelog.gz"
    echo "-rw-r--r-- root/root /usr/share/doc/bramvel/copyright"
    echo "-rw-r--r-- root/root /usr/share/man/man6/bramvel.6.gz"
    echo "-rw-r--r-- root/root /usr/share/metainfo/ru.bramvel.bramvel.metainfo.xml"
} | LC_ALL=C sort >"$tmp/expected-contents"
if cmp -s "$tmp/expected-contents" "$tmp/contents"; then
    pass "the package holds the game's files in the games layout, owned by root"
else
    fail "the package's files differ from the games layout; expected (<), found (>):"
    diff "$tmp/expected-contents" "$tmp/contents" | grep '^[<>]' | sed 's/^/    /'
fi

# lintian warns when it runs as root; it needs no rights beyond reading.
cp "$deb" "$tmp/" && chmod 644 "$tmp/$(basename "$deb")"
lintian_home=$(user_dir lintian-home)
# It takes seconds of its own, so it runs while the game is played.
(cd "$lintian_home" && exec "${as_user[@]}" env HOME="$lintian_home" lintian --fail-on error \
    "$tmp/$(basename "$deb")") >"$artefacts/lintian.txt" 2>&1 &
lintian_pid=$!

root=$tmp/root
dpkg -x "$deb" "$root" || give_up "dpkg -x fails"
# Unpacked by another user than root, the files are that user's: take away
# the right to write beside the program.
((EUID == 0)) || chmod -R a-w "$root/usr/games"
desktop=$root/usr/share/applications/bramvel.desktop
check "the desktop entry is valid" quietly desktop-file-validate "$desktop"
check "the desktop entry starts /usr/games/bramvel" grep -qx 'Exec=/usr/games/bramvel' "$desktop"
if command -v appstreamcli >/dev/null; then
    check "the metainfo is valid" quietly appstreamcli validate --no-net --pedantic --explain \
        "$root/usr/share/metainfo/ru.bramvel.bramvel.metainfo.xml"
fi
check "the manual page reads" bash -c "gzip -dc '$root/usr/share/man/man6/bramvel.6.gz' | grep -q '^\\.TH BRAMVEL 6'"

# --- the unpacked game, by a user who cannot write beside it --------------------

touch "$tmp/unpacked"

start_xvfb "$tmp" || { cat "$tmp/xvfb.log"; give_up "Xvfb did not start"; }

# Screenshots are kept for a look, not checked; none may hold the run up.
shot() { # id file
    if [[ $1 == root ]]; then shot_screen "$2"; else shot_window "$1" "$2"; fi 2>/dev/null ||
        echo "     (no screenshot $(basename "$2"))"
}

shows_welcome() { # id: the lime of the welcome text, in the field below the menu bar
    shot_window "$1" "$tmp/look.png" 2>/dev/null && (($(count_colour "$tmp/look.png" '#00FF00' 400x150+0+150) >= 1000))
}
program_gone() { ! kill -0 "$1" 2>/dev/null; }

# Starts PROGRAM as the player with HOME, answers the name prompt, waits for
# the main window and closes it with Alt+F4.
play() { # name program home
    local name=$1 program=$2 home=$3 prompt main
    (
        cd "$home" || exit 127
        exec "${as_user[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$home" \
            XDG_RUNTIME_DIR="$(user_dir "$name-runtime")" DISPLAY="$DISPLAY" LANG=C.UTF-8 QT_QPA_PLATFORM=xcb \
            "$program"
    ) >"$artefacts/$name-output.txt" 2>&1 </dev/null &
    prog_pid=$!
    if ! prompt=$(wait_window 60 "$prog_pid" "Ввод имени"); then
        fail "$name: no name prompt \"Ввод имени\""
        stop_pid "$prog_pid"
        return 1
    fi
    pass "$name: the name prompt appears"
    check "$name: the game runs as $player" \
        test "$(awk '/^Uid:/ { print $2 }' "/proc/$prog_pid/status")" == "$player_uid"
    shot "$prompt" "$artefacts/$name-name-prompt.png"
    type_text "$prompt" "iGROK"
    send_keys "$prompt" Return
    # The splash has the same title and is the one of 400 x 300.
    if ! main=$(wait_window 60 "$prog_pid" "Брамвель" "" '!400x300'); then
        fail "$name: no main window after the prompt"
        stop_pid "$prog_pid"
        return 1
    fi
    pass "$name: the main window appears"
    # Neither the sound library nor a sound driver or server's client is
    # loaded until a message box plays.
    check "$name: no sound library, driver or server connection at start" \
        test -z "$(grep -oE 'libcanberra[^ /]*|libasound[^ /]*|libpulse[^ /]*' "/proc/$prog_pid/maps" | sort -u)"
    # The welcome text on the field: the window is drawn.
    wait_for 20 "$prog_pid" shows_welcome "$main" || fail "$name: the main window shows no welcome text"
    shot "$main" "$artefacts/$name-main-window.png"
    shot root "$artefacts/$name-screen.png"
    send_keys "$main" alt+F4
    if ! wait_for 30 "" program_gone "$prog_pid"; then
        fail "$name: Alt+F4 does not end the game"
        stop_pid "$prog_pid"
    else
        wait "$prog_pid"
        check "$name: the game ends with status 0" test $? -eq 0
    fi
    prog_pid=
}

home_installed=$(user_dir home-installed)
play installed "$root/usr/games/bramvel" "$home_installed"
data=$home_installed/.local/share/bramvel
lap "the unpacked game has run"

beside=$(user_dir beside)
cp "$root/usr/games/bramvel" "$beside/bramvel"
((EUID == 0)) && chown "$player_uid" "$beside/bramvel"
home_beside=$(user_dir home-beside)
play beside "$beside/bramvel" "$home_beside"
lap "the writable copy has run"

check "nothing is written into the unpacked root" test -z "$(find "$root" -newer "$tmp/unpacked" -print -quit)"
check "the copy in a writable folder writes nothing into its user's data folder" \
    test ! -e "$home_beside/.local/share/bramvel"
(cd "$data" 2>/dev/null && LC_ALL=C ls -A) >"$tmp/installed-files"
(cd "$beside" && LC_ALL=C ls -A | grep -vx bramvel) >"$tmp/beside-files"
for f in Unit1.dat Брамвель-1.txt "Стандарт - Кубик-1.игра" "Стандарт - Кубик-10.игра"; do
    check "the data folder holds $f" test -f "$data/$f"
done
if cmp -s "$tmp/beside-files" "$tmp/installed-files"; then
    pass "the data folder holds the same files as the writable program folder"
else
    fail "the data folder's files differ from the program folder's; program folder (<), data folder (>):"
    diff "$tmp/beside-files" "$tmp/installed-files" | grep '^[<>]' | sed 's/^/    /'
fi
cp1251_lines() { printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP1251; }
cp1251_lines "" "Файл №0" >"$tmp/counter"
check "the counter is as a first run creates it" cmp -s "$tmp/counter" "$data/Unit1.dat"
stamp_re='[0-9]{2}\.[0-9]{2}\.[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}'
cp1251_lines "Igrok: <stamp>" "   Закрытие окна: <stamp>" >"$tmp/log"
LC_ALL=C sed -E "s/$stamp_re/<stamp>/g" "$data/Брамвель-1.txt" >"$tmp/installed-log" 2>/dev/null
LC_ALL=C sed -E "s/$stamp_re/<stamp>/g" "$beside/Брамвель-1.txt" >"$tmp/beside-log" 2>/dev/null
check "the log holds the name and the closing line" cmp -s "$tmp/log" "$tmp/installed-log"
while IFS= read -r f; do
    if [[ $f == Брамвель-1.txt ]]; then
        check "$f: the same lines as in the program folder, time stamps aside" \
            cmp -s "$tmp/beside-log" "$tmp/installed-log"
    else
        check "$f: byte for byte as in the program folder" cmp -s "$beside/$f" "$data/$f"
    fi
done <"$tmp/beside-files"
cp -r "$data" "$artefacts/data-folder" 2>/dev/null

wait "$lintian_pid"
lintian_status=$?
lintian_pid=
sed 's/^/     lintian: /' "$artefacts/lintian.txt"
check "lintian reports no errors" test "$lintian_status" -eq 0

lap "done"
echo
if ((failures)); then
    echo "run-package: $failures check(s) failed; output and screenshots in $artefacts"
    exit 1
fi
echo "run-package: all checks passed; output and screenshots in $artefacts"
