"""The game goes on under an error box. A won tour whose next figure file has
gone shows the platform's error box from inside the tick; the ticks go on in
the box's loop: the next one wins again with the figure after it, and the game
runs on to its miss while the box is still open. The files are those of the
game played through."""

from __future__ import annotations

from desktop import a11y
from desktop.a11y import Role

from . import names, steps
from .files import cp1251_lines, write_lines
from .pictures import LIME

GONE = "Стандарт - Кубик-2.игра"


def test_box(scenario):
    with scenario("box") as s:
        folder = s.new_folder("Игра 3")
        log = folder / "Брамвель-1.txt"
        # On a field 40 wide and 30 high the ball, from (20, 28) up and to the
        # right, meets figure 1's one cube, in the figure's last line at (30,
        # 18), at its tenth step: the tour is won. Figure 3 holds one cube, at
        # (10, 10), away from the ball's way; the ball, not met by the paddle
        # where the round puts it (columns 18 to 22), misses at its 57th step,
        # entering cell (1, 29). Figure files keep the line counts that
        # start-up keeps.
        write_lines(folder / "Стандарт - Кубик-1.игра", *["0" * 40] * 8, "0" * 30 + "2" + "0" * 9)
        write_lines(folder / "Стандарт - Кубик-3.игра", *["0" * 20] * 5, "2" + "0" * 19, *["0" * 20] * 14)
        for i in (1, 3):
            s.give(folder / f"Стандарт - Кубик-{i}.игра")
        s.start()

        main, field = steps.start_up(s, "type")
        # Start-up wrote figure 2; it goes now, while the game runs.
        if s.check((folder / GONE).exists(), "start-up wrote figure 2"):
            (folder / GONE).unlink()

        before_speed = s.look(main)
        s.press(main, "F5")
        options = s.require(s.wait_window("Параметры", 20), 'F5 opens "Параметры"')
        # Speed box, then two tabs on, the height box.
        s.press(options, "ctrl+a")
        s.type(options, "25")
        s.press(options, "Tab", "Tab", "ctrl+a")
        s.type(options, "30")
        s.press(options, "Return")
        s.check(s.wait_gone(options, 10), "the options dialog applies speed 25 and a field of 40 * 30")
        s.check(
            before_speed and s.wait_change(main, before_speed, field.status, 20, 10),
            "the status text shows the new speed and size",
        )

        # The error box bears the main window's title and covers it: the main
        # window is looked at where it lies now.
        s.require(s.pin(main), "the main window is shown to the session")
        s.press(main, "F2")
        box = s.wait_window(steps.GAME, 30, roles={Role.DIALOG, Role.ALERT}, not_size=steps.SPLASH_SIZE)
        if s.check(box, f'the won tour whose next figure has gone shows the error box "{steps.GAME}"'):
            s.check(s.wait_dark(box, None, 200, 10), "the box shows its text")
            s.keep("error-box", s.last_look)
            s.expect_names(box, names.system_box(box.role, steps.GAME, None))
            text = a11y.retrying(lambda: [n.name for _, n in box.node.walk() if n.role == Role.LABEL], 10)
            s.check(any(GONE in line for line in text), f"the box names the file that has gone ({text})")
            s.check(s.wait_log(log, "Мимо ползунка!", 60), "behind the open box the game goes on to its miss")
            s.check(s.still_shown(box), "the box is still open")
            s.shots += 1
            s.shot_screen(f"box-{s.shots:02d}-miss-behind-box.png")
        game_lines = [
            "Igrok: <stamp>",
            "   Изменение параметров: цвет кубиков: 16711680; скорость кубика: 25; размер поля: 40*30; "
            "длина нижнего ползунка: 5",
            "   Новая игра. Скорость: 25; размер поля: 40*30",
            "   Вы выиграли! Счет: 53; скорость: 25; тур: 1; размер поля: 40*30. Файл: 0.игра",
            "   Вы выиграли! Счет: 77; скорость: 25; тур: 2; размер поля: 40*30. Файл: 0.игра",
            "   Мимо ползунка! Счет: 77; скорость: 27; тур: 3; размер поля: 40*30. Файл: 1.игра",
        ]
        # The first win: the cube (25 + 1200 / 300) and the tour bonus (1200 /
        # 50). The tick that fails skips its status, so the second win, a tick
        # later, still shows speed 25; the period is 40 ms from then on.
        s.expect_lines("the log is that of the game played through", log, *game_lines)
        board = ["0" * 40 for _ in range(30)]
        board[10] = "0" * 10 + "2" + "0" * 29
        board[29] = "0" * 18 + "1" * 5 + "0" * 17
        s.expect_lines("the archive 1.игра holds the board of figure 3 at the miss", folder / "1.игра", *board)
        s.expect_bytes("the counter file holds the new number", folder / "Unit1.dat", cp1251_lines("", "Файл №1"))

        if box:
            # After the hold of the game's end the ticks of "Стоп" draw the
            # welcome text, still under the box (which a desktop may dim).
            s.check(
                s.wait_colour(main, s.session.behind_box(LIME), field.welcome, 1000, 30),
                "the welcome text returns behind the box",
            )
            s.press(box, "Return")
            s.check(s.wait_gone(box, 10), "Enter closes the error box at last")
        main.pinned = None
        steps.quit_by_alt_f4(s, main)
        s.expect_lines("the log ends with the closing line", log, *game_lines, "   Закрытие окна: <stamp>")
