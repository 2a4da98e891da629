"""A whole session: a name, the options (a speed refused, the colour chooser
left, a speed applied), a game lost at its miss with the board archived, a
figure chosen in the file dialog, the help viewer paged, Alt+F4."""

from __future__ import annotations

from desktop import a11y
from desktop.a11y import Role
from desktop.sessions import SessionError

from . import names, steps
from .files import cp1251_lines, read_lines, write_lines
from .pictures import (
    BLACK,
    BLUE,
    FUCHSIA,
    GREEN,
    LIME,
    RED,
    YELLOW,
    blue_cells,
    count_colour,
    crop,
    figure_cells,
)

OPTIONS = "Параметры"
HELP = 'Справка по программе "Брамвель"'
SWATCH = (48, 0, 120, 24)
MEMO = (104, 8, 273, 249)
OPTIONS_LINE = (
    "   Изменение параметров: цвет кубиков: 16711680; скорость кубика: 25; размер поля: 40*40; "
    "длина нижнего ползунка: 5"
)


def status_text(window, text: str):
    """The status label's text as the tree tells it, once it holds text."""
    label = window.node.find(Role.LABEL, lambda name: name.startswith("Счет:"))
    return label is not None and text in label.name


def changed(events, node, detail: str) -> bool:
    """Whether the node told a change of its name, description...
    (accessible-name, accessible-description) among the events."""
    return node is not None and any(event.detail == detail for event in events.of(node))


def test_session(scenario):
    with scenario("session") as s:
        folder = s.new_folder("Игра 1")
        log = folder / "Брамвель-1.txt"
        figure = folder / "Стандарт - Кубик-1.игра"
        # The last of the standard figures in the chooser's order of names.
        figure10 = folder / "Стандарт - Кубик-10.игра"
        # A one-cube figure, nine lines so that start-up keeps it: with the
        # paddle at the left wall the ball never touches the cube and misses at
        # its 77th step, entering cell (19, 39).
        write_lines(figure, "20000000000000000000", *["0" * 20] * 8)
        s.give(figure)
        figure_before = figure.read_bytes()
        s.start()

        main, field = steps.start_up(s, "type")

        # State "Стоп": the welcome texts on the field and the four labels.
        s.check(s.wait_colour(main, LIME, field.welcome, 1000, 20), "the welcome text is drawn on the field")
        stopped = s.last_look
        s.keep("stopped", stopped)
        s.check(count_colour(stopped, RED, field.key_help) > 200, "the key help is shown in red")
        s.check(count_colour(stopped, BLUE, field.status) > 200, "the status text is shown in blue")
        s.check(count_colour(stopped, GREEN, field.state) > 200, "the state text is shown in green")
        s.expect_names(
            main,
            names.main_window(
                "Счет: 0\nСкорость: 1\nТур: 1\nРазмер поля: 40*40", 'Igrok, нажмите клавишу "F2" для игры'
            ),
        )
        s.expect_lines("the log holds the name line", log, "Igrok: <stamp>")

        # Options, first opening: a speed of 0 is refused; the colour chooser
        # opens on blue and is left without a choice; speed 25 is applied, so
        # that the game below reaches its miss in a few seconds.
        told = s.tree.events("PropertyChange")
        s.press(main, "F5")
        options = s.require(s.wait_window(OPTIONS, 20), f'F5 opens "{OPTIONS}"')
        # The swatch "Цвет кубиков" on the cube colour, blue.
        s.check(s.wait_colour(options, BLUE, SWATCH, 1000, 10), "the options dialog shows its colour swatch")
        s.keep("options", s.last_look)
        s.expect_centred(options, "the options dialog")
        s.expect_framed(options, "the options dialog")
        s.shot_frame(f"session-options-in-{s.session.name}.png", options)
        s.expect_client_size(options, (209, 233), (217, 267), "the options dialog")
        s.expect_names(options, names.OPTIONS)
        s.press(options, "ctrl+a")
        s.type(options, "0")
        s.press(options, "Return")
        box = s.wait_window("Ввод скорости", 20)
        if s.check(box, 'speed 0 is refused with "Ввод скорости"'):
            s.check(s.wait_dark(box, None, 200, 10), "the box shows its text")
            s.keep("speed-refused", s.last_look)
            s.shot_screen(f"session-{s.shots:02d}-speed-refused-screen.png")
            s.expect_names(
                box, names.system_box(box.role, "Ввод скорости", "Скорость должна быть в диапазоне от 1 до 30")
            )
            s.press(box, "Return")
            s.check(s.wait_gone(box, 10), "Enter closes the box")
            s.check(s.still_shown(options), "the options dialog stays open")

        # A click on the swatch opens the chooser (the keyboard, below).
        swatch = a11y.retrying(lambda: options.node.find(Role.PUSH_BUTTON, "Цвет кубиков"), 10)
        s.click(options, swatch)
        colours = s.wait_window("Выбор цвета", 20)
        if s.check(colours, 'a click on the swatch opens the colour chooser "Выбор цвета"'):
            # Its current colour is blue, the last one confirmed (none yet: the start).
            s.check(s.wait_colour(colours, BLUE, None, 500, 10), "the colour chooser opens on blue")
            s.wait_settled(colours, None, 10, 40)
            s.keep("colour-chooser", s.last_look)
            s.dump(colours)
            s.press(colours, "Escape")
            s.check(s.wait_gone(colours, 10), "Escape leaves the colour chooser")
            s.check(s.wait_colour(options, BLUE, SWATCH, 1000, 10), "the swatch keeps its blue")
        else:
            s.shot_screen("session-no-colour-chooser.png")

        before_speed = s.look(main)
        s.press(options, "ctrl+a")
        s.type(options, "25")
        s.press(options, "Return")
        s.check(s.wait_gone(options, 10), '"Закрыть окно" applies speed 25 and closes the dialog')
        s.check(s.wait_log(log, OPTIONS_LINE, 10), "the options line is logged")
        # The speed counts from the next tick, which shows it in the status text.
        s.check(
            before_speed and s.wait_change(main, before_speed, field.status, 20, 10),
            "the status text shows the new speed",
        )
        s.check(s.wait(lambda: status_text(main, "Скорость: 25"), 10), 'the tree tells the status "Скорость: 25"')
        # The field tells it too, and a screen reader hears of both changes.
        field_node = a11y.retrying(lambda: main.node.find(Role.CANVAS, "Игровое поле"), 10)
        s.check(
            s.wait(lambda: "Скорость: 25" in field_node.description, 10),
            'the field\'s description tells "Скорость: 25"',
        )
        score_label = a11y.retrying(lambda: main.node.find(Role.LABEL, lambda name: name.startswith("Счет:")), 10)
        s.check(changed(told, field_node, "accessible-description"), "the field tells that its description changed")
        s.check(changed(told, score_label, "accessible-name"), "the score panel tells that its text changed")
        told.stop()

        # A new game, the paddle to the left wall and the game paused at once,
        # all in one go: the ball is nowhere near the bottom yet.
        s.press(main, "F2", *["Left"] * 18, "F3")
        pause_mark = field(0, 0, 80, 30)
        s.check(s.wait_colour(main, YELLOW, pause_mark, 50, 10), "F3 shows the pause mark")
        s.check(s.wait_colour(main, LIME, field(0, 390, 50, 10), 405, 10), "the paddle reaches the left wall")
        s.check(count_colour(s.last_look, LIME, field(50, 390, 355, 10)) == 0, "the rest of the bottom row is empty")
        s.check(
            count_colour(s.last_look, BLACK, field(402, 0, 100, 100)) > 500,
            "the frame hatches the field beside the board",
        )
        s.keep("paused", s.last_look)
        # The keys play on the field: a screen reader is told it has the focus
        # while the main window is active. (Sway's virtual keyboard leaves the
        # window inactive between its keys.)
        if s.wait(lambda: {"focusable", "focused"} <= field_node.states, 10):
            s.passed("the field holds a screen reader's focus in the active main window")
        elif "active" in main.node.states:
            s.fail("the field holds a screen reader's focus in the active main window")
        else:
            s.say("     (the main window is not active here: the field holds no focus)")
        s.press(main, "F3")
        s.check(s.wait_colour(main, YELLOW, pause_mark, None, 10), "F3 again covers the pause mark")
        s.keep("playing", s.last_look)
        # The window in the session's own frame, for a look at the session.
        s.shot_frame(f"session-playing-in-{s.session.name}.png", main)

        # The miss: the marked cell in fuchsia for a second. The cell is
        # watched with one quick look after another; the look that shows it
        # is a picture of the hold.
        cell = field(191, 391, 9, 9)

        def marked():
            look = s.look(main)
            return look if look is not None and count_colour(look, FUCHSIA, cell) == 81 else None

        hold = s.wait(marked, 60, every=0)
        if hold:
            s.keep("miss-mark", hold)
            s.check(
                count_colour(hold, FUCHSIA, cell) == 81,
                "the screenshot of the hold shows the miss mark entering cell (19, 39)",
            )
            s.check(count_colour(hold, FUCHSIA, field(0, 0, 505, 505)) == 81, "nothing else on the field is marked")
        else:
            s.fail("the miss mark does not appear in cell (19, 39)")
        s.check(s.wait_log(log, "Мимо ползунка!", 20), "the miss is logged")
        if s.wait_colour(main, RED, field(0, 0, 60, 25), 100, 10):
            s.keep("lost", s.last_look)
            s.passed("the score is shown on red after the miss")
        else:
            s.fail("no score on red after the miss")
        s.check(s.wait_colour(main, LIME, field.welcome, 1000, 30), "the welcome text returns after the hold")
        s.keep("after-game", s.last_look)

        game_lines = [
            "Igrok: <stamp>",
            OPTIONS_LINE,
            "   Новая игра. Скорость: 25; размер поля: 40*40",
            "   Пауза. Счет: 0; скорость 25; тур: 1",
            "   Мимо ползунка! Счет: 0; скорость: 25; тур: 1; размер поля: 40*40. Файл: 1.игра",
        ]
        s.expect_lines("the log after the game", log, *game_lines)
        board = ["0" * 40 for _ in range(40)]
        board[15] = "0" * 10 + "2" + "0" * 29
        board[39] = "1" * 5 + "0" * 35
        s.expect_lines("the archive 1.игра holds the board", folder / "1.игра", *board)
        s.expect_bytes("the counter file holds the new number", folder / "Unit1.dat", cp1251_lines("", "Файл №1"))
        s.expect_bytes("the figure file of nine lines is kept", figure, figure_before)
        for i in range(2, 11):
            path = folder / f"Стандарт - Кубик-{i}.игра"
            if not (path.exists() and path.stat().st_size > 0):
                s.fail(f"{path.name} was not written")

        # Options, second opening: a figure chosen in the real file dialog by
        # keys alone, then the dialog closed by the close request of its title
        # bar. Where windows can be moved, the main window goes into the
        # corner of the desktop's free area first: the dialog still opens in
        # the centre of the screen.
        origin = s.session.frame_rect(main.title)
        corner = s.session.work_area()
        if s.session.move(main.title, corner.x, corner.y):
            s.check(
                s.wait(lambda: s.session.frame_rect(main.title) != origin, 10), "the main window moves into the corner"
            )
        s.press(main, "F5")
        options = s.wait_window(OPTIONS, 20)
        if s.check(options, f'F5 opens "{OPTIONS}" again'):
            s.check(s.wait_colour(options, BLUE, SWATCH, 1000, 10), "the options dialog shows its colour swatch")
            s.expect_centred(options, "the options dialog")
            # The swatch by the keyboard: Shift+Tab from the speed box, and
            # Enter opens the chooser without closing the dialog.
            s.press(options, "shift+Tab", "Return")
            colours = s.wait_window("Выбор цвета", 20)
            if s.check(colours, 'Shift+Tab and Enter on the swatch open the colour chooser "Выбор цвета"'):
                s.press(colours, "Escape")
                s.check(s.wait_gone(colours, 10), "Escape leaves the colour chooser")
            s.check(s.still_shown(options), "the options dialog stays open")
            # "Выбрать фигуру" is fifth after the swatch in the tab order;
            # the file dialog opens with the focus in its name field, Shift+Tab
            # takes it to the list of files, End to the last one.
            s.press(options, "Tab", "Tab", "Tab", "Tab", "Tab", "space")
            chooser = s.wait_window("Открыть", 20)
            if s.check(chooser, '"Выбрать фигуру" opens the file dialog "Открыть"'):
                s.check(
                    s.session.frame_rect("bramvel") is None and s.find_window("bramvel") is None,
                    "no window is named after the executable",
                )
                # The list is sorted in the background once it is filled; End
                # must find the sorted order.
                files_box = (120, 45, 480, 280)
                s.check(s.wait_dark(chooser, files_box, 2000, 20), "the file dialog lists the figure files")
                s.check(s.wait_settled(chooser, files_box, 20), "the list of files settles")
                s.keep("file-dialog", s.last_look)
                s.dump(chooser)
                s.press(chooser, "shift+Tab", "End", "Return")
                s.check(s.wait_gone(chooser, 10), "the file dialog closes on Enter")
                s.check(
                    s.wait_log(log, f"   Выбран файл для игры: {figure10}", 10),
                    "the last figure of the list is chosen and logged",
                )
                s.check(s.still_shown(options), "the options dialog stays open")
            try:
                s.session.close(OPTIONS)
                s.passed("the dialog takes the close request")
            except SessionError as error:
                s.fail(f"the dialog takes the close request: {error}")
            s.check(s.wait_gone(options, 10), "the options dialog closes")
            s.shot("after-options", main)

        # F2 plays the chosen figure; F3 holds the ball before it reaches a cube.
        s.press(main, "F2", "F3")
        if s.wait_colour(main, YELLOW, field(0, 0, 80, 30), 50, 10):
            expected = figure_cells(read_lines(figure10), 4)

            def shows_figure():
                look = s.look(main)
                return look is not None and blue_cells(crop(look, field(0, 0, 400, 400)), 4) == expected

            if s.wait(shows_figure, 10):
                s.passed("F2 puts the chosen figure on the field")
            else:
                shown = blue_cells(crop(s.last_look, field(0, 0, 400, 400)), 4)
                s.fail(
                    "the field does not show the chosen figure; expected, then shown (rows 4 to 39):\n"
                    + "\n".join(f"    {a}  {b}" for a, b in zip(expected, shown))
                )
            s.keep("chosen-figure", s.last_look)
        else:
            s.fail("F2 and F3 show no pause mark")

        # Help: "Далее" by the keyboard pages forward.
        s.press(main, "F1")
        help_viewer = s.wait_window(HELP, 20)
        if s.check(help_viewer, "F1 opens the help viewer"):
            s.check(s.wait_dark(help_viewer, MEMO, 2000, 10), "the help viewer shows its first page")
            page1 = s.last_look
            s.keep("help-page-1", page1)
            s.expect_centred(help_viewer, "the help viewer")
            s.expect_framed(help_viewer, "the help viewer")
            s.shot_frame(f"session-help-in-{s.session.name}.png", help_viewer)
            s.expect_client_size(help_viewer, (384, 268), (392, 302), "the help viewer")
            s.expect_names(help_viewer, names.help_viewer(1))
            page = a11y.retrying(lambda: help_viewer.node.find(Role.TEXT), 10)
            s.check(page and page.text.startswith('Игра "Брамвель"'), "the tree tells the first page's text")
            paged = s.tree.events("PropertyChange")
            # Закрыть, the page, Назад, Далее in the tab order.
            s.press(help_viewer, "Tab", "Tab", "Tab", "space")
            s.check(s.wait_change(help_viewer, page1, MEMO, 2000, 10), '"Далее" shows another page')
            s.keep("help-page-2", s.last_look)
            s.check(
                page and s.wait(lambda: page.text.startswith("столкнуться об этот ползунок"), 10),
                "the tree tells the second page's text",
            )
            # The new page is named by its number, and "Далее", which keeps the
            # focus, tells it; a screen reader hears of both changes.
            forward = a11y.retrying(lambda: help_viewer.node.find(Role.PUSH_BUTTON, "Далее"), 10)
            s.check(
                page and s.wait(lambda: page.name == "Страница 2 из 5", 10) and forward.description == page.name,
                'the page is named "Страница 2 из 5", and "Далее" tells it',
            )
            s.check(changed(paged, page, "accessible-name"), "the page tells that its name changed")
            s.check(changed(paged, forward, "accessible-description"), '"Далее" tells that its description changed')
            paged.stop()
            # From Далее the tab order wraps round to Закрыть.
            s.press(help_viewer, "Tab", "space")
            s.check(s.wait_gone(help_viewer, 10), '"Закрыть" closes the help viewer')

        s.shot("before-exit", main)
        steps.quit_by_alt_f4(s, main)
        s.expect_lines(
            "the log ends with the closing line",
            log,
            *game_lines,
            f"   Выбран файл для игры: {figure10}",
            "   Новая игра. Скорость: 25; размер поля: 40*40",
            "   Пауза. Счет: 0; скорость 25; тур: 1",
            "   Закрытие окна: <stamp>",
        )
