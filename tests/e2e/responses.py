"""Whether the program answers while it holds. A probe asks it again and
again, one question after another: the desktop's ping of the main window
(where the session has one) and a read of a node's name in the accessibility
tree. Each answer goes into one timeline with the moments it was asked and
answered, beside the scenario's own moments (a key sent, a file read), so
that a scenario can tell in what order things happened. The deadline of every
question is far longer than any hold: an answer that a hold delays is still
measured."""

from __future__ import annotations

import dataclasses
import statistics
import time
from typing import Callable, TypeVar

from gi.repository import Gio, GLib

from desktop import a11y

from .program import Scenario, Window

T = TypeVar("T")

DEADLINE = 10.0
#: A round of questions at most this often (seconds).
PACE = 0.05


@dataclasses.dataclass
class Answer:
    """One question and its answer, or a moment of the scenario's own (a
    note, asked and answered at once). answered is None when no answer came
    within the deadline."""

    kind: str
    asked: float
    answered: float | None
    text: str = ""

    @property
    def latency(self) -> float | None:
        return None if self.answered is None else self.answered - self.asked


def call(node: a11y.Node, interface: str, method: str, args: GLib.Variant | None, reply: str):
    """A call to a node of the tree with the probe's deadline."""
    result = node.tree.bus.call_sync(
        node.bus_name,
        node.path,
        interface,
        method,
        args,
        GLib.VariantType(reply),
        Gio.DBusCallFlags.NONE,
        int(DEADLINE * 1000),
        None,
    )
    return result.unpack()


def press(node: a11y.Node) -> bool:
    """Does the node's "Press" action through the accessibility bus, as a
    screen reader does when the user activates it."""
    (actions,) = call(node, "org.a11y.atspi.Action", "GetActions", None, "(a(sss))")
    index = next(i for i, (name, _, _) in enumerate(actions) if name.lower() == "press")
    (done,) = call(node, "org.a11y.atspi.Action", "DoAction", GLib.Variant("(i)", (index,)), "(b)")
    return done


def find_named(window: Window, named: Callable[[str], bool]) -> a11y.Node | None:
    """The first node of the window whose name satisfies named, of any role."""
    for _, node in window.node.walk():
        if node is not window.node and named(node.name):
            return node
    return None


class Probe:
    """The questions to one main window, and the timeline of their answers."""

    def __init__(self, s: Scenario, main: Window, watched: a11y.Node) -> None:
        self.s = s
        self.watched = watched
        self.pinger = s.session.pinger(main.title)
        self.timeline: list[Answer] = []

    def close(self) -> None:
        if self.pinger:
            self.pinger.close()

    def note(self, kind: str, text: str = "") -> Answer:
        now = time.monotonic()
        answer = Answer(kind, now, now, text)
        self.timeline.append(answer)
        return answer

    def asking(self, kind: str, question: Callable[[], str]) -> Answer:
        """Asks, and notes the answer: question gives its text, or fails."""
        asked = time.monotonic()
        try:
            text = question()
            answered = time.monotonic()
        except (GLib.Error, a11y.A11yError, StopIteration) as error:
            text, answered = f"no answer: {error}", None
        answer = Answer(kind, asked, answered, text)
        self.timeline.append(answer)
        return answer

    def ping(self) -> Answer | None:
        if self.pinger is None:
            return None
        asked = time.monotonic()
        latency = self.pinger.ping(DEADLINE)
        answer = Answer("ping", asked, None if latency is None else asked + latency)
        self.timeline.append(answer)
        return answer

    def read(self) -> Answer:
        """The watched node's name, as a screen reader reads it."""
        return self.asking(
            "tree",
            lambda: call(
                self.watched,
                "org.freedesktop.DBus.Properties",
                "Get",
                GLib.Variant("(ss)", (a11y.ACCESSIBLE, "Name")),
                "(v)",
            )[0],
        )

    def until(self, condition: Callable[[], T], seconds: float) -> T | None:
        """Rounds of a ping and a read, each followed by condition (which may
        look and note for itself), until it holds or seconds have passed."""
        end = time.monotonic() + seconds
        while time.monotonic() < end and self.s.alive():
            started = time.monotonic()
            self.ping()
            self.read()
            found = condition()
            if found:
                return found
            time.sleep(max(0.0, started + PACE - time.monotonic()))
        return None

    # --- the timeline ----------------------------------------------------------------

    def answers(self, kind: str, since: float = float("-inf"), until: float = float("inf")) -> list[Answer]:
        return [a for a in self.timeline if a.kind == kind and since <= a.asked <= until]

    def answered_between(self, kind: str, after: float, before: float) -> list[Answer]:
        """The questions of a kind asked after one moment and answered before
        another."""
        return [
            a for a in self.answers(kind) if a.asked >= after and a.answered is not None and a.answered <= before
        ]

    def summary(self, kind: str, answers: list[Answer]) -> str:
        times = sorted(a.latency * 1000 for a in answers if a.latency is not None)
        lost = sum(a.answered is None for a in answers)
        if not times:
            return f"{kind}: none answered" + (f", {lost} without an answer" if lost else "")
        return (
            f"{kind}: {len(times)} answered, median {statistics.median(times):.1f} ms, "
            f"worst {times[-1]:.1f} ms" + (f", {lost} without an answer within {DEADLINE:.0f} s" if lost else "")
        )

    def keep(self, name: str, holds: list[tuple[float, float]]) -> list[str]:
        """Writes the timeline and the latencies' summary (over the whole
        timeline, and of the questions asked and answered within the spans
        known to lie in holds) as an artefact; gives the summary's lines."""
        start = self.timeline[0].asked if self.timeline else 0.0

        def within(a: Answer) -> bool:
            return any(begin <= a.asked and (a.answered is None or a.answered <= end) for begin, end in holds)

        lines = []
        for kind in ("ping", "tree"):
            every = self.answers(kind)
            if every:
                lines.append("all the game, " + self.summary(kind, every))
                lines.append("in the holds, " + self.summary(kind, [a for a in every if within(a)]))
        with open(self.s.artefacts / f"{name}-responses.txt", "w") as out:
            out.write("\n".join(lines) + "\n\n")
            out.write("seconds from the first question; kind; latency in ms (or the moment of a note); text\n")
            for a in self.timeline:
                latency = "-" if a.latency is None else f"{a.latency * 1000:.1f}"
                out.write(f"{a.asked - start:8.3f} {a.kind:6} {latency:>8} {a.text!r}\n")
        return lines
