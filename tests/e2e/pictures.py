"""What the tests read in pictures of the screen: pixels of one colour, dark
pixels (text), pixels that changed, and the cells of the field."""

from __future__ import annotations

import pathlib

from PIL import Image, ImageChops

WHITE = (255, 255, 255)
RED = (255, 0, 0)
LIME = (0, 255, 0)
BLUE = (0, 0, 255)
GREEN = (0, 128, 0)
YELLOW = (255, 255, 0)
FUCHSIA = (255, 0, 255)
BLACK = (0, 0, 0)
BTN_FACE = (240, 240, 240)

Box = tuple[int, int, int, int]  # x, y, width, height


def crop(picture: Image.Image, box: Box | None) -> Image.Image:
    if box is None:
        return picture
    x, y, w, h = box
    return picture.crop((x, y, x + w, y + h))


def count_colour(picture: Image.Image, colour: tuple[int, int, int], box: Box | None = None) -> int:
    """Pixels of exactly that colour, in the picture or a part of it."""
    part = crop(picture, box).convert("RGB")
    return dict((c, n) for n, c in part.getcolors(part.width * part.height) or []).get(colour, 0)


def count_dark(picture: Image.Image, box: Box | None = None) -> int:
    """Pixels darker than middle grey: text."""
    grey = crop(picture, box).convert("L")
    return sum(grey.histogram()[:128])


def dark_bounds(picture: Image.Image, box: Box | None = None) -> tuple[int, int, int, int] | None:
    """The smallest rectangle (left, top, right, bottom) round the pixels
    darker than middle grey, in the picture or a part of it; None when there
    are none."""
    return crop(picture, box).convert("L").point(lambda v: 255 if v < 128 else 0).getbbox()


def dark_runs(picture: Image.Image, box: Box | None = None, gap: int = 1) -> list[tuple[int, int]]:
    """The runs of columns with pixels darker than middle grey, in the picture
    or a part of it, as (left, right) with right past the run's last column;
    runs less than gap columns apart count as one (the words of a title)."""
    part = crop(picture, box).convert("L").point(lambda v: 255 if v < 128 else 0)
    dark = [part.crop((x, 0, x + 1, part.height)).getbbox() is not None for x in range(part.width)]
    runs: list[tuple[int, int]] = []
    for x, on in enumerate(dark):
        if not on:
            continue
        if runs and x - runs[-1][1] < gap:
            runs[-1] = (runs[-1][0], x + 1)
        else:
            runs.append((x, x + 1))
    return runs


def count_changed(a: Image.Image, b: Image.Image, box: Box | None = None) -> int:
    """Pixels that differ between two pictures of the same size, or between
    the same part of both."""
    a, b = crop(a, box).convert("RGB"), crop(b, box).convert("RGB")
    if a.size != b.size:
        return a.width * a.height
    red, green, blue = ImageChops.difference(a, b).split()
    differs = ImageChops.lighter(ImageChops.lighter(red, green), blue)
    return a.width * a.height - differs.histogram()[0]


def blue_cells(field: Image.Image, first_row: int, columns: int = 40, rows: int = 40) -> list[str]:
    """The field's rows from first_row down as lines of 0 and 1, 1 where a
    cell shows the blue of the cubes: each 10 x 10 cell is averaged, and a
    cube's 9 x 9 square fills most of it. field is the picture of the field,
    its top-left pixel the board's."""
    part = field.convert("RGB").crop((0, 10 * first_row, 10 * columns, 10 * rows))
    mask = Image.new("L", part.size, 0)
    mask.paste(255, mask=ImageChops.invert(_not_colour(part, BLUE)))
    cells = mask.resize((columns, rows - first_row), Image.BOX)
    return [
        "".join("1" if cells.getpixel((i, j)) > 127 else "0" for i in range(columns))
        for j in range(rows - first_row)
    ]


def _not_colour(picture: Image.Image, colour: tuple[int, int, int]) -> Image.Image:
    """A mask, 255 where a pixel is not of the colour."""
    solid = Image.new("RGB", picture.size, colour)
    red, green, blue = ImageChops.difference(picture, solid).split()
    differs = ImageChops.lighter(ImageChops.lighter(red, green), blue)
    return differs.point(lambda v: 255 if v else 0)


def figure_cells(lines: list[str], first_row: int, columns: int = 40, rows: int = 40) -> list[str]:
    """The same rows of a field with a figure (its lines of 0 and 2) centred
    on it."""
    h, w = len(lines), len(lines[0])
    out = []
    for j in range(first_row, rows):
        y = j - (rows - h) // 2
        line = lines[y][:w] if 0 <= y < h else ""
        out.append(
            "".join(
                "1" if 0 <= i - (columns - w) // 2 < len(line) and line[i - (columns - w) // 2] == "2" else "0"
                for i in range(columns)
            )
        )
    return out


def save(picture: Image.Image, path: pathlib.Path) -> None:
    picture.save(path, optimize=False, compress_level=1)
