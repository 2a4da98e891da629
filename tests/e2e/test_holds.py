"""The program answers while the game holds. Through two games lost at their
miss, the desktop's ping of the main window (where the session is X or
XWayland) and a screen reader's reads of the score panel are answered again
and again, also while the game holds after the miss and at the game's end,
and the loss text is read in the tree while it is on the screen. F2 sent
while the first game holds at its end starts the next game after that hold;
a screen reader's press of "Вызов справки" while the second game holds at its
end is answered at once and opens the help viewer after that hold. The
answers' latencies are kept in holds-responses.txt and printed."""

from __future__ import annotations

import pathlib

from desktop import a11y

from . import responses, steps
from .files import cp1251_lines, write_lines
from .pictures import FUCHSIA, RED, count_colour

HELP = 'Справка по программе "Брамвель"'
LOST = ", Вы проиграли!"
NEW_GAME = "   Новая игра. Скорость: 1; размер поля: 40*40"
MISS = "   Мимо ползунка! Счет: 6; скорость: 1; тур: 1; размер поля: 40*40. Файл: {}.игра"

# Centred on the 40 x 40 field, the figure's 30 lines fill rows 5 to 34. The
# ball, from (20, 38) up and to the right, meets the cube at (23, 34) straight
# above it at its fourth step and turns down; not met by the paddle where the
# round puts it (columns 18 to 22), it misses at its seventh step, entering
# cell (27, 39). The cube at (0, 5) stays, so the tour is not won.
FIGURE = ["2" + "0" * 39, *["0" * 40] * 28, "0" * 23 + "2" + "0" * 16]


def count_in(log: pathlib.Path, text: str) -> int:
    try:
        return log.read_bytes().count(text.encode("cp1251"))
    except OSError:
        return 0


def test_holds(scenario):
    with scenario("holds") as s:
        folder = s.new_folder("Игра 4")
        log = folder / "Брамвель-1.txt"
        figure = folder / "Стандарт - Кубик-1.игра"
        write_lines(figure, *FIGURE)
        s.give(figure)
        s.start()
        main, field = steps.start_up(s, "type")

        panel = s.require(
            a11y.retrying(lambda: responses.find_named(main, lambda name: name.startswith("Счет:")), 10),
            "the score panel is in the tree",
        )
        help_item = s.require(
            a11y.retrying(lambda: responses.find_named(main, lambda name: name == "Вызов справки"), 10),
            'the menu item "Вызов справки" is in the tree',
        )
        probe = responses.Probe(s, main, panel)
        if probe.pinger is None:
            s.say("     (no ping from one client to another here: the tree's answers show the program's loop running)")
        kinds = [("ping", "the desktop's ping")] if probe.pinger else []
        kinds.append(("tree", "a read of the score panel"))
        holds: list[tuple[float, float]] = []
        cell = field(271, 391, 9, 9)
        try:
            s.press(main, "F2")
            for game in (1, 2):
                said = f"game {game}:"

                # The miss: the marked cell on the screen, held for a second.
                def marked() -> responses.Answer | None:
                    look = s.look(main)
                    if look is not None and count_colour(look, FUCHSIA, cell) == 81:
                        s.keep(f"miss-mark-{game}", look)
                        return probe.note("mark")
                    return None

                mark = s.require(probe.until(marked, 30), f"{said} the miss mark is on the screen")

                # The hold lasts until the miss is logged; what is answered
                # before a read of the log that finds it unlogged is answered
                # in the hold.
                def logged() -> responses.Answer | None:
                    misses = count_in(log, "Мимо ползунка!")
                    note = probe.note("log", f"{misses} misses")
                    return note if misses >= game else None

                miss_logged = s.require(probe.until(logged, 20), f"{said} the miss is logged")
                unlogged = [a.asked for a in probe.answers("log", mark.asked) if a.asked < miss_logged.asked]
                if unlogged:
                    holds.append((mark.asked, unlogged[-1]))
                for kind, what in kinds:
                    s.check(
                        unlogged and probe.answered_between(kind, mark.asked, unlogged[-1]),
                        f"{said} {what} is answered while the game holds after the miss",
                    )

                # The game's end: the loss text in the tree, and on the screen
                # the score on red.
                def reads_loss() -> responses.Answer | None:
                    read = probe.answers("tree")[-1]
                    return read if LOST in read.text else None

                first_loss = s.require(probe.until(reads_loss, 20), f'{said} the tree tells "…{LOST}"')
                # A compositor may show the window's last frame for a while.
                def score_on_red() -> responses.Answer | None:
                    look = s.look(main)
                    if look is not None and count_colour(look, RED, field(0, 0, 60, 25)) > 100:
                        s.keep(f"lost-{game}", look)
                        return probe.note("look", "score on red")
                    return None

                on_screen = probe.until(score_on_red, 2.5)

                # While the game holds at its end: F2 in the first game, a
                # screen reader's press of the help menu's item in the second.
                if game == 1:
                    act = probe.asking("key", lambda: s.press(main, "F2") or "F2")
                    acted, done = "F2", "the next game starts (its line in the log)"

                    def effect() -> responses.Answer | None:
                        games = count_in(log, "Новая игра")
                        note = probe.note("log", f"{games} new games")
                        return note if games >= 2 else None

                else:
                    act = probe.asking("press", lambda: str(responses.press(help_item)))
                    acted, done = 'a screen reader\'s press of "Вызов справки"', "the help viewer opens"
                    s.check(act.text == "True", f"{said} the press is answered ({act.text})")

                    def effect() -> responses.Answer | None:
                        return probe.note("help") if s.find_window(HELP) else None

                after = probe.until(effect, 30)
                losses = [a for a in probe.answers("tree", first_loss.asked) if LOST in a.text]
                holds.append((first_loss.answered, losses[-1].asked))

                def in_end_hold(question: responses.Answer) -> bool:
                    """Answered after a read of the loss text, with a read of it
                    asked after the answer."""
                    return (
                        question.answered is not None
                        and any(loss.answered <= question.asked for loss in losses)
                        and any(loss.asked >= question.answered for loss in losses)
                    )

                s.check(
                    any(in_end_hold(loss) for loss in losses),
                    f"{said} reads of the tree are answered while the game holds at its end, the loss text in them"
                    f" ({len(losses)} times)",
                )
                if probe.pinger:
                    s.check(
                        any(in_end_hold(ping) for ping in probe.answers("ping", first_loss.asked)),
                        f"{said} the desktop's ping is answered while the game holds at its end",
                    )
                s.check(
                    on_screen is not None and in_end_hold(on_screen),
                    f"{said} the loss text is in the tree while the score is on red",
                )
                in_hands = in_end_hold(act)
                if game == 1 and probe.pinger:
                    # Where the X server makes the key itself (xdotool's XTEST),
                    # a ping sent after it reaches the program behind it: its
                    # answer in the hold shows that the program had the key.
                    in_hands = in_hands and any(
                        in_end_hold(ping) and ping.asked >= act.answered for ping in probe.answers("ping", act.asked)
                    )
                s.check(in_hands, f"{said} {acted} comes while the game holds at its end")
                s.check(
                    after and all(loss.asked < after.asked for loss in losses),
                    f"{said} {done} only after the hold",
                )
        finally:
            probe.close()
            for line in probe.keep("holds", holds):
                s.say(f"     ({s.session.name}: {line})")

        help_viewer = s.wait_window(HELP, 20)
        if s.check(help_viewer, "the help viewer is shown"):
            s.session.close(HELP)
            s.check(s.wait_gone(help_viewer, 10), "the help viewer closes")
        steps.quit_by_alt_f4(s, main)

        lines = ["Igrok: <stamp>", NEW_GAME, MISS.format(1), NEW_GAME, MISS.format(2), "   Закрытие окна: <stamp>"]
        s.expect_lines("the log holds both games, each once", log, *lines)
        board = ["0" * 40 for _ in range(40)]
        board[5] = "2" + "0" * 39
        board[39] = "0" * 18 + "1" * 5 + "0" * 17
        for number in (1, 2):
            s.expect_lines(f"the archive {number}.игра holds the board of the miss", folder / f"{number}.игра", *board)
        s.expect_bytes("the counter file holds the new number", folder / "Unit1.dat", cp1251_lines("", "Файл №2"))
