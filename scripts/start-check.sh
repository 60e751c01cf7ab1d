#!/usr/bin/env bash
# Starts the optimized programs of a build folder (build-release-check/ by default) as a new user
# does after scripts/run.sh, in a home folder of its own: the server wizard's --if-no-entry
# prepares the embedded database, then Hospital, on the offscreen screen, must reach its login
# window and end with exit code 0 when that window is closed. The test driver (the generic plugin
# medivanedrive, built in the same folder) closes it; the program carries nothing for it.
# A check that the program starts, not a timed test. On a failure it names the step, shows what
# the programs wrote and exits 1.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="${1:-$root/build-release-check}"
work="$(mktemp -d /tmp/medivane-start.XXXXXX)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "start-check: the optimized program did not start: $1" >&2
  for f in wizard.out hospital.out drive.log; do
    if [ -s "$work/$f" ]; then
      echo "--- $f" >&2
      tail -n 40 "$work/$f" >&2
    fi
  done
  exit 1
}
for program in Zerv_Server_Config Hospital; do
  [ -x "$folder/apps/$program" ] || fail "$folder/apps/$program was not built"
done
plugin="$folder/tests/program/plugins"
[ -f "$plugin/generic/libmedivanedrive.so" ] || fail "the test driver was not built in $plugin"

mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME

status=0
"$folder/apps/Zerv_Server_Config" --if-no-entry >"$work/wizard.out" 2>&1 </dev/null || status=$?
[ "$status" -eq 0 ] || fail "Zerv_Server_Config --if-no-entry ended with exit code $status"
[ -f "$HOME/.local/share/Medivane/Database/Hospital.db" ] ||
  fail "Zerv_Server_Config --if-no-entry made no database in $HOME/.local/share/Medivane/Database"

printf 'wait\tfrm_UserLogin\nclose\tfrm_UserLogin\n' >"$work/drive.script"
QT_PLUGIN_PATH="$plugin" QT_QPA_GENERIC_PLUGINS=medivanedrive \
  MEDIVANE_DRIVE_SCRIPT="$work/drive.script" MEDIVANE_DRIVE_LOG="$work/drive.log" \
  timeout 300 "$folder/apps/Hospital" >"$work/hospital.out" 2>&1 </dev/null || status=$?
[ "$status" -eq 0 ] || fail "Hospital ended with exit code $status (124: still running after 300 s)"
grep -qx 'script done' "$work/drive.log" 2>/dev/null ||
  fail "Hospital ended without showing its login window"
if grep -q '^message ' "$work/drive.log"; then
  fail "Hospital showed a message on its way to the login window"
fi
echo "The optimized Hospital reached its login window and ended with exit code 0."
