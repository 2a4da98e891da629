#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time on a
# copy of its seed corpus. A crash, a failed check, a leak or any sanitizer
# report fails the run; the input that caused it is kept for the corpus.
#
#   FUZZ_SECONDS     seconds per target (default 60)
#   FUZZ_BUILD_DIR   build folder (default build-fuzz at the top of the sources)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${FUZZ_BUILD_DIR:-$repo/build-fuzz}
seconds=${FUZZ_SECONDS:-60}
targets=(fuzz_figure fuzz_lines fuzz_counter fuzz_append fuzz_editmask)

mkdir -p "$build"
# One build and run at a time in this folder, however many test runs start us.
exec 9>"$build/.run-fuzzers.lock"
flock 9

CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRAMVEL_FUZZ=ON -DBRAMVEL_TESTS=OFF -DBRAMVEL_SANITIZE=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings=$build/fuzz-findings
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$repo/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

failed=()
for target in "${targets[@]}"; do
  corpus=$work/$target
  mkdir -p "$corpus"
  cp "$here/corpus/${target#fuzz_}"/* "$corpus/"
  log=$work/$target.log
  if (cd "$work" && "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$work/$target-" "$corpus") >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    echo "$target: ${runs:-?} executions in ${seconds} s (${speed:-?}/s), no finding"
  else
    failed+=("$target")
    echo "$target: FAILED"
    grep -v '^#' "$log" | tail -n 60
    mkdir -p "$findings"
    for found in "$work/$target"-*; do
      [[ -e $found ]] || continue
      cp "$found" "$findings/"
      echo "  input kept as $findings/$(basename "$found"); add it to tests/fuzz/corpus/${target#fuzz_}/ once fixed"
    done
  fi
done

if ((${#failed[@]})); then
  echo "fuzzers with findings: ${failed[*]}"
  exit 1
fi
