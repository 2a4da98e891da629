"""X sessions on Xvfb: "x11", a bare server without a window manager, where
the tests set the focus themselves and send the close request that a window
manager would send; and "x11-wm", an X desktop whose window manager (openbox)
places and frames the windows, activates them and closes them when asked.
Both have a session bus with its accessibility bus. Keys and clicks go in
through xdotool (the XTEST extension); the window system's side of a window is
read with python3-xlib.
"""

from __future__ import annotations

import os
import pathlib
import shutil
import struct

import PIL.Image
import PIL.ImageGrab
import Xlib.display
import Xlib.error
import Xlib.protocol.event
import Xlib.X

from .base import Rect, Session, SessionError, SessionUnavailable
from .bus import SessionBus
from .ping import Pinger
from .processes import PATH, Process, run, wait_for

SCREEN = (1280, 1024)
# Display numbers are tried from here on; the first free one is taken.
FIRST_DISPLAY = 70


def start_xvfb(workdir: pathlib.Path, size: tuple[int, int] = SCREEN) -> tuple[Process, str]:
    """An X server of our own on the first free display from FIRST_DISPLAY;
    gives the process and its DISPLAY. Its log is workdir/xvfb.log."""
    for number in range(FIRST_DISPLAY, FIRST_DISPLAY + 60):
        read_end, write_end = os.pipe()
        server = Process(
            [
                "Xvfb",
                f":{number}",
                "-displayfd",
                str(write_end),
                "-screen",
                "0",
                f"{size[0]}x{size[1]}x24",
                "-nolisten",
                "tcp",
                "-noreset",
            ],
            workdir / "xvfb.log",
            env={"PATH": PATH},
            pass_fds=(write_end,),
        )
        os.close(write_end)
        # The server writes its number once it listens, or ends (the display
        # is taken): the pipe closes either way.
        with os.fdopen(read_end) as printed:
            line = printed.readline().strip()
        if line:
            return server, f":{line}"
        server.stop()
    raise SessionError("no free X display:\n" + (workdir / "xvfb.log").read_text(errors="replace")[-2000:])


def icon_picture(values) -> PIL.Image.Image | None:
    """The largest picture of an X window's icon (the values of its
    _NET_WM_ICON) as an RGBA picture; None when there is none."""
    # One picture after another: width, height, then one ARGB value a pixel,
    # row by row. The largest is the icon's own size.
    values = list(values)
    best = None
    i = 0
    while i + 2 <= len(values):
        w, h = values[i], values[i + 1]
        pixels = values[i + 2 : i + 2 + w * h]
        if len(pixels) != w * h:
            break
        if best is None or w * h > best[0] * best[1]:
            best = (w, h, pixels)
        i += 2 + w * h
    if best is None:
        return None
    w, h, pixels = best
    data = struct.pack(f"<{w * h}I", *(p & 0xFFFFFFFF for p in pixels))
    # Little-endian ARGB words are B, G, R, A bytes.
    return PIL.Image.frombytes("RGBA", (w, h), data, "raw", "BGRA")


class X11Session(Session):
    """Beside the interface, for measuring and the package's lane: bus, a
    session bus already running that the session is to use (its own is not
    started then, nor stopped); accessibility=False, a session bus without
    AT-SPI switched on (a desktop without a screen reader); session_bus=False,
    none at all (a bare display: a11y_env() is empty then)."""

    name = "x11"
    window_manager = False

    def __init__(
        self,
        tools: pathlib.Path | None = None,
        bus: SessionBus | None = None,
        accessibility: bool = True,
        session_bus: bool = True,
    ) -> None:
        self.tools = tools
        self.xvfb: Process | None = None
        self.wm: Process | None = None
        self.own_bus = bus is None and session_bus
        self.bus = bus or (SessionBus(accessibility) if session_bus else None)
        self.display = ""
        self.runtime: pathlib.Path | None = None
        self.x: Xlib.display.Display | None = None
        self.workdir: pathlib.Path | None = None

    # --- life -----------------------------------------------------------------

    def start(self, workdir: pathlib.Path) -> None:
        for tool in ["Xvfb", "xdotool", "dbus-daemon"] + (["openbox"] if self.window_manager else []):
            if not shutil.which(tool):
                raise SessionUnavailable(f"{tool} is missing (scripts/install-deps.sh --test installs it)")
        self.workdir = workdir
        try:
            self.xvfb, self.display = start_xvfb(workdir)
            self.x = Xlib.display.Display(self.display)
            if self.bus and not self.own_bus:
                self.runtime = self.bus.runtime
            else:
                self.runtime = workdir / "runtime"
                self.runtime.mkdir(mode=0o700)
            if self.own_bus:
                self.bus.start(workdir, self.runtime, [], self._tool_env())
            if self.window_manager:
                self.wm = Process(
                    ["openbox", "--sm-disable"], workdir / "wm.log", env=self._tool_env() | self.program_env()
                )
                if not wait_for(self._wm_running, 20, self.wm.alive):
                    raise SessionError("openbox did not take the screen:\n" + self.wm.tail())
        except Exception as error:
            logs = "\n".join(f"--- {p.name}\n{p.read_text(errors='replace')[-1500:]}" for p in workdir.glob("*.log"))
            self.stop()
            raise SessionError(f"the {self.name} session did not start: {error}\n{logs}") from error

    def stop(self) -> None:
        if self.wm:
            self.wm.stop()
            self.wm = None
        if self.own_bus:
            self.bus.stop()
        if self.x:
            try:
                self.x.close()
            except Exception:
                pass
            self.x = None
        if self.xvfb:
            self.xvfb.stop()
            self.xvfb = None

    @property
    def server(self) -> Process | None:
        """The X server's process (its CPU counts in measurements)."""
        return self.xvfb

    def _tool_env(self) -> dict[str, str]:
        return {"PATH": PATH, "HOME": str(self.workdir), "DISPLAY": self.display, "LANG": "C.UTF-8"}

    def _wm_running(self) -> bool:
        # A window manager names its check window on the root window.
        return self._property(self._root(), "_NET_SUPPORTING_WM_CHECK") is not None

    # --- how the session runs a program ----------------------------------------

    def program_env(self) -> dict[str, str]:
        env = {"DISPLAY": self.display, "XDG_RUNTIME_DIR": str(self.runtime), "XDG_SESSION_TYPE": "x11"}
        if self.bus:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus.address
        return env

    def program_prefix(self) -> list[str]:
        return []

    def a11y_env(self) -> dict[str, str]:
        return self.bus.a11y_env() if self.bus else {}

    # --- input ------------------------------------------------------------------

    def _xdotool(self, *args: str) -> None:
        result = run(["xdotool", *args], 20, env=self._tool_env())
        if result.returncode != 0:
            raise SessionError(f"xdotool {' '.join(args)}: {result.stderr.decode(errors='replace').strip()}")

    def keys(self, *names: str) -> None:
        self._xdotool("key", "--delay", "40", *names)

    def type_text(self, text: str) -> None:
        self._xdotool("type", "--delay", "60", text)

    def click(self, x: int, y: int) -> None:
        self._xdotool("mousemove", "--sync", str(x), str(y), "click", "1")

    # --- pictures -----------------------------------------------------------------

    def screenshot(self) -> PIL.Image.Image:
        # One GetImage of the root window: what the screen shows.
        return PIL.ImageGrab.grab(xdisplay=self.display).convert("RGB")

    def screen_size(self) -> tuple[int, int]:
        screen = self.x.screen()
        return (screen.width_in_pixels, screen.height_in_pixels)

    # --- windows ------------------------------------------------------------------

    def _root(self):
        return self.x.screen().root

    def _atom(self, name: str) -> int:
        return self.x.intern_atom(name)

    def _property(self, window, name: str, kind: int = Xlib.X.AnyPropertyType):
        try:
            reply = window.get_full_property(self._atom(name), kind)
        except Xlib.error.XError:
            return None
        return reply.value if reply is not None else None

    def _title(self, window) -> str | None:
        value = self._property(window, "_NET_WM_NAME", self._atom("UTF8_STRING"))
        if value is None:
            value = self._property(window, "WM_NAME")
        if value is None:
            return None
        return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)

    def _shown(self, title: str):
        """The topmost viewable window with the title: the root's children are
        listed bottom to top, and a window manager's frames hold the program's
        windows one level down."""
        found = None

        def visit(window, depth: int) -> None:
            nonlocal found
            try:
                children = window.query_tree().children
            except Xlib.error.XError:
                return
            for child in children:
                try:
                    if child.get_attributes().map_state != Xlib.X.IsViewable:
                        continue
                except Xlib.error.XError:
                    continue
                if self._title(child) == title:
                    found = child
                elif depth < 3:
                    visit(child, depth + 1)

        visit(self._root(), 1)
        return found

    def _window(self, title: str):
        window = self._shown(title)
        if window is None:
            raise SessionError(f"no window \"{title}\" is shown")
        return window

    def client_rect(self, title: str) -> Rect | None:
        window = self._shown(title)
        if window is None:
            return None
        try:
            geometry = window.get_geometry()
            origin = window.translate_coords(self._root(), 0, 0)
        except Xlib.error.XError:
            return None
        # translate_coords gives the root's origin in the window's terms.
        return Rect(-origin.x, -origin.y, geometry.width, geometry.height)

    def frame_rect(self, title: str) -> Rect | None:
        client = self.client_rect(title)
        window = self._shown(title)
        if client is None or window is None:
            return None
        # The window manager says how wide its frame is; no frame without one.
        extents = self._property(window, "_NET_FRAME_EXTENTS") or (0, 0, 0, 0)
        left, right, top, bottom = (int(v) for v in extents)
        return Rect(client.x - left, client.y - top, client.w + left + right, client.h + top + bottom)

    def activate(self, title: str) -> None:
        window = self._window(title)
        # By hand on a bare server; through the window manager on a desktop.
        self._xdotool("windowactivate" if self.window_manager else "windowfocus", "--sync", str(window.id))

    def close(self, title: str) -> None:
        window = self._window(title)
        protocols = self._property(window, "WM_PROTOCOLS") or []
        delete = self._atom("WM_DELETE_WINDOW")
        if delete not in protocols:
            raise SessionError(f"window \"{title}\" does not take WM_DELETE_WINDOW")
        if self.window_manager:
            # The window manager is asked, as a taskbar asks it, and sends the
            # message itself.
            close = self._atom("_NET_CLOSE_WINDOW")
            if close not in (self._property(self._root(), "_NET_SUPPORTED") or []):
                raise SessionError("the window manager does not close windows on request")
            event = Xlib.protocol.event.ClientMessage(
                window=window, client_type=close, data=(32, [Xlib.X.CurrentTime, 2, 0, 0, 0])
            )
            mask = Xlib.X.SubstructureNotifyMask | Xlib.X.SubstructureRedirectMask
            self._root().send_event(event, event_mask=mask)
        else:
            # Without a window manager nothing else sends it: the message of a
            # close button, WM_PROTOCOLS with WM_DELETE_WINDOW.
            event = Xlib.protocol.event.ClientMessage(
                window=window,
                client_type=self._atom("WM_PROTOCOLS"),
                data=(32, [delete, Xlib.X.CurrentTime, 0, 0, 0]),
            )
            window.send_event(event, event_mask=Xlib.X.NoEventMask)
        self.x.sync()

    # --- optional ---------------------------------------------------------------

    def window_icon(self, title: str) -> PIL.Image.Image | None:
        window = self._shown(title)
        values = self._property(window, "_NET_WM_ICON") if window is not None else None
        return icon_picture(values) if values is not None else None

    def move(self, title: str, x: int, y: int) -> bool:
        self._xdotool("windowmove", str(self._window(title).id), str(x), str(y))
        return True

    def pinger(self, title: str) -> Pinger:
        return Pinger(self.display, self._window(title).id)


class X11DesktopSession(X11Session):
    name = "x11-wm"
    window_manager = True
