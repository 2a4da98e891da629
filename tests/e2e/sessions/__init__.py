"""The sessions the end-to-end tests run in, by name (base.py: the interface).

The GNOME session, sessions/gnome.py, is added when it is present: its class
GnomeSession, unless the module has put itself here already.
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
    from . import gnome  # noqa: E402

    SESSIONS.setdefault("gnome", gnome.GnomeSession)

__all__ = ["SESSIONS", "Rect", "Session", "SessionError", "SessionUnavailable"]
