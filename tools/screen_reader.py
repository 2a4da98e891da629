#!/usr/bin/python3
"""What a player hears: the program driven by keys under Orca in an X desktop
(Xvfb, openbox, a session bus with AT-SPI on), and the lines Orca would speak,
step by step, read from its debug log (speech itself needs no sound server).

    /usr/bin/python3 tools/screen_reader.py PROGRAM WORKDIR [--no-swatch] [--game loss|win]

Needs orca (the Debian package; scripts/install-deps.sh does not install it:
no test uses it). WORKDIR is made anew; it keeps Orca's log (orca.out), the
program's output and the listing (heard.txt), which is also printed.
--no-swatch leaves out the colour swatch's steps, for a program whose swatch
takes no keyboard focus; --game loss or --game win plays only a game lost or
a tour won at once. The steps: the name prompt (a name typed, a letter
erased), the splash, a game with Orca's "where am I" (keypad Enter) while it
runs and paused, the options dialog (Up and Down in the speed box, Tab round
it, the swatch and its chooser, Enter), the help pages, Alt+F4. Steps wait
for the times a listener would, not for events: the listing is for reading.
"""

from __future__ import annotations

import argparse
import datetime
import pathlib
import re
import shutil
import sys
import time

# The desktop sessions are shared with the end-to-end tests; importing them
# leaves no bytecode in the checkout.
sys.dont_write_bytecode = True

from desktop import a11y  # noqa: E402
from desktop.sessions import x11  # noqa: E402
from desktop.sessions.processes import Process, wait_for  # noqa: E402

# Displays of its own, away from those the end-to-end tests take first.
x11.FIRST_DISPLAY = 86


# The steps a player takes: a step's name and its keys, each followed by a
# pause of 1.5 s or of the seconds written after a "/".
Step = tuple[str, list[str]]
PROMPT_STEPS: list[Step] = [
    ("prompt: type Igrok", [f"{letter}/0.7" for letter in "Igrok"]),
    ("prompt: BackSpace", ["BackSpace"]),
    ("prompt: k, Left", ["k/0.7", "Left"]),
    ("prompt: Return", ["Return/0.5"]),
]
GAME_STEPS: list[Step] = [
    ("F2 new game", ["F2/3"]),
    ("Orca's where am I (KP_Enter) during the game", ["KP_Enter/2"]),
    ("F3 pause", ["F3/2"]),
    ("Orca's where am I (KP_Enter) in the pause", ["KP_Enter/2"]),
    ("F3 resume", ["F3/2"]),
    ("F5 options", ["F5/3"]),
    ("options: Up, Up, Down in the speed box", ["Up", "Up", "Down"]),
    *[(f"options: Tab {n}", ["Tab"]) for n in range(1, 7)],
]
SWATCH_STEPS: list[Step] = [
    ("options: Tab 7", ["Tab"]),
    ("options: shift+Tab to the swatch", ["shift+Tab"]),
    ("options: space on the swatch", ["space/3"]),
    ("colour chooser: Escape", ["Escape/2"]),
    ("options: Tab to the speed box", ["Tab"]),
]
NO_SWATCH_STEPS: list[Step] = [
    ("options: shift+Tab from the speed box", ["shift+Tab"]),
    ("options: Tab back to the speed box", ["Tab"]),
]
# A game decided at once, by the figure of the first slot (written before
# the start): the ball meets the cube at (23, 34) at its fourth step and turns
# down. With a second cube left at (0, 5) it then misses at its seventh step
# (the game holds a second on the miss and three on the result); with that
# cube alone, its first tour is won (three seconds on the result).
FIGURES = {
    "loss": ["2" + "0" * 39, *["0" * 40] * 28, "0" * 23 + "2" + "0" * 16],
    "win": [*["0" * 40] * 29, "0" * 23 + "2" + "0" * 16],
}
OUTCOME_STEPS: dict[str, list[Step]] = {
    "loss": [
        ("F2 new game, lost at its miss", ["F2/4.2"]),
        ("Orca's where am I (KP_Enter) while the loss holds", ["KP_Enter/5"]),
        ("Alt+F4", ["alt+F4/3"]),
    ],
    "win": [
        ("F2 new game, its first tour won", ["F2/1.6"]),
        ("Orca's where am I (KP_Enter) while the won tour holds", ["KP_Enter/4"]),
        ("F3 pause", ["F3/2"]),
        ("Alt+F4", ["alt+F4/3"]),
    ],
}
HELP_STEPS: list[Step] = [
    ("options: Return (Закрыть окно)", ["Return/3"]),
    ("F1 help", ["F1/3"]),
    ("help: Tab to the page", ["Tab"]),
    ("help: Tab, Tab to Далее, space", ["Tab", "Tab", "space/2"]),
    ("help: space (Далее again)", ["space/2"]),
    ("help: shift+Tab to Назад, space", ["shift+Tab", "space/2"]),
    ("help: Tab, Tab to Закрыть, space", ["Tab", "Tab", "space/2"]),
    ("Alt+F4", ["alt+F4/3"]),
]


def main(program: pathlib.Path, work: pathlib.Path, swatch: bool, outcome: str | None) -> None:
    shutil.rmtree(work, ignore_errors=True)
    for folder in (work / "home", work / "game"):
        folder.mkdir(parents=True)
    shutil.copy(program, work / "game" / "bramvel")
    if outcome:
        figure = "".join(line + "\r\n" for line in FIGURES[outcome])
        (work / "game" / "Стандарт - Кубик-1.игра").write_bytes(figure.encode("cp1251"))
    session = x11.X11DesktopSession()
    session.start(work)
    steps: list[tuple[str, str]] = []
    orca = game = None

    def step(name: str) -> None:
        steps.append((datetime.datetime.now().strftime("%H:%M:%S.%f"), name))

    try:
        env = session.program_env() | {"PATH": "/usr/bin:/bin", "HOME": str(work / "home"), "LANG": "C.UTF-8"}
        orca = Process(
            ["orca", "--debug-file", str(work / "orca.out"), "-d", "main-window", "-d", "splash-window"],
            work / "orca.log",
            env=env,
        )
        time.sleep(6)  # Orca registers its listeners
        tree = a11y.Tree(session.a11y_env())
        step("start")
        game = Process(
            [str(work / "game" / "bramvel")], work / "game.log", env=env | {"ASAN_OPTIONS": "detect_leaks=0"}, cwd=work / "home"
        )

        def window(title: str) -> a11y.Node | None:
            def found() -> a11y.Node | None:
                app = tree.application(game.pid)
                return next((node for _, name, node in a11y.shown_windows(app) if name == title), None) if app else None

            return wait_for(lambda: a11y.retrying(found, 5), 30)

        def play(steps: list[Step]) -> None:
            for name, keys in steps:
                step(name)
                for key in keys:
                    key, _, pause = key.partition("/")
                    session.keys(key)
                    time.sleep(float(pause or 1.5))

        if not window("Ввод имени"):
            raise RuntimeError("no name prompt")
        time.sleep(2)
        play(PROMPT_STEPS)
        step("splash")
        if not window("Брамвель"):
            raise RuntimeError("no splash")
        time.sleep(3.5)
        step("main window")
        time.sleep(2)
        if outcome:
            play(OUTCOME_STEPS[outcome])
        else:
            play(GAME_STEPS + (SWATCH_STEPS if swatch else NO_SWATCH_STEPS) + HELP_STEPS)
        step("end")
    finally:
        for process in (game, orca):
            if process:
                process.stop()
        session.stop()

    # Orca logs each utterance with its time; a long one goes on over lines.
    log = (work / "orca.out").read_text(errors="replace")
    spoken = [
        (m.group(1), m.group(2).replace("\n" + " " * 18, "\n").replace("\n", " / "))
        for m in re.finditer(r"(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*?)' ?[\[{]", log, re.S)
    ]
    listing = []
    for i, (start, name) in enumerate(steps):
        end = steps[i + 1][0] if i + 1 < len(steps) else "99"
        listing.append(f"## {name}")
        listing += [f"   {text}" for moment, text in spoken if start <= moment < end]
    (work / "heard.txt").write_text("\n".join(listing) + "\n")
    print("\n".join(listing))


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program", type=pathlib.Path, help="the game's executable")
    parser.add_argument("work", type=pathlib.Path, help="a folder made anew for Orca's log and the listing")
    parser.add_argument("--no-swatch", action="store_true", help="leave out the colour swatch's steps")
    parser.add_argument("--game", choices=sorted(FIGURES), help="only a game lost or a tour won at once")
    options = parser.parse_args()
    main(options.program.resolve(), options.work.resolve(), not options.no_swatch, options.game)
