"""The package's fields and files, and the unpacked game played by a user who
cannot write beside it (conftest.py builds, unpacks and plays)."""

from __future__ import annotations

import gzip
import os
import pathlib
import re
import shutil
import subprocess

import pytest

from e2e.files import STAMP, cp1251_lines

# What the game loads, by the files a system has it in ("{lib}": the
# libraries' folder, /lib or /usr/lib): linked, or loaded by name. Whatever
# name this release gives the package that holds such a file here, the
# Depends field must name it (Debian 13's Qt Core is libqt6core6t64, Debian
# 12's libqt6core6).
LOADED = [
    ("Qt Widgets", "{lib}/libQt6Widgets.so.6"),
    ("Qt Gui", "{lib}/libQt6Gui.so.6"),
    ("Qt Core", "{lib}/libQt6Core.so.6"),
    ("the X platform plugin", "{lib}/qt6/plugins/platforms/libqxcb.so"),
    ("the sound library", "{lib}/libcanberra.so.0"),
    ("the message boxes' sounds", "/usr/share/sounds/freedesktop/stereo/dialog-warning.oga"),
    ("Qt's Russian texts", "*/qt6/translations/qtbase_ru.qm"),
    ("a face of the windows' widths", "*/LiberationSans-Regular.ttf"),
]

FOLDERS = [
    "/usr/", "/usr/games/", "/usr/share/", "/usr/share/applications/", "/usr/share/doc/", "/usr/share/doc/bramvel/",
    "/usr/share/icons/", "/usr/share/icons/hicolor/", "/usr/share/man/", "/usr/share/man/man6/",
    "/usr/share/metainfo/",
]  # fmt: skip
FILES = [
    ("-rwxr-xr-x", "/usr/games/bramvel"),
    ("-rw-r--r--", "/usr/share/applications/bramvel.desktop"),
    ("-rw-r--r--", "/usr/share/doc/bramvel/changelog.gz"),
    ("-rw-r--r--", "/usr/share/doc/bramvel/copyright"),
    ("-rw-r--r--", "/usr/share/man/man6/bramvel.6.gz"),
    ("-rw-r--r--", "/usr/share/metainfo/ru.bramvel.bramvel.metainfo.xml"),
]
ICON_SIZES = (16, 32, 48, 64, 128)
METAINFO = "usr/share/metainfo/ru.bramvel.bramvel.metainfo.xml"


def run(*command: str, **kwargs) -> subprocess.CompletedProcess:
    return subprocess.run(command, capture_output=True, text=True, timeout=120, **kwargs)


@pytest.fixture(scope="module")
def fields(deb: pathlib.Path) -> dict[str, str]:
    return {name: run("dpkg-deb", "-f", str(deb), name).stdout.strip() for name in
            ("Package", "Version", "Architecture", "Section", "Maintainer", "Depends", "Recommends")}


# --- the package ----------------------------------------------------------------


@pytest.mark.parametrize(
    "field, value",
    [("Package", "bramvel"), ("Version", "the version built"), ("Architecture", "amd64"), ("Section", "games")],
)
def test_field(fields, package, field, value):
    assert fields[field] == (package.version if value == "the version built" else value)


def test_a_maintainer(fields):
    assert fields["Maintainer"]


def depended(fields) -> set[str]:
    """Every package the Depends field names, alternatives too, versions
    left out."""
    return {re.sub(r"\(.*\)", "", name).strip() for one in fields["Depends"].split(",") for name in one.split("|")}


def holders(pattern: str) -> set[str]:
    """The packages that hold a file of the path pattern on this system."""
    found = set()
    for line in run("dpkg-query", "-S", pattern).stdout.splitlines():
        if not line.startswith("diversion "):
            found |= {name.strip().split(":")[0] for name in line.split(": ")[0].split(",")}
    return found


@pytest.fixture(scope="module")
def lib() -> str:
    """The libraries' folder, as a pattern for /lib and /usr/lib alike."""
    return "*/" + run("dpkg-architecture", "-qDEB_HOST_MULTIARCH").stdout.strip()


@pytest.mark.parametrize("pattern", [pattern for _, pattern in LOADED], ids=[what for what, _ in LOADED])
def test_depends_on_the_package_that_holds(fields, lib, pattern):
    held = holders(pattern.format(lib=lib))
    assert held, f"no package holds {pattern} here"
    assert held & depended(fields), f"{sorted(held)} not in {fields['Depends']}"


def test_depends_on_every_library_it_links(fields, lib, unpacked):
    linked = re.findall(r"^\s*NEEDED\s+(\S+)", run("objdump", "-p", str(unpacked / "usr/games/bramvel")).stdout, re.M)
    assert "libQt6Core.so.6" in linked
    held = {name: holders(f"{lib}/{name}") for name in linked}
    assert {name: sorted(by) for name, by in held.items() if not by & depended(fields)} == {}


def test_no_multimedia_in_depends(fields):
    assert not re.search(r"multimedia|gstreamer", fields["Depends"], re.IGNORECASE)


def test_recommends_the_wayland_plugin(fields):
    # Recommended, not required: the X one is what every session can fall back on.
    assert fields["Recommends"] == "qt6-wayland"


def lintian_validates_a_metainfo_without_home_page(package) -> bool:
    """Whether this release's lintian reports the metainfo's validation and
    its AppStream warns that the metainfo names no home page (Debian 13):
    the package then carries a lintian override that says why."""
    if not shutil.which("appstreamcli"):
        return False
    source = package.source / "resources" / pathlib.PurePath(METAINFO).name
    warned = run("appstreamcli", "validate", "--no-net", str(source))
    explained = run("lintian-explain-tags", "appstream-metadata-validation-failed")
    return "url-homepage-missing" in warned.stdout and explained.returncode == 0


def test_files_in_the_games_layout_owned_by_root(deb, package):
    """Every file, with owner and mode; folders as the games layout wants."""
    listing = run("dpkg-deb", "-c", str(deb)).stdout
    (package.artefacts / "contents.txt").write_text(listing)
    found = sorted(
        (mode, owner, path[1:]) for mode, owner, *_, path in (line.split() for line in listing.splitlines())
    )
    expected = [("drwxr-xr-x", "root/root", d) for d in FOLDERS]
    for size in ICON_SIZES:
        expected += [
            ("drwxr-xr-x", "root/root", f"/usr/share/icons/hicolor/{size}x{size}/"),
            ("drwxr-xr-x", "root/root", f"/usr/share/icons/hicolor/{size}x{size}/apps/"),
            ("-rw-r--r--", "root/root", f"/usr/share/icons/hicolor/{size}x{size}/apps/bramvel.png"),
        ]
    expected += [(mode, "root/root", path) for mode, path in FILES]
    if lintian_validates_a_metainfo_without_home_page(package):
        expected += [("drwxr-xr-x", "root/root", "/usr/share/lintian/"),
                     ("drwxr-xr-x", "root/root", "/usr/share/lintian/overrides/"),
                     ("-rw-r--r--", "root/root", "/usr/share/lintian/overrides/bramvel")]  # fmt: skip
    assert found == sorted(expected)


def test_desktop_entry(unpacked):
    entry = unpacked / "usr/share/applications/bramvel.desktop"
    result = run("desktop-file-validate", str(entry))
    assert result.returncode == 0, result.stdout + result.stderr
    assert "Exec=/usr/games/bramvel" in entry.read_text().splitlines()


@pytest.mark.skipif(not shutil.which("appstreamcli"), reason="no appstreamcli")
def test_metainfo(unpacked):
    command = ["appstreamcli", "validate", "--no-net", "--pedantic", "--explain"]
    metainfo = str(unpacked / METAINFO)
    # The game has no home page. AppStream 1.0 warns of a missing one, and
    # lets that warning be lowered for a component that has none; 0.16 does
    # not know the warning, and refuses to lower it.
    english = {"PATH": os.environ["PATH"], "LC_ALL": "C.UTF-8"}
    result = run(*command, "--override=url-homepage-missing=info", metainfo, env=english)
    if "'url-homepage-missing' is not recognized" in result.stderr:
        result = run(*command, metainfo, env=english)
    assert result.returncode == 0, result.stdout + result.stderr


def test_manual_page(unpacked):
    page = gzip.decompress((unpacked / "usr/share/man/man6/bramvel.6.gz").read_bytes()).decode()
    assert any(line.startswith(".TH BRAMVEL 6") for line in page.splitlines())


# --- the unpacked game, by a user who cannot write beside it --------------------

PLAYS = ["installed", "beside"]


@pytest.mark.parametrize("name", PLAYS)
def test_the_game_starts_as_the_player(plays, player, name):
    seen = plays[name]
    assert seen.prompt, 'no name prompt "Ввод имени"'
    assert seen.uid == player[1], f"the game runs as uid {seen.uid}, not {player[0]}"
    assert seen.main, "no main window after the prompt"


@pytest.mark.parametrize("name", PLAYS)
def test_no_sound_library_at_start(plays, name):
    # Neither the sound library nor a sound driver or server's client is
    # loaded until a message box plays.
    assert plays[name].sound_libraries == []


@pytest.mark.parametrize("name", PLAYS)
def test_the_main_window_is_drawn(plays, name):
    assert plays[name].welcome, "the main window shows no welcome text"


@pytest.mark.parametrize("name", PLAYS)
def test_alt_f4_ends_the_game_with_status_0(plays, name):
    assert plays[name].status == 0


def test_nothing_is_written_into_the_unpacked_root(plays, unpacked, package):
    since = (package.tmp / "unpacked").stat().st_mtime
    newer = [str(path) for path in [unpacked, *unpacked.rglob("*")] if path.lstat().st_mtime > since]
    assert newer == []


def test_a_writable_copy_writes_nothing_into_the_data_folder(plays):
    assert not (plays["beside"].home / ".local/share/bramvel").exists()


def data_folder(plays) -> pathlib.Path:
    return plays["installed"].home / ".local/share/bramvel"


def beside_files(package) -> list[str]:
    return sorted(name for name in os.listdir(package.tmp / "beside") if name != "bramvel")


@pytest.mark.parametrize("name", ["Unit1.dat", "Брамвель-1.txt", "Стандарт - Кубик-1.игра", "Стандарт - Кубик-10.игра"])
def test_the_data_folder_holds(plays, name):
    assert (data_folder(plays) / name).is_file()


def test_the_data_folder_holds_what_the_program_folder_holds(plays, package):
    data = data_folder(plays)
    found = sorted(os.listdir(data)) if data.exists() else None
    assert found == beside_files(package)


def test_the_counter_is_as_a_first_run_creates_it(plays):
    assert (data_folder(plays) / "Unit1.dat").read_bytes() == cp1251_lines("", "Файл №0")


def test_the_log_holds_the_name_and_the_closing_line(plays):
    log = STAMP.sub(b"<stamp>", (data_folder(plays) / "Брамвель-1.txt").read_bytes())
    assert log == cp1251_lines("Igrok: <stamp>", "   Закрытие окна: <stamp>")


def test_every_file_as_in_the_program_folder(plays, package):
    """Byte for byte; the log's lines the same, time stamps aside."""
    differ = []
    for name in beside_files(package):
        beside, data = (package.tmp / "beside" / name).read_bytes(), (data_folder(plays) / name).read_bytes()
        if name == "Брамвель-1.txt":
            beside, data = STAMP.sub(b"<stamp>", beside), STAMP.sub(b"<stamp>", data)
        if beside != data:
            differ.append(name)
    assert differ == []


def test_lintian_reports_no_errors_or_warnings(lintian, plays, package):
    try:
        lintian.popen.wait(300)
    except subprocess.TimeoutExpired:
        pytest.fail("lintian did not end within 300 s")
    print("".join(f"     lintian: {line}\n" for line in lintian.log.read_text(errors="replace").splitlines()))
    assert lintian.status == 0
