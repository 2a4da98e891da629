"""Processes that the sessions and the tests start, and the one way of waiting.

Only processes started here are ever signalled, by their own ids.
"""

from __future__ import annotations

import os
import pathlib
import shutil
import signal
import subprocess
import time
from typing import Callable, TypeVar

T = TypeVar("T")

#: Where the session's programs find their tools (and a player's games).
PATH = "/usr/local/bin:/usr/bin:/bin:/usr/games"


class Process:
    """A process of ours, its output in a log file."""

    def __init__(
        self,
        args: list[str],
        log: pathlib.Path,
        env: dict[str, str],
        cwd: pathlib.Path | None = None,
        pass_fds: tuple[int, ...] = (),
        stdin: int | None = subprocess.DEVNULL,
        stdout: int | None = None,
    ) -> None:
        self.args = args
        self.log = log
        with open(log, "ab") as out:
            self.popen = subprocess.Popen(
                args,
                env=env,
                cwd=cwd,
                stdin=stdin,
                stdout=stdout if stdout is not None else out,
                stderr=out,
                pass_fds=pass_fds,
            )
        self.pid = self.popen.pid

    def alive(self) -> bool:
        return self.popen.poll() is None

    @property
    def status(self) -> int | None:
        return self.popen.poll()

    def signal(self, number: int) -> None:
        if self.alive():
            try:
                os.kill(self.pid, number)
            except ProcessLookupError:
                pass

    def stop(self, grace: float = 3.0) -> None:
        """Politely first, then for sure."""
        if self.alive():
            self.signal(signal.SIGCONT)
            self.signal(signal.SIGTERM)
            try:
                self.popen.wait(grace)
            except subprocess.TimeoutExpired:
                self.signal(signal.SIGKILL)
        try:
            self.popen.wait(10)
        except subprocess.TimeoutExpired:
            pass
        for stream in (self.popen.stdin, self.popen.stdout):
            if stream:
                stream.close()

    def tail(self, lines: int = 20) -> str:
        try:
            text = self.log.read_text(errors="replace").splitlines()
        except OSError:
            return ""
        return "\n".join(text[-lines:])


def wait_for(
    condition: Callable[[], T],
    seconds: float,
    alive: Callable[[], bool] | None = None,
    every: float = 0.1,
) -> T | None:
    """Polls condition until it gives a true value, for at most seconds, and
    returns that value (None when the deadline passed). Gives up early when
    alive() turns false, after one last try, since the process may have ended
    just after doing what was waited for."""
    end = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if alive is not None and not alive():
            return condition() or None
        if time.monotonic() >= end:
            return None
        time.sleep(every)


def run(args: list[str], seconds: float = 20, **kwargs) -> subprocess.CompletedProcess:
    """A short tool run that never hangs: killed at its deadline."""
    return subprocess.run(args, timeout=seconds, capture_output=True, **kwargs)


def dump_stacks(pid: int, out: pathlib.Path) -> None:
    """What a process that would not end is doing: each thread's state and
    kernel stack, the same for its children, and the threads' stacks as gdb
    sees them where it can attach."""
    lines: list[str] = []
    children = [pid]
    for task in pathlib.Path(f"/proc/{pid}/task").glob("*"):
        try:
            children += [int(c) for c in (task / "children").read_text().split()]
        except OSError:
            pass
    for child in children:
        proc = pathlib.Path(f"/proc/{child}")
        try:
            cmdline = (proc / "cmdline").read_bytes().replace(b"\0", b" ").decode(errors="replace")
        except OSError:
            continue
        lines.append(f"process {child}: {cmdline}")
        for task in sorted(proc.glob("task/*")):

            def read(name: str) -> str:
                try:
                    return (task / name).read_text(errors="replace").strip()
                except OSError:
                    return ""

            state = read("stat").rpartition(")")[2].split()[:1]
            lines.append(f"  thread {task.name} ({read('comm')}): state {' '.join(state)}, in {read('wchan')}")
            lines += ["      " + line for line in read("stack").splitlines()]
    if shutil.which("gdb"):
        try:
            gdb = run(["gdb", "-p", str(pid), "-batch", "-nx", "-ex", "thread apply all bt"], 60, text=True)
            lines += [line for line in gdb.stdout.splitlines() if line.startswith(("Thread", "#"))]
        except subprocess.TimeoutExpired:
            lines.append("gdb did not answer within 60 s")
    out.write_text("\n".join(lines) + "\n")


def session_user() -> tuple[str, int, int, list[str]]:
    """The user a session's programs run as when the session cannot run as
    root (sway refuses to): nobody when we are root, else ourselves. Gives the
    name, uid, gid and the command prefix that runs a program as that user."""
    if os.geteuid() != 0:
        import pwd

        return (pwd.getpwuid(os.getuid()).pw_name, os.getuid(), os.getgid(), [])
    import pwd

    nobody = pwd.getpwnam("nobody")
    prefix = ["setpriv", f"--reuid={nobody.pw_uid}", f"--regid={nobody.pw_gid}", "--clear-groups", "--"]
    return ("nobody", nobody.pw_uid, nobody.pw_gid, prefix)


def user_dir(folder: pathlib.Path, owner: tuple[int, int]) -> pathlib.Path:
    """A folder of the user's, for none but them."""
    folder.mkdir(mode=0o700, parents=True, exist_ok=True)
    os.chmod(folder, 0o700)
    if os.geteuid() == 0 and owner != (0, 0):
        os.chown(folder, *owner)
    return folder
