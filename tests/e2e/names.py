"""What a screen reader tells of each window of the program: one table per
window of (role, name, description), every part the player hears about.

Rows of Later mark a part whose name is still to come: listed, not asserted.
Whoever names such a part replaces its row with the (role, name, description)
row that the player then hears.
"""

from __future__ import annotations

import collections
import dataclasses

from . import a11y


@dataclasses.dataclass(frozen=True)
class Later:
    """A part whose name is still to come."""

    role: str | None
    what: str

    def __str__(self) -> str:
        return f"{self.role or 'a part'}: {self.what}"


Row = tuple[str, str, str]

KEY_HELP = "F1 - справка\nF2 - новая игра\nF3 - пауза/возобновление игры\nF5 - параметры"

NAME_PROMPT: list = [
    ("dialog", "Ввод имени", ""),
    ("label", "В поле ввода введите Ваше имя:", ""),
    # The field, named by its question.
    ("text", "В поле ввода введите Ваше имя:", ""),
    ("push button", "OK", ""),
    ("push button", "Отмена", ""),
]

AUTHOR = "Автор: Команда разработчиков игры «Брамвель»"

SPLASH: list = [
    # The window says what its picture says, as it is announced.
    ("dialog", "Брамвель", f"Игра Брамвель. {AUTHOR}"),
    ("image", "Игра Брамвель", AUTHOR),
]


#: The main window without a name: no labels, no field, the menu alone.
MAIN_WINDOW_NO_NAME: list = [
    ("frame", "Брамвель", ""),
    ("menu bar", "", ""),
    ("menu item", "Параметры", ""),
    ("menu item", "Вызов параметров", ""),
    ("separator", "", ""),
    ("menu item", "Выход", ""),
    ("menu item", "Справка", ""),
    ("menu item", "Вызов справки", ""),
]


def main_window(status: str, state: str) -> list:
    """The main window with its menu and labels, in a state whose status and
    state texts are given; the field is described by both, the state first."""
    return MAIN_WINDOW_NO_NAME + [
        ("label", KEY_HELP, ""),
        ("label", status, ""),
        ("label", state, ""),
        ("canvas", "Игровое поле", f"{state}\n{status}"),
    ]

BOXES = ("Скорость кубика", "Ширина поля", "Высота поля", "Длина нижнего ползунка")

OPTIONS: list = [
    ("dialog", "Параметры", ""),
    # The swatch is a button described by its colour (blue), then its hint.
    ("push button", "Цвет кубиков", "Красный 0, зелёный 0, синий 255. Измените цвет? Нажмите на меня!"),
    # The heading wraps where the dialog shows it wrapped.
    ("label", "Скорость     Размер поля:\nкубика:        Ширина:     Высота:", ""),
    ("label", "Длина нижнего ползунка:", ""),
    # Each box by its caption, and its arrows described by the box.
    *[("spin button", box, "") for box in BOXES],
    *[("push button", arrow, box) for box in BOXES for arrow in ("Больше", "Меньше")],
    ("push button", "Выбрать фигуру", ""),
    ("push button", "Закрыть окно", ""),
]


def help_viewer(page: int) -> list:
    """The help viewer on a page, counted from 1: the page is named by its
    number, which the paging buttons tell too."""
    number = f"Страница {page} из 5"
    return [
        ("dialog", 'Справка по программе "Брамвель"', ""),
        ("push button", "Закрыть", ""),
        ("text", number, ""),
        ("push button", "Назад", number),
        ("push button", "Далее", number),
    ]


def message_box(title: str, text: str) -> list:
    """The game's own message box: its text and three buttons."""
    return [
        ("dialog", title, ""),
        ("label", text, ""),
        ("push button", "Да", ""),
        ("push button", "Нет", ""),
        ("push button", "Отмена", ""),
    ]


def system_box(role: str, title: str, text: str | None) -> list:
    """The platform's plain message box: its text (None: a text of the
    platform's own, checked apart) and the one button."""
    rows = [(role, title, ""), ("push button", "OK", "")]
    return rows + [("label", text, "")] if text is not None else rows


def read(window: a11y.Node) -> list[Row]:
    """(role, name, description) of the window and every part in it."""
    return [(node.role, node.name, node.description) for _, node in window.walk()]


def heard(row: Row) -> Row:
    """A row as it is heard: a screen reader reads a line break as a space
    (a message box breaks its text where it wraps)."""
    return tuple(text.replace("\n", " ") for text in row)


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
