#!/usr/bin/env bash
# Installs what is missing, builds the program and its tests under
# AddressSanitizer and UndefinedBehaviorSanitizer with clang, and runs the
# whole suite (unit, widget, faults, end-to-end in Xvfb, and each fuzzer on
# its corpus and for a short time).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --test
CXX=clang++ cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DBRAMVEL_SANITIZE=ON -DBRAMVEL_TOOLS=ON \
  -DBRAMVEL_FUZZ=ON
cmake --build build-test -j"$(nproc)"
ctest --test-dir build-test --output-on-failure -j"$(nproc)"
