"""A session bus of the session's own, as a logged-in desktop has one, with its
accessibility bus, and AT-SPI switched on as a screen reader switches it on:
the session's user sets the org.a11y.Status IsEnabled property of the bus
launcher. Toolkits read that property when they start and then put their
windows on the accessibility bus; nothing in a program's environment asks them
to.
"""

from __future__ import annotations

import os
import pathlib

from .processes import Process, run, wait_for

A11Y_BUS = "org.a11y.Bus"
A11Y_PATH = "/org/a11y/bus"
PROPERTIES = "org.freedesktop.DBus.Properties"


class SessionBus:
    """dbus-daemon --session on RUNTIME/bus, run as the session's user. With
    accessibility, AT-SPI is switched on; without, the accessibility bus is
    only started, as a desktop's first toolkit program starts it, and no
    program puts its windows there (a desktop without a screen reader)."""

    def __init__(self, accessibility: bool = True) -> None:
        self.accessibility = accessibility
        self.daemon: Process | None = None
        self.launcher_pid: int | None = None
        self.address = ""
        self.a11y_address = ""
        self.runtime: pathlib.Path | None = None
        self.prefix: list[str] = []
        self.env: dict[str, str] = {}

    def start(self, workdir: pathlib.Path, runtime: pathlib.Path, prefix: list[str], env: dict[str, str]) -> None:
        """prefix runs a program as the session's user; env is what the bus
        gives the services it activates (DISPLAY or WAYLAND_DISPLAY...). Its
        log is workdir/bus.log."""
        self.runtime, self.prefix = runtime, prefix
        self.env = env | {"XDG_RUNTIME_DIR": str(runtime)}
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
                env=self.env,
                pass_fds=(write_end,),
            )
            os.close(write_end)
            write_end = -1
            # The daemon prints its address once it listens, or ends.
            with os.fdopen(read_end, "r") as printed:
                read_end = -1
                self.address = printed.readline().strip()
        finally:
            for fd in (read_end, write_end):
                if fd >= 0:
                    os.close(fd)
        if not self.address:
            raise RuntimeError("the session bus printed no address")
        if self.accessibility:
            # Activates the launcher, which starts the accessibility bus.
            self._send(A11Y_BUS, A11Y_PATH, f"{PROPERTIES}.Set", "string:org.a11y.Status", "string:IsEnabled",
                       "variant:boolean:true")
            enabled = self._send(A11Y_BUS, A11Y_PATH, f"{PROPERTIES}.Get", "string:org.a11y.Status",
                                 "string:IsEnabled")
            if enabled.split() != ["variant", "boolean", "true"]:
                raise RuntimeError(f"the accessibility bus launcher did not take IsEnabled: {enabled.strip()}")
        self.a11y_address = self._send(A11Y_BUS, A11Y_PATH, "org.a11y.Bus.GetAddress").strip()
        owner = self._send("org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus.GetConnectionUnixProcessID", f"string:{A11Y_BUS}")
        self.launcher_pid = int(owner.split()[-1])

    def _send(self, name: str, path: str, method: str, *args: str) -> str:
        """A call on the session bus as the session's user: a bus of another
        user takes no connection of ours, even a root one's."""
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
                wait_for(lambda: _ended(pid), 3)
            except ProcessLookupError:
                pass
        if self.daemon:
            self.daemon.stop()
            self.daemon = None

    def a11y_env(self) -> dict[str, str]:
        return {"DBUS_SESSION_BUS_ADDRESS": self.address, "AT_SPI_BUS_ADDRESS": self.a11y_address}


def _ended(pid: int) -> bool:
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rpartition(")")[2].split()[0] == "Z"
    except OSError:
        return True
