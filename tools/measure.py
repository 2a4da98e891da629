#!/usr/bin/python3
"""Performance figures of the game against yardsticks measured in the same
run, run by hand on a build with the tools (BRAMVEL_TOOLS=ON; Release for
figures that mean something). Rounds and sessions interleave the programs,
so a load that comes and goes falls on all of them alike; the figures are
medians. CPU is utime + stime from /proc, which a busy machine disturbs less
than wall time; the display server's CPU is shown beside each figure, since
drawing lands there too.

The session is a player's X desktop: one session bus for the whole run,
its accessibility bus started (no screen reader: AT-SPI stays off), and one
runtime folder for the session, where both buses keep their sockets (a
runtime folder made anew for every start would take the sockets with it, and
the program would find no accessibility bus where the session bus says it
is). Every program gets that DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR, a
fresh HOME, and an X server of its own with no window manager, so that the
map event of its first window can be timed. The launch figures have a second
column, "bare display": no bus, no bus address, a fresh runtime folder for
every start. The sessions are those of the end-to-end tests
(tools/desktop/sessions).

Phases (-m):
  launch   Launch to the first window, timed by launch_timer from the X
           server's map event, in both columns: a plain Qt dialog with the
           name prompt's title, words, edit and buttons (bare_dialog), each
           peer, and each game build to its name prompt
           "Ввод имени", once in a fresh folder (it writes its files first)
           and once more in the same folder (its files already there).
  x11      In the desktop session, one X server per program: a bare widget
           repainting a 9 x 9 square 100 times a second (bare_repaint), its
           CPU over 10 s, the yardstick of play; then each game chosen with
           -G: CPU over 10 s in state "Стоп" once the main window is shown
           (name typed, splash over), resident memory after that, and CPU
           over 10 s of play at speed 30: options "30" and a field 40 wide
           and 41 high, then F2. On that field the ball, met by the paddle
           where it starts, runs one closed loop for ever; the figure is a
           single cube off that loop, so the tour is never won either.
           Every tick thus does the full ball step (erase, move, bottom row,
           cube count, frame and hatching, texts). The log must show no
           miss afterwards.
  wayland  The same figures in one headless sway, the programs native
           Wayland clients of the session's user (nobody when run as
           root), with the session's bus, one at a time; sway's CPU beside
           each.

Targets, judged on the medians: launch <= 1.05 x the bare Qt dialog and
<= 1.0 x the faster peer; play at speed 30 <= 1.0 x bare_repaint in CPU;
RSS with the main window <= 40 MiB; CPU in "Стоп" <= 20 ms per 10 s.

Run it with -h for its options. Example, with two peers from Debian's
archive (apt-get install peg-e gnome-mines):

    tools/measure.py -g before=../build-before -p 'Peg-E=/usr/games/peg-e' \\
        -p 'Mines=/usr/games/gnome-mines' build-measure

Needs Xvfb, xdotool, dbus and at-spi2-core, python3-pil and python3-xlib; for
the wayland phase sway, wtype and grim.
"""

from __future__ import annotations

import argparse
import os
import pathlib
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# The desktop sessions are shared with the end-to-end tests; importing them
# leaves no bytecode in the checkout.
sys.dont_write_bytecode = True

from desktop.sessions.base import SessionError  # noqa: E402
from desktop.sessions.bus import SessionBus  # noqa: E402
from desktop.sessions.processes import Process, user_dir, wait_for  # noqa: E402
from desktop.sessions.sway import SwaySession  # noqa: E402
from desktop.sessions.x11 import X11Session, start_xvfb  # noqa: E402

PATH = "/usr/local/bin:/usr/bin:/bin:/usr/games"
HZ = os.sysconf("SC_CLK_TCK")
COLUMNS = ("desktop", "bare")
COLUMN_NAME = {"desktop": "desktop session", "bare": "bare display"}
PROMPT = "Ввод имени"
GAME = "Брамвель"
BARE = "Пустое окно"


def has_text(path: pathlib.Path, text: str) -> bool:
    """Whether a file of the game's (Windows-1251) holds the text."""
    try:
        return text.encode("cp1251") in path.read_bytes()
    except OSError:
        return False


def die(message: str) -> None:
    print(f"measure: {message}", file=sys.stderr)
    sys.exit(2)


# --- figures and tables --------------------------------------------------------


class Figures:
    def __init__(self) -> None:
        self.values: dict[str, list[float]] = {}

    def add(self, key: str, value: float) -> None:
        self.values.setdefault(key, []).append(value)

    def stats(self, key: str) -> tuple[float, float, float] | None:
        """min, median, max."""
        v = self.values.get(key)
        if not v:
            return None
        return min(v), statistics.median(v), max(v)

    def median(self, key: str) -> float | None:
        s = self.stats(key)
        return s[1] if s else None

    def cells(self, key: str) -> str:
        s = self.stats(key)
        return " ".join(f"{number(x) if s else '-':>7}" for x in (s or (0, 0, 0)))

    def ratio(self, numerator: str, denominator: str) -> str:
        """The ratio of two medians, or "-" when a figure is missing."""
        n, d = self.median(numerator), self.median(denominator)
        if n is None or d is None or d <= 0:
            return "-"
        return f"{n / d:.2f}"

    def row(self, what: str, unit: str, *keys: str) -> str:
        """One group of min, median, max for each key."""
        return f"  {what:<46}" + "".join(f"  {self.cells(k)}" for k in keys) + f"  {unit}"

    def write(self, path: pathlib.Path) -> None:
        lines = [f"{k}: " + " ".join(number(x) for x in v) for k, v in self.values.items()]
        path.write_text("".join(line + "\n" for line in sorted(lines, key=lambda t: t.encode())))


def number(x: float) -> str:
    return str(int(x)) if x == int(x) else f"{x:.6g}"


def verdict(value: str | float | None, limit: float) -> str:
    if value in ("-", "", None):
        return "-"
    return "met" if float(value) <= limit else "NOT met"


class Summary:
    """Lines printed and kept in summary.txt."""

    def __init__(self, path: pathlib.Path) -> None:
        self.path = path

    def __call__(self, line: str = "") -> None:
        print(line, flush=True)
        with open(self.path, "a") as out:
            out.write(line + "\n")


# --- programs in a session ---------------------------------------------------------


def ticks_of(pid: int) -> int | None:
    """utime + stime in clock ticks."""
    try:
        fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rpartition(")")[2].split()
    except OSError:
        return None
    return int(fields[11]) + int(fields[12])


def rss_of(pid: int) -> int | None:
    try:
        for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    except OSError:
        pass
    return None


class Measure:
    def __init__(self, options: dict) -> None:
        self.__dict__.update(options)
        self.figures = Figures()
        self.summary = Summary(self.outdir / "summary.txt")
        self.work = pathlib.Path(tempfile.mkdtemp(prefix="bramvel-measure."))
        # The Wayland session's programs run as its user, who must reach their folders.
        self.work.chmod(0o755)
        self.desktop_bus: SessionBus | None = None
        self.session = None  # the session of the running program
        self.sway: SwaySession | None = None
        self.program: Process | None = None
        self.server_name = ""

    def cleanup(self) -> None:
        self.end_program()
        if self.sway:
            self.sway.stop()
        if self.desktop_bus:
            self.desktop_bus.stop()
        shutil.rmtree(self.work, ignore_errors=True)

    # --- programs ---------------------------------------------------------------------

    def session_dir(self, folder: pathlib.Path) -> pathlib.Path:
        """A folder the session's programs may write in."""
        if self.sway:
            return user_dir(folder, (self.sway.uid, self.sway.gid))
        folder.mkdir(parents=True, exist_ok=True)
        return folder

    def start_in_session(self, home: pathlib.Path, output: pathlib.Path, command: list[str]) -> bool:
        """Starts a program as the session starts it. On X, the program gets an
        X server of its own."""
        if self.sway:
            self.session = self.sway
        else:
            self.session = X11Session(bus=self.desktop_bus)
            try:
                self.session.start(self.work)
            except SessionError:
                self.session = None
                return False
        env = {"PATH": PATH, "HOME": str(home), "LANG": "C.UTF-8"} | self.session.program_env()
        self.program = Process(self.session.program_prefix() + command, output, env=env, cwd=home)
        return True

    def end_program(self) -> None:
        if self.program:
            self.program.stop()
            self.program = None
        if self.session and self.session is not self.sway:
            self.session.stop()
        self.session = None

    def alive(self) -> bool:
        return self.program is not None and self.program.alive()

    def wait_window(self, title: str, seconds: float, not_size: tuple[int, int] | None = None) -> bool:
        """Whether a window of the title is shown within seconds; gives up when
        the program has ended."""

        def shown() -> bool:
            rect = self.session.client_rect(title)
            return rect is not None and (not_size is None or (rect.w, rect.h) != not_size)

        return bool(wait_for(shown, seconds, self.alive))

    def wait_gone(self, title: str, seconds: float) -> bool:
        return bool(wait_for(lambda: self.session.client_rect(title) is None, seconds))

    def send(self, title: str, *keys: str) -> None:
        self.session.activate(title)
        self.session.keys(*keys)

    def type(self, title: str, text: str) -> None:
        self.session.activate(title)
        self.session.type_text(text)

    def shot(self, title: str, path: pathlib.Path) -> None:
        try:
            rect = self.session.client_rect(title)
            picture = self.session.screenshot()
            (picture.crop(rect.box) if rect else picture).save(path)
        except SessionError:
            pass

    def cpu_over(self, seconds: float) -> tuple[int, int] | None:
        """program-ms and server-ms over seconds: the program and its display
        server."""
        server = self.session.server.pid
        p0, s0 = ticks_of(self.program.pid), ticks_of(server)
        time.sleep(seconds)
        p1, s1 = ticks_of(self.program.pid), ticks_of(server)
        if None in (p0, s0, p1, s1):
            return None
        return (p1 - p0) * 1000 // HZ, (s1 - s0) * 1000 // HZ

    def steady(self, settle: float, picture: str) -> tuple[int, int] | None:
        """The game's CPU over 10 s once it has settled for settle seconds,
        and then its main window's picture."""
        time.sleep(settle)
        cpu = self.cpu_over(10)
        if cpu is not None:
            self.shot(GAME, self.outdir / picture)
        return cpu

    # --- launch ---------------------------------------------------------------------

    def launch_ms(self, column: str, label: str, title: str, command: list[str]) -> int | None:
        """The milliseconds from the start of the command to its window title,
        in a fresh X server and HOME, in the column's session."""
        home = self.work / "launch-home"
        shutil.rmtree(home, ignore_errors=True)
        home.mkdir()
        if column == "desktop":
            runtime, session = self.desktop_bus.runtime, [f"DBUS_SESSION_BUS_ADDRESS={self.desktop_bus.address}"]
        else:
            runtime, session = self.work / "launch-runtime", []
            shutil.rmtree(runtime, ignore_errors=True)
            runtime.mkdir(mode=0o700)
        log = self.outdir / "launch.log"
        with open(log, "a") as out:
            out.write(f"--- {COLUMN_NAME[column]}: {label}\n")
        try:
            server, display = start_xvfb(self.work)
        except SessionError:
            with open(log, "a") as out:
                out.write("Xvfb did not start\n")
            return None
        try:
            with open(log, "ab") as out:
                timer = subprocess.run(
                    [str(self.timer), title, "60", "env", "-i", f"PATH={PATH}", f"HOME={home}",
                     f"XDG_RUNTIME_DIR={runtime}", f"DISPLAY={display}", "LANG=C.UTF-8", "QT_QPA_PLATFORM=xcb",
                     *session, *command],
                    env={"PATH": PATH, "DISPLAY": display},
                    cwd=home, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=out, timeout=120,
                )
        except subprocess.TimeoutExpired:
            timer = None
        finally:
            server.stop()
            if column == "bare":
                shutil.rmtree(runtime, ignore_errors=True)
        text = timer.stdout.decode().strip() if timer else ""
        return int(text) if text.isdigit() else None

    def launch_phase(self) -> None:
        kinds = ["bare"]
        what = {"bare": "bare Qt dialog"}
        short = {"bare": "bare"}
        for p, title in enumerate(self.peer_titles):
            kinds.append(f"peer{p}")
            what[f"peer{p}"], short[f"peer{p}"] = f'peer "{title}"', title
        for label in self.labels:
            kinds += [f"{label}-fresh", f"{label}-again"]
            what[f"{label}-fresh"] = f"{label} to the name prompt, fresh folder"
            what[f"{label}-again"] = f"{label} to the name prompt, its files there"
            short[f"{label}-fresh"], short[f"{label}-again"] = f"{label} fresh", f"{label} again"

        print(
            f"Launch to the first window: {self.rounds} rounds, programs and columns interleaved "
            "(launch_timer, from the map event)",
            flush=True,
        )
        (self.outdir / "launch.log").write_text("")
        # Every round's folder holds a copy of the executable, written to disk
        # before the rounds: an installed program is not a file written a
        # moment ago, whose pages the start would wait on.
        copies = []
        for r in range(1, self.rounds + 1):
            for column in COLUMNS:
                for label, game in zip(self.labels, self.games):
                    folder = self.work / f"launch-{column}-{r}-{label}"
                    folder.mkdir(parents=True, exist_ok=True)
                    shutil.copy(game, folder / "bramvel")
                    copies.append(folder / "bramvel")
        for copy in copies:
            fd = os.open(copy, os.O_RDONLY)
            os.fsync(fd)
            os.close(fd)
        for r in range(1, self.rounds + 1):
            got: dict[str, int] = {}
            ok = True
            # The column that starts each program alternates from round to round.
            order = COLUMNS if r % 2 else COLUMNS[::-1]

            def launch(column: str, key: str, label: str, title: str, command: list[str]) -> None:
                nonlocal ok
                ms = self.launch_ms(column, label, title, command)
                if ms is None:
                    ok = False
                else:
                    got[f"{column}/{key}"] = ms

            for column in order:
                launch(column, "bare", f"bare-{r}", PROMPT, [str(self.bare)])
            for p, (title, command) in enumerate(zip(self.peer_titles, self.peer_cmds)):
                for column in order:
                    launch(column, f"peer{p}", f"peer{p}-{r}", title, command.split())
            for label in self.labels:
                for column in order:
                    program = str(self.work / f"launch-{column}-{r}-{label}" / "bramvel")
                    launch(column, f"{label}-fresh", f"{label}-fresh-{r}", PROMPT, [program])
                    launch(column, f"{label}-again", f"{label}-again-{r}", PROMPT, [program])
            # A round counts whole or not at all: its figures are taken side by side.
            if not ok:
                print(f"  round {r} failed (see {self.outdir}/launch.log)", flush=True)
                continue
            for column in COLUMNS:
                parts = []
                for k in kinds:
                    self.figures.add(f"launch/{column}/{k}", got[f"{column}/{k}"])
                    parts.append(f"{short[k]} {got[f'{column}/{k}']}")
                print(f"  round {r}, {COLUMN_NAME[column]}: " + ", ".join(parts) + " ms", flush=True)

        out, f = self.summary, self.figures
        out()
        out(f"Launch to the first window, ms ({self.rounds} rounds)")
        out(f"  {'':<46}  {COLUMN_NAME['desktop']:<23}  {COLUMN_NAME['bare']:<23}")
        out(f"  {'':<46}  {'min':>7} {'median':>7} {'max':>7}  {'min':>7} {'median':>7} {'max':>7}")
        for k in kinds:
            out(f.row(what[k], "ms", f"launch/desktop/{k}", f"launch/bare/{k}"))
        # The faster peer of each column, by its median.
        fastest: dict[str, str] = {}
        for column in COLUMNS:
            medians = [
                (f.median(f"launch/{column}/peer{p}"), p)
                for p in range(len(self.peer_titles))
                if f.median(f"launch/{column}/peer{p}") is not None
            ]
            if medians:
                fastest[column] = f"peer{min(medians)[1]}"
                out(f"  faster peer, {COLUMN_NAME[column]}: {what[fastest[column]]}")
        out()
        out(f"  {'':<62}  {COLUMN_NAME['desktop']:<16}  {COLUMN_NAME['bare']:<16}")
        for label in self.labels:
            for kind in ("fresh", "again"):
                k = f"{label}-{kind}"
                line = f"  {label + ' ' + kind + ' / bare Qt dialog (medians; target <= 1.05)':<62}"
                for column in COLUMNS:
                    a = f.ratio(f"launch/{column}/{k}", f"launch/{column}/bare")
                    line += f"  {a:>5} {verdict(a, 1.05):<10}"
                out(line)
                if not self.peer_titles:
                    continue
                line = f"  {label + ' ' + kind + ' / faster peer (medians; target <= 1.0)':<62}"
                for column in COLUMNS:
                    b = f.ratio(f"launch/{column}/{k}", f"launch/{column}/{fastest[column]}") if column in fastest else "-"
                    line += f"  {b:>5} {verdict(b, 1.0):<10}"
                out(line)

    # --- CPU and memory ---------------------------------------------------------------

    def repaint_session(self, ph: str, n: int) -> None:
        home = self.session_dir(self.work / f"{ph}-{n}-repaint")
        if not self.start_in_session(home, self.outdir / f"{ph}-{n}-repaint-output.txt", [str(self.repaint)]):
            print(f"  {ph} {n} bare_repaint: the display did not start", flush=True)
            return
        if not self.wait_window(BARE, 60):
            print(f"  {ph} {n} bare_repaint: no window", flush=True)
            return
        # The window has just been mapped: its first paints and the start of
        # its timer are not the steady state measured.
        time.sleep(2)
        c = self.cpu_over(10)
        if c is None:
            print(f"  {ph} {n} bare_repaint: ended early", flush=True)
            return
        if n == 1:
            self.shot(BARE, self.outdir / f"{ph}-{n}-repaint.png")
        self.figures.add(f"{ph}/repaint", c[0])
        self.figures.add(f"{ph}/repaint-server", c[1])
        print(f"  {ph} session {n}: bare_repaint {c[0]} ms ({self.server_name} {c[1]} ms) per 10 s", flush=True)

    def game_session(self, ph: str, n: int, label: str, executable: pathlib.Path) -> None:
        fail = f"  {ph} session {n} {label}:"
        folder = self.session_dir(self.work / f"{ph}-{n}-{label}")
        home = self.session_dir(self.work / f"{ph}-{n}-{label}-home")
        log = folder / "Брамвель-1.txt"
        shutil.copy(executable, folder / "bramvel")
        # Figure 1 replaced by one cube off the ball's loop (nine lines, so
        # the program keeps the file).
        figure = folder / "Стандарт - Кубик-1.игра"
        figure.write_bytes(b"20000000000000000000\r\n" + b"00000000000000000000\r\n" * 8)
        if self.sway and os.geteuid() == 0:
            for path in (folder / "bramvel", figure):
                os.chown(path, self.sway.uid, self.sway.gid)

        def say(text: str) -> None:
            print(f"{fail} {text}", flush=True)

        if not self.start_in_session(home, self.outdir / f"{ph}-{n}-{label}-output.txt", [str(folder / "bramvel")]):
            return say("the display did not start")
        if not self.wait_window(PROMPT, 60):
            return say("no name prompt")
        # Latin letters: xdotool types others by remapping a key on the fly,
        # which the program may read after the next remapping.
        try:
            self.type(PROMPT, "iGROK")
            self.send(PROMPT, "Return")
        except SessionError:
            return say("no keys to the prompt")
        if not self.wait_window(GAME, 60, not_size=(400, 300)):
            return say("no main window")
        if not wait_for(lambda: has_text(log, "Igrok: "), 10, self.alive):
            return say("the name was not taken")
        # The main window has just been shown: its first paints are not the
        # idle state measured.
        stop = self.steady(2, f"{ph}-{n}-{label}-stop.png")
        if stop is None:
            return say('ended in "Стоп"')
        rss = rss_of(self.program.pid)

        # A key that arrives while the window still takes the focus is lost: asked again.
        options = False
        for _ in range(3):
            self.send(GAME, "F5")
            if self.wait_window("Параметры", 5):
                options = True
                break
        if not options:
            return say("no options dialog")
        # The speed box has the focus; two tabs on, the height box.
        self.send("Параметры", "ctrl+a")
        self.type("Параметры", "30")
        self.send("Параметры", "Tab", "Tab", "ctrl+a")
        self.type("Параметры", "41")
        self.send("Параметры", "Return")
        if not self.wait_gone("Параметры", 10) or not wait_for(
            lambda: has_text(log, "скорость кубика: 30; размер поля: 40*41"), 10, self.alive
        ):
            refused = self.outdir / f"{ph}-{n}-{label}-options-refused.png"
            try:
                self.session.screenshot().save(refused)
            except SessionError:
                pass
            return say(f"the options were not taken (see {refused.name})")
        self.send(GAME, "F2")
        if not wait_for(lambda: has_text(log, "Новая игра. Скорость: 30; размер поля: 40*41"), 10, self.alive):
            return say("F2 started no game")
        # The ball's first steps from the paddle: the loop is the steady state.
        play = self.steady(1, f"{ph}-{n}-{label}-play.png")
        if play is None:
            return say("ended in play")
        if has_text(log, "Мимо ползунка!"):
            text = log.read_bytes().decode("cp1251", "replace")
            return say("the play was not the one planned; the log:\n" + "\n".join("    " + x for x in text.splitlines()))
        for key, value in (("stop", stop[0]), ("stop-server", stop[1]), ("rss", rss), ("play", play[0]),
                           ("play-server", play[1])):
            if value is not None:
                self.figures.add(f"{ph}/{label}-{key}", value)
        print(
            f'  {ph} session {n}: {label} CPU in "Стоп" {stop[0]} ms ({self.server_name} {stop[1]} ms), '
            f"RSS {rss} kB; at speed 30 {play[0]} ms ({self.server_name} {play[1]} ms), per 10 s",
            flush=True,
        )
        self.send(GAME, "alt+F4")
        if not wait_for(lambda: not self.alive(), 10):
            say("Alt+F4 did not end it; stopped")

    def session_table(self, ph: str, title: str) -> None:
        out, f, name = self.summary, self.figures, self.server_name
        out()
        out(f"{title} ({self.sessions} sessions; CPU in ms per 10 s, RSS in kB)")
        out(f"  {'':<46}  {'min':>7} {'median':>7} {'max':>7}")
        out(f.row("bare_repaint CPU", "ms", f"{ph}/repaint"))
        out(f.row(f"  {name} CPU meanwhile", "ms", f"{ph}/repaint-server"))
        for label in self.session_labels:
            out(f.row(f'{label} CPU in "Стоп"', "ms", f"{ph}/{label}-stop"))
            out(f.row(f"  {name} CPU meanwhile", "ms", f"{ph}/{label}-stop-server"))
            out(f.row(f"{label} CPU at speed 30", "ms", f"{ph}/{label}-play"))
            out(f.row(f"  {name} CPU meanwhile", "ms", f"{ph}/{label}-play-server"))
            out(f.row(f"{label} RSS with the main window", "kB", f"{ph}/{label}-rss"))
        out()
        for label in self.session_labels:
            r = f.ratio(f"{ph}/{label}-play", f"{ph}/repaint")
            what = f"{label} play / bare_repaint, CPU (medians; target <= 1.0)"
            out(f"  {what:<62}  {r:>5} {verdict(r, 1.0)}")
            m = f.median(f"{ph}/{label}-stop")
            m = number(m) if m is not None else "-"
            what = f'{label} CPU in "Стоп", ms per 10 s (median; target <= 20)'
            out(f"  {what:<62}  {m:>5} {verdict(m, 20)}")
            m = f.median(f"{ph}/{label}-rss")
            m = number(m) if m is not None else "-"
            what = f"{label} RSS with the main window, kB (median; target <= 40960)"
            out(f"  {what:<62}  {m:>5} {verdict(m, 40960)}")

    def sessions_phase(self, ph: str, heading: str, title: str) -> None:
        print(flush=True)
        print(heading, flush=True)
        for s in range(1, self.sessions + 1):
            self.repaint_session(ph, s)
            self.end_program()
            for label in self.session_labels:
                self.game_session(ph, s, label, self.games[self.labels.index(label)])
                self.end_program()
        self.session_table(ph, title)

    # --- the run ------------------------------------------------------------------------

    def run(self) -> None:
        if "launch" in self.phases or "x11" in self.phases:
            # The desktop session of the run: its bus and runtime folder.
            self.desktop_bus = SessionBus(accessibility=False)
            runtime = self.work / "runtime"
            runtime.mkdir(mode=0o700)
            try:
                self.desktop_bus.start(self.work, runtime, [], {"PATH": PATH, "HOME": str(self.work)})
            except (RuntimeError, OSError) as error:
                print(f"measure: the session bus did not start: {error}", file=sys.stderr)
                print((self.work / "bus.log").read_text(errors="replace")[-2000:], file=sys.stderr)
                sys.exit(1)
            print(f"Desktop session: session bus {self.desktop_bus.address}, runtime folder {runtime}", flush=True)
        if "launch" in self.phases:
            self.launch_phase()
        if "x11" in self.phases:
            self.server_name = "X server"
            self.sessions_phase(
                "x11",
                f"X desktop session: CPU and memory, {self.sessions} interleaved sessions "
                f"(outputs and screenshots in {self.outdir})",
                "X desktop session",
            )
        if "wayland" in self.phases:
            if self.desktop_bus:
                self.desktop_bus.stop()
                self.desktop_bus = None
            self.server_name = "sway"
            folder = self.work / "wayland"
            folder.mkdir(mode=0o755)
            self.sway = SwaySession(accessibility=False)
            try:
                self.sway.start(folder)
            except SessionError as error:
                self.sway = None
                print(f"measure: sway did not start: {error}", file=sys.stderr)
                sys.exit(1)
            self.sessions_phase(
                "wayland",
                f"Wayland session (headless sway, programs as {self.sway.user}): CPU and memory, "
                f"{self.sessions} interleaved sessions",
                "Wayland session, headless sway",
            )
        self.figures.write(self.outdir / "figures.txt")
        print(flush=True)
        print(f"Tables in {self.outdir}/summary.txt, every figure in {self.outdir}/figures.txt", flush=True)


def phases_of(text: str) -> set[str]:
    phases = set(filter(None, text.split(",")))
    unknown = phases - {"launch", "x11", "wayland"}
    if unknown:
        raise argparse.ArgumentTypeError(f"no phase {', '.join(sorted(unknown))} (launch, x11, wayland)")
    return phases


def labelled(text: str) -> tuple[str, str]:
    label, sign, value = text.partition("=")
    if not sign or not label or not value:
        raise argparse.ArgumentTypeError(f"wants NAME=VALUE: {text}")
    return label, value


def parse(argv: list[str]) -> dict:
    parser = argparse.ArgumentParser(
        prog="tools/measure.py",
        description=__doc__.split("\n\n")[0],
        epilog="The phases, the figures and the targets are described at the head of tools/measure.py.",
    )
    parser.add_argument(
        "build",
        metavar="BUILD-DIR",
        help="a build holding bramvel, labelled \"game\", and the yardsticks tools/bare_dialog, bare_repaint and "
        "launch_timer (cmake -S . -B build-measure -DCMAKE_BUILD_TYPE=Release -DBRAMVEL_TESTS=OFF -DBRAMVEL_TOOLS=ON)",
    )
    parser.add_argument("-g", dest="games", metavar="LABEL=DIR", type=labelled, action="append", default=[],
                        help="one more build of the game (say, the one before a change): DIR holds an executable "
                        "bramvel; repeatable")
    parser.add_argument("-p", dest="peers", metavar="'TITLE=COMMAND WORDS'", type=labelled, action="append",
                        default=[], help="a peer program launched beside the game, with the exact title of its first "
                        "window, the command as words (no quoting inside; PATH has /usr/games); repeatable")
    parser.add_argument("-m", dest="phases", metavar="PHASES", type=phases_of, default={"launch", "x11", "wayland"},
                        help="which phases, comma separated (default launch,x11,wayland)")
    parser.add_argument("-G", dest="chosen", metavar="LABELS", default="",
                        help="the builds that take part in the x11 and wayland sessions, comma separated "
                        "(default all; a session costs ~35 s)")
    parser.add_argument("-r", dest="rounds", metavar="ROUNDS", type=int, default=15,
                        help="launch rounds (default 15)")
    parser.add_argument("-s", dest="sessions", metavar="N", type=int, default=15,
                        help="sessions of each of x11 and wayland (default 15)")
    parser.add_argument("-o", dest="outdir", metavar="OUTDIR", default="/tmp/bramvel-measure",
                        help="results and screenshots (default /tmp/bramvel-measure)")
    options = parser.parse_args(argv)
    labels = ["game"] + [label for label, _ in options.games]
    games = [folder for _, folder in options.games]
    peer_titles = [title for title, _ in options.peers]
    peer_cmds = [command for _, command in options.peers]
    phase_set, chosen = options.phases, options.chosen
    build = pathlib.Path(options.build).resolve()
    tools = {name: build / "tools" / name for name in ("bare_dialog", "bare_repaint", "launch_timer")}
    for path in tools.values():
        if not os.access(path, os.X_OK):
            die(f"{path} is not built")
    seen = set()
    executables = []
    for label, folder in zip(labels, [str(build)] + games):
        if label in seen:
            die(f"the label {label} is given twice")
        seen.add(label)
        executable = pathlib.Path(folder).resolve() / "bramvel"
        if not os.access(executable, os.X_OK):
            die(f"{label}: no bramvel built there")
        executables.append(executable)
    for label in filter(None, chosen.split(",")):
        if label not in seen:
            die(f"-G: no build labelled {label}")
    session_labels = [label for label in labels if not chosen or label in chosen.split(",")]
    needed = []
    if phase_set & {"launch", "x11"}:
        needed += ["Xvfb", "xdotool", "dbus-daemon", "dbus-send"]
    if "wayland" in phase_set:
        needed += ["sway", "swaymsg", "wtype", "grim", "dbus-daemon", "dbus-send"]
        if os.geteuid() == 0:
            needed.append("setpriv")
    for tool in needed:
        if not shutil.which(tool):
            die(f"{tool} not found")
    out = pathlib.Path(options.outdir)
    out.mkdir(parents=True, exist_ok=True)
    out = out.resolve()
    for old in out.iterdir():
        if old.suffix == ".png" or old.name.endswith("-output.txt") or old.name in (
            "summary.txt", "figures.txt", "launch.log"
        ):
            old.unlink()
    return {
        "labels": labels,
        "games": executables,
        "peer_titles": peer_titles,
        "peer_cmds": peer_cmds,
        "phases": phase_set,
        "session_labels": session_labels,
        "rounds": options.rounds,
        "sessions": options.sessions,
        "outdir": out,
        "bare": tools["bare_dialog"],
        "repaint": tools["bare_repaint"],
        "timer": tools["launch_timer"],
    }


def main() -> None:
    measure = Measure(parse(sys.argv[1:]))
    try:
        measure.run()
    except KeyboardInterrupt:
        sys.exit(130)
    finally:
        measure.cleanup()


if __name__ == "__main__":
    main()
