#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything into build/.
# --no-install leaves the packages alone (the caller has seen to them).
# --sanitize builds into build-asan/ with AddressSanitizer and UndefinedBehaviorSanitizer.
# --release builds the two programs alone, optimized with their debugging symbols, into
# build-release/: the program a user runs (scripts/run.sh), apart from the tests' builds. A
# compiler warning is reported there and the build goes on (a newer compiler on the user's
# machine may warn where this one does not).
# --strict, with --release, builds them the same way into build-release-check/ with warnings as
# errors, as the test command does; every other build stops on a warning anyway.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
install=1
folder="$root/build"
type=Debug
options=()
targets=()
release=0
strict=0
for arg in "$@"; do
  case "$arg" in
    --no-install) install=0 ;;
    --sanitize) folder="$root/build-asan"; options=(-DMEDIVANE_SANITIZE=ON) ;;
    --release) release=1 ;;
    --strict) strict=1 ;;
    *) echo "build.sh: unknown option $arg" >&2; exit 2 ;;
  esac
done
if [ "$strict" -eq 1 ] && [ "$release" -eq 0 ]; then
  echo "build.sh: --strict goes with --release" >&2
  exit 2
fi
if [ "$release" -eq 1 ]; then
  type=RelWithDebInfo
  targets=(--target Hospital Zerv_Server_Config)
  if [ "$strict" -eq 1 ]; then
    folder="$root/build-release-check"
    options=(-DMEDIVANE_WARNINGS_AS_ERRORS=ON)
  else
    folder="$root/build-release"
    options=(-DMEDIVANE_WARNINGS_AS_ERRORS=OFF)
  fi
fi
if [ "$install" -eq 1 ]; then
  bash "$root/scripts/install-deps.sh"
fi
# MEDIVANE_JOBS limits the compiler jobs (a machine shared with other builds); all cores by default.
jobs="${MEDIVANE_JOBS:-$(nproc)}"
# A new plain build folder compiles in batches (a clean build takes about half the time); one
# that is there keeps what it was configured with, since a batch recompiles whole for a one-file
# change. The sanitizer build, the one CI runs the tests in, batches only the test programs:
# every file of src/ and apps/ is compiled on its own there, so a file that uses a name without
# including its header fails the build instead of borrowing the include from the file before it
# in its batch.
unity=()
if [ ! -f "$folder/CMakeCache.txt" ]; then
  if [ "$folder" = "$root/build-asan" ]; then
    unity=(-DMEDIVANE_UNITY_BUILD=OFF -DMEDIVANE_UNITY_TESTS=ON)
  else
    unity=(-DMEDIVANE_UNITY_BUILD=ON)
  fi
fi
cmake -S "$root" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${unity[@]}" "${options[@]}" >/dev/null
cmake --build "$folder" --parallel "$jobs" "${targets[@]}"
