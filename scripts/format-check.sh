#!/usr/bin/env bash
# Checks that every C++ file of the project is laid out as .clang-format says (the tree was
# formatted once with it): prints the files that are not and fails. The files a change touches
# are among them, so a change that is not formatted fails here; nothing is rewritten.
# To format a file: clang-format -i FILE.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
jobs="${MEDIVANE_JOBS:-$(nproc)}"
bad="$(git ls-files -z '*.cpp' '*.h' | xargs -0 -P "$jobs" -n 20 sh -c \
  'for f in "$@"; do clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || echo "$f"; done' sh)"
if [ -n "$bad" ]; then
  echo "Not formatted as .clang-format says (run clang-format -i on them):" >&2
  echo "$bad" | sort >&2
  exit 1
fi
echo "Every C++ file is formatted."
