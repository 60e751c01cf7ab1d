#!/usr/bin/env bash
# Runs the README's commands as the README writes them, each on a workstation of its own (a home
# folder made for it), so that a line of the README that fails fails the test command.
#
# Which commands: every command block of the README (lines indented by four spaces, or by seven
# inside a numbered step), each following a marker line
#     <!-- readme-check: NAME -->
# (indented as the step it stands in; blank lines between it and the block allowed; an HTML
# comment, which the rendered page does not show). A command block without a marker fails the
# check. The block is run as it stands, from the source tree's top folder, by bash with -e. NAME
# says which of the README's commands the block is, and so how it runs and what it must leave
# behind:
#   run                 a new user's start (scripts/run.sh): the wizard prepares the embedded
#                       database, Hospital reaches its login window, which the test driver closes,
#                       and ends with exit code 0.
#   test                the test command (scripts/test.sh), which runs this check: not run here,
#                       only found to be that command (each run of it is its own check).
#   lost-backup-aside   the embedded database lost (after a day's work ended by the exit backup on
#   lost-new-database   the workstation of "run"): Hospital says its file is not there and ends
#                       with exit code 2; the last backup moved aside, a new database prepared in
#                       place of the old one, and Hospital reaches its login window again.
#   database-modes      the delivered files made writable by others: Hospital refuses them, naming
#                       the folder, and ends with exit code 2; after the block it starts again.
#   first-server        the wizard preparing a shared PostgreSQL server as its administrator
#                       postgres, the three passwords it reads on standard input given there; it
#                       must end with its congratulations and no notice. Hospital started then on
#                       that workstation says that the server asks for the role's password, which
#                       the workstation has none of, and ends with exit code 2.
#   upgrade-server      the wizard bringing that server's database forward as its administrator:
#                       over a database of this version it ends the same way, changing nothing.
#   forget-wrong-passwords  the server's administrator forgetting every count of wrong
#                       passwords: the wizard says so, and the count it kept is gone.
#   first-workstation   the workstations' role's password put in that workstation's ~/.pgpass:
#                       Hospital started there then reaches its login window through the entry.
#   second-workstation  a further workstation of that server: the workstations' role's password
#                       put in ~/.pgpass and the wizard's run, which must end the same way; then
#                       Hospital on that workstation reaches its login window through the entry.
#   move-backup-folder  the wizard's run on the second workstation that gives it another backup
#                       folder: it must end as the others, its entry naming the folder, made.
# Every name is in the README once: a block moved elsewhere keeps its marker, a marker lost or
# unknown fails the check. The README's `dbhost` names the check's own PostgreSQL server: a
# throwaway cluster listening only on a Unix socket in a temporary folder (`dbhost` stands for that
# folder), whose superuser is postgres; it trusts its local logins but the workstations' role's,
# which it asks for its password, so that the ~/.pgpass the README writes is the one used. The
# workstations' role's password is the one the README's ~/.pgpass line holds.
#
# Usage: readme-check.sh [BUILD-FOLDER]: the test driver of the optimized build (the generic
# plugin medivanedrive, built by the test command in build-release-check/, the default) closes the
# login windows; the programs are those run.sh builds (build-release/), as the README names them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="${1:-$root/build-release-check}"
readme="$root/README.md"
names=(run test lost-backup-aside lost-new-database database-modes first-server upgrade-server
  forget-wrong-passwords first-workstation second-workstation move-backup-folder)
plugin="$folder/tests/program/plugins"
work="$(mktemp -d /tmp/medivane-readme.XXXXXX)"
pgdir="$(mktemp -d /tmp/medivane-readme-pg.XXXXXX)"
pgbin="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)"
run_pg() {
  # The server refuses to run as root: it runs as the postgres user then.
  if [ "$(id -u)" -eq 0 ]; then su postgres -s /bin/sh -c "$*"; else sh -c "$*"; fi
}
cleanup() {
  run_pg "'$pgbin/pg_ctl' -D '$pgdir/data' -m immediate stop" >/dev/null 2>&1 || true
  rm -rf "$work" "$pgdir"
}
trap cleanup EXIT INT TERM
fail() {
  echo "readme-check: $1" >&2
  for f in "${@:2}"; do
    if [ -s "$f" ]; then
      echo "--- $(basename "$f")" >&2
      tail -n 40 "$f" >&2
    fi
  done
  exit 1
}
[ -f "$plugin/generic/libmedivanedrive.so" ] || fail "the test driver was not built in $plugin"

# The marked blocks, each into its own file, its indentation taken away; a block without a marker
# is named in the file "unmarked".
mkdir -p "$work/blocks"
awk -v out="$work/blocks" '
  function finish() { if (name != "") { close(file); name = "" } }
  /^ *<!-- readme-check: [a-z-]+ -->$/ {
    finish(); name = $3; file = out "/" name ".sh"; count[name]++; started = 0; blank = 0; next
  }
  name != "" {
    if ($0 ~ /^    /) { print substr($0, 5) > file; started = 1; next }
    if ($0 ~ /^[ \t]*$/) { if (started) print "" > file; next }
    finish()
  }
  /^    / && name == "" && (blank || NR == 1) { print NR ": " $0 > (out "/unmarked") }
  { blank = $0 ~ /^[ \t]*$/ }
  END { finish(); for (n in count) if (count[n] > 1) print n > (out "/twice") }
' "$readme"
[ ! -f "$work/blocks/unmarked" ] ||
  fail "README.md has a command block with no <!-- readme-check: NAME --> marker before it (this check runs every one), at line $(head -n 1 "$work/blocks/unmarked")"
[ ! -f "$work/blocks/twice" ] || fail "README.md marks $(tr '\n' ' ' <"$work/blocks/twice")more than once"
for block in "$work/blocks"/*.sh; do
  [ -e "$block" ] || break
  known=0
  for name in "${names[@]}"; do [ "$(basename "$block" .sh)" = "$name" ] && known=1; done
  [ "$known" -eq 1 ] || fail "README.md marks a command block $(basename "$block" .sh), which this check does not know"
done
for name in "${names[@]}"; do
  [ -s "$work/blocks/$name.sh" ] ||
    fail "README.md has no command block marked <!-- readme-check: $name --> (or it is empty)"
done

# The check's own server, its superuser postgres; the workstations' role alone gives a password.
[ "$(id -u)" -eq 0 ] && chown postgres "$pgdir"
run_pg "'$pgbin/initdb' -D '$pgdir/data' -A trust -U postgres -E UTF8" >/dev/null
printf 'local all medivane scram-sha-256\nlocal all all trust\n' >"$pgdir/hba"
run_pg "cp '$pgdir/hba' '$pgdir/data/pg_hba.conf'"
run_pg "'$pgbin/pg_ctl' -D '$pgdir/data' -l '$pgdir/server.log' -w \
  -o \"-k '$pgdir' -c listen_addresses='' -c fsync=off -c synchronous_commit=off\" start" >/dev/null
for block in "$work/blocks"/*.sh; do
  sed -i "s#\bdbhost\b#$pgdir#g" "$block"
done

# The test driver's script that closes the login window once it shows (tests/program/driver).
closeLogin=$'wait\tfrm_UserLogin\nclose\tfrm_UserLogin\n'
# A workstation of its own for a block: a home folder, and the test driver playing `script` (by
# default it closes the login window).
script="$closeLogin"
workstation() {
  local home="$work/$1"
  mkdir -p "$home/home" "$home/runtime"
  chmod 700 "$home/runtime"
  printf '%s' "$script" >"$home/drive.script"
  env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u PGPASSWORD -u HOSPITAL_TEST_PG \
    -u PGHOST -u PGUSER -u PGDATABASE \
    HOME="$home/home" XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen \
    QT_PLUGIN_PATH="$plugin" QT_QPA_GENERIC_PLUGINS=medivanedrive \
    MEDIVANE_DRIVE_SCRIPT="$home/drive.script" MEDIVANE_DRIVE_LOG="$home/drive.log" "${@:2}"
}
# Runs the block `name` on the workstation `on` (by default its own, `name`) with `input` on its
# standard input; what it wrote goes to $work/<name>/out.
runBlock() {
  local name="$1" input="$2" on="${3:-$1}" status=0
  mkdir -p "$work/$name"
  (cd "$root" && printf '%s' "$input" |
    workstation "$on" timeout 3600 bash -e "$work/blocks/$name.sh" >"$work/$name/out" 2>&1) ||
    status=$?
  [ "$status" -eq 0 ] ||
    fail "the README's command block \"$name\" ended with exit code $status" "$work/blocks/$name.sh" "$work/$name/out"
}
# Hospital (build-release/, as the README names it) started on the workstation `on`, the driver
# playing `script`; its exit code in `hospitalStatus`, its driver's log afresh in
# $work/<on>/drive.log.
hospitalOn() {
  local on="$1"
  hospitalStatus=0
  mkdir -p "$work/$on"
  : >"$work/$on/drive.log"
  (cd "$root" && workstation "$on" timeout 300 build-release/apps/Hospital \
    >"$work/$on/hospital.out" 2>&1 </dev/null) || hospitalStatus=$?
}
# The wizard ended with its congratulations and said nothing else (a notice is "Title: text").
wizardClean() {
  grep -q 'Configuration Completed Successfully' "$work/$1/out" ||
    fail "the wizard of the README's block \"$1\" did not end with its congratulations" "$work/$1/out"
  if grep -q ': ' "$work/$1/out"; then
    fail "the wizard of the README's block \"$1\" reported something" "$work/$1/out"
  fi
}
# Hospital, started on the workstation, reached its login window without a message and ended with 0.
loginReached() {
  grep -qx 'script done' "$work/$1/drive.log" 2>/dev/null ||
    fail "Hospital did not reach its login window after the README's block \"$1\"" "$work/$1/out" "$work/$1/drive.log"
  if grep -q '^message ' "$work/$1/drive.log"; then
    fail "Hospital showed a message after the README's block \"$1\"" "$work/$1/drive.log"
  fi
}

runBlock run ""
[ -f "$work/run/home/.local/share/Medivane/Database/Hospital.db" ] ||
  fail "the README's block \"run\" made no database" "$work/run/out"
loginReached run

# test: the command that runs this check, found to be that alone.
[ "$(sed '/^[[:space:]]*$/d' "$work/blocks/test.sh")" = "bash scripts/test.sh" ] ||
  fail "the README's block \"test\" is not the test command alone (bash scripts/test.sh)" "$work/blocks/test.sh"

# lost-backup-aside, lost-new-database: the first day's work on the workstation of "run" (the
# administrator's first password, the first session) ended by Shut Down and its exit backup; then
# the database file is lost.
data="$work/run/home/.local/share/Medivane"
script=$'wait\tfrm_UserLogin/txt_LoginName\ntype\tfrm_UserLogin/txt_LoginName\tadmin\n'
script+=$'click\tfrm_UserLogin/cmd_OK\ntype\tfrm_ChangePassword/txt_NewPassword\tFirst pass 1\n'
script+=$'type\tfrm_ChangePassword/txt_ConfirmPassword\tFirst pass 1\nclick\tfrm_ChangePassword/cmd_OK\n'
script+=$'wait\tfrm_Main\nanswer\tAre You Sure to close the Current Session.\tYes\n'
script+=$'type\tFrmSessionClosing/dbc_Session\tFirst Session\nclick\tFrmSessionClosing/CmdOk\n'
script+=$'gone\tFrmSessionClosing\nanswer\tAre You Sure You Want to Exit.....\tYes\n'
script+=$'menu\tmnu_General_ShutDown\n'
hospitalOn run
script="$closeLogin"
[ "$hospitalStatus" -eq 0 ] && [ -s "$data/Backup/Hospitalbk.BAK" ] ||
  fail "the day's work before the README's lost database left no exit backup (exit code $hospitalStatus)" "$work/run/hospital.out" "$work/run/drive.log"
rm -f "$data/Database/Hospital.db" "$data/Database/Hospital.db-wal" "$data/Database/Hospital.db-shm"
hospitalOn run
[ "$hospitalStatus" -eq 2 ] && grep -q '^message .*that the connection entry names is not there' "$work/run/drive.log" ||
  fail "Hospital did not say that its database file is not there (exit code $hospitalStatus)" "$work/run/hospital.out" "$work/run/drive.log"
runBlock lost-backup-aside "" run
runBlock lost-new-database "" run
wizardClean lost-new-database
[ -s "$data/Backup/Hospitalbk-lost.BAK" ] && [ ! -e "$data/Backup/Hospitalbk.BAK" ] ||
  fail "the README's block \"lost-backup-aside\" did not move the last backup aside" "$work/lost-backup-aside/out"
[ -f "$data/Database/Hospital.db" ] ||
  fail "the README's block \"lost-new-database\" made no new database" "$work/lost-new-database/out"
hospitalOn run
[ "$hospitalStatus" -eq 0 ] ||
  fail "Hospital over the new database ended with exit code $hospitalStatus" "$work/run/hospital.out" "$work/run/drive.log"
loginReached run

# database-modes: a delivered file made writable by others is refused, naming the folder; the
# block takes that right away and the program starts again. The modes of the folder are put back
# as they were in every case.
find "$root/database" -printf '%m %p\0' >"$work/database-modes.saved"
putModesBack() {
  while IFS=' ' read -r -d '' mode path; do chmod "$mode" "$path"; done <"$work/database-modes.saved"
}
trap 'putModesBack; cleanup' EXIT INT TERM
writable="$(find "$root/database/schema" -name '*.sql' | sort | head -n 1)"
chmod o+w "$writable"
hospitalOn run
[ "$hospitalStatus" -eq 2 ] && grep -q '^message .*can be written by other users' "$work/run/drive.log" ||
  fail "Hospital did not refuse the delivered files that others may write (exit code $hospitalStatus)" "$work/run/hospital.out" "$work/run/drive.log"
runBlock database-modes "" run
hospitalOn run
[ "$hospitalStatus" -eq 0 ] ||
  fail "Hospital after the README's block \"database-modes\" ended with exit code $hospitalStatus" "$work/run/hospital.out" "$work/run/drive.log"
loginReached run
putModesBack

role_password="$(sed -n "s/.*:medivane:\([^':]*\)'.*\.pgpass.*/\1/p" "$work/blocks/second-workstation.sh" | head -n 1)"
[ -n "$role_password" ] ||
  fail "the README's block \"second-workstation\" writes no line for the role medivane to ~/.pgpass" "$work/blocks/second-workstation.sh"
runBlock first-server "$(printf 'first-password\nowner-password\n%s\n' "$role_password")"
wizardClean first-server

# upgrade-server: over the database of this version the wizard brings nothing forward.
version="$(run_pg "'$pgbin/psql' -h '$pgdir' -U postgres -d Hospital -Atc 'SELECT Version FROM sys_SchemaVersion'")"
runBlock upgrade-server ""
wizardClean upgrade-server
[ "$(run_pg "'$pgbin/psql' -h '$pgdir' -U postgres -d Hospital -Atc 'SELECT Version FROM sys_SchemaVersion'")" = "$version" ] ||
  fail "the README's block \"upgrade-server\" changed the schema version of a database of this version" "$work/upgrade-server/out"

# forget-wrong-passwords: a count kept for the administrator at the server's own socket is gone.
run_pg "'$pgbin/psql' -h '$pgdir' -U postgres -d Hospital -Atc \"INSERT INTO sec_LogOnFailures (EmployeeCode, Workstation, Failures, LastFailedAt) VALUES (1, 'local', 5, now())\"" >/dev/null
runBlock forget-wrong-passwords ""
grep -q "were forgotten" "$work/forget-wrong-passwords/out" ||
  fail "the wizard of the README's block \"forget-wrong-passwords\" did not say the counts were forgotten" "$work/forget-wrong-passwords/out"
[ "$(run_pg "'$pgbin/psql' -h '$pgdir' -U postgres -d Hospital -Atc 'SELECT COUNT(*) FROM sec_LogOnFailures'")" = 0 ] ||
  fail "the README's block \"forget-wrong-passwords\" left a count of wrong passwords" "$work/forget-wrong-passwords/out"

# The first workstation without the role's password: Hospital says what the server asks and which
# line ~/.pgpass needs; with the README's line it starts.
status=0
(cd "$root" && workstation first-server timeout 300 build-release/apps/Hospital \
  >"$work/first-server/hospital.out" 2>&1 </dev/null) || status=$?
[ "$status" -eq 2 ] ||
  fail "Hospital on the README's first workstation, before its ~/.pgpass, ended with exit code $status, not 2" "$work/first-server/hospital.out" "$work/first-server/drive.log"
grep -q "^message .*asks the workstations' role medivane for its password.*:5432:\*:medivane:PASSWORD" "$work/first-server/drive.log" ||
  fail "Hospital on the README's first workstation did not say that the server asks for the role's password" "$work/first-server/drive.log"
runBlock first-workstation "" first-server
rm -f "$work/first-server/drive.log"
status=0
(cd "$root" && workstation first-server timeout 300 build-release/apps/Hospital \
  >"$work/first-server/hospital.out" 2>&1 </dev/null) || status=$?
[ "$status" -eq 0 ] ||
  fail "Hospital on the README's first workstation ended with exit code $status" "$work/first-server/hospital.out" "$work/first-server/drive.log"
loginReached first-server

runBlock second-workstation ""
wizardClean second-workstation
grep -q 'medivane' "$work/second-workstation/home/.config/Medivane/connections.ini" 2>/dev/null ||
  fail "the README's block \"second-workstation\" wrote no connection entry for the role medivane" "$work/second-workstation/out"
status=0
(cd "$root" && workstation second-workstation timeout 300 build-release/apps/Hospital \
  >"$work/second-workstation/hospital.out" 2>&1 </dev/null) || status=$?
[ "$status" -eq 0 ] ||
  fail "Hospital on the README's second workstation ended with exit code $status" "$work/second-workstation/hospital.out" "$work/second-workstation/drive.log"
loginReached second-workstation

runBlock move-backup-folder "" second-workstation
wizardClean move-backup-folder
moved="$(sed -n 's/^BackupFolder=//p' "$work/second-workstation/home/.config/Medivane/connections.ini")"
[ -n "$moved" ] && [ -d "$moved" ] && [ "${moved#"$work/second-workstation/home/"}" != "$moved" ] ||
  fail "the README's block \"move-backup-folder\" gave the workstation no backup folder of its own (\"$moved\")" "$work/move-backup-folder/out"

echo "The README's commands ran as written: ${names[*]} (test: this check's own command)."
