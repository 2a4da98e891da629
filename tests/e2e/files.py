"""The program's files as it writes them: Windows-1251 text, every line ended
by CR LF, time stamps "dd.mm.yyyy hh:nn:ss"."""

from __future__ import annotations

import datetime
import pathlib
import re

STAMP = re.compile(rb"[0-9]{2}\.[0-9]{2}\.[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}")


def cp1251_lines(*lines: str) -> bytes:
    return b"".join(line.encode("cp1251") + b"\r\n" for line in lines)


def write_lines(path: pathlib.Path, *lines: str) -> None:
    path.write_bytes(cp1251_lines(*lines))


def read_lines(path: pathlib.Path) -> list[str]:
    """A figure file's lines, as the program reads them."""
    return path.read_bytes().decode("cp1251").replace("\r\n", "\n").split("\n")[:-1]


def has_text(path: pathlib.Path, text: str) -> bool:
    """Whether a file of the program's holds the text (given in UTF-8)."""
    try:
        return text.encode("cp1251") in path.read_bytes()
    except OSError:
        return False


def shown(data: bytes) -> str:
    """File bytes for a report: Windows-1251 shown as text, line ends marked."""
    return "\n".join("    " + line for line in data.decode("cp1251", "replace").replace("\r", "^M").split("\n"))


def differs_from_lines(path: pathlib.Path, lines: list[str], since: float, until: float) -> str | None:
    """None when the file holds exactly these lines, "<stamp>" standing for any
    time stamp, and every stamp lies within [since - 1, until + 1] (seconds of
    the epoch); else what is wrong."""
    try:
        data = path.read_bytes()
    except OSError:
        return f"{path.name} is missing"
    expected = cp1251_lines(*lines)
    masked = STAMP.sub(b"<stamp>", data)
    if masked != expected:
        return (
            f"{path.name} differs; expected, then found (CP1251 shown as UTF-8):\n"
            f"{shown(expected)}\n    ---\n{shown(data)}"
        )
    for stamp in STAMP.findall(data):
        try:
            moment = datetime.datetime.strptime(stamp.decode(), "%d.%m.%Y %H:%M:%S").timestamp()
        except ValueError:
            return f"time stamp {stamp.decode()} is no date"
        if not since - 1 <= moment <= until + 1:
            return f"time stamp {stamp.decode()} is not a time of this run"
    return None


def differs_from_bytes(path: pathlib.Path, expected: bytes) -> str | None:
    try:
        data = path.read_bytes()
    except OSError:
        return f"{path.name} is missing"
    if data == expected:
        return None
    return f"{path.name} differs; expected, then found:\n    {expected!r}\n    ---\n    {data[:400]!r}"
