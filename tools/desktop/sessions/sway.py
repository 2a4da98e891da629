""""wayland": a headless sway, 1280 x 1024 and without an X server, so that a
program reaches the session only as a Wayland client. Sway refuses to run as
root, so a root caller runs it, its session bus and the session's programs as
nobody. Windows are found in sway's tree, activated and closed through its
commands; keys come through the virtual-keyboard protocol (wtype), clicks
through a virtual pointer, pictures through the screen-copy protocol (grim).
The seat has its pointer and a keyboard throughout, as a player's has
(e2e_wlseat, built with the tests: no standard tool offers them for a
compositor without input devices); wtype's keyboard comes and goes with each
call.
"""

from __future__ import annotations

import io
import json
import os
import pathlib
import shutil
import subprocess

import PIL.Image

from .base import Rect, Session, SessionError, SessionUnavailable
from .bus import SessionBus
from .processes import PATH, Process, run, session_user, user_dir, wait_for

SCREEN = (1280, 1024)
# The pointer rests on the screen's last pixel, out of the windows' way: the
# compositor draws it into the screen's picture.
REST = (SCREEN[0] - 1, SCREEN[1] - 1)


class SwaySession(Session):
    """Beside the interface: accessibility=False, a session bus without AT-SPI
    switched on (for measuring). Without tools, no seat of the tests' own:
    click() fails, and the seat has a keyboard only while keys are sent."""

    name = "wayland"
    places_windows = False

    def __init__(self, tools: pathlib.Path | None = None, accessibility: bool = True) -> None:
        self.tools = tools
        self.user, self.uid, self.gid, self.prefix = session_user()
        self.sway: Process | None = None
        self.pointer: Process | None = None
        self.bus = SessionBus(accessibility)
        self.runtime: pathlib.Path | None = None
        self.workdir: pathlib.Path | None = None
        self.socket = "wayland-1"
        self.swaysock = ""

    # --- life -----------------------------------------------------------------

    def start(self, workdir: pathlib.Path) -> None:
        needed = ["sway", "swaymsg", "wtype", "grim", "dbus-daemon"] + (["setpriv"] if self.prefix else [])
        for tool in needed:
            if not shutil.which(tool):
                raise SessionUnavailable(f"{tool} is missing (scripts/install-deps.sh --test installs it)")
        if not list(pathlib.Path("/usr/lib").glob("*/qt6/plugins/platforms/libqwayland-generic.so")):
            raise SessionUnavailable("Qt's Wayland platform plugin (qt6-wayland) is missing")
        seat_tool = self.tools / "e2e_wlseat" if self.tools else None
        if seat_tool and not os.access(seat_tool, os.X_OK):
            raise SessionUnavailable(f"no seat helper e2e_wlseat in {self.tools} (built with the tests)")
        self.workdir = workdir
        try:
            # The session's programs reach their folders through workdir.
            os.chmod(workdir, 0o755)
            self.runtime = user_dir(workdir / "sway-runtime", (self.uid, self.gid))
            home = user_dir(workdir / "sway-home", (self.uid, self.gid))
            config = workdir / "sway.conf"
            config.write_text("output HEADLESS-1 resolution 1280x1024 position 0 0\nxwayland disable\n")
            config.chmod(0o644)
            self.sway = Process(
                self.prefix + ["sway", "-c", str(config)],
                workdir / "sway.log",
                env={
                    "PATH": PATH,
                    "HOME": str(home),
                    "XDG_RUNTIME_DIR": str(self.runtime),
                    "WLR_BACKENDS": "headless",
                    "WLR_RENDERER": "pixman",
                    "WLR_LIBINPUT_NO_DEVICES": "1",
                },
                cwd=home,
            )
            sockets = wait_for(lambda: list(self.runtime.glob("sway-ipc.*.sock")), 20, self.sway.alive)
            if not sockets:
                raise SessionError("sway made no IPC socket")
            self.swaysock = str(sockets[0])
            if not wait_for(self._output_ready, 20, self.sway.alive):
                raise SessionError("sway's output did not come up")
            self.bus.start(
                workdir,
                self.runtime,
                self.prefix,
                {"PATH": PATH, "HOME": str(home), "WAYLAND_DISPLAY": self.socket, "XDG_CURRENT_DESKTOP": "sway"},
            )
            # One pointer and one keyboard for the whole run, there before any
            # program (e2e_wlseat tells why).
            if seat_tool is None:
                return
            self.pointer = Process(
                [str(seat_tool), str(SCREEN[0]), str(SCREEN[1])],
                workdir / "wlseat.log",
                env=self._tool_env(),
                stdin=subprocess.PIPE,
                stdout=subprocess.PIPE,
            )
            if self._pointer_answer() != "ok":
                raise SessionError("the seat's pointer and keyboard did not start")
            self._pointer("move", *REST)
        except Exception as error:
            logs = "\n".join(f"--- {p.name}\n{p.read_text(errors='replace')[-1500:]}" for p in workdir.glob("*.log"))
            self.stop()
            raise SessionError(f"the wayland session did not start: {error}\n{logs}") from error

    def stop(self) -> None:
        if self.pointer:
            self.pointer.stop()
            self.pointer = None
        self.bus.stop()
        if self.sway:
            self.sway.stop()
            self.sway = None

    @property
    def server(self) -> Process | None:
        """The compositor's process (its CPU counts in measurements)."""
        return self.sway

    def _tool_env(self) -> dict[str, str]:
        # The tests' own tools speak to sway by the socket's full path.
        return {
            "PATH": PATH,
            "XDG_RUNTIME_DIR": str(self.runtime),
            "WAYLAND_DISPLAY": str(self.runtime / self.socket),
            "SWAYSOCK": self.swaysock,
        }

    def _swaymsg(self, *args: str) -> str:
        result = run(["swaymsg", *args], 20, env=self._tool_env())
        if result.returncode != 0:
            raise SessionError(f"swaymsg {' '.join(args)}: {result.stderr.decode(errors='replace').strip()}")
        return result.stdout.decode()

    def _output_ready(self) -> bool:
        if not (self.runtime / self.socket).is_socket():
            return False
        try:
            return any(o.get("active") for o in json.loads(self._swaymsg("-t", "get_outputs")))
        except (SessionError, ValueError):
            return False

    # --- how the session runs a program ----------------------------------------

    def program_env(self) -> dict[str, str]:
        return {
            "WAYLAND_DISPLAY": self.socket,
            "XDG_RUNTIME_DIR": str(self.runtime),
            "DBUS_SESSION_BUS_ADDRESS": self.bus.address,
            "XDG_SESSION_TYPE": "wayland",
            "XDG_CURRENT_DESKTOP": "sway",
        }

    def program_prefix(self) -> list[str]:
        return list(self.prefix)

    def program_user(self) -> tuple[int, int]:
        return (self.uid, self.gid)

    def a11y_env(self) -> dict[str, str]:
        return self.bus.a11y_env()

    # --- input ------------------------------------------------------------------

    def _wtype(self, *args: str) -> None:
        result = run(["wtype", *args], 20, env=self._tool_env())
        if result.returncode != 0:
            raise SessionError(f"wtype {' '.join(args)}: {result.stderr.decode(errors='replace').strip()}")

    def keys(self, *names: str) -> None:
        # Each call is a new virtual keyboard with a keymap of its own; a
        # client may lose the first key that comes right after a new keymap.
        args = ["-s", "150"]
        for key in names:
            *modifiers, name = key.split("+")
            for modifier in modifiers:
                args += ["-M", modifier]
            args += ["-k", name]
            for modifier in reversed(modifiers):
                args += ["-m", modifier]
            args += ["-s", "40"]
        self._wtype(*args)

    def type_text(self, text: str) -> None:
        self._wtype("-s", "150", "-d", "60", "--", text)

    def _pointer_answer(self) -> str:
        # The helper answers every line; it never keeps us waiting for long,
        # but a compositor that went away would: the read has a deadline.
        import select

        ready, _, _ = select.select([self.pointer.popen.stdout], [], [], 20)
        if not ready:
            raise SessionError("the virtual pointer does not answer")
        return self.pointer.popen.stdout.readline().decode().strip()

    def _pointer(self, verb: str, x: int, y: int) -> None:
        if self.pointer is None:
            raise SessionError("no pointer: the session was made without the tests' helpers")
        self.pointer.popen.stdin.write(f"{verb} {x} {y}\n".encode())
        self.pointer.popen.stdin.flush()
        if self._pointer_answer() != "ok":
            raise SessionError(f"the virtual pointer did not {verb} at {x}, {y}")

    def click(self, x: int, y: int) -> None:
        self._pointer("click", x, y)
        self._pointer("move", *REST)

    # --- pictures -----------------------------------------------------------------

    def screenshot(self) -> PIL.Image.Image:
        result = run(["grim", "-t", "ppm", "-"], 20, env=self._tool_env())
        if result.returncode != 0:
            raise SessionError(f"grim: {result.stderr.decode(errors='replace').strip()}")
        return PIL.Image.open(io.BytesIO(result.stdout)).convert("RGB")

    def screen_size(self) -> tuple[int, int]:
        return SCREEN

    # --- windows ------------------------------------------------------------------

    def _node(self, title: str) -> dict | None:
        """The shown window with the title that was mapped last (sway's ids
        grow)."""
        found = None

        def visit(node: dict) -> None:
            nonlocal found
            if "app_id" in node and node.get("visible") and node.get("name") == title:
                if found is None or node["id"] > found["id"]:
                    found = node
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                visit(child)

        try:
            visit(json.loads(self._swaymsg("-t", "get_tree")))
        except ValueError:
            return None
        return found

    def client_rect(self, title: str) -> Rect | None:
        node = self._node(title)
        if node is None:
            return None
        rect, window = node["rect"], node["window_rect"]
        return Rect(rect["x"] + window["x"], rect["y"] + window["y"], window["width"], window["height"])

    def frame_rect(self, title: str) -> Rect | None:
        node = self._node(title)
        if node is None:
            return None
        # The title bar lies above the container's rectangle.
        rect, deco = node["rect"], node["deco_rect"]
        return Rect(rect["x"], rect["y"] - deco["height"], rect["width"], rect["height"] + deco["height"])

    def _con(self, title: str) -> int:
        node = self._node(title)
        if node is None:
            raise SessionError(f"no window \"{title}\" is shown")
        return node["id"]

    def activate(self, title: str) -> None:
        con = self._con(title)
        self._swaymsg(f"[con_id={con}] focus")

        def focused() -> bool:
            node = self._node(title)
            return bool(node and node["id"] == con and node.get("focused"))

        if not wait_for(focused, 10):
            raise SessionError(f"window \"{title}\" does not take the focus")

    def close(self, title: str) -> None:
        self._swaymsg(f"[con_id={self._con(title)}] kill")

    # --- optional ---------------------------------------------------------------

    def window_icon(self, title: str) -> str | None:
        # The compositor shows the icon of the desktop entry the app id names.
        node = self._node(title)
        return node.get("app_id") if node else None
