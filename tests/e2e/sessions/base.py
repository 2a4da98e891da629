"""What every end-to-end session offers the scenarios: servers and a user to
run the game as, its keys, pictures and window frames. Windows and controls
themselves are found through the accessibility tree, the same way in all."""

import dataclasses
import pathlib


@dataclasses.dataclass(frozen=True)
class Rect:
    x: int
    y: int
    w: int
    h: int


class Session:
    name: str = ""

    def start(self, workdir: pathlib.Path) -> None:
        raise NotImplementedError

    def stop(self) -> None:
        raise NotImplementedError

    def program_env(self) -> dict[str, str]:
        raise NotImplementedError

    def program_prefix(self) -> list[str]:
        return []

    def a11y_env(self) -> dict[str, str]:
        raise NotImplementedError

    def keys(self, *names: str) -> None:
        raise NotImplementedError

    def type_text(self, text: str) -> None:
        raise NotImplementedError

    def click(self, x: int, y: int) -> None:
        raise NotImplementedError

    def screenshot(self):
        raise NotImplementedError

    def screen_size(self) -> tuple[int, int]:
        raise NotImplementedError

    def frame_rect(self, title: str) -> Rect | None:
        raise NotImplementedError

    def client_rect(self, title: str) -> Rect | None:
        raise NotImplementedError

    def activate(self, title: str) -> None:
        raise NotImplementedError

    def close(self, title: str) -> None:
        raise NotImplementedError
