#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything into build/.
# --no-install leaves the packages alone (the caller has seen to them).
# --sanitize builds into build-asan/ with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
install=1
folder="$root/build"
options=()
for arg in "$@"; do
  case "$arg" in
    --no-install) install=0 ;;
    --sanitize) folder="$root/build-asan"; options=(-DMEDIVANE_SANITIZE=ON) ;;
    *) echo "build.sh: unknown option $arg" >&2; exit 2 ;;
  esac
done
if [ "$install" -eq 1 ]; then
  bash "$root/scripts/install-deps.sh"
fi
# MEDIVANE_JOBS limits the compiler jobs (a machine shared with other builds); all cores by default.
jobs="${MEDIVANE_JOBS:-$(nproc)}"
# A new plain build folder compiles in batches (a clean build takes about half the time); one
# that is there keeps what it was configured with, since a batch recompiles whole for a one-file
# change. The sanitizer build, the one CI runs the tests in, never batches: there every file is
# compiled on its own, so a file that uses a name without including its header fails the build
# instead of borrowing the include from the file before it in its batch.
unity=()
if [ ! -f "$folder/CMakeCache.txt" ]; then
  if [ "$folder" = "$root/build-asan" ]; then
    unity=(-DMEDIVANE_UNITY_BUILD=OFF)
  else
    unity=(-DMEDIVANE_UNITY_BUILD=ON)
  fi
fi
cmake -S "$root" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${unity[@]}" "${options[@]}" >/dev/null
cmake --build "$folder" --parallel "$jobs"
