"""A session bus of the session's own, as a logged-in desktop has one, with its
accessibility bus, and AT-SPI switched on as a screen reader switches it on:
by setting the org.a11y.Status IsEnabled property of the bus launcher. Toolkits
read that property when they start and then put their windows on the
accessibility bus; nothing in a program's environment asks them to.
"""

from __future__ import annotations

import os
import pathlib

from .processes import Process, run, wait_for

A11Y_BUS = "org.a11y.Bus"
A11Y_PATH = "/org/a11y/bus"


class SessionBus:
    """dbus-daemon --session on RUNTIME/bus, run with prefix (as the session's
    user); what it activates (the accessibility bus launcher) gets env."""

    def __init__(self) -> None:
        self.daemon: Process | None = None
        self.launcher_pid: int | None = None
        self.address = ""
        self.a11y_address = ""

    def start(self, workdir: pathlib.Path, runtime: pathlib.Path, prefix: list[str], env: dict[str, str]) -> None:
        read_end, write_end = os.pipe()
        try:
            self.daemon = Process(
                prefix
                + [
                    "dbus-daemon",
                    "--session",
                    "--nofork",
                    "--nopidfile",
                    f"--address=unix:path={runtime}/bus",
                    f"--print-address={write_end}",
                ],
                workdir / "bus.log",
                env=env | {"XDG_RUNTIME_DIR": str(runtime)},
                pass_fds=(write_end,),
            )
            os.close(write_end)
            write_end = -1
            with os.fdopen(read_end, "r") as printed:
                read_end = -1
                line = printed.readline().strip()
        finally:
            for fd in (read_end, write_end):
                if fd >= 0:
                    os.close(fd)
        if not line:
            raise RuntimeError("the session bus printed no address")
        self.address = line
        self.prefix = prefix
        self.env = env
        # The session's user asks, as a screen reader of the session does; the
        # bus activates the launcher, which starts the accessibility bus.
        self._send(A11Y_BUS, A11Y_PATH, "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                   "string:IsEnabled", "variant:boolean:true")
        if self._send(A11Y_BUS, A11Y_PATH, "org.freedesktop.DBus.Properties.Get", "string:org.a11y.Status",
                      "string:IsEnabled").split() != ["variant", "boolean", "true"]:
            raise RuntimeError("the accessibility bus launcher did not take IsEnabled")
        self.a11y_address = self._send(A11Y_BUS, A11Y_PATH, "org.a11y.Bus.GetAddress").strip()
        owner = self._send("org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus.GetConnectionUnixProcessID", f"string:{A11Y_BUS}").split()
        self.launcher_pid = int(owner[-1])

    def _send(self, name: str, path: str, method: str, *args: str) -> str:
        result = run(
            self.prefix + ["dbus-send", "--session", "--print-reply=literal", f"--dest={name}", path, method, *args],
            20,
            env=self.env | {"DBUS_SESSION_BUS_ADDRESS": self.address},
        )
        if result.returncode != 0:
            raise RuntimeError(f"{method} on the session bus: {result.stderr.decode(errors='replace').strip()}")
        return result.stdout.decode()

    def stop(self) -> None:
        # The launcher takes its accessibility bus with it.
        if self.launcher_pid:
            pid, self.launcher_pid = self.launcher_pid, None
            try:
                os.kill(pid, 15)
                wait_for(lambda: not os.path.exists(f"/proc/{pid}") or _zombie(pid), 3)
            except ProcessLookupError:
                pass
        if self.daemon:
            self.daemon.stop()
            self.daemon = None

    def a11y_env(self) -> dict[str, str]:
        return {"DBUS_SESSION_BUS_ADDRESS": self.address, "AT_SPI_BUS_ADDRESS": self.a11y_address}


def _zombie(pid: int) -> bool:
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rpartition(")")[2].split()[0] == "Z"
    except OSError:
        return True
