#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything into build/.
# --no-install leaves the packages alone (the caller has seen to them).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" != "--no-install" ]; then
  bash "$root/scripts/install-deps.sh"
fi
jobs="$(nproc)"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$root/build" --parallel "$jobs"
