#!/usr/bin/env bash
# One fuzz target for a bounded time: it first runs every input of its seed
# corpus, then fuzzes. A crash, a failed check, a leak or any sanitizer report
# fails the run; the input that caused it is kept in the build folder.
#
# usage: run-fuzzer.sh FUZZER CORPUS WORK SECONDS
#   FUZZER   the built fuzz target
#   CORPUS   its seed corpus in the sources; only read
#   WORK     a folder of the build tree: WORK/runs/NAME holds this run's log
#            and the inputs it found (started afresh every run),
#            WORK/findings/NAME the inputs that failed
#   SECONDS  time for the whole run, seed corpus included
set -uo pipefail

if (($# != 4)); then
  sed -n '2,/^$/s/^# \{0,1\}//p' "$0" >&2
  exit 2
fi
fuzzer=$1 corpus=$2 work=$3 seconds=$4
name=$(basename "$fuzzer")
run=$work/runs/$name
findings=$work/findings/$name
rm -rf "$run"
mkdir -p "$run/corpus" "$findings" || exit 2
before=$(ls -A "$findings")

# The seed corpus comes second: libFuzzer writes new inputs only into the first.
(cd "$run" && "$fuzzer" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$findings/" "$run/corpus" "$corpus") >"$run/log" 2>&1
status=$?

runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$run/log")
speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$run/log")
seeds=$(find "$corpus" -type f | wc -l)
found=$(find "$run/corpus" -type f | wc -l)
if ((status == 0)); then
  echo "$name: $seeds seed inputs and ${runs:-?} executions in $seconds s (${speed:-?}/s), $found new inputs," \
    "no finding"
  exit 0
fi

echo "$name: FAILED (exit status $status); the log is $run/log"
grep -v '^#' "$run/log" | tail -n 60
kept=0
for input in "$findings"/*; do
  [[ -e $input ]] || continue
  grep -qxF "$(basename "$input")" <<<"$before" && continue
  echo "input kept as $input"
  kept=1
done
((kept)) || echo "no input was kept"
echo "replay: $fuzzer INPUT; once fixed, add the input to $corpus/"
exit 1
