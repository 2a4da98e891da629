#!/usr/bin/env bash
# The long fuzz campaign. Builds the optimised fuzzers (CMake preset "fuzz",
# folder build-fuzz), runs each for SECONDS from its seed corpus, all at once,
# and merges the inputs that reach code the corpus did not into
# tests/fuzz/corpus/NAME/ (libFuzzer -merge=1), for review and a commit. An
# input that fails is kept in build-fuzz/tests/fuzz/findings/fuzz_NAME/ and
# the campaign fails; the other targets' inputs are merged all the same.
#
# usage: bash scripts/fuzz.sh [SECONDS [NAME...]]
#   SECONDS  per target (default 600)
#   NAME     figure, lines, counter, append, editmask (default all)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
(($# > 0)) && shift
names=("$@")
((${#names[@]})) || names=(figure lines counter append editmask)

bash scripts/install-deps.sh --test
cmake --preset fuzz -DBRAMVEL_FUZZ_SECONDS="$seconds"
cmake --build --preset fuzz -j"$(nproc)"
pattern="^fuzz_($(IFS='|'; echo "${names[*]}"))\$"
status=0
ctest --preset fuzz -j"${#names[@]}" -R "$pattern" || status=$?

# The merge runs each input again, as the tests do (the fuzzers carry the
# sanitizers' options and leak suppressions of tests/sanitizers.env).
export QT_QPA_PLATFORM=offscreen
work=build-fuzz/tests/fuzz
for name in "${names[@]}"; do
  corpus=tests/fuzz/corpus/$name found=$work/runs/fuzz_$name/corpus
  [[ -d $found ]] || continue
  before=$(find "$corpus" -type f | wc -l)
  "$work/fuzz_$name" -merge=1 "$corpus" "$found" >"$work/runs/fuzz_$name/merge.log" 2>&1 \
    || { echo "fuzz_$name: the merge failed, see $work/runs/fuzz_$name/merge.log"; status=1; continue; }
  echo "fuzz_$name: $(($(find "$corpus" -type f | wc -l) - before)) new inputs in $corpus"
done
exit "$status"
