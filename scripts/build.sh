#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything into build/.
# --no-install leaves the packages alone (the caller has seen to them).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" != "--no-install" ]; then
  bash "$root/scripts/install-deps.sh"
fi
jobs="$(nproc)"
# A new build folder compiles in batches (a clean build takes about half the time); one that is
# there keeps what it was configured with, since a batch recompiles whole for a one-file change.
unity=()
if [ ! -f "$root/build/CMakeCache.txt" ]; then
  unity=(-DMEDIVANE_UNITY_BUILD=ON)
fi
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${unity[@]}" >/dev/null
cmake --build "$root/build" --parallel "$jobs"
