"""The sessions the end-to-end tests run in, by name (base.py: the interface).

A further session's module adds itself here: sessions/gnome.py ends with

    from . import SESSIONS
    SESSIONS["gnome"] = GnomeSession

and is imported below when it is present.
"""

from __future__ import annotations

import pathlib

from .base import Rect, Session, SessionError, SessionUnavailable
from .sway import SwaySession
from .x11 import X11DesktopSession, X11Session

SESSIONS: dict[str, type[Session]] = {
    "x11": X11Session,
    "x11-wm": X11DesktopSession,
    "wayland": SwaySession,
}

if (pathlib.Path(__file__).parent / "gnome.py").exists():
    from . import gnome  # noqa: F401,E402

__all__ = ["SESSIONS", "Rect", "Session", "SessionError", "SessionUnavailable"]
