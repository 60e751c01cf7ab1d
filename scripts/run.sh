#!/usr/bin/env bash
# Installs, builds, prepares the embedded SQLite database (once) and starts Hospital.
# The programs are built optimized (RelWithDebInfo) into build-release/, a folder of their own:
# the tests keep their Debug builds (build-asan/ with the sanitizers, build/ without).
# On the first start, when the connection directory holds no entry for Hospital, the server
# wizard's command-line form creates the database in the default folder, its backup device and the
# entry; the administrator's first password is then set at the first login.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh" --release
"$root/build-release/apps/Zerv_Server_Config" --if-no-entry
exec "$root/build-release/apps/Hospital" "$@"
