#!/usr/bin/env bash
# Installs what is missing, builds the game (CMake preset "release", folder
# build, no tests or tools) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j"$(nproc)"
exec build/bramvel
