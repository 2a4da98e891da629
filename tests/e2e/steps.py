"""Steps that more than one scenario takes: the start-up, the program's icon,
the field's places and the quitting."""

from __future__ import annotations

import time

from desktop import a11y
from desktop.a11y import Role

from . import names
from .pictures import Box
from .program import Scenario, Window

PROMPT = "Ввод имени"
GAME = "Брамвель"
SPLASH_SIZE = (400, 300)


class Field:
    """Parts of the main window's client area in the field's coordinates: the
    field fills the client area below the menu bar, and the board's cells are
    10 pixels apart."""

    def __init__(self, top: int) -> None:
        self.top = top

    def __call__(self, x: int, y: int, w: int, h: int) -> Box:
        return (x, y + self.top, w, h)

    # The labels beside the field, where the main window puts them.
    @property
    def key_help(self) -> Box:
        return (504, self.top, 295, 100)

    @property
    def status(self) -> Box:
        return (504, self.top + 100, 289, 72)

    @property
    def state(self) -> Box:
        return (504, self.top + 175, 289, 72)

    @property
    def welcome(self) -> Box:
        return self(70, 200, 330, 75)


def expect_program_icon(s: Scenario, what: str, window: Window) -> None:
    """On X the window carries the icon's pixels: the 48 x 48 picture, opaque,
    with the light-yellow ground at (47, 47), the blue square at (30, 10), the
    magenta one at (10, 30) and the red showing at (30, 40). On Wayland the
    compositor shows the icon of the desktop entry that the app id names."""
    icon = s.session.window_icon(window.title)
    if icon is None:
        s.say(f"     ({what}: the {s.session.name} session cannot tell a window's icon)")
    elif isinstance(icon, str):
        s.check(icon == "bramvel", f'{what} names the desktop entry bramvel.desktop (app id "{icon}")')
    else:
        expected = {
            (47, 47): (255, 255, 128, 255),
            (30, 10): (0, 0, 255, 255),
            (10, 30): (255, 0, 255, 255),
            (30, 40): (255, 0, 0, 255),
        }
        found = {point: icon.getpixel(point) for point in expected} if icon.size == (48, 48) else {}
        s.check(
            found == expected,
            f"{what} carries the program's icon" + ("" if found == expected else f": {icon.size}, {found}"),
        )


def start_up(s: Scenario, answer: str) -> tuple[Window, Field]:
    """The name prompt, then the splash, then the main window, each alone on
    the screen. answer: "type" a name, or "cancel" the prompt."""
    prompt = s.require(s.wait_window(PROMPT, 60, roles={Role.DIALOG}), f'the name prompt "{PROMPT}" appears')
    others = s.others_shown(prompt)
    s.check(not others, "nothing else is shown with the name prompt" + (f": {others}" if others else ""))
    expect_program_icon(s, "the name prompt", prompt)
    s.expect_centred(prompt, "the name prompt")
    s.expect_framed(prompt, "the name prompt")
    s.expect_names(prompt, names.NAME_PROMPT)
    blank = s.shot("name-prompt", prompt)
    # In the session's frame, which shows the icon where there is one.
    s.shot_frame(f"{s.name}-name-prompt-in-{s.session.name}.png", prompt)
    if answer == "type":
        field = a11y.retrying(lambda: prompt.node.find(Role.TEXT), 10)
        told = s.tree.events("TextChanged")
        # The mask makes the first letter upper case and the others lower
        # case. Latin letters: xdotool types letters outside the keyboard map
        # by remapping a key on the fly, which the program may read after the
        # next remapping (the widget tests type Cyrillic names instead). One
        # letter too many, erased.
        s.type(prompt, "iGROKx")
        s.press(prompt, "BackSpace")
        if blank and s.wait_change(prompt, blank, None, 20, 10) and s.wait_settled(prompt, None, 10, 40):
            s.keep("name-typed", s.last_look)
        else:
            s.fail("the typed name is not drawn in the prompt")
        try:
            typed = a11y.retrying(lambda: field.text, 10)
        except a11y.A11yError as error:
            typed = f"unreadable: {error}"
        s.check(typed == "Igrok", f'the prompt\'s field reads the name as the mask makes it, "Igrok", without blanks ({typed!r})')
        # A screen reader hears each key as the one character it typed or
        # erased, never the whole field again.
        expected = [("insert", at, letter) for at, letter in enumerate("Igrokx")] + [("delete", 5, "x")]

        def heard() -> list[tuple[str, int, str | None]]:
            return [(event.detail, event.offset, event.text) for event in told.of(field)]

        s.wait(lambda: len(heard()) >= len(expected), 10)
        told.stop()
        s.check(heard() == expected, f"each key tells the one character it typed or erased ({heard()})")
        s.press(prompt, "Return")
    else:
        # Edit field, OK, Отмена in the tab order.
        s.press(prompt, "Tab", "Tab", "space")

    # The splash bears the game's name too; it is the dialog of its size.
    splash = s.require(
        s.wait_window(GAME, 60, roles={Role.DIALOG}, size=SPLASH_SIZE), f'the splash "{GAME}" appears (400 x 300)'
    )
    seen = time.monotonic()
    # Its three seconds are short: where it lies and its picture first.
    s.expect_centred(splash, "the splash")
    s.shot("splash", splash)
    others = [title for title in s.others_shown(splash) if title.endswith(f'"{GAME}"')]
    s.check(not others, "the main window is not shown with the splash" + (f": {others}" if others else ""))
    s.check(s.wait_gone(prompt, 10), "the name prompt is gone when the splash shows")
    s.expect_names(splash, names.SPLASH)
    s.require(s.wait_gone(splash, 60), "the splash closes")
    s.say(f"     (splash seen for about {time.monotonic() - seen:.1f} s)")

    main = s.require(s.wait_window(GAME, 60, roles={Role.FRAME}), "the main window appears after the splash")
    expect_program_icon(s, "the main window", main)

    def menu_bottom() -> int | None:
        try:
            menu = main.node.find(Role.MENU_BAR)
            if menu is None:
                return None
            _, y, _, h = s.offset(main, menu)
            return y + h if h > 0 else None
        except a11y.A11yError:
            return None

    top = s.require(s.wait(menu_bottom, 20), "the main window has its menu bar")
    if s.session.places_windows:
        rect = s.rect(main)
        size = (rect.w, rect.h) if rect else None
        s.check(size == (799, 510 + top), f"the main window's client area is 799 x 510 below its menu bar ({size})")
        s.expect_centred(main, "the main window")
        s.expect_framed(main, "the main window")
    return main, Field(top)


def quit_by_alt_f4(s: Scenario, main: Window) -> None:
    """Alt+F4 to the main window ends the program with status 0. With a
    window manager, Alt+F4 is the manager's: it sends the main window its
    close request, which ends the program all the same."""
    s.press(main, "alt+F4")
    if s.wait_end(60):
        s.check(s.exit_status == 0, f"Alt+F4 ends the program with status 0 (was {s.exit_status})")
    else:
        s.fail("Alt+F4 does not end the program")
