"""The question a desktop asks a program whether it still responds: X's
_NET_WM_PING (an extended window manager hint), sent to one of its windows
as a window manager sends it. The program answers by sending the message back
to the root window, where every client that listens for the root's structure
events receives it."""

from __future__ import annotations

import os
import select
import time

import Xlib.display
import Xlib.X
from Xlib.protocol import event as xevent
from Xlib.protocol import request as xrequest


class Pinger:
    """Pings one window over a connection of its own: python-xlib's bare one,
    without extensions, whose event codes it would otherwise keep in tables
    common to all its connections (sessions/gnome.py says why that matters)."""

    def __init__(self, display: str, window: int, xauthority: str | None = None) -> None:
        saved = os.environ.get("XAUTHORITY")
        if xauthority:
            os.environ["XAUTHORITY"] = xauthority
        try:
            self.x = Xlib.display._BaseDisplay(display)
        finally:
            if saved is None:
                os.environ.pop("XAUTHORITY", None)
            else:
                os.environ["XAUTHORITY"] = saved
        self.window = window
        root = self.x.info.roots[0].root
        self.root = getattr(root, "id", root)
        self.protocols = self._atom("WM_PROTOCOLS")
        self.ping_atom = self._atom("_NET_WM_PING")
        xrequest.ChangeWindowAttributes(
            display=self.x, window=self.root, attrs={"event_mask": Xlib.X.StructureNotifyMask}
        )
        self.stamp = 0

    def _atom(self, name: str) -> int:
        return xrequest.InternAtom(display=self.x, name=name, only_if_exists=False).atom

    def ping(self, seconds: float) -> float | None:
        """The seconds until the program answered, or None when it did not
        within seconds."""
        self.stamp += 1
        message = xevent.ClientMessage(
            window=self.window, client_type=self.protocols, data=(32, [self.ping_atom, self.stamp, self.window, 0, 0])
        )
        xrequest.SendEvent(
            display=self.x, propagate=False, destination=self.window, event_mask=Xlib.X.NoEventMask, event=message
        )
        self.x.flush()
        asked = time.monotonic()
        while True:
            while self.x.pending_events():
                answer = self.x.next_event()
                if (
                    answer.type == Xlib.X.ClientMessage
                    and answer.client_type == self.protocols
                    and list(answer.data[1][:2]) == [self.ping_atom, self.stamp]
                ):
                    return time.monotonic() - asked
            left = asked + seconds - time.monotonic()
            if left <= 0:
                return None
            select.select([self.x.fileno()], [], [], left)

    def close(self) -> None:
        try:
            self.x.close()
        except Exception:
            pass
