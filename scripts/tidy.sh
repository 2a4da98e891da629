#!/usr/bin/env bash
# Runs the release's clang-tidy with the checks of .clang-tidy over the C++ sources, as
# the test build compiles them but without precompiled headers, so every file
# is checked with its own includes (CMake preset "tidy", folder build-tidy).
# Any finding fails the run. It takes several minutes, so scripts/test.sh
# leaves it out.
#   bash scripts/tidy.sh            every source file of the build
#   bash scripts/tidy.sh FILE...    those files (and the headers they include)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --test --tidy
cmake --preset tidy >/dev/null
cmake --build --preset tidy -j"$(nproc)" >/dev/null # moc only: the tests include its output
here=$(pwd)
dirs='(dialogs|files|game|platform|resources|tests|tools|utils|windows)'
if (($#)); then
  files=()
  for f in "$@"; do files+=("^$(realpath "$f")\$"); done
else
  files=("^$here/$dirs/")
fi
run-clang-tidy -p build-tidy -j"$(nproc)" -quiet -header-filter="^$here/$dirs/" "${files[@]}"
