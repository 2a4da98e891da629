#!/usr/bin/python3
"""The game in a GNOME session, started as a player starts it: the name
prompt, the splash, the main window, the options dialog and the help viewer
each centred on the screen in GNOME's own frame with the whole title, and
keys that reach the game. A screenshot of each window is kept.

    BRAMVEL=build-test/bramvel BRAMVEL_E2E_ARTEFACTS=DIR /usr/bin/python3 -m pytest tests/e2e/test_gnome_smoke.py
"""

import os
import pathlib
import shutil
import subprocess
import time

import pytest

from sessions.base import SessionUnavailable
from sessions.gnome import GnomeSession

HERE = pathlib.Path(__file__).resolve().parent
BRAMVEL = pathlib.Path(os.environ.get("BRAMVEL", HERE.parents[1] / "build-test" / "bramvel"))
ARTEFACTS = pathlib.Path(os.environ.get("BRAMVEL_E2E_ARTEFACTS", HERE.parents[1] / "build-test" / "tests"
                                        / "e2e-artefacts" / "gnome"))

PROMPT = "Ввод имени"
TITLE = "Брамвель"
OPTIONS = "Параметры"
HELP = "Справка по программе \"Брамвель\""

LIME = (0, 255, 0)
YELLOW = (255, 255, 0)

needed = ["gnome-shell", "Xwayland", "dbus-daemon"]
pytestmark = pytest.mark.skipif(not all(shutil.which(t) for t in needed) or not BRAMVEL.exists(),
                                reason="needs GNOME Shell, XWayland and the built game "
                                "(scripts/install-deps.sh --test, cmake --build --preset test)")


def wait_for(condition, seconds, what, program=None):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        if program is not None and program.poll() is not None:
            pytest.fail(f"{what}: the game ended with status {program.returncode}")
        time.sleep(0.1)
    pytest.fail(f"{what}: not within {seconds} s")


@pytest.fixture(scope="module")
def session(tmp_path_factory):
    s = GnomeSession(1280, 1024)
    try:
        try:
            s.start(tmp_path_factory.mktemp("gnome"))
        except SessionUnavailable as missing:
            pytest.skip(str(missing))
        yield s
    finally:
        s.stop()
        if s.start_seconds is not None:
            print(f"\nGNOME session: started in {s.start_seconds:.1f} s, stopped in {s.stop_seconds:.1f} s")


@pytest.fixture
def game(session, tmp_path):
    folder = tmp_path / "Игра в GNOME"
    folder.mkdir()
    shutil.copy(BRAMVEL, folder / "bramvel")
    env = dict(session.program_env(), PATH="/usr/local/bin:/usr/bin:/bin", HOME=str(session.home),
               LANG="C.UTF-8")
    # The sanitizer settings of the test lanes (tests/CMakeLists.txt says why),
    # unless the run gives its own; the X keyboard library's strings are not
    # held to the strict checks (run-e2e.sh says why).
    env["ASAN_OPTIONS"] = os.environ.get("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1:"
                                         "detect_stack_use_after_return=1:intercept_tls_get_addr=0")
    env["ASAN_OPTIONS"] += ":strict_string_checks=0"
    env["LSAN_OPTIONS"] = os.environ.get("LSAN_OPTIONS",
                                         f"suppressions={HERE.parent / 'lsan.supp'}:print_suppressions=0")
    env["UBSAN_OPTIONS"] = os.environ.get("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    ARTEFACTS.mkdir(parents=True, exist_ok=True)
    output = open(ARTEFACTS / "gnome-output.txt", "wb")
    program = subprocess.Popen(session.program_prefix() + [str(folder / "bramvel")], env=env, cwd=session.home,
                               stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT)
    program.folder = folder
    yield program
    if program.poll() is None:
        program.kill()
        program.wait()
    output.close()


class Look:
    """Screenshots of the session, numbered in the order taken."""

    def __init__(self, session):
        self.session = session
        self.count = 0

    def window(self, title, name):
        """The screen now, kept whole, and the window with its frame cut out."""
        screen = self.session.screenshot()
        self.count += 1
        screen.save(ARTEFACTS / f"{self.count:02d}-{name}-screen.png")
        r = self.session.frame_rect(title)
        framed = screen.crop((r.x, r.y, r.x + r.w, r.y + r.h))
        framed.save(ARTEFACTS / f"{self.count:02d}-{name}.png")
        return screen


def settled(session, program):
    """Waits until the screen shows the same picture twice in a row, a fifth
    of a second apart: the shell animates a window's opening and closing."""
    last = [None]

    def same():
        now = session.screenshot().tobytes()
        unchanged, last[0] = now == last[0], now
        if not unchanged:
            time.sleep(0.2)
        return unchanged

    wait_for(same, 10, "a still screen", program)


def count(picture, colour, box=None):
    part = picture.crop(box) if box else picture
    return sum(1 for p in part.getdata() if p == colour)


def expect_framed_and_centred(session, screen, title):
    """The window lies in the centre of the screen's free area, GNOME's title
    bar above its client area, the title drawn in the middle of the bar: a
    title cut short fills the bar up to its buttons instead."""
    assert session.client_type(title) == "x11", f"{title}: not through XWayland"
    frame, client = session.frame_rect(title), session.client_rect(title)
    bar = client.y - frame.y
    assert bar >= 20 and client.x - frame.x == frame.x + frame.w - client.x - client.w, \
        f"{title}: no title bar of GNOME's (frame {frame}, client {client})"
    area = session.work_area()
    centre = (2 * frame.x + frame.w, 2 * frame.y + frame.h)  # in half pixels
    # Within a pixel: the frame and the free area may differ in their evenness.
    assert abs(centre[0] - (2 * area.x + area.w)) <= 2 and abs(centre[1] - (2 * area.y + area.h)) <= 2, \
        f"{title}: frame {frame} not in the centre of {area}"
    # The title's dark pixels in the bar, between the squares of the buttons
    # at its ends and inside the bar's edges.
    gray = screen.crop((frame.x + bar, frame.y + 4, frame.x + frame.w - bar, frame.y + bar - 4)).convert("L")
    columns = [x for x in range(gray.width) if any(gray.getpixel((x, y)) < 110 for y in range(gray.height))]
    assert columns, f"{title}: no title drawn in the bar"
    middle = (columns[0] + columns[-1]) / 2
    assert abs(middle - gray.width / 2) <= 3, \
        f"{title}: title not whole (drawn from {columns[0]} to {columns[-1]} of {gray.width})"


def test_windows_placed_and_framed_by_gnome(session, game):
    look = Look(session)

    wait_for(lambda: session.frame_rect(PROMPT), 60, "the name prompt", game)
    wait_for(lambda: session.has_focus(PROMPT), 10, "the name prompt's focus", game)
    screen = look.window(PROMPT, "name-prompt")
    expect_framed_and_centred(session, screen, PROMPT)
    assert session.titles().count(TITLE) == 0, "a window of the game's beside the name prompt"

    # Cyrillic through the session's keyboard: the mask makes "Игрок" of it.
    field = session.client_rect(PROMPT)
    field = (field.x, field.y, field.x + field.w, field.y + field.h)
    blank = screen.crop(field).tobytes()
    session.type_text("иГРОК")
    wait_for(lambda: session.screenshot().crop(field).tobytes() != blank, 10, "the typed name", game)
    settled(session, game)
    look.window(PROMPT, "name-typed")
    session.keys("Return")

    wait_for(lambda: session.client_rect(TITLE) and session.client_rect(TITLE).w == 400, 60, "the splash", game)
    wait_for(lambda: session.client_rect(TITLE) and session.client_rect(TITLE).w != 400, 60, "the main window", game)
    main = session.client_rect(TITLE)
    for _ in range(100):
        screen = session.screenshot()
        if count(screen, LIME, (main.x + 70, main.y + 200, main.x + 400, main.y + 320)) > 1000:
            break
        time.sleep(0.1)
    else:
        pytest.fail("no welcome text on the field")
    screen = look.window(TITLE, "main-window")
    expect_framed_and_centred(session, screen, TITLE)
    assert main.w == 799, f"main window client {main}"

    # Keys reach the game: F2 starts a game, F3 shows the pause mark.
    session.keys("F2", "F3")
    wait_for(lambda: count(session.screenshot(), YELLOW, (main.x, main.y, main.x + 80, main.y + 60)) > 50, 10,
             "the pause mark after F2 F3", game)
    look.window(TITLE, "main-window-paused")

    # The dialogs open in the centre of the screen wherever the main window lies.
    area = session.work_area()
    session.move(TITLE, area.x, area.y)
    session.keys("F5")
    wait_for(lambda: session.frame_rect(OPTIONS), 20, "the options dialog", game)
    wait_for(lambda: session.has_focus(OPTIONS), 10, "the options dialog's focus", game)
    settled(session, game)
    screen = look.window(OPTIONS, "options")
    expect_framed_and_centred(session, screen, OPTIONS)
    session.close(OPTIONS)
    wait_for(lambda: not session.frame_rect(OPTIONS), 10, "the options dialog's closing", game)

    session.activate(TITLE)
    session.keys("F1")
    wait_for(lambda: session.frame_rect(HELP), 20, "the help viewer", game)
    wait_for(lambda: session.has_focus(HELP), 10, "the help viewer's focus", game)
    settled(session, game)
    screen = look.window(HELP, "help")
    expect_framed_and_centred(session, screen, HELP)
    session.close(HELP)
    wait_for(lambda: not session.frame_rect(HELP), 10, "the help viewer's closing", game)
    session.activate(TITLE)
    settled(session, game)
    look.window(TITLE, "main-window-moved")

    session.activate(TITLE)
    session.keys("alt+F4")
    wait_for(lambda: game.poll() is not None, 30, "the game's end after Alt+F4")
    assert game.returncode == 0
    log = (game.folder / "Брамвель-1.txt").read_bytes().decode("cp1251")
    assert log.startswith("Игрок: ") and log.splitlines()[-1].startswith("   Закрытие окна: "), log
