#!/usr/bin/env bash
# Formats the tracked C++ sources by .clang-format with clang-format 19.
#   bash scripts/format.sh           rewrites every file that is not formatted
#   bash scripts/format.sh --check   changes nothing; lists those files and fails
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=clang-format-19
if ! command -v "$clang_format" >/dev/null; then
  echo "format: $clang_format is missing (bash scripts/install-deps.sh --test installs it)" >&2
  exit 2
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi

if [[ ${1:-} != --check ]]; then
  "$clang_format" -i "${files[@]}"
  exit 0
fi
if report=$("$clang_format" --dry-run --Werror "${files[@]}" 2>&1); then
  echo "format: ${#files[@]} files formatted as .clang-format says"
  exit 0
fi
echo "$report" | head -n 40
echo "format: these files are not formatted as .clang-format says (bash scripts/format.sh rewrites them):"
echo "$report" | sed -n 's/^\([^: ]*\):[0-9]*:[0-9]*: error: .*/  \1/p' | sort -u
exit 1
