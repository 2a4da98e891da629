"""The end-to-end tests: each scenario (test_*.py) runs in each session chosen
with --session (default: every session of sessions.SESSIONS), the session
started once for all its scenarios.

    /usr/bin/python3 -B -m pytest tests/e2e --program build-test/bramvel [--session x11 ...]
        [--tools build-test/tests] [--artefacts build-test/tests/e2e-artefacts]

Screenshots of every step, the program's output and the files it wrote land
in ARTEFACTS/SESSION/ (old ones removed first). A sanitized program carries
its sanitizer options (tests/sanitizers.env); options in the environment
override them.
"""

from __future__ import annotations

import os
import pathlib
import shutil
import tempfile

import pytest

from desktop import a11y
from desktop.sessions import SESSIONS, SessionUnavailable

from .program import Scenario

SANITIZER_VARS = ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS")
#: The order the scenarios run in within a session.
ORDER = ("test_session", "test_no_name", "test_box", "test_holds")


def pytest_addoption(parser: pytest.Parser) -> None:
    group = parser.getgroup("bramvel", "the game's end-to-end scenarios")
    group.addoption("--session", action="append", choices=sorted(SESSIONS), help="a session to run in (repeatable)")
    group.addoption("--program", type=pathlib.Path, help="the built program (each scenario runs a copy of it)")
    group.addoption("--tools", type=pathlib.Path, help="the helpers built with the tests (default: beside tests/)")
    group.addoption("--artefacts", type=pathlib.Path, help="screenshots and output, a folder per session")


def pytest_generate_tests(metafunc: pytest.Metafunc) -> None:
    if "session_name" in metafunc.fixturenames:
        chosen = metafunc.config.getoption("session") or list(SESSIONS)
        metafunc.parametrize("session_name", chosen, scope="session")


def pytest_collection_modifyitems(config: pytest.Config, items: list[pytest.Item]) -> None:
    chosen = config.getoption("session") or list(SESSIONS)

    def rank(item: pytest.Item) -> tuple[int, int]:
        name = item.originalname if isinstance(item, pytest.Function) else item.name
        params = getattr(getattr(item, "callspec", None), "params", {})
        session = chosen.index(params["session_name"]) if "session_name" in params else len(chosen)
        return session, ORDER.index(name) if name in ORDER else len(ORDER)

    # A session is started once for all its scenarios, which keep their order.
    items.sort(key=rank)


@pytest.fixture(scope="session")
def program(request: pytest.FixtureRequest) -> pathlib.Path:
    path = request.config.getoption("program")
    if path is None or not os.access(path, os.X_OK):
        raise pytest.UsageError("--program must name the built program")
    return path.resolve()


def build_tree(program: pathlib.Path) -> pathlib.Path | None:
    """The build tree the program was built in."""
    for folder in program.parents:
        if (folder / "CMakeCache.txt").exists():
            return folder
    return None


@pytest.fixture(scope="session")
def sanitizers() -> dict[str, str]:
    """Sanitizer options set by hand for this run. A sanitized program carries
    its own defaults and suppressions (tests/sanitizers.env), which these
    override."""
    return {key: os.environ[key] for key in SANITIZER_VARS if key in os.environ}


@pytest.fixture(scope="session")
def session(session_name: str, request: pytest.FixtureRequest, program: pathlib.Path):
    tools = request.config.getoption("tools")
    if tools is None and build_tree(program):
        tools = build_tree(program) / "tests"
    workdir = pathlib.Path(tempfile.mkdtemp(prefix=f"bramvel-e2e-{session_name}."))
    workdir.chmod(0o755)
    made = SESSIONS[session_name]()
    made.tools = tools
    (workdir / "session").mkdir()
    try:
        try:
            made.start(workdir / "session")
        except SessionUnavailable as error:
            pytest.skip(f"lane unavailable: {session_name}: {error}")
        yield made
    finally:
        made.stop()
        shutil.rmtree(workdir, ignore_errors=True)


@pytest.fixture(scope="session")
def tree(session):
    opened = a11y.Tree(session.a11y_env())
    # Before any program starts, so that each sends these events from its start.
    opened.listen()
    yield opened
    opened.close()


@pytest.fixture(scope="session")
def artefacts(session_name: str, request: pytest.FixtureRequest, program: pathlib.Path) -> pathlib.Path:
    root = request.config.getoption("artefacts")
    if root is None:
        build = build_tree(program)
        root = (build / "tests" if build else program.parent) / "e2e-artefacts"
    folder = root / session_name
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.iterdir():
        if old.suffix in (".png", ".txt", ".dat", ".игра"):
            old.unlink()
    return folder.resolve()


@pytest.fixture
def scenario(session, tree, artefacts, program, sanitizers):
    """Makes the test's scenario: scenario(name) is a Scenario to run in a
    with block."""
    workdirs = []

    def make(name: str) -> Scenario:
        workdir = pathlib.Path(tempfile.mkdtemp(prefix=f"bramvel-e2e-{name}."))
        # The session's user must reach the program's folders inside.
        workdir.chmod(0o755)
        workdirs.append(workdir)
        print(f"\n{session.name} {name}: artefacts in {artefacts}", flush=True)
        return Scenario(name, session, tree, program, artefacts, workdir, dict(sanitizers))

    yield make
    for workdir in workdirs:
        shutil.rmtree(workdir, ignore_errors=True)
