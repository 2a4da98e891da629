"""The accessibility tree (AT-SPI) of a session, read as a screen reader reads
it: applications, their windows, the controls in them, each with its role, name,
description, states and extents.

The tree is read over the session's accessibility bus with GLib's D-Bus client
(the calls libatspi makes, with Atspi's own tables for roles and states). A
role is an Atspi.Role, the number on the bus, which every AT-SPI version
means alike; its name is only for reading (AT-SPI 2.46 names the button role
"push button", 2.56 "button").
libatspi itself keeps one connection for the whole process, which cannot be
opened anew for another session, and caches what it has read; here each
session has its own connection, every read asks the program afresh, and every
call carries a deadline: a program that does not answer fails the read with
A11yError instead of stopping the test. Waits retry until their own deadline.
"""

from __future__ import annotations

import dataclasses
import time
from typing import Callable, Iterator

import gi

gi.require_version("Atspi", "2.0")
gi.require_version("Gio", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

REGISTRY = "org.a11y.atspi.Registry"
REGISTRY_PATH = "/org/a11y/atspi/registry"
ROOT = "/org/a11y/atspi/accessible/root"
ACCESSIBLE = "org.a11y.atspi.Accessible"
OBJECT_EVENTS = "org.a11y.atspi.Event.Object"
#: The events a screen reader listens for that the scenarios check: a text's
#: changes, and a name's, description's or value's.
LISTENED = ("object:text-changed", "object:property-change")
# Long enough for a busy program under the sanitizers to answer.
CALL_MS = 1500

Role = Atspi.Role

#: The roles of top-level windows.
WINDOW_ROLES = {Role.FRAME, Role.DIALOG, Role.ALERT, Role.WINDOW, Role.FILE_CHOOSER, Role.COLOR_CHOOSER}
#: Tables whose cells are not read while the table is not showing, as a
#: screen reader reads none: Qt 6.8 ends the program when asked for the state
#: of a cell of a table that was never shown (the file dialog's detail view,
#: behind its list).
TABLE_ROLES = {Role.TABLE, Role.TREE, Role.TREE_TABLE}


class A11yError(RuntimeError):
    """A read of the tree that failed: no answer in time (timed_out), or a
    node or program that has gone."""

    def __init__(self, message: str, timed_out: bool = False) -> None:
        super().__init__(message)
        self.timed_out = timed_out


def role_of(number: int) -> Role | int:
    """The role of a number on the bus (the number itself where this AT-SPI
    knows none)."""
    try:
        return Role(number)
    except ValueError:
        return number


def role_name(role: Role | int) -> str:
    """The role's name as this AT-SPI version prints it: for reading only."""
    try:
        return Atspi.role_get_name(Role(role))
    except ValueError:
        return f"role {int(role)}"


def state_names(words: list[int]) -> frozenset[str]:
    names = set()
    for word_index, word in enumerate(words):
        for bit in range(32):
            if word & (1 << bit):
                try:
                    names.add(Atspi.StateType(word_index * 32 + bit).value_nick)
                except ValueError:
                    pass
    return frozenset(names)


class Tree:
    """The accessibility tree of one session."""

    def __init__(self, env: dict[str, str]) -> None:
        address = env.get("AT_SPI_BUS_ADDRESS")
        flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
        try:
            if not address:
                session = Gio.DBusConnection.new_for_address_sync(env["DBUS_SESSION_BUS_ADDRESS"], flags, None, None)
                (address,) = self._call_on(
                    session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None, "(s)", 5000
                )
                session.close_sync(None)
            self.bus = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)
        except GLib.Error as error:
            raise A11yError(f"cannot reach the accessibility bus: {error.message}") from error

    def close(self) -> None:
        try:
            self.bus.close_sync(None)
        except GLib.Error:
            pass

    def listen(self) -> None:
        """Registers the events of LISTENED with the registry, as a screen
        reader does: from then on the programs send them (a toolkit asks the
        registry which events are wanted as it starts, and again whenever one
        is registered)."""
        for kind in LISTENED:
            self.call(REGISTRY, REGISTRY_PATH, REGISTRY, "RegisterEvent", GLib.Variant("(sass)", (kind, [], "")))

    def events(self, member: str) -> Events:
        """The object events of a kind (the D-Bus signal: TextChanged,
        PropertyChange) sent from now on."""
        return Events(self.bus, member)

    @staticmethod
    def _call_on(bus, name, path, interface, method, args, reply, timeout):
        try:
            result = bus.call_sync(
                name,
                path,
                interface,
                method,
                args,
                GLib.VariantType(reply) if reply else None,
                Gio.DBusCallFlags.NONE,
                timeout,
                None,
            )
        except GLib.Error as error:
            timed_out = error.matches(Gio.io_error_quark(), Gio.IOErrorEnum.TIMED_OUT)
            raise A11yError(f"{method} on {name}{path}: {error.message}", timed_out) from error
        return result.unpack()

    def call(self, name: str, path: str, interface: str, method: str, args=None, reply=None):
        return self._call_on(self.bus, name, path, interface, method, args, reply, CALL_MS)

    def applications(self) -> list[Node]:
        (children,) = self.call(REGISTRY, ROOT, ACCESSIBLE, "GetChildren", None, "(a(so))")
        return [Node(self, name, path) for name, path in children]

    def application(self, pid: int) -> Node | None:
        """The application of a process, once it has put itself on the bus."""
        for app in self.applications():
            try:
                (owner,) = self.call(
                    "org.freedesktop.DBus",
                    "/org/freedesktop/DBus",
                    "org.freedesktop.DBus",
                    "GetConnectionUnixProcessID",
                    GLib.Variant("(s)", (app.bus_name,)),
                    "(u)",
                )
            except A11yError:
                continue
            if owner == pid:
                return app
        return None


@dataclasses.dataclass(frozen=True)
class Node:
    """One accessible object; every property is read afresh."""

    tree: Tree = dataclasses.field(repr=False, compare=False)
    bus_name: str
    path: str

    def _call(self, interface: str, method: str, args=None, reply=None):
        return self.tree.call(self.bus_name, self.path, interface, method, args, reply)

    def _property(self, name: str):
        (value,) = self._call(
            "org.freedesktop.DBus.Properties", "Get", GLib.Variant("(ss)", (ACCESSIBLE, name)), "(v)"
        )
        return value

    @property
    def name(self) -> str:
        return self._property("Name")

    @property
    def description(self) -> str:
        return self._property("Description")

    @property
    def role(self) -> Role | int:
        (number,) = self._call(ACCESSIBLE, "GetRole", None, "(u)")
        return role_of(number)

    @property
    def states(self) -> frozenset[str]:
        (words,) = self._call(ACCESSIBLE, "GetState", None, "(au)")
        return state_names(words)

    @property
    def children(self) -> list[Node]:
        (children,) = self._call(ACCESSIBLE, "GetChildren", None, "(a(so))")
        return [Node(self.tree, name, path) for name, path in children]

    def extents(self, relative_to_window: bool = False) -> tuple[int, int, int, int]:
        """x, y, width, height: on the screen, or in the window's client area.
        On Wayland a program does not know where its windows lie: its screen
        extents are window-relative there too."""
        (rect,) = self._call(
            "org.a11y.atspi.Component",
            "GetExtents",
            GLib.Variant("(u)", (1 if relative_to_window else 0,)),
            "((iiii))",
        )
        return tuple(rect)

    @property
    def text(self) -> str:
        """The text of an editable or text node."""
        (text,) = self._call("org.a11y.atspi.Text", "GetText", GLib.Variant("(ii)", (0, -1)), "(s)")
        return text

    @property
    def shown(self) -> bool:
        return {"showing", "visible"} <= self.states

    def walk(self, depth: int = 0) -> Iterator[tuple[int, Node]]:
        """This node and all below it, depth first, each with its depth; not
        the cells of a table that is not showing (TABLE_ROLES)."""
        yield depth, self
        if self.role in TABLE_ROLES and "showing" not in self.states:
            return
        for child in self.children:
            yield from child.walk(depth + 1)

    def find(self, role: Role, name: str | Callable[[str], bool] | None = None) -> Node | None:
        """The first node below this one of the role whose name is name (or
        for which name(text) holds)."""
        for _, node in self.walk():
            if node is self or node.role != role:
                continue
            if name is None or (name(node.name) if callable(name) else node.name == name):
                return node
        return None


@dataclasses.dataclass(frozen=True)
class Event:
    """One object event: its detail (insert, delete; accessible-name...),
    its two numbers (a text change's offset and length) and, for a text
    change, the text."""

    bus_name: str
    path: str
    detail: str
    offset: int
    length: int
    text: str | None


class Events:
    """The object events of one kind gathered off the bus while they last
    (a screen reader's listener); a read takes the ones that have arrived."""

    def __init__(self, bus: Gio.DBusConnection, member: str) -> None:
        self.bus = bus
        self.seen: list[Event] = []
        self.subscription = bus.signal_subscribe(
            None, OBJECT_EVENTS, member, None, None, Gio.DBusSignalFlags.NONE, self._arrived
        )

    def _arrived(self, bus, sender, path, interface, member, parameters) -> None:
        detail, offset, length, data = parameters.unpack()[:4]
        self.seen.append(Event(sender, path, detail, offset, length, data if isinstance(data, str) else None))

    def of(self, node: Node) -> list[Event]:
        """The events of one object that have arrived."""
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass
        return [e for e in self.seen if (e.bus_name, e.path) == (node.bus_name, node.path)]

    def stop(self) -> None:
        self.bus.signal_unsubscribe(self.subscription)


def windows(app: Node) -> list[Node]:
    """The application's top-level windows, shown or not."""
    return [child for child in app.children if child.role in WINDOW_ROLES]


def shown_windows(app: Node) -> list[tuple[Role | int, str, Node]]:
    """(role, name, node) of each top-level window that is shown."""
    found = []
    for window in windows(app):
        if window.shown:
            found.append((window.role, window.name, window))
    return found


def dump(node: Node) -> str:
    """Role, name and description of every node, indented by depth: what a
    screen reader can tell of a window. Nodes that are not shown (a closed
    menu's items, hidden labels) are marked so."""
    lines = []
    for depth, each in node.walk():
        description = each.description
        line = f"{'  ' * depth}[{role_name(each.role)}] {each.name!r}"
        if description:
            line += f" ({description!r})"
        if "showing" not in each.states:
            line += " (hidden)"
        lines.append(line)
    return "\n".join(lines)


def retrying(read: Callable[[], object], seconds: float) -> object:
    """A read that is tried again while the program does not answer, for at
    most seconds."""
    end = time.monotonic() + seconds
    while True:
        try:
            return read()
        except A11yError:
            if time.monotonic() >= end:
                raise
            time.sleep(0.1)
