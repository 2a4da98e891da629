#!/usr/bin/env bash
# Installs what is missing, checks the format, builds the program and its tests
# under AddressSanitizer and UndefinedBehaviorSanitizer with clang (CMake
# preset "test", folder build-test), and runs every lane: unit, widget, faults,
# end-to-end in four sessions and the package (pytest), and each fuzzer on its
# corpus and for a short time. A format fault fails the run at its end, after
# the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --test
formatted=1
bash scripts/format.sh --check || formatted=0
cmake --preset test
# The package lane's Release tree (tests/package/) is built
# beside the test tree at a lower priority: it takes the cores that the test
# tree's build leaves idle, and those the end-to-end lanes leave while they
# wait on their displays. The lock held for it makes the lane wait for it;
# the lane then finds the tree built, or builds it and reports the failure.
package_work=build-test/tests/package
mkdir -p "$package_work"
exec 9>"$package_work/build.lock"
flock 9
(
  nice -n 10 cmake -S . --preset package -B "$package_work/build" &&
    nice -n 10 cmake --build "$package_work/build" -j"$(nproc)"
) >"$package_work/prebuild.txt" 2>&1 &
package_build=$!
exec 9>&-
cmake --build --preset test -j"$(nproc)"
# One test more than there are cores: the end-to-end lanes spend much of
# their time waiting for a display to answer, and a core would idle then.
ctest --preset test -j"$(($(nproc) + 1))"
wait "$package_build" || true
if ((!formatted)); then
  echo "test.sh: the tests passed, but the format check failed (above); bash scripts/format.sh fixes it" >&2
  exit 1
fi
