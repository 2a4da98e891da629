"""What a screen reader tells of each window of the program: one table per
window of (role, name, description), every part the player hears about. A
role is what AT-SPI means by it (a11y.Role), whatever name the AT-SPI version
gives it.

Rows of Later mark a part whose name is still to come: listed, not asserted.
Whoever names such a part replaces its row with the (role, name, description)
row that the player then hears.
"""

from __future__ import annotations

import collections
import dataclasses

from desktop import a11y
from desktop.a11y import Role



@dataclasses.dataclass(frozen=True)
class Later:
    """A part whose name is still to come."""

    role: Role | None
    what: str

    def __str__(self) -> str:
        return f"{a11y.role_name(self.role) if self.role is not None else 'a part'}: {self.what}"


Row = tuple[Role | int, str, str]

KEY_HELP = "F1 - справка\nF2 - новая игра\nF3 - пауза/возобновление игры\nF5 - параметры"

NAME_PROMPT: list = [
    (Role.DIALOG, "Ввод имени", ""),
    (Role.LABEL, "В поле ввода введите Ваше имя:", ""),
    # The field, named by its question.
    (Role.TEXT, "В поле ввода введите Ваше имя:", ""),
    (Role.PUSH_BUTTON, "OK", ""),
    (Role.PUSH_BUTTON, "Отмена", ""),
]

AUTHOR = "Автор: Команда разработчиков игры «Брамвель»"

SPLASH: list = [
    # The window says what its picture says, as it is announced.
    (Role.DIALOG, "Брамвель", f"Игра Брамвель. {AUTHOR}"),
    (Role.IMAGE, "Игра Брамвель", AUTHOR),
]


#: The main window without a name: no labels, no field, the menu alone.
MAIN_WINDOW_NO_NAME: list = [
    (Role.FRAME, "Брамвель", ""),
    (Role.MENU_BAR, "", ""),
    (Role.MENU_ITEM, "Параметры", ""),
    (Role.MENU_ITEM, "Вызов параметров", ""),
    (Role.SEPARATOR, "", ""),
    (Role.MENU_ITEM, "Выход", ""),
    (Role.MENU_ITEM, "Справка", ""),
    (Role.MENU_ITEM, "Вызов справки", ""),
]


def main_window(status: str, state: str) -> list:
    """The main window with its menu and labels, in a state whose status and
    state texts are given; the field is described by both, the state first."""
    return MAIN_WINDOW_NO_NAME + [
        (Role.LABEL, KEY_HELP, ""),
        (Role.LABEL, status, ""),
        (Role.LABEL, state, ""),
        (Role.CANVAS, "Игровое поле", f"{state}\n{status}"),
    ]

BOXES = ("Скорость кубика", "Ширина поля", "Высота поля", "Длина нижнего ползунка")

OPTIONS: list = [
    (Role.DIALOG, "Параметры", ""),
    # The swatch is a button described by its colour (blue), then its hint.
    (Role.PUSH_BUTTON, "Цвет кубиков", "Красный 0, зелёный 0, синий 255. Измените цвет? Нажмите на меня!"),
    # The heading wraps where the dialog shows it wrapped.
    (Role.LABEL, "Скорость     Размер поля:\nкубика:        Ширина:     Высота:", ""),
    (Role.LABEL, "Длина нижнего ползунка:", ""),
    # Each box by its caption, and its arrows described by the box.
    *[(Role.SPIN_BUTTON, box, "") for box in BOXES],
    *[(Role.PUSH_BUTTON, arrow, box) for box in BOXES for arrow in ("Больше", "Меньше")],
    (Role.PUSH_BUTTON, "Выбрать фигуру", ""),
    (Role.PUSH_BUTTON, "Закрыть окно", ""),
]


def help_viewer(page: int) -> list:
    """The help viewer on a page, counted from 1: the page is named by its
    number, which the paging buttons tell too."""
    number = f"Страница {page} из 5"
    return [
        (Role.DIALOG, 'Справка по программе "Брамвель"', ""),
        (Role.PUSH_BUTTON, "Закрыть", ""),
        (Role.TEXT, number, ""),
        (Role.PUSH_BUTTON, "Назад", number),
        (Role.PUSH_BUTTON, "Далее", number),
    ]


def message_box(title: str, text: str) -> list:
    """The game's own message box: its text and three buttons."""
    return [
        (Role.DIALOG, title, ""),
        (Role.LABEL, text, ""),
        (Role.PUSH_BUTTON, "Да", ""),
        (Role.PUSH_BUTTON, "Нет", ""),
        (Role.PUSH_BUTTON, "Отмена", ""),
    ]


def system_box(role: Role, title: str, text: str | None) -> list:
    """The platform's plain message box: its text (None: a text of the
    platform's own, checked apart) and the one button."""
    rows = [(role, title, ""), (Role.PUSH_BUTTON, "OK", "")]
    return rows + [(Role.LABEL, text, "")] if text is not None else rows


def read(window: a11y.Node) -> list[Row]:
    """(role, name, description) of the window and every part in it."""
    return [(node.role, node.name, node.description) for _, node in window.walk()]


def heard(row: Row) -> Row:
    """A row as it is heard: a screen reader reads a line break as a space
    (a message box breaks its text where it wraps)."""
    role, name, description = row
    return (role, name.replace("\n", " "), description.replace("\n", " "))


def shown(row: Row) -> str:
    """A row as a report prints it, the role by its name."""
    role, name, description = row
    return str((a11y.role_name(role), name, description))


def compare(table: list, found: list[Row]) -> tuple[list[Row], list[Later]]:
    """The rows of the table that the window lacks (each row wants a part of
    its own), and the Later rows."""
    left = collections.Counter(heard(row) for row in found)
    missing = []
    for row in table:
        if isinstance(row, Later):
            continue
        if left[heard(row)] > 0:
            left[heard(row)] -= 1
        else:
            missing.append(row)
    return missing, [row for row in table if isinstance(row, Later)]
