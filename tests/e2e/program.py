"""One scenario: the real program in a fresh folder of its own, started as the
session's launcher starts it, its windows found in the accessibility tree,
driven with the session's keys, looked at in pictures of the screen, its files
compared byte for byte; every check reported as it is made.

A check that fails is reported and the scenario goes on (check); a step that
the rest needs ends it (require). At the end the program is stopped if it still
runs (its threads' stacks kept), its files and output kept as artefacts, its
output searched for sanitizer reports, and the test fails with every failed
check.
"""

from __future__ import annotations

import dataclasses
import os
import pathlib
import re
import shutil
import signal
import time
import traceback
from typing import Callable, TypeVar

from PIL import Image

from desktop import a11y
from desktop.sessions.base import Rect, Session, SessionError
from desktop.sessions.processes import Process, dump_stacks, user_dir, wait_for

from . import files, names, pictures

T = TypeVar("T")

SANITIZER_REPORT = re.compile(
    rb"ERROR: (Address|Leak)Sanitizer|runtime error:|UndefinedBehaviorSanitizer|AddressSanitizer"
)


# Columns between the words of a title are fewer; between a title and a
# button's glyph, more.
TITLE_GAP = 12
# The title bar's ends left out: its rounded corners.
TITLE_MARGIN = 12


class Stop(Exception):
    """A step that the rest of the scenario needs has failed."""


@dataclasses.dataclass
class Window:
    """A window of the program: its node in the accessibility tree, and the
    title by which the session knows it. pinned keeps the client area of a
    window that others of the same title may cover (the main window behind its
    message boxes)."""

    title: str
    role: a11y.Role
    node: a11y.Node
    pinned: Rect | None = None


class Scenario:
    def __init__(
        self,
        name: str,
        session: Session,
        tree: a11y.Tree,
        program: pathlib.Path,
        artefacts: pathlib.Path,
        workdir: pathlib.Path,
        program_env: dict[str, str],
    ) -> None:
        self.name = name
        self.session = session
        self.tree = tree
        self.program = program
        self.artefacts = artefacts
        self.workdir = workdir
        self.extra_env = program_env
        self.failures: list[str] = []
        self.shots = 0
        self.process: Process | None = None
        self.folder: pathlib.Path | None = None
        self.started = 0.0
        self.exit_status: int | None = None
        self._app: a11y.Node | None = None
        self.last_look: Image.Image | None = None
        self.home = user_dir(workdir / "home", session.program_user())

    # --- reporting ---------------------------------------------------------------

    def say(self, line: str) -> None:
        print(line, flush=True)

    def passed(self, what: str) -> None:
        self.say(f"ok   - {self.session.name} {self.name}: {what}")

    def fail(self, what: str) -> None:
        self.say(f"FAIL - {self.session.name} {self.name}: {what}")
        self.failures.append(what)

    def check(self, ok: object, what: str) -> bool:
        if ok:
            self.passed(what)
        else:
            self.fail(what)
        return bool(ok)

    def require(self, ok: T, what: str) -> T:
        """A check the rest of the scenario cannot do without."""
        if not self.check(ok, what):
            raise Stop(what)
        return ok

    def __enter__(self) -> Scenario:
        return self

    def __exit__(self, kind, error, trace) -> bool:
        broke_off = kind is not None and not issubclass(kind, Stop)
        if broke_off:
            self.fail(f"the scenario broke off: {error!r}")
            self.say("".join(traceback.format_exception(kind, error, trace)))
        self.finish()
        if broke_off:
            return False  # pytest reports it, the failed checks are printed above
        if self.failures:
            raise AssertionError(
                f"{self.session.name} {self.name}: {len(self.failures)} check(s) failed:\n  "
                + "\n  ".join(self.failures)
                + f"\nscreenshots and output in {self.artefacts}"
            )
        return True

    # --- waiting -------------------------------------------------------------------

    def alive(self) -> bool:
        return self.process is not None and self.process.alive()

    def wait(self, condition: Callable[[], T], seconds: float, every: float = 0.1) -> T | None:
        """Polls a condition until it holds, for at most seconds; gives up as
        soon as the program has ended."""
        return wait_for(condition, seconds, self.alive, every)

    # --- the program -----------------------------------------------------------------

    def new_folder(self, name: str) -> pathlib.Path:
        """A fresh program folder (a space and Cyrillic letters in its name)
        with a copy of the program; the program is started from another
        folder, so only its own path can tell it where its files belong."""
        owner = self.session.program_user()
        self.folder = user_dir(self.workdir / name, owner)
        shutil.copy(self.program, self.folder / "bramvel")
        if os.geteuid() == 0:
            os.chown(self.folder / "bramvel", *owner)
        return self.folder

    def give(self, path: pathlib.Path) -> None:
        """A file written by the test into the program's folder, given to the
        session's user."""
        if os.geteuid() == 0:
            os.chown(path, *self.session.program_user())

    def start(self) -> None:
        env = {"PATH": "/usr/local/bin:/usr/bin:/bin", "HOME": str(self.home), "LANG": "C.UTF-8"}
        env |= self.session.program_env() | self.extra_env
        self.process = Process(
            self.session.program_prefix() + [str(self.folder / "bramvel")],
            self.artefacts / f"{self.name}-output.txt",
            env=env,
            cwd=self.home,
        )
        self.started = time.time()
        self._app = None

    def ended(self) -> bool:
        if self.process is None or self.process.alive():
            return False
        self.exit_status = self.process.status
        return True

    def wait_end(self, seconds: float) -> bool:
        return bool(wait_for(self.ended, seconds))

    def finish(self) -> None:
        """Stops a program still running, keeps its files as artefacts, and
        fails on any sanitizer report."""
        if self.process is None:
            return
        if self.process.alive():
            stacks = self.artefacts / f"{self.name}-stacks.txt"
            self.process.signal(signal.SIGCONT)
            dump_stacks(self.process.pid, stacks)
            self.fail(
                f"the program was still running at the end; stopped (its threads were in {stacks.name}):\n"
                + "\n".join("    " + line for line in stacks.read_text(errors="replace").splitlines()[:80])
            )
            self.process.stop()
        else:
            self.process.stop()
        if self.folder:
            for path in sorted(self.folder.iterdir()):
                if path.suffix in (".txt", ".dat") or (path.suffix == ".игра" and path.name[0].isdigit()):
                    shutil.copy(path, self.artefacts / f"{self.name}-{path.name}")
        output = (self.artefacts / f"{self.name}-output.txt").read_bytes()
        if SANITIZER_REPORT.search(output):
            self.fail(
                "sanitizer report in the program's output:\n"
                + "\n".join("    " + line for line in output.decode(errors="replace").splitlines()[:60])
            )
        else:
            self.passed("no sanitizer report")
        self.process = None

    # --- windows, in the accessibility tree --------------------------------------------

    @property
    def app(self) -> a11y.Node | None:
        """The program in the tree, once it has put itself there."""
        if self._app is None and self.process is not None:
            try:
                self._app = self.tree.application(self.process.pid)
            except a11y.A11yError:
                return None
        return self._app

    def shown_windows(self) -> list[tuple[str, str, a11y.Node]] | None:
        """The program's shown windows, or None when it does not answer."""
        app = self.app
        if app is None:
            return None
        try:
            return a11y.shown_windows(app)
        except a11y.A11yError as error:
            if not error.timed_out:
                self._app = None
            return None

    def find_window(
        self,
        title: str,
        roles: set[a11y.Role] | None = None,
        size: tuple[int, int] | None = None,
        not_size: tuple[int, int] | None = None,
    ) -> Window | None:
        for role, name, node in self.shown_windows() or []:
            if name != title or (roles and role not in roles):
                continue
            if size or not_size:
                try:
                    w, h = node.extents()[2:]
                except a11y.A11yError:
                    continue
                if (size and (w, h) != size) or (not_size and (w, h) == not_size):
                    continue
            return Window(title, role, node)
        return None

    def wait_window(self, title: str, seconds: float, **match) -> Window | None:
        """A shown window of the title (and role, size) and the session's
        picture of it: the tree may tell of a window a moment before the
        session shows it."""

        def found() -> Window | None:
            window = self.find_window(title, **match)
            return window if window and self.session.client_rect(title) else None

        return self.wait(found, seconds)

    def shown(self, window: Window) -> bool | None:
        """Whether the window is shown; None when the program does not
        answer."""
        try:
            return window.node.shown
        except a11y.A11yError as error:
            return None if error.timed_out and self.alive() else False

    def still_shown(self, window: Window, seconds: float = 10) -> bool:
        """Whether the window is still shown, once the program answers."""
        answer = wait_for(lambda: {True: "shown", False: "gone"}.get(self.shown(window)), seconds)
        return answer == "shown"

    def wait_gone(self, window: Window, seconds: float) -> bool:
        return bool(wait_for(lambda: self.shown(window) is False, seconds))

    def others_shown(self, window: Window) -> list[str]:
        """The titles of the program's other shown windows."""
        found = a11y.retrying(lambda: a11y.shown_windows(self.app), 10)
        return [f"{a11y.role_name(role)} \"{name}\"" for role, name, node in found if node != window.node]

    def dump(self, window: Window) -> str | None:
        """Keeps the window's tree, as a screen reader can tell it, in
        SCENARIO-a11y.txt."""
        try:
            dump = a11y.retrying(lambda: a11y.dump(window.node), 10)
        except a11y.A11yError as error:
            self.fail(f"the accessibility tree of \"{window.title}\" cannot be read: {error}")
            return None
        with open(self.artefacts / f"{self.name}-a11y.txt", "a") as out:
            out.write(f"--- {a11y.role_name(window.role)} \"{window.title}\"\n{dump}\n")
        return dump

    def expect_names(self, window: Window, table: list) -> None:
        """The window's names as a screen reader tells them, against its table;
        the window's whole tree is kept as an artefact."""
        dump = self.dump(window)
        if dump is None:
            return
        try:
            found = a11y.retrying(lambda: names.read(window.node), 10)
        except a11y.A11yError as error:
            self.fail(f"the accessibility tree of \"{window.title}\" cannot be read: {error}")
            return
        missing, pending = names.compare(table, found)
        self.check(
            not missing,
            f"the accessibility tree names \"{window.title}\"'s parts as the player must hear them"
            + (": missing " + "; ".join(map(names.shown, missing)) + "\n    the tree:\n" + _indent(dump) if missing else ""),
        )
        for row in pending:
            self.say(f"     (not named yet: {row})")

    # --- the window system's side, and pictures ----------------------------------------

    def rect(self, window: Window) -> Rect | None:
        return window.pinned or self.session.client_rect(window.title)

    def pin(self, window: Window) -> bool:
        window.pinned = None
        window.pinned = self.rect(window)
        return window.pinned is not None

    def offset(self, window: Window, node: a11y.Node) -> tuple[int, int, int, int]:
        """A control's place in its window's client area, from the tree."""
        wx, wy, _, _ = window.node.extents()
        x, y, w, h = node.extents()
        return (x - wx, y - wy, w, h)

    def look(self, window: Window) -> Image.Image | None:
        """A picture of the window's client area, kept in last_look."""
        rect = self.rect(window)
        if rect is None:
            return None
        try:
            self.last_look = self.session.screenshot().crop(rect.box)
        except SessionError:
            return None
        return self.last_look

    def keep(self, name: str, picture: Image.Image | None) -> pathlib.Path:
        """Keeps a picture as the next numbered screenshot of the scenario."""
        self.shots += 1
        path = self.artefacts / f"{self.name}-{self.shots:02d}-{name}.png"
        if picture is not None:
            pictures.save(picture, path)
        return path

    def shot(self, name: str, window: Window) -> Image.Image | None:
        picture = self.look(window)
        if picture is None:
            self.fail(f"no screenshot of {name}")
        self.keep(name, picture)
        return picture

    def shot_screen(self, filename: str) -> None:
        try:
            pictures.save(self.session.screenshot(), self.artefacts / filename)
        except SessionError as error:
            self.say(f"     (no screenshot {filename}: {error})")

    def shot_frame(self, filename: str, window: Window) -> None:
        """The window in the frame the session puts round it."""
        rect = self.session.frame_rect(window.title)
        if rect is not None:
            pictures.save(self.session.screenshot().crop(rect.box), self.artefacts / filename)

    def wait_look(self, window: Window, holds: Callable[[Image.Image], bool], seconds: float) -> Image.Image | None:
        """Looks at the window until a look satisfies holds; gives the look."""

        def satisfied() -> Image.Image | None:
            picture = self.look(window)
            return picture if picture is not None and holds(picture) else None

        return self.wait(satisfied, seconds)

    def wait_colour(self, window: Window, colour, box, least: int | None, seconds: float) -> Image.Image | None:
        """At least least pixels of the colour in a part of the window (none
        with least None)."""

        def holds(picture: Image.Image) -> bool:
            n = pictures.count_colour(picture, colour, box)
            return n == 0 if least is None else n >= least

        return self.wait_look(window, holds, seconds)

    def wait_dark(self, window: Window, box, least: int, seconds: float) -> Image.Image | None:
        return self.wait_look(window, lambda p: pictures.count_dark(p, box) >= least, seconds)

    def wait_change(self, window: Window, reference: Image.Image, box, least: int, seconds: float):
        return self.wait_look(window, lambda p: pictures.count_changed(p, reference, box) >= least, seconds)

    def wait_settled(self, window: Window, box, seconds: float, tolerance: int = 0) -> Image.Image | None:
        """A part of the window has stopped changing: the same in three looks
        in a row, a fifth of a second apart (a list filled and sorted in the
        background, text typed and drawn), but for at most tolerance pixels (a
        blinking caret)."""

        def settled() -> Image.Image | None:
            before = self.look(window)
            if before is None:
                return None
            for _ in range(2):
                time.sleep(0.2)
                after = self.look(window)
                if after is None or pictures.count_changed(before, after, box) > tolerance:
                    return None
            return after

        return self.wait(settled, seconds, every=0)

    def centred(self, window: Window) -> tuple[bool, str]:
        """Whether the window's frame, title bar and all, lies in the centre of
        the part of the screen that the desktop leaves to windows, as the
        program asks for its windows. Where the compositor places every window
        there is nothing to check."""
        if not self.session.places_windows:
            return True, "placed by the compositor"
        frame = self.session.frame_rect(window.title)
        if frame is None:
            return False, "not shown"
        area = self.session.work_area()
        # The middle pixel of the area, the frame's middle one on it.
        centre = (
            (2 * area.x + area.w - 1) // 2 - (frame.w - 1) // 2,
            (2 * area.y + area.h - 1) // 2 - (frame.h - 1) // 2,
        )
        where = f"frame at {frame.x},{frame.y}, centred in {area} would be {centre[0]},{centre[1]}"
        return (frame.x, frame.y) == centre, where

    def expect_centred(self, window: Window, what: str) -> None:
        """The window's place once it is drawn: a window framed as it is
        shown is centred again for its frame then (GNOME frames it a moment
        after the tree tells of it)."""
        found: list[tuple[bool, str]] = []

        def placed() -> bool:
            found.append(self.centred(window))
            return found[-1][0]

        self.wait(placed, 5)
        self.check(found[-1][0], f"{what} is centred on the screen ({found[-1][1]})")

    def framed(self, window: Window) -> str | None:
        """None when the window lies in the desktop's frame, a title bar above
        its client area and borders alike on both sides, with its title drawn
        whole. The title is the widest run of dark pixels in the bar (a
        button's glyph is narrower, and stands apart from it); whole, it lies
        about the bar's middle: GNOME 43 draws it there, GNOME 48's frames
        (GTK 4) move it off the middle by a few pixels where the buttons' side
        needs the room, and draw a title cut short from the left end of its
        room. Else what is wrong."""
        frame, client = self.session.frame_rect(window.title), self.session.client_rect(window.title)
        if frame is None or client is None:
            return "not shown"
        bar = client.y - frame.y
        if bar < 20 or client.x - frame.x != frame.x + frame.w - client.x - client.w:
            return f"no title bar of the desktop's (frame {frame}, client area {client})"
        try:
            picture = self.session.screenshot()
        except SessionError as error:
            return str(error)
        # Not the rounded corners, where the desktop behind shows.
        inside = Rect(frame.x + TITLE_MARGIN, frame.y + 4, frame.w - 2 * TITLE_MARGIN, bar - 8)
        runs = pictures.dark_runs(picture, (inside.x, inside.y, inside.w, inside.h), TITLE_GAP)
        if not runs:
            return "no title drawn in the bar"
        left, right = max(runs, key=lambda run: run[1] - run[0])
        if abs(left + right - inside.w) > max(6, inside.w // 10):
            return f"the title is not whole: drawn from {left} to {right} of the bar's {inside.w} pixels"
        return None

    def expect_framed(self, window: Window, what: str) -> None:
        """Where the desktop draws titles in the middle of its title bars, the
        window in its frame with the whole title (framed()); the shell may
        still be drawing the window's opening."""
        if not self.session.centred_titles:
            return
        problems: list[str | None] = []

        def whole() -> bool:
            problems.append(self.framed(window))
            return problems[-1] is None

        self.check(
            self.wait(whole, 10),
            f"{what} lies in the desktop's frame with its whole title" + (f" ({problems[-1]})" if problems[-1] else ""),
        )

    def expect_client_size(self, window: Window, size: tuple[int, int], outer: tuple[int, int], what: str) -> None:
        """The client area of a window whose outer size, frame and title bar
        included, the program sets."""
        rect = self.rect(window)
        self.check(
            rect is not None and (rect.w, rect.h) == size,
            f"{what} has the client size of a {outer[0]} x {outer[1]} window ({rect})",
        )

    # --- input --------------------------------------------------------------------------

    def press(self, window: Window, *keys: str) -> None:
        """Keys to the window: it is given the keyboard first."""
        self.session.activate(window.title)
        self.session.keys(*keys)

    def type(self, window: Window, text: str) -> None:
        self.session.activate(window.title)
        self.session.type_text(text)

    def click(self, window: Window, node: a11y.Node) -> None:
        """A click in the middle of a control."""
        rect = self.rect(window)
        x, y, w, h = self.offset(window, node)
        self.session.click(rect.x + x + w // 2, rect.y + y + h // 2)

    # --- files ----------------------------------------------------------------------------

    def expect_lines(self, what: str, path: pathlib.Path, *lines: str) -> bool:
        problem = files.differs_from_lines(path, list(lines), self.started, time.time())
        return self.check(problem is None, what + (f": {problem}" if problem else ""))

    def expect_bytes(self, what: str, path: pathlib.Path, expected: bytes) -> bool:
        problem = files.differs_from_bytes(path, expected)
        return self.check(problem is None, what + (f": {problem}" if problem else ""))

    def wait_log(self, path: pathlib.Path, text: str, seconds: float) -> bool:
        return bool(self.wait(lambda: files.has_text(path, text), seconds))


def _indent(text: str) -> str:
    return "\n".join("      " + line for line in text.splitlines())
