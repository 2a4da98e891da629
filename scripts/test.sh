#!/usr/bin/env bash
# Installs what is missing, builds the program and its tests under
# AddressSanitizer and UndefinedBehaviorSanitizer with clang (CMake preset
# "test", folder build-test), and runs every lane: unit, widget, faults,
# end-to-end in Xvfb, and each fuzzer on its corpus and for a short time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --test
cmake --preset test
cmake --build --preset test -j"$(nproc)"
ctest --preset test -j"$(nproc)"
