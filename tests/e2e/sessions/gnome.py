"""A GNOME desktop session: a headless GNOME Shell (mutter) with a virtual
monitor, as Debian's default desktop runs, with XWayland beside it.

GNOME Shell stops at start without a system bus; a private bus of the
session's own stands in for it. Everything talks to the shell on its session
bus: keys and clicks through mutter's remote-desktop interface, pictures
through the shell's screenshot interface, and windows (their frames,
activation, close requests) through the shell's own evaluator. The evaluator
and the screenshot interface are open only in the shell's "unsafe" mode,
which a small extension of the session's own switches on; the session mode
that loads it is the ordinary user session otherwise. The game is started as
a player's launcher starts it: no platform forced.
"""

import ctypes
import json
import os
import pathlib
import shutil
import signal
import subprocess
import time

from .base import Rect, Session, SessionError, SessionUnavailable

try:
    from gi.repository import Gio, GLib
except ImportError:  # python3-gi missing: start() says the session is unavailable
    Gio = GLib = None

MODE = "bramvel-e2e"
EXTENSION = "bramvel-e2e@bramvel.ru"

# The ordinary user session, but for the extension; no welcome dialog.
MODE_JSON = {"parentMode": "user", "enabledExtensions": [EXTENSION], "showWelcomeDialog": False}

EXTENSION_METADATA = {
    "uuid": EXTENSION,
    "name": "Bramvel end-to-end",
    "description": "Opens the shell's evaluator and screenshots to the end-to-end tests.",
    "shell-version": ["43"],
}

EXTENSION_JS = """
class Extension {
    enable() { global.context.unsafe_mode = true; }
    disable() { global.context.unsafe_mode = false; }
}
function init() { return new Extension(); }
"""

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
    # GNOME leaves an X window where the program puts it.
    places_windows = True

    def __init__(self, width: int = 1280, height: int = 1024):
        self.size = (width, height)
        self._procs: list[subprocess.Popen] = []
        self._bus = None
        self._shell = None
        self._rd_session = None
        self._layout = 0
        self._shots = 0
        self.start_seconds = None
        self.stop_seconds = None

    # --- processes -------------------------------------------------------------

    def _spawn(self, argv, env, log, cwd=None):
        with open(log, "wb") as out:
            # A process group of its own: what it starts (the bus's activated
            # services, the shell's XWayland) is stopped with it.
            proc = subprocess.Popen(argv, env=env, cwd=cwd, stdin=subprocess.DEVNULL, stdout=out,
                                    stderr=subprocess.STDOUT, start_new_session=True)
        self._procs.append(proc)
        return proc

    def _bus_daemon(self, socket: pathlib.Path, env, log) -> str:
        proc = self._spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--address=unix:path={socket}"],
                           env, log)
        self._wait(lambda: socket.exists(), 10, proc, f"the bus {socket}")
        return f"unix:path={socket}"

    @staticmethod
    def _wait(condition, seconds, proc, what):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            try:
                if condition():
                    return
            except GLib.Error:
                pass
            if proc is not None and proc.poll() is not None:
                raise SessionError(f"{what}: the process ended with status {proc.returncode}")
            time.sleep(0.1)
        raise SessionError(f"{what}: not ready within {seconds} s")

    def start(self, workdir: pathlib.Path) -> None:
        missing = [t for t in ("gnome-shell", "Xwayland", "dbus-daemon") if not shutil.which(t)]
        if Gio is None:
            missing.append("python3-gi")
        if missing:
            raise SessionUnavailable(f"{', '.join(missing)} missing (scripts/install-deps.sh --test installs them)")
        self.dir = pathlib.Path(workdir) / "gnome"
        try:
            self._start()
        except Exception as error:
            logs = "".join(f"\n--- {log.name}:\n" + "".join(log.read_text(errors="replace").splitlines(True)[-20:])
                           for log in sorted(self.dir.glob("*.log")))
            self.stop()
            if isinstance(error, SessionError):
                raise SessionError(f"{error}{logs}") from error
            raise

    def _start(self) -> None:
        t0 = time.monotonic()
        self.runtime = self.dir / "runtime"
        self.home = self.dir / "home"
        share = self.dir / "share"
        self.runtime.mkdir(mode=0o700, parents=True)
        self.home.mkdir(mode=0o700)
        (share / "gnome-shell" / "modes").mkdir(parents=True)
        (share / "gnome-shell" / "modes" / f"{MODE}.json").write_text(json.dumps(MODE_JSON))
        ext = share / "gnome-shell" / "extensions" / EXTENSION
        ext.mkdir(parents=True)
        (ext / "metadata.json").write_text(json.dumps(EXTENSION_METADATA))
        (ext / "extension.js").write_text(EXTENSION_JS)
        keyfile = self.home / ".config" / "glib-2.0" / "settings" / "keyfile"
        keyfile.parent.mkdir(parents=True)
        keyfile.write_text(KEYFILE_SETTINGS)

        # What a desktop session gives every program in it.
        self._session_env = {
            "PATH": "/usr/local/bin:/usr/bin:/bin",
            "HOME": str(self.home),
            "LANG": "C.UTF-8",
            "XDG_RUNTIME_DIR": str(self.runtime),
            "XDG_SESSION_TYPE": "wayland",
            "XDG_CURRENT_DESKTOP": "GNOME",
            "XDG_SESSION_DESKTOP": "gnome",
        }
        system_bus = self._bus_daemon(self.dir / "system_bus", {"PATH": self._session_env["PATH"]},
                                      self.dir / "system-bus.log")
        # The session's settings in a file of its own (the shell's and those
        # of what the bus activates), not in the machine's settings database.
        bus_env = dict(self._session_env, GSETTINGS_BACKEND="keyfile",
                       XDG_DATA_DIRS=f"{share}:/usr/local/share:/usr/share")
        self.bus_address = self._bus_daemon(self.runtime / "bus", bus_env, self.dir / "session-bus.log")
        bus_env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        self._bus = Gio.DBusConnection.new_for_address_sync(
            self.bus_address,
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        # Accessibility on, as a screen reader turns it on: toolkits started
        # from now on put their windows in the tree.
        self._call("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set", "(ssv)",
                   ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True)))

        self.wayland_display = "wayland-bramvel"
        shell_env = dict(bus_env, DBUS_SYSTEM_BUS_ADDRESS=system_bus)
        w, h = self.size
        self._shell = self._spawn(
            ["gnome-shell", "--headless", "--wayland", "--virtual-monitor", f"{w}x{h}",
             f"--wayland-display={self.wayland_display}", f"--mode={MODE}"],
            shell_env, self.dir / "gnome-shell.log", cwd=self.home)
        self._wait(lambda: self._eval("!Main.layoutManager._startingUp") is True, 120, self._shell,
                   "GNOME Shell")
        # The desktop as the player finds it once logged in: the overview that
        # GNOME opens at login closed, no notification banner over the screen.
        self._eval("Main.overview.hide(); Main.messageTray.getSources().forEach(s => s.destroy()); true")
        self._wait(lambda: self._eval("!Main.overview.visible && !Main.overview.animationInProgress") is True, 30,
                   self._shell, "the overview's closing")
        # XWayland's display and key, which mutter gives the session's programs.
        self.x11_display = self._eval("imports.gi.GLib.getenv('DISPLAY')")
        self.xauthority = self._eval("imports.gi.GLib.getenv('XAUTHORITY')")

        path = self._call("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                          "org.gnome.Mutter.RemoteDesktop", "CreateSession")[0]
        self._rd_session = path
        self._rd("Start")
        # Mutter loses the first key of a new remote-desktop session: a Shift
        # tap, which nothing acts on, is that key.
        self._key(keysym("Shift_L"), True)
        self._key(keysym("Shift_L"), False)
        time.sleep(0.2)
        self.start_seconds = time.monotonic() - t0

    def stop(self) -> None:
        t0 = time.monotonic()
        if self._rd_session and self._bus is not None:
            try:
                self._rd("Stop")
            except GLib.Error:
                pass
            self._rd_session = None
        if self._bus is not None:
            self._bus.close_sync(None)
            self._bus = None
        # The shell first (its XWayland with it), then the session bus and what
        # it activated, then the stand-in system bus.
        for proc in reversed(self._procs):
            self._end(proc)
        self._procs.clear()
        self.stop_seconds = time.monotonic() - t0

    @staticmethod
    def _end(proc: subprocess.Popen) -> None:
        for sig, wait in ((signal.SIGTERM, 10), (signal.SIGKILL, 10)):
            try:
                os.killpg(proc.pid, sig)
            except ProcessLookupError:
                return
            try:
                proc.wait(wait)
            except subprocess.TimeoutExpired:
                continue
            # The group may outlive its leader: what the leader started.
            try:
                os.killpg(proc.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            return

    # --- the session's environment ---------------------------------------------

    def program_env(self) -> dict[str, str]:
        env = {k: v for k, v in self._session_env.items() if k not in ("PATH", "HOME", "LANG")}
        env.update(WAYLAND_DISPLAY=self.wayland_display, DBUS_SESSION_BUS_ADDRESS=self.bus_address)
        if self.x11_display:
            env["DISPLAY"] = self.x11_display
        if self.xauthority:
            env["XAUTHORITY"] = self.xauthority
        return env

    def program_prefix(self) -> list[str]:
        return []

    def a11y_env(self) -> dict[str, str]:
        a11y = self._call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress")[0]
        return {"DBUS_SESSION_BUS_ADDRESS": self.bus_address, "AT_SPI_BUS_ADDRESS": a11y,
                "XDG_RUNTIME_DIR": str(self.runtime)}

    # --- D-Bus -----------------------------------------------------------------

    def _call(self, name, path, interface, method, signature=None, args=None, timeout_ms=30000):
        params = GLib.Variant(signature, args) if signature else None
        reply = self._bus.call_sync(name, path, interface, method, params, None, Gio.DBusCallFlags.NONE, timeout_ms,
                                    None)
        return reply.unpack() if reply is not None else None

    def _eval(self, script: str):
        ok, result = self._call("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell", "Eval", "(s)", (script,))
        if not ok:
            raise SessionError(f"GNOME Shell could not evaluate {script!r}: {result}")
        return json.loads(result) if result else None

    def _rd(self, method, signature=None, args=None):
        return self._call("org.gnome.Mutter.RemoteDesktop", self._rd_session, "org.gnome.Mutter.RemoteDesktop.Session",
                          method, signature, args)

    # --- input -----------------------------------------------------------------

    def _key(self, sym: int, pressed: bool) -> None:
        self._rd("NotifyKeyboardKeysym", "(ub)", (sym, pressed))
        time.sleep(KEY_DELAY)

    def _use_layout(self, index: int) -> None:
        if self._layout == index:
            return
        self._eval(f"imports.ui.status.keyboard.getInputSourceManager().inputSources[{index}].activate(false); true")
        self._wait(lambda: self._eval("imports.ui.status.keyboard.getInputSourceManager().currentSource.index")
                   == index, 10, self._shell, "the keyboard layout")
        self._layout = index

    def keys(self, *names: str) -> None:
        self._use_layout(0)
        for name in names:
            parts = name.split("+")
            syms = [keysym(p) for p in parts]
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

    def click(self, x: int, y: int) -> None:
        # Relative motion only (absolute motion needs a screen cast): first
        # into the top left corner, where the pointer stops, then to the point.
        w, h = self.size
        self._rd("NotifyPointerMotionRelative", "(dd)", (-2.0 * w, -2.0 * h))
        self._rd("NotifyPointerMotionRelative", "(dd)", (float(x), float(y)))
        time.sleep(KEY_DELAY)
        btn_left = 0x110  # BTN_LEFT of the kernel's input codes
        self._rd("NotifyPointerButton", "(ib)", (btn_left, True))
        time.sleep(KEY_DELAY)
        self._rd("NotifyPointerButton", "(ib)", (btn_left, False))
        time.sleep(KEY_DELAY)

    # --- pictures and windows --------------------------------------------------

    def screenshot(self):
        from PIL import Image

        self._shots += 1
        path = self.dir / f"screen-{self._shots}.png"
        ok, used = self._call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                              "org.gnome.Shell.Screenshot", "Screenshot", "(bbs)", (False, False, str(path)))
        if not ok:
            raise SessionError("GNOME Shell took no screenshot")
        with Image.open(used) as image:
            picture = image.convert("RGB")
        os.unlink(used)
        return picture

    def screen_size(self) -> tuple[int, int]:
        return tuple(self._eval("[global.screen_width, global.screen_height]"))

    def work_area(self) -> Rect:
        """The screen less the shell's top bar: where windows are centred."""
        a = self._eval("(a => [a.x, a.y, a.width, a.height])(Main.layoutManager.getWorkAreaForMonitor("
                       "Main.layoutManager.primaryIndex))")
        return Rect(*a)

    def _window(self, title: str, expression: str):
        # The shown window of that title, newest first; null when there is none.
        return self._eval(
            "(() => { const w = global.get_window_actors().map(a => a.meta_window).reverse()"
            f".find(w => w.get_title() === {json.dumps(title)} && w.showing_on_its_workspace());"
            f" return w ? {expression} : null; }})()")

    def frame_rect(self, title: str) -> Rect | None:
        r = self._window(title, "(r => [r.x, r.y, r.width, r.height])(w.get_frame_rect())")
        return Rect(*r) if r else None

    def client_rect(self, title: str) -> Rect | None:
        r = self._window(title, "(r => [r.x, r.y, r.width, r.height])(w.frame_rect_to_client_rect(w.get_frame_rect()))")
        return Rect(*r) if r else None

    def client_type(self, title: str) -> str | None:
        """"x11" for a window through XWayland, "wayland" for a native one."""
        t = self._window(title, "w.get_client_type()")
        return None if t is None else ("wayland", "x11")[t]

    def titles(self) -> list[str]:
        """The titles of the windows shown, oldest first."""
        return self._eval("global.get_window_actors().map(a => a.meta_window)"
                          ".filter(w => w.showing_on_its_workspace()).map(w => w.get_title())")

    def has_focus(self, title: str) -> bool:
        return bool(self._window(title, "w.has_focus()"))

    def activate(self, title: str) -> None:
        if self._window(title, "(w.activate(global.get_current_time()), true)") is None:
            raise SessionError(f"no window {title!r} to activate")
        self._wait(lambda: self.has_focus(title), 10, self._shell, f"the focus of {title!r}")

    def close(self, title: str) -> None:
        if self._window(title, "(w.delete(global.get_current_time()), true)") is None:
            raise SessionError(f"no window {title!r} to close")

    def move(self, title: str, x: int, y: int) -> bool:
        """Moves the window's frame as a player drags it by its title bar."""
        if self._window(title, f"(w.move_frame(true, {int(x)}, {int(y)}), true)") is None:
            raise SessionError(f"no window {title!r} to move")
        self._wait(lambda: (lambda r: r and (r.x, r.y) == (x, y))(self.frame_rect(title)), 10, self._shell,
                   f"the move of {title!r}")
        return True
