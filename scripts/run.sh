#!/usr/bin/env bash
# Installs, builds, prepares the embedded SQLite database (once) and starts Hospital.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh"
exec "$root/build/apps/Hospital" "$@"
