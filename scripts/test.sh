#!/usr/bin/env bash
# Installs what is missing, builds the program and its tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs the whole suite
# (unit, widget, end-to-end in Xvfb, fuzzers).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --test
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DBRAMVEL_SANITIZE=ON -DBRAMVEL_TOOLS=ON
cmake --build build-test -j"$(nproc)"
ctest --test-dir build-test --output-on-failure -j"$(nproc)"
