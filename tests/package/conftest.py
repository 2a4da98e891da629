"""The Debian package, made and used as a player gets it: built from a Release
tree of its own (preset "package"), its fields and files checked with dpkg-deb
and lintian, then unpacked into a temporary root and started on a bare X
display by a user who cannot write there (nobody when run as root, else the
current user, with the unpacked program folder made read-only). Its files must
land in that user's data folder, byte for byte as a copy of the same program
writes them beside itself.

    /usr/bin/python3 -B -m pytest tests/package --source . --work build-test/tests/package --package-version VERSION

WORK holds the Release tree (build/), the package (out/) and the artefacts
(artefacts/: the build's output, lintian's, the screenshots, the data folder).
"""

from __future__ import annotations

import dataclasses
import os
import fcntl
import pathlib
import shutil
import subprocess
import tempfile
import time

import pytest

from desktop.sessions import SessionError
from desktop.sessions.processes import Process, session_user, user_dir, wait_for
from desktop.sessions.x11 import X11Session
from e2e import pictures

TOOLS = ("cmake", "cpack", "dpkg-deb", "dpkg-shlibdeps", "lintian", "desktop-file-validate", "Xvfb", "xdotool",
         "setpriv")
STARTED = time.monotonic()


def lap(what: str) -> None:
    print(f"     ({what}: {time.monotonic() - STARTED:.1f} s from the start)", flush=True)


def pytest_addoption(parser: pytest.Parser) -> None:
    group = parser.getgroup("bramvel", "the game's Debian package")
    group.addoption("--source", type=pathlib.Path, help="the source tree")
    group.addoption("--work", type=pathlib.Path, help="folder for the Release tree, the package and the artefacts")
    group.addoption("--package-version", help="the version the package must carry")


@dataclasses.dataclass
class Package:
    source: pathlib.Path
    work: pathlib.Path
    version: str
    artefacts: pathlib.Path
    tmp: pathlib.Path

    @property
    def deb(self) -> pathlib.Path:
        return self.work / "out" / f"bramvel_{self.version}_amd64.deb"


@pytest.fixture(scope="session")
def package(request: pytest.FixtureRequest):
    source, work, version = (request.config.getoption(o) for o in ("source", "work", "package_version"))
    if not (source and work and version):
        raise pytest.UsageError("--source, --work and --package-version are needed")
    for tool in TOOLS:
        if not shutil.which(tool):
            pytest.skip(f"lane unavailable: {tool} is missing (scripts/install-deps.sh --test installs it)")
    work = work.resolve()
    artefacts = work / "artefacts"
    shutil.rmtree(artefacts, ignore_errors=True)
    shutil.rmtree(work / "out", ignore_errors=True)
    artefacts.mkdir(parents=True)
    (work / "out").mkdir()
    tmp = pathlib.Path(tempfile.mkdtemp(prefix="bramvel-package."))
    tmp.chmod(0o755)
    yield Package(source.resolve(), work, version, artefacts, tmp)
    # The unpacked program folder was made read-only.
    for folder, _, _ in os.walk(tmp):
        os.chmod(folder, 0o755)
    shutil.rmtree(tmp, ignore_errors=True)


def logged(command: list[str], log: pathlib.Path, **kwargs) -> bool:
    with open(log, "wb") as out:
        return subprocess.run(command, stdout=out, stderr=subprocess.STDOUT, **kwargs).returncode == 0


@pytest.fixture(scope="session")
def deb(package: Package) -> pathlib.Path:
    """The package, built from a Release tree of its own."""
    build = package.work / "build"
    # A build of this tree started beforehand (scripts/test.sh starts one beside
    # the test tree's) holds the lock until it ends; what it left to do, or its
    # failure, shows below.
    package.work.mkdir(parents=True, exist_ok=True)
    with open(package.work / "build.lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
    print(f"\npackage: building the Release tree in {build}", flush=True)
    configure = package.artefacts / "configure.txt"
    if not logged(["cmake", "-S", str(package.source), "--preset", "package", "-B", str(build)], configure):
        pytest.fail("the package tree does not configure:\n" + configure.read_text(errors="replace"))
    built = package.artefacts / "build.txt"
    if not logged(["cmake", "--build", str(build), f"-j{os.cpu_count()}"], built):
        pytest.fail("the package tree does not build:\n" + "\n".join(built.read_text(errors="replace").splitlines()[-40:]))
    lap("built")
    packed = package.artefacts / "cpack.txt"
    if not logged(["cpack", "-G", "DEB", "-B", str(package.work / "out")], packed, cwd=build):
        pytest.fail("cpack makes no package:\n" + packed.read_text(errors="replace"))
    if not package.deb.exists():
        pytest.fail(f"no {package.deb.name} in {package.deb.parent}: {os.listdir(package.deb.parent)}")
    lap("packed")
    return package.deb


@pytest.fixture(scope="session")
def player() -> tuple[str, int, int, list[str]]:
    """A user who cannot write into the unpacked root (nobody when we are
    root), as a session's programs run: name, uid, gid, command prefix."""
    return session_user()


@pytest.fixture(scope="session")
def lintian(package: Package, deb: pathlib.Path, player):
    """lintian on the package, as the player (it warns when run as root and
    needs no rights beyond reading); it takes seconds of its own, so it runs
    while the game is played."""
    copy = package.tmp / deb.name
    shutil.copy(deb, copy)
    copy.chmod(0o644)
    home = user_dir(package.tmp / "lintian-home", player[1:3])
    run = Process(player[3] + ["lintian", "--fail-on", "error,warning", str(copy)], package.artefacts / "lintian.txt",
                  env={"PATH": "/usr/bin:/bin", "HOME": str(home)}, cwd=home)
    yield run
    run.stop()


@pytest.fixture(scope="session")
def unpacked(package: Package, deb: pathlib.Path, lintian) -> pathlib.Path:
    root = package.tmp / "root"
    if subprocess.run(["dpkg", "-x", str(deb), str(root)]).returncode != 0:
        pytest.fail("dpkg -x fails")
    # Unpacked by another user than root, the files are that user's: take
    # away the right to write beside the program.
    if os.geteuid() != 0:
        for folder, dirs, files in os.walk(root / "usr" / "games"):
            for name in files + dirs:
                path = pathlib.Path(folder) / name
                path.chmod(path.stat().st_mode & ~0o222)
            pathlib.Path(folder).chmod(pathlib.Path(folder).stat().st_mode & ~0o222)
    (package.tmp / "unpacked").touch()
    return root


@dataclasses.dataclass
class Play:
    """What one run of the game showed."""

    name: str
    home: pathlib.Path
    prompt: bool = False
    uid: int | None = None
    main: bool = False
    sound_libraries: list[str] | None = None
    welcome: bool = False
    status: int | None = None


def play(session: X11Session, package: Package, player, name: str, program: pathlib.Path) -> Play:
    """Starts the program as the player with a fresh HOME, answers the name
    prompt, waits for the main window and closes it with Alt+F4."""
    seen = Play(name, user_dir(package.tmp / f"home-{name}", player[1:3]))
    env = {"PATH": "/usr/local/bin:/usr/bin:/bin", "HOME": str(seen.home), "LANG": "C.UTF-8"} | session.program_env()
    env["XDG_RUNTIME_DIR"] = str(user_dir(package.tmp / f"{name}-runtime", player[1:3]))
    game = Process(player[3] + [str(program)], package.artefacts / f"{name}-output.txt", env=env, cwd=seen.home)

    def shot(title: str | None, file: str) -> None:
        try:
            picture = session.screenshot()
            rect = session.client_rect(title) if title else None
            pictures.save(picture.crop(rect.box) if rect else picture, package.artefacts / file)
        except SessionError:
            print(f"     (no screenshot {file})")

    try:
        seen.prompt = bool(wait_for(lambda: session.client_rect("Ввод имени"), 60, game.alive))
        if not seen.prompt:
            return seen
        for line in pathlib.Path(f"/proc/{game.pid}/status").read_text().splitlines():
            if line.startswith("Uid:"):
                seen.uid = int(line.split()[1])
        shot("Ввод имени", f"{name}-name-prompt.png")
        session.activate("Ввод имени")
        session.type_text("iGROK")
        session.keys("Return")

        # The splash has the same title and is the one of 400 x 300.
        def main_window():
            rect = session.client_rect("Брамвель")
            return rect if rect and (rect.w, rect.h) != (400, 300) else None

        seen.main = bool(wait_for(main_window, 60, game.alive))
        if not seen.main:
            return seen
        # Neither the sound library nor a sound driver or server's client is
        # loaded until a message box plays.
        maps = pathlib.Path(f"/proc/{game.pid}/maps").read_text()
        seen.sound_libraries = sorted(
            {part for part in maps.split() if part.rsplit("/", 1)[-1].startswith(("libcanberra", "libasound", "libpulse"))}
        )

        # The welcome text on the field: the window is drawn.
        def welcome() -> bool:
            rect = main_window()
            return bool(rect) and pictures.count_colour(session.screenshot().crop(rect.box), pictures.LIME,
                                                        (0, 150, 400, 150)) >= 1000

        seen.welcome = bool(wait_for(welcome, 20, game.alive))
        shot("Брамвель", f"{name}-main-window.png")
        shot(None, f"{name}-screen.png")
        session.activate("Брамвель")
        session.keys("alt+F4")
        if wait_for(lambda: not game.alive(), 30):
            seen.status = game.status
        return seen
    finally:
        game.stop()


@pytest.fixture(scope="session")
def plays(package: Package, unpacked: pathlib.Path, player) -> dict[str, Play]:
    """The unpacked game, then a copy of it in a folder the player may write,
    each played once on a bare X display."""
    session = X11Session(session_bus=False)
    workdir = package.tmp / "display"
    workdir.mkdir()
    session.start(workdir)
    try:
        installed = play(session, package, player, "installed", unpacked / "usr/games/bramvel")
        lap("the unpacked game has run")
        beside = user_dir(package.tmp / "beside", player[1:3])
        shutil.copy(unpacked / "usr/games/bramvel", beside / "bramvel")
        if os.geteuid() == 0:
            os.chown(beside / "bramvel", player[1], player[2])
        copy = play(session, package, player, "beside", beside / "bramvel")
        lap("the writable copy has run")
    finally:
        session.stop()
    data = installed.home / ".local/share/bramvel"
    if data.exists():
        shutil.copytree(data, package.artefacts / "data-folder")
    return {"installed": installed, "beside": copy}
