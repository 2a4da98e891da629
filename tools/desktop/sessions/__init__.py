"""The sessions the end-to-end tests run in, by name (base.py: the interface)."""

from __future__ import annotations

from .base import Rect, Session, SessionError, SessionUnavailable
from .gnome import GnomeSession
from .sway import SwaySession
from .x11 import X11DesktopSession, X11Session

SESSIONS: dict[str, type[Session]] = {
    "x11": X11Session,
    "x11-wm": X11DesktopSession,
    "wayland": SwaySession,
    "gnome": GnomeSession,
}

__all__ = ["SESSIONS", "Rect", "Session", "SessionError", "SessionUnavailable"]
