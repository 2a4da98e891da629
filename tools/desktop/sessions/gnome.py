""""gnome": a headless GNOME Shell (mutter) with a virtual monitor of 1280 x
1024 and XWayland beside it, as Debian's default desktop runs. A program is
started as a player's launcher starts it there, no platform forced: both
WAYLAND_DISPLAY and DISPLAY are set, and the program chooses.

GNOME Shell stops at start without a system bus; a private bus of the
session's own stands in for it. Beside the shell runs the settings daemon's X
settings service, as in a player's session. Everything talks to the shell on
its session bus: keys through mutter's remote-desktop interface, pictures
through the shell's screenshot interface, and the pointer and windows (their
frames, activation, close requests, moves) through the shell's own
evaluator. The evaluator and the screenshot interface are open only in the
shell's "unsafe" mode, which a small extension of the session's own switches
on (written for the shell's version: GNOME Shell 45 made extensions modules);
the session mode that loads it is the ordinary user session otherwise. The
icon of an X window is read from XWayland, as the shell reads it.
"""

from __future__ import annotations

import ctypes
import json
import os
import pathlib
import re
import shutil
import time
from typing import Callable

import PIL.Image
import Xlib.display
import Xlib.X
from gi.repository import Gio, GLib
from Xlib.protocol import request as xrequest

from .base import Rect, Session, SessionError, SessionUnavailable
from .bus import SessionBus
from .ping import Pinger
from .processes import PATH, Process, run, wait_for
from .x11 import icon_picture

SCREEN = (1280, 1024)
# The pointer rests in the corner that opens nothing, out of the windows' way.
REST = (SCREEN[0] - 1, SCREEN[1] - 1)
X11_SOCKETS = pathlib.Path("/tmp/.X11-unix")
XSETTINGS = pathlib.Path("/usr/libexec/gsd-xsettings")
MODE = "bramvel-e2e"
EXTENSION = "bramvel-e2e@bramvel.ru"

# The ordinary user session, but for the extension; no welcome dialog.
MODE_JSON = {"parentMode": "user", "enabledExtensions": [EXTENSION], "showWelcomeDialog": False}

# The extension opens the evaluator and the screenshots, and leaves the
# shell's keyboard layouts where the evaluator reaches them.
EXTENSION_BODY = """
    enable() {
        global.context.unsafe_mode = true;
        global.bramvelInputSources = getInputSourceManager();
    }
    disable() { global.context.unsafe_mode = false; }
"""

# Before GNOME Shell 45 an extension is a script that the shell asks for an
# object by init(); from 45 on, a module whose default export is its class.
EXTENSION_SCRIPT = (
    "const {getInputSourceManager} = imports.ui.status.keyboard;\n"
    f"class Extension {{{EXTENSION_BODY}}}\n"
    "function init() { return new Extension(); }\n"
)
EXTENSION_MODULE = (
    "import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';\n"
    "import {getInputSourceManager} from 'resource:///org/gnome/shell/ui/status/keyboard.js';\n"
    f"export default class BramvelEndToEnd extends Extension {{{EXTENSION_BODY}}}\n"
)


def shell_version() -> int:
    """The major version of the GNOME Shell installed."""
    result = run(["gnome-shell", "--version"], 20, env={"PATH": PATH})
    found = re.search(rb"GNOME Shell (\d+)", result.stdout)
    if not found:
        raise SessionError(f"gnome-shell --version: {result.stdout!r} {result.stderr!r}")
    return int(found.group(1))


def write_extension(folder: pathlib.Path, version: int) -> None:
    """The extension, as the shell of that major version loads it."""
    folder.mkdir(parents=True)
    metadata = {
        "uuid": EXTENSION,
        "name": "Bramvel end-to-end",
        "description": "Opens the shell's evaluator and screenshots to the end-to-end tests.",
        "shell-version": [str(version)],
    }
    (folder / "metadata.json").write_text(json.dumps(metadata))
    (folder / "extension.js").write_text(EXTENSION_MODULE if version >= 45 else EXTENSION_SCRIPT)

# Both keyboard layouts, so that Latin and Cyrillic text can be typed: a
# remote-desktop key is pressed only where the current layout has it.
KEYFILE_SETTINGS = """
[org/gnome/desktop/input-sources]
sources=[('xkb', 'us'), ('xkb', 'ru')]
"""

MODIFIERS = {"alt": "Alt_L", "ctrl": "Control_L", "control": "Control_L", "shift": "Shift_L", "super": "Super_L"}

# Between two key events: the pace of a quick typist, as the other sessions send keys.
KEY_DELAY = 0.04

_xkb = None


def keysym(name: str) -> int:
    """The keysym of an xdotool-style key name or of one character; the
    layouts name Cyrillic letters by their old keysyms, not by Unicode's.
    Through the keyboard library that mutter itself reads key names with."""
    global _xkb
    if _xkb is None:
        _xkb = ctypes.CDLL("libxkbcommon.so.0")
        _xkb.xkb_keysym_from_name.argtypes = [ctypes.c_char_p, ctypes.c_int]
        _xkb.xkb_keysym_from_name.restype = ctypes.c_uint32
        _xkb.xkb_utf32_to_keysym.argtypes = [ctypes.c_uint32]
        _xkb.xkb_utf32_to_keysym.restype = ctypes.c_uint32
    name = MODIFIERS.get(name.lower(), name)
    sym = _xkb.xkb_utf32_to_keysym(ord(name)) if len(name) == 1 else _xkb.xkb_keysym_from_name(name.encode(), 0)
    if not sym:
        raise SessionError(f"no key named {name!r}")
    return sym


def cyrillic(c: str) -> bool:
    return "\u0400" <= c <= "\u04ff"


class GnomeSession(Session):
    name = "gnome"
    # GNOME leaves an X window where the program puts it, and frames it with
    # the title in the middle of the title bar.
    places_windows = True
    centred_titles = True

    def __init__(self) -> None:
        self.workdir: pathlib.Path | None = None
        self.system_bus: Process | None = None
        self.bus = SessionBus()
        self.shell: Process | None = None
        self.xsettings: Process | None = None
        self.dbus: Gio.DBusConnection | None = None
        self.remote: str | None = None
        self.runtime: pathlib.Path | None = None
        self.wayland_display = "wayland-bramvel"
        self.x11_display = ""
        self.xauthority = ""
        self.x: Xlib.display._BaseDisplay | None = None
        self.layout = 0
        self.shots = 0

    # --- life -----------------------------------------------------------------

    def start(self, workdir: pathlib.Path) -> None:
        missing = [tool for tool in ("gnome-shell", "Xwayland", "dbus-daemon") if not shutil.which(tool)]
        missing += [str(XSETTINGS)] if not XSETTINGS.exists() else []
        if missing:
            raise SessionUnavailable(f"{', '.join(missing)} missing (scripts/install-deps.sh --test installs them)")
        self.workdir = workdir
        try:
            self._start(workdir)
        except Exception as error:
            logs = "\n".join(f"--- {p.name}\n{p.read_text(errors='replace')[-1500:]}" for p in workdir.glob("*.log"))
            self.stop()
            raise SessionError(f"the gnome session did not start: {error}\n{logs}") from error

    def _start(self, workdir: pathlib.Path) -> None:
        self.runtime = workdir / "runtime"
        self.runtime.mkdir(mode=0o700)
        home = workdir / "home"
        home.mkdir(mode=0o700)
        share = workdir / "share"
        (share / "gnome-shell" / "modes").mkdir(parents=True)
        (share / "gnome-shell" / "modes" / f"{MODE}.json").write_text(json.dumps(MODE_JSON))
        write_extension(share / "gnome-shell" / "extensions" / EXTENSION, shell_version())
        keyfile = home / ".config" / "glib-2.0" / "settings" / "keyfile"
        keyfile.parent.mkdir(parents=True)
        keyfile.write_text(KEYFILE_SETTINGS)

        # The folder of X's sockets, which a desktop machine makes at boot
        # (systemd-tmpfiles): mutter 48 starts no XWayland without it.
        if not X11_SOCKETS.is_dir() and os.geteuid() == 0:
            X11_SOCKETS.mkdir(exist_ok=True)
            X11_SOCKETS.chmod(0o1777)

        socket = workdir / "system-bus"
        self.system_bus = Process(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--address=unix:path={socket}"],
            workdir / "system-bus.log",
            env={"PATH": PATH},
        )
        if not wait_for(socket.exists, 10, self.system_bus.alive):
            raise SessionError("the stand-in system bus did not come up")
        # The session's settings in a file of its own (the shell's and those
        # of what the bus activates), not in the machine's settings database.
        env = {
            "PATH": PATH,
            "HOME": str(home),
            "LANG": "C.UTF-8",
            "XDG_SESSION_TYPE": "wayland",
            "XDG_CURRENT_DESKTOP": "GNOME",
            "XDG_SESSION_DESKTOP": "gnome",
            "GSETTINGS_BACKEND": "keyfile",
            "XDG_DATA_DIRS": f"{share}:/usr/local/share:/usr/share",
        }
        self.bus.start(workdir, self.runtime, [], env)
        self.dbus = Gio.DBusConnection.new_for_address_sync(
            self.bus.address,
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None,
            None,
        )
        self.shell = Process(
            [
                "gnome-shell",
                "--headless",
                "--wayland",
                "--virtual-monitor",
                f"{SCREEN[0]}x{SCREEN[1]}",
                f"--wayland-display={self.wayland_display}",
                f"--mode={MODE}",
            ],
            workdir / "gnome-shell.log",
            env=self.bus.env
            | {"DBUS_SESSION_BUS_ADDRESS": self.bus.address, "DBUS_SYSTEM_BUS_ADDRESS": f"unix:path={socket}"},
            cwd=home,
        )
        self._until(lambda: self._eval("!Main.layoutManager._startingUp"), 120, "GNOME Shell did not start")
        # The desktop as the player finds it once logged in: the overview that
        # GNOME opens at login closed, no notification banner over the screen.
        self._eval("Main.overview.hide(); Main.messageTray.getSources().forEach(s => s.destroy()); true")
        self._until(
            lambda: self._eval("!Main.overview.visible && !Main.overview.animationInProgress"),
            30,
            "the overview did not close",
        )
        # XWayland's display and key, which mutter gives the session's programs.
        self.x11_display = self._eval("imports.gi.GLib.getenv('DISPLAY')") or ""
        self.xauthority = self._eval("imports.gi.GLib.getenv('XAUTHORITY')") or ""
        # The X settings of the desktop, which a GNOME session serves its X
        # programs once XWayland is up: the title bar's buttons (GNOME 48
        # frames X windows in a GTK program of its own, which shows
        # minimise and maximise without them), the faces' rendering.
        self.xsettings = Process(
            [str(XSETTINGS)],
            workdir / "xsettings.log",
            env=self.bus.env | {"DISPLAY": self.x11_display, "XAUTHORITY": self.xauthority},
            cwd=home,
        )
        self._until(
            lambda: self._call(
                "org.freedesktop.DBus",
                "/org/freedesktop/DBus",
                "org.freedesktop.DBus",
                "NameHasOwner",
                "(s)",
                ("org.gnome.SettingsDaemon.XSettings",),
            )[0],
            30,
            "the X settings service did not start",
        )

        (self.remote,) = self._call(
            "org.gnome.Mutter.RemoteDesktop",
            "/org/gnome/Mutter/RemoteDesktop",
            "org.gnome.Mutter.RemoteDesktop",
            "CreateSession",
        )
        self._remote("Start")
        # Mutter loses the first key of a new remote-desktop session: a Shift
        # tap, which nothing acts on, is that key.
        self._key(keysym("Shift_L"), True)
        self._key(keysym("Shift_L"), False)
        # Mutter 48 loses the first click of a new pointer: one on the bare
        # desktop, where the pointer rests between clicks, is that click.
        self._press(*REST)

    def stop(self) -> None:
        if self.remote and self.dbus:
            try:
                self._remote("Stop")
            except SessionError:
                pass
        self.remote = None
        if self.dbus:
            try:
                self.dbus.close_sync(None)
            except GLib.Error:
                pass
            self.dbus = None
        if self.x:
            try:
                self.x.close()
            except Exception:
                pass
            self.x = None
        if self.xsettings:
            self.xsettings.stop()
            self.xsettings = None
        # The shell takes its XWayland with it; the buses go after it.
        if self.shell:
            self.shell.stop()
            self.shell = None
        self.bus.stop()
        if self.system_bus:
            self.system_bus.stop()
            self.system_bus = None

    # --- the shell, over the session bus -------------------------------------------

    def _call(self, name: str, path: str, interface: str, method: str, signature=None, args=None):
        try:
            reply = self.dbus.call_sync(
                name,
                path,
                interface,
                method,
                GLib.Variant(signature, args) if signature else None,
                None,
                Gio.DBusCallFlags.NONE,
                20000,
                None,
            )
        except GLib.Error as error:
            raise SessionError(f"{method} on {name}: {error.message}") from error
        return reply.unpack() if reply is not None else None

    def _eval(self, script: str):
        ok, result = self._call("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell", "Eval", "(s)", (script,))
        if not ok:
            raise SessionError(f"GNOME Shell could not evaluate {script!r}: {result}")
        return json.loads(result) if result else None

    def _until(self, condition: Callable[[], object], seconds: float, failure: str) -> None:
        """Waits for a condition on the shell, which may not answer yet."""

        def holds() -> bool:
            try:
                return bool(condition())
            except SessionError:
                return False

        if not wait_for(holds, seconds, self.shell.alive if self.shell else None):
            raise SessionError(failure)

    def _remote(self, method: str, signature=None, args=None):
        return self._call(
            "org.gnome.Mutter.RemoteDesktop",
            self.remote,
            "org.gnome.Mutter.RemoteDesktop.Session",
            method,
            signature,
            args,
        )

    # --- how the session runs a program ----------------------------------------

    def program_env(self) -> dict[str, str]:
        env = {
            "WAYLAND_DISPLAY": self.wayland_display,
            "XDG_RUNTIME_DIR": str(self.runtime),
            "DBUS_SESSION_BUS_ADDRESS": self.bus.address,
            "XDG_SESSION_TYPE": "wayland",
            "XDG_CURRENT_DESKTOP": "GNOME",
            "XDG_SESSION_DESKTOP": "gnome",
        }
        if self.x11_display:
            env["DISPLAY"] = self.x11_display
        if self.xauthority:
            env["XAUTHORITY"] = self.xauthority
        return env

    def program_prefix(self) -> list[str]:
        return []

    def a11y_env(self) -> dict[str, str]:
        return self.bus.a11y_env()

    # --- input ------------------------------------------------------------------

    def _key(self, sym: int, pressed: bool) -> None:
        self._remote("NotifyKeyboardKeysym", "(ub)", (sym, pressed))
        time.sleep(KEY_DELAY)

    def _use_layout(self, index: int) -> None:
        if self.layout == index:
            return
        manager = "global.bramvelInputSources"
        self._eval(f"{manager}.inputSources[{index}].activate(false); true")
        self._until(lambda: self._eval(f"{manager}.currentSource.index") == index, 10, "the layout did not change")
        self.layout = index

    def keys(self, *names: str) -> None:
        self._use_layout(0)
        for name in names:
            syms = [keysym(part) for part in name.split("+")]
            for sym in syms:
                self._key(sym, True)
            for sym in reversed(syms):
                self._key(sym, False)

    def type_text(self, text: str) -> None:
        for c in text:
            if cyrillic(c):
                self._use_layout(1)
            elif c.isascii() and c.isalpha():
                self._use_layout(0)
            sym = keysym(c)
            self._key(sym, True)
            self._key(sym, False)
        self._use_layout(0)

    def _pointer(self, action: str) -> None:
        """An action of a pointer of the shell's own (p), made once: the
        remote desktop moves its pointer only by steps, and a step into the
        top left corner would open the overview; and mutter 48 presses a
        remote desktop's button where that pointer is, not where another
        device moved it."""
        self._eval(
            "(() => { const Clutter = imports.gi.Clutter;"
            " const p = global.bramvelPointer ??= Clutter.get_default_backend().get_default_seat()"
            ".create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);"
            " const now = imports.gi.GLib.get_monotonic_time();"
            f" {action}; return true; }})()"
        )
        time.sleep(KEY_DELAY)

    def _press(self, x: int, y: int) -> None:
        """The left button pressed and released at a point."""
        self._pointer(f"p.notify_absolute_motion(now, {x}, {y})")
        for state in ("PRESSED", "RELEASED"):
            self._pointer(f"p.notify_button(now, Clutter.BUTTON_PRIMARY, Clutter.ButtonState.{state})")

    def click(self, x: int, y: int) -> None:
        self._press(x, y)
        self._pointer(f"p.notify_absolute_motion(now, {REST[0]}, {REST[1]})")

    # --- pictures -----------------------------------------------------------------

    def screenshot(self) -> PIL.Image.Image:
        self.shots += 1
        path = self.workdir / f"screen-{self.shots}.png"
        ok, used = self._call(
            "org.gnome.Shell.Screenshot",
            "/org/gnome/Shell/Screenshot",
            "org.gnome.Shell.Screenshot",
            "Screenshot",
            "(bbs)",
            (False, False, str(path)),
        )
        if not ok:
            raise SessionError("GNOME Shell took no screenshot")
        with PIL.Image.open(used) as image:
            picture = image.convert("RGB")
        os.unlink(used)
        return picture

    def screen_size(self) -> tuple[int, int]:
        return SCREEN

    def behind_box(self, colour: tuple[int, int, int]) -> tuple[int, int, int]:
        # The shell dims a window under its modal dialog to a brightness of
        # 127 * (1 - 0.3), as a whole byte, of 127.
        return tuple(round(value * 88 / 127) for value in colour)

    def work_area(self) -> Rect:
        # The screen less the shell's top bar.
        area = self._eval(
            "(a => [a.x, a.y, a.width, a.height])"
            "(Main.layoutManager.getWorkAreaForMonitor(Main.layoutManager.primaryIndex))"
        )
        return Rect(*area)

    # --- windows ------------------------------------------------------------------

    def _window(self, title: str, expression: str):
        """expression of the shown window with the title that is on top (w),
        or None when there is none."""
        return self._eval(
            "(() => { const w = global.get_window_actors().map(a => a.meta_window).reverse()"
            f".find(w => w.get_title() === {json.dumps(title)} && w.showing_on_its_workspace());"
            f" return w ? {expression} : null; }})()"
        )

    def frame_rect(self, title: str) -> Rect | None:
        found = self._window(title, "(r => [r.x, r.y, r.width, r.height])(w.get_frame_rect())")
        return Rect(*found) if found else None

    def client_rect(self, title: str) -> Rect | None:
        found = self._window(
            title, "(r => [r.x, r.y, r.width, r.height])(w.frame_rect_to_client_rect(w.get_frame_rect()))"
        )
        return Rect(*found) if found else None

    def _has_focus(self, title: str) -> bool:
        return bool(self._window(title, "w.has_focus()"))

    def activate(self, title: str) -> None:
        if self._window(title, "(w.activate(global.get_current_time()), true)") is None:
            raise SessionError(f"no window \"{title}\" is shown")
        self._until(lambda: self._has_focus(title), 10, f"window \"{title}\" does not take the focus")

    def close(self, title: str) -> None:
        if self._window(title, "(w.delete(global.get_current_time()), true)") is None:
            raise SessionError(f"no window \"{title}\" is shown")

    def window_icon(self, title: str) -> PIL.Image.Image | str | None:
        # The shell shows an X window's own icon; a Wayland one's comes from
        # the desktop entry that its app id names.
        found = self._window(
            title, "[w.get_client_type(), w.get_client_type() ? w.get_description() : w.get_wm_class()]"
        )
        if found is None:
            return None
        kind, name = found
        if kind == 0:
            return name
        x = self._xwayland()
        atom = xrequest.InternAtom(display=x, name="_NET_WM_ICON", only_if_exists=False).atom
        reply = xrequest.GetProperty(
            display=x,
            delete=False,
            window=int(name.split()[0], 16),
            property=atom,
            type=Xlib.X.AnyPropertyType,
            long_offset=0,
            long_length=1 << 20,
        )
        size, values = reply.value
        return icon_picture(values) if size == 32 and len(values) else None

    def _xwayland(self) -> Xlib.display._BaseDisplay:
        """A bare connection to XWayland, with mutter's key: python-xlib's
        connection without its extensions, whose event codes it keeps in
        tables common to all its connections, where XWayland's would spoil
        those of an X session's in the same run."""
        if self.x is None:
            saved = os.environ.get("XAUTHORITY")
            os.environ["XAUTHORITY"] = self.xauthority
            try:
                self.x = Xlib.display._BaseDisplay(self.x11_display)
            finally:
                if saved is None:
                    del os.environ["XAUTHORITY"]
                else:
                    os.environ["XAUTHORITY"] = saved
        return self.x

    def pinger(self, title: str) -> Pinger | None:
        # An X window's description begins with its id; a Wayland window has none.
        found = self._window(title, "w.get_client_type() ? w.get_description() : ''")
        if found is None:
            raise SessionError(f"no window \"{title}\" is shown")
        return Pinger(self.x11_display, int(found.split()[0], 16), self.xauthority) if found else None

    def move(self, title: str, x: int, y: int) -> bool:
        # As a player drags it by its title bar: a move of the user's.
        if self._window(title, f"(w.move_frame(true, {int(x)}, {int(y)}), true)") is None:
            raise SessionError(f"no window \"{title}\" is shown")
        self._until(
            lambda: (lambda r: r and (r.x, r.y) == (x, y))(self.frame_rect(title)), 10, f"\"{title}\" did not move"
        )
        return True
