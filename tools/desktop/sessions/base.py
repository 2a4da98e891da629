"""The end-to-end session interface.

A session is a desktop of the tests' own in which the real program runs as a
player starts it: display servers, a session bus with its accessibility bus
(AT-SPI enabled the way a screen reader enables it, through the bus's
org.a11y.Status IsEnabled property, never by a variable in the program's
environment), and the user the session's programs run as.

The tests find windows and controls through the accessibility tree (AT-SPI), one
way in every session (desktop/a11y.py reads it with what a11y_env() gives).
A session gives only what the tree cannot: keys, clicks, pictures of the
screen, and the window system's side of a window (where it lies, its frame, the
focus, the close request). Those calls name a window by its title; when several
windows bear the same title (the game's main window, its splash and its message
boxes all bear "Брамвель"), the one shown last, on top, is meant.

A session is made with ``SESSIONS[name]()`` (sessions/__init__.py: no
argument is needed), and may be told before it starts where the helpers built
with the tests lie (``session.tools``, a folder with e2e_wlseat, or None).
It is started once, runs any number of programs one after another, and is
stopped once:

    session = SESSIONS["x11"]()
    session.tools = build / "tests"
    session.start(workdir)
    try:
        ...  # start the program with program_prefix() + [exe], env program_env()
    finally:
        session.stop()

Every method that waits does so within a deadline and raises SessionError when
the session cannot do what is asked (a tool that fails, a window that is not
there); none waits for ever.
"""

from __future__ import annotations

import dataclasses
import os
import pathlib
from typing import TYPE_CHECKING

if TYPE_CHECKING:
    import PIL.Image

    from .ping import Pinger


class SessionError(RuntimeError):
    """The session could not do what was asked of it."""


class SessionUnavailable(SessionError):
    """start(): the session cannot run on this machine (a tool or package it
    needs is missing); the tests in it are skipped."""


@dataclasses.dataclass(frozen=True)
class Rect:
    """A rectangle in screen pixels: its top-left corner, width and height."""

    x: int
    y: int
    w: int
    h: int

    @property
    def box(self) -> tuple[int, int, int, int]:
        """The rectangle as Pillow's crop box (left, top, right, bottom)."""
        return (self.x, self.y, self.x + self.w, self.y + self.h)

    def moved(self, dx: int, dy: int) -> Rect:
        return Rect(self.x + dx, self.y + dy, self.w, self.h)

    def __str__(self) -> str:
        return f"{self.w}x{self.h}+{self.x}+{self.y}"


class Session:
    """One kind of desktop session. Subclasses implement every method below;
    the last few (marked optional) have defaults that say "cannot tell"."""

    name: str = ""  # "x11", "x11-wm", "wayland", "gnome"
    #: The folder of the helpers built with the tests, set before start().
    tools: pathlib.Path | None = None

    # --- life -----------------------------------------------------------------

    def start(self, workdir: pathlib.Path) -> None:
        """Starts the servers, the session bus with its accessibility bus (AT-SPI
        enabled, as a screen reader enables it) and whatever else the session
        has, all under workdir, which exists and is left to the caller. Raises
        SessionUnavailable when a tool it needs is missing, SessionError, with
        the servers' logs, when the session does not come up (what did start
        is stopped again)."""
        raise NotImplementedError

    def stop(self) -> None:
        """Stops everything that start() started, and nothing else. Safe to call
        more than once, and after a start() that failed."""
        raise NotImplementedError

    # --- how the session runs a program ----------------------------------------

    def program_env(self) -> dict[str, str]:
        """The variables that the session's launcher gives a program: DISPLAY or
        WAYLAND_DISPLAY, XDG_RUNTIME_DIR, DBUS_SESSION_BUS_ADDRESS,
        XDG_SESSION_TYPE, XDG_CURRENT_DESKTOP... A player's desktop session
        forces no QT_QPA_PLATFORM, and nothing here enables accessibility: the
        program finds it enabled on the bus. The caller adds PATH, HOME, LANG."""
        raise NotImplementedError

    def program_prefix(self) -> list[str]:
        """A command prefix that runs a program as the session's user (e.g.
        ["setpriv", "--reuid=65534", ...]), or [] when that is the caller."""
        raise NotImplementedError

    def a11y_env(self) -> dict[str, str]:
        """What a process needs to read this session's AT-SPI tree:
        DBUS_SESSION_BUS_ADDRESS and AT_SPI_BUS_ADDRESS."""
        raise NotImplementedError

    # --- input ------------------------------------------------------------------

    def keys(self, *names: str) -> None:
        """Presses and releases keys, in order, at the window that has the
        keyboard focus. Names as xdotool's: "F2", "Left", "Return", "Tab",
        "space", "Escape", "End", "a"; chords joined by "+": "alt+F4",
        "ctrl+a", "shift+Tab"."""
        raise NotImplementedError

    def type_text(self, text: str) -> None:
        """Types text, Cyrillic included, at the window that has the focus."""
        raise NotImplementedError

    def click(self, x: int, y: int) -> None:
        """A left click at a point of the screen."""
        raise NotImplementedError

    # --- pictures -----------------------------------------------------------------

    def screenshot(self) -> PIL.Image.Image:
        """The whole screen as the player sees it, an RGB picture."""
        raise NotImplementedError

    def screen_size(self) -> tuple[int, int]:
        """The screen's width and height in pixels."""
        raise NotImplementedError

    # --- windows, by title ----------------------------------------------------------

    def frame_rect(self, title: str) -> Rect | None:
        """The shown window's outer rectangle, with the frame and title bar the
        session puts round it (the client area where there is none), or None
        when no window with that title is shown."""
        raise NotImplementedError

    def client_rect(self, title: str) -> Rect | None:
        """The shown window's client area (what the program draws) in screen
        coordinates, or None when no window with that title is shown."""
        raise NotImplementedError

    def activate(self, title: str) -> None:
        """Gives the window the keyboard focus and returns once it has it."""
        raise NotImplementedError

    def close(self, title: str) -> None:
        """Sends the window the close request of its title bar's close button,
        as the session's window manager does."""
        raise NotImplementedError

    # --- optional: what not every session can tell or do --------------------------

    #: Whether a program places and sizes its own windows. False where the
    #: compositor does (a tiling one): there a window's place and the main
    #: window's size say nothing about the program.
    places_windows: bool = True

    #: Whether the desktop frames a program's windows with a title bar that
    #: draws the title in its middle (GNOME's): a title drawn there whole is
    #: centred in the bar, one cut short runs on up to the buttons.
    centred_titles: bool = False

    def behind_box(self, colour: tuple[int, int, int]) -> tuple[int, int, int]:
        """The colour on the screen of a pixel of that colour in a window while
        a message box that names the window as its owner is open over it: the
        same, unless the desktop dims such a window (GNOME)."""
        return colour

    def work_area(self) -> Rect:
        """The part of the screen that the desktop leaves to windows (the
        screen less its panels): where a program centres its windows."""
        width, height = self.screen_size()
        return Rect(0, 0, width, height)

    def program_user(self) -> tuple[int, int]:
        """The uid and gid that program_prefix() runs programs as: folders the
        program writes in are given to them."""
        return (os.getuid(), os.getgid())

    def window_icon(self, title: str) -> PIL.Image.Image | str | None:
        """What the session shows as the window's icon: the icon's own pixels
        where the window carries them (an RGBA picture; X's _NET_WM_ICON, its
        largest size), else the name of the desktop entry the compositor takes
        the icon from (a Wayland app id), or None when it cannot tell."""
        return None

    def move(self, title: str, x: int, y: int) -> bool:
        """Moves the window's frame to x, y of the screen, as a player drags it.
        False where a program's window cannot be moved so (the compositor
        places it)."""
        return False

    def pinger(self, title: str) -> Pinger | None:
        """The desktop's ping of the shown window with the title, where it is
        an X window (_NET_WM_PING, sessions/ping.py; the caller closes it), or
        None where the session has no ping that another client can send (a
        Wayland compositor pings its clients itself)."""
        return None
