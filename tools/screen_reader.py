#!/usr/bin/python3
"""What a player hears: the program driven by keys under Orca in an X desktop
(Xvfb, openbox, a session bus with AT-SPI on), and the lines Orca would speak,
step by step, read from its debug log (speech itself needs no sound server).

    /usr/bin/python3 tools/screen_reader.py PROGRAM WORKDIR [--no-swatch]

Needs orca (the Debian package; scripts/install-deps.sh does not install it:
no test uses it). WORKDIR is made anew; it keeps Orca's log (orca.out), the
program's output and the listing (heard.txt), which is also printed.
--no-swatch leaves out the colour swatch's steps, for a program whose swatch
takes no keyboard focus. The steps: the name prompt (a name typed, a letter
erased), the splash, a game with Orca's "where am I" (keypad Enter) while it
runs and paused, the options dialog (Up and Down in the speed box, Tab round
it, the swatch and its chooser, Enter), the help pages, Alt+F4. Steps wait
for the times a listener would, not for events: the listing is for reading.
"""

from __future__ import annotations

import datetime
import pathlib
import re
import shutil
import sys
import time

# The sessions are those of the end-to-end tests; reading them leaves nothing
# in the checkout.
sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests"))

from e2e import a11y  # noqa: E402
from e2e.sessions import x11  # noqa: E402
from e2e.sessions.processes import Process, wait_for  # noqa: E402

# Displays of its own, away from those the end-to-end tests take first.
x11.FIRST_DISPLAY = 86


def main(program: pathlib.Path, work: pathlib.Path, swatch: bool) -> None:
    shutil.rmtree(work, ignore_errors=True)
    for folder in (work / "home", work / "game"):
        folder.mkdir(parents=True)
    shutil.copy(program, work / "game" / "bramvel")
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

        def keys(*names: str, pause: float = 1.5) -> None:
            session.keys(*names)
            time.sleep(pause)

        if not window("Ввод имени"):
            raise RuntimeError("no name prompt")
        time.sleep(2)
        step("prompt: type Igrok")
        for letter in "Igrok":
            keys(letter, pause=0.7)
        step("prompt: BackSpace")
        keys("BackSpace")
        step("prompt: k, Left")
        keys("k", pause=0.7)
        keys("Left")
        step("prompt: Return")
        keys("Return", pause=0.5)
        step("splash")
        if not window("Брамвель"):
            raise RuntimeError("no splash")
        time.sleep(3.5)
        step("main window")
        time.sleep(2)
        step("F2 new game")
        keys("F2", pause=3)
        step("Orca's where am I (KP_Enter) during the game")
        keys("KP_Enter", pause=2)
        step("F3 pause")
        keys("F3", pause=2)
        step("Orca's where am I (KP_Enter) in the pause")
        keys("KP_Enter", pause=2)
        step("F3 resume")
        keys("F3", pause=2)
        step("F5 options")
        keys("F5", pause=3)
        step("options: Up, Up, Down in the speed box")
        keys("Up")
        keys("Up")
        keys("Down")
        for n in range(6):
            step(f"options: Tab {n + 1}")
            keys("Tab")
        if swatch:
            step("options: Tab 7")
            keys("Tab")
            step("options: shift+Tab to the swatch")
            keys("shift+Tab")
            step("options: space on the swatch")
            keys("space", pause=3)
            step("colour chooser: Escape")
            keys("Escape", pause=2)
            step("options: Tab to the speed box")
            keys("Tab")
        else:
            step("options: shift+Tab from the speed box")
            keys("shift+Tab")
            step("options: Tab back to the speed box")
            keys("Tab")
        step("options: Return (Закрыть окно)")
        keys("Return", pause=3)
        step("F1 help")
        keys("F1", pause=3)
        step("help: Tab to the page")
        keys("Tab")
        step("help: Tab, Tab to Далее, space")
        keys("Tab")
        keys("Tab")
        keys("space", pause=2)
        step("help: space (Далее again)")
        keys("space", pause=2)
        step("help: shift+Tab to Назад, space")
        keys("shift+Tab")
        keys("space", pause=2)
        step("help: Tab, Tab to Закрыть, space")
        keys("Tab")
        keys("Tab")
        keys("space", pause=2)
        step("Alt+F4")
        keys("alt+F4", pause=3)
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
    arguments = [a for a in sys.argv[1:] if a != "--no-swatch"]
    if len(arguments) != 2:
        sys.exit(__doc__)
    main(pathlib.Path(arguments[0]).resolve(), pathlib.Path(arguments[1]).resolve(), "--no-swatch" not in sys.argv)
