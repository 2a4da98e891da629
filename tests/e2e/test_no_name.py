"""No name: the prompt cancelled, the main window without labels, any key
shows the box and ends the program."""

from __future__ import annotations

from desktop import a11y
from desktop.a11y import Role

from . import names, steps
from .files import cp1251_lines
from .pictures import BTN_FACE, count_dark

NO_NAME_TEXT = (
    'Невозможно сыграть в игру "Брамвель", так как Вы не ввели свое имя. '
    "При нажатии любой кнопки программа закроется"
)


def test_no_name(scenario):
    with scenario("no-name") as s:
        folder = s.new_folder("Игра 2")
        log = folder / "Брамвель-1.txt"
        s.start()

        main, field = steps.start_up(s, "cancel")
        # No labels and no field: the client area below the menu is all window
        # face, and the tree shows no label; the menu bar is there.
        s.check(
            s.wait_colour(main, BTN_FACE, (0, field.top, 799, 510), 799 * 510, 20), "the main window shows no labels"
        )
        s.keep("no-labels", s.last_look)
        s.check(count_dark(s.last_look, (0, 0, 300, field.top)) > 20, "the main window has its menu")
        shown_labels = a11y.retrying(
            lambda: [node.name for _, node in main.node.walk() if node.role == Role.LABEL and node.shown], 10
        )
        s.check(not shown_labels, f"the tree shows no labels either ({shown_labels})")
        s.expect_names(main, names.MAIN_WINDOW_NO_NAME)
        s.expect_lines("the log holds the name-missing line", log, "ДАННЫЕ НЕ ВВЕДЕНЫ! - <stamp>")

        s.press(main, "a")
        box = s.wait_window(steps.GAME, 20, roles={Role.DIALOG, Role.ALERT})
        if s.check(box, f'a key shows the box "{steps.GAME}"'):
            s.check(s.wait_dark(box, None, 200, 10), "the box shows its text")
            s.keep("no-name-box", s.last_look)
            s.expect_names(box, names.message_box(steps.GAME, NO_NAME_TEXT))
            s.press(box, "Return")
        if s.wait_end(60):
            s.check(s.exit_status == 0, f"the program ends with status 0 (was {s.exit_status})")
        else:
            s.fail("the program does not end after the box")
        s.expect_lines(
            "the log ends with the short closing line", log, "ДАННЫЕ НЕ ВВЕДЕНЫ! - <stamp>", "   Закрытие окна: <stamp>"
        )
        s.expect_bytes("the counter file is as created", folder / "Unit1.dat", cp1251_lines("", "Файл №0"))
        archives = sorted(p.name for p in folder.glob("[0-9]*.игра"))
        s.check(not archives, f"no board is archived ({archives})")
