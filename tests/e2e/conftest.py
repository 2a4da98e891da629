"""The end-to-end tests: each scenario (test_*.py) runs in each session chosen
with --session (default: every session of sessions.SESSIONS), the session
started once for all its scenarios.

    /usr/bin/python3 -B -m pytest tests/e2e --program build-test/bramvel [--session x11 ...]
        [--tools build-test/tests] [--artefacts build-test/tests/e2e-artefacts]

Screenshots of every step, the program's output and the files it wrote land
in ARTEFACTS/SESSION/ (old ones removed first). Sanitizer options come from the
environment (ctest's); for a run by hand, where it has none, from the test
lanes' own, as ctest gives them to this lane in the program's build tree.
"""

from __future__ import annotations

import json
import os
import pathlib
import re
import shutil
import subprocess
import tempfile

import pytest

from . import a11y
from .program import Scenario
from .sessions import SESSIONS, SessionUnavailable

SANITIZER_VARS = ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS")
#: The order the scenarios run in within a session.
ORDER = ("test_session", "test_no_name", "test_box")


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


def lanes_sanitizer_env(build: pathlib.Path | None) -> dict[str, str]:
    """The sanitizer options ctest gives the end-to-end lane: whatever the
    build tree's tests/CMakeLists.txt set for it."""
    if build is None or not shutil.which("ctest"):
        return {}
    listing = subprocess.run(
        ["ctest", "--test-dir", str(build), "--show-only=json-v1", "-R", "^e2e_"],
        capture_output=True,
        text=True,
        timeout=60,
    )
    try:
        tests = json.loads(listing.stdout).get("tests", [])
    except ValueError:
        return {}
    env: dict[str, str] = {}
    for test in tests[:1]:
        for prop in test.get("properties", []):
            if prop["name"] == "ENVIRONMENT":
                for item in prop["value"]:
                    key, _, value = item.partition("=")
                    env[key] = value
            elif prop["name"] == "ENVIRONMENT_MODIFICATION":
                for item in prop["value"]:
                    key, _, change = item.partition("=")
                    op, _, value = change.partition(":")
                    if op == "set":
                        env[key] = value
    return {key: value for key, value in env.items() if key in SANITIZER_VARS}


@pytest.fixture(scope="session")
def sanitizers(program: pathlib.Path) -> dict[str, str]:
    env = {key: os.environ[key] for key in SANITIZER_VARS if key in os.environ}
    return env or lanes_sanitizer_env(build_tree(program))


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


def program_sanitizer_env(sanitizers: dict[str, str], workdir: pathlib.Path) -> dict[str, str]:
    """The options as the program gets them. The X keyboard library copies
    strings of a known length with strndup from buffers with no terminating
    NUL, which is sound C but what strict string checks report; the program's
    own code is held to them by the unit tests. The leak suppressions are
    copied where the session's user can read them: the sanitizer aborts on a
    file it cannot read, and a checkout may be readable by its owner alone."""
    env = dict(sanitizers)
    if "ASAN_OPTIONS" in env:
        env["ASAN_OPTIONS"] += ":strict_string_checks=0"
    match = re.search(r"suppressions=([^:]+)", env.get("LSAN_OPTIONS", ""))
    if match:
        copy = workdir / "lsan.supp"
        shutil.copy(match.group(1), copy)
        copy.chmod(0o644)
        env["LSAN_OPTIONS"] = env["LSAN_OPTIONS"].replace(match.group(0), f"suppressions={copy}")
    return env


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
        return Scenario(name, session, tree, program, artefacts, workdir, program_sanitizer_env(sanitizers, workdir))

    yield make
    for workdir in workdirs:
        shutil.rmtree(workdir, ignore_errors=True)
