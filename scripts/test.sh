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
cmake --build --preset test -j"$(nproc)"
# One test more than there are cores: the end-to-end lanes spend much of
# their time waiting for a display to answer, and a core would idle then.
ctest --preset test -j"$(($(nproc) + 1))"
if ((!formatted)); then
  echo "test.sh: the tests passed, but the format check failed (above); bash scripts/format.sh fixes it" >&2
  exit 1
fi
