#!/usr/bin/env bash
# Installs, builds and runs every test on both engines: on SQLite, then on PostgreSQL in a
# throwaway cluster that lives in a temporary folder, listens only on a Unix socket there and is
# stopped and removed on every way out of this script. The cluster is made under Turkish, and the
# cases that read, write or compare numbers and names run once more under de_DE.UTF-8 there.
#
# The tests run in the sanitizer build (build-asan/: AddressSanitizer and
# UndefinedBehaviorSanitizer), one build for both engines: a memory error or undefined behaviour
# fails its case, and a leak fails its test program when it starts in the program's own code (the
# test programs read the leak checker's report themselves; leaks that start in a library are
# listed, not counted).
#
# The benchmark programs are built too, not run.
#
# First of all the program a user runs is built as scripts/run.sh builds it (optimized, through
# build.sh --release), here with warnings as errors, into build-release-check/, and started once
# as a new user starts it (scripts/start-check.sh): the wizard prepares the embedded database in
# a home folder of its own and Hospital must reach its login window and end with exit code 0.
# Then a handful of paths are typed into it with a real X keyboard under Xvfb
# (scripts/e2e-check.sh): Enter to a focused Save, the report viewer's Ctrl+P and Ctrl+S, Esc
# closing the viewer, a date typed into a box reached by Enter, the exit.
# A warning there or a start or path that fails stops the command, naming the step. Then the
# README's set-up commands run as it writes them (scripts/readme-check.sh): a line of it that
# fails stops the command too.
#
# --plain builds build/ without the sanitizers instead and runs the same tests there, without
# the optimized programs: quicker while working on the code, not what CI runs.
#
# At the end it prints how long each build and each engine's tests took, on how many cores.
# MEDIVANE_JOBS limits the compiler's and CTest's parallelism (all cores by default).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
now() { date +%s.%N; }
took() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f s", b - a }'; }
folder="$root/build-asan"
build_options=(--no-install --sanitize)
case "${1:-}" in
  "") ;;
  --plain) folder="$root/build"; build_options=(--no-install) ;;
  *) echo "test.sh: unknown option $1 (give none, or --plain)" >&2; exit 2 ;;
esac

bash "$root/scripts/install-deps.sh"
# Every C++ file laid out as .clang-format says, checked before anything is built.
bash "$root/scripts/format-check.sh"
# The tests assert with GoogleTest's macros only (QtTest's pass a failing case).
bash "$root/scripts/test-assertions-check.sh"
# Numbers are read and written in one form whatever the workstation's language.
bash "$root/scripts/number-text-check.sh"
kindOf() {
  if [ -d "$1" ]; then echo "incremental, $(basename "$1")/ was there"; else echo "clean"; fi
}
jobs="${MEDIVANE_JOBS:-$(nproc)}"
optimized=""
if [ "$folder" = "$root/build-asan" ]; then
  release="$root/build-release-check"
  releaseKind="$(kindOf "$release")"
  r0="$(now)"
  failed() {
    echo "test.sh: $1" >&2
    exit 1
  }
  bash "$root/scripts/build.sh" --no-install --release --strict ||
    failed "the optimized build of Hospital and Zerv_Server_Config failed (above: a warning fails it here)"
  # The driver that closes the login window (a plugin of the tests, never part of the program).
  cmake --build "$release" --parallel "$jobs" --target medivanedrive ||
    failed "the test driver of the start-up check was not built"
  r1="$(now)"
  bash "$root/scripts/start-check.sh" "$release" || failed "the start-up check of the optimized Hospital failed (above)"
  bash "$root/scripts/e2e-check.sh" "$release" || failed "an end-to-end check of the optimized Hospital with a real keyboard failed (above)"
  optimized="Optimized programs ($releaseKind, $(basename "$release")/): $(took "$r0" "$r1") to build"
  # The README's set-up commands, run as it writes them (scripts/readme-check.sh says which and
  # how): run.sh builds build-release/ as a user's start does.
  r2="$(now)"
  bash "$root/scripts/readme-check.sh" "$release" || failed "a set-up command of the README failed as written (above)"
  optimized="$optimized; the README's commands: $(took "$r2" "$(now)")"
fi
kind="$(kindOf "$folder")"
t0="$(now)"
bash "$root/scripts/build.sh" "${build_options[@]}"
# The benchmark programs are built as well (never run here), so that every one of them keeps
# compiling; each compiles file by file, whatever the folder's batches.
cmake -S "$root" -B "$folder" -DMEDIVANE_BENCH=ON >/dev/null
cmake --build "$folder" --parallel "$jobs"
t1="$(now)"
cd "$folder"
# The sanitizers' settings (they do nothing in the plain build): the leak checker on, its report
# read by the test programs rather than failing the process; the first undefined behaviour stops.
export ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=exitcode=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen

status=0
# The free space of the build's disk and of the temporary folder (the tests' databases and the
# PostgreSQL cluster): a test that fails for want of it says so only in its own output.
freeOn() { df -h --output=avail "$1" 2>/dev/null | tail -n 1 | tr -d ' '; }
freeSpace() { echo "$(freeOn "$folder") for the build, $(freeOn /tmp) in /tmp"; }
echo "== Tests on SQLite (free: $(freeSpace))"
ctest --output-on-failure --parallel "$jobs" || status=1
t2="$(now)"

echo "== Tests on PostgreSQL (free: $(freeSpace))"
pgbin="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)"
pgdir="$(mktemp -d /tmp/medivane-pg.XXXXXX)"
pguser="$(id -un)"
run_pg() {
  # The server refuses to run as root: it runs as the postgres user then.
  if [ "$(id -u)" -eq 0 ]; then
    su postgres -s /bin/sh -c "$*"
  else
    sh -c "$*"
  fi
}
cleanup() {
  run_pg "'$pgbin/pg_ctl' -D '$pgdir/data' -m immediate stop" >/dev/null 2>&1 || true
  rm -rf "$pgdir"
}
trap cleanup EXIT INT TERM
if [ "$(id -u)" -eq 0 ]; then
  chown postgres "$pgdir"
  pguser=postgres
fi
# The cluster is made under Turkish, as a Turkish server's is: there "I" is the capital of a
# dotless "ı", so a database that took the server's locale would find no name with an "i"; every
# database the program makes (the wizard's, the tests') compares as the program does anyway.
run_pg "'$pgbin/initdb' -D '$pgdir/data' -A trust -U '$pguser' -E UTF8 --locale=tr_TR.UTF-8" >/dev/null
run_pg "'$pgbin/pg_ctl' -D '$pgdir/data' -l '$pgdir/server.log' -w \
  -o \"-k '$pgdir' -c listen_addresses='' -c fsync=off -c synchronous_commit=off \
  -c full_page_writes=off -c max_connections=200\" start" >/dev/null
t3="$(now)"
export HOSPITAL_TEST_PG="host=$pgdir port=5432 user=$pguser dbname=postgres"
ctest --output-on-failure --parallel "$jobs" || status=1
t4="$(now)"

# The parts that read, write or compare numbers and names run once more on a workstation whose
# language writes decimals after a comma (de_DE.UTF-8: strtod stops at a point, printf writes a
# comma), on the Turkish server: the database layer's reads and binds, the rounding, the number
# boxes, the log-on, the settings, the search lists and the wizard's database. Only these: the
# whole suite twice would not fit CI's time.
echo "== Tests under de_DE.UTF-8, on the tr_TR.UTF-8 server"
locale_run=(
  "platform/test_platform:DbLayer.*:KeyboardRules.*:NumericBoxes.*:Rounding.*:NumberText.*-DbLayer.ALockWait*:DbLayer.CommandTimeout*"
  "login/test_login:*-StartUp.*"
  "setup/test_setup:AppConfigWindow.*"
  "search/test_search:*"
  "server_config/test_server_config:ServerConfigTest.FreshServer*:ServerConfigTest.ADatabaseComparesNames*"
)
for run in "${locale_run[@]}"; do
  program="${run%%:*}"
  echo "-- $program --gtest_filter=${run#*:}"
  (cd "tests/$(dirname "$program")" && LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 \
    "./$(basename "$program")" --gtest_filter="${run#*:}" --gtest_brief=1) || status=1
done
t5="$(now)"

echo "== Times"
if [ -n "$optimized" ]; then echo "$optimized"; fi
echo "Build ($kind, $(basename "$folder")/): $(took "$t0" "$t1")"
echo "Tests on SQLite: $(took "$t1" "$t2")"
echo "Tests on PostgreSQL: $(took "$t3" "$t4") (and $(took "$t2" "$t3") to start its cluster)"
echo "Tests under de_DE.UTF-8 on PostgreSQL: $(took "$t4" "$t5")"
echo "Cores used: $jobs"
echo "Free at the end: $(freeSpace)"
exit $status
