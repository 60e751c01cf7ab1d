#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Medivane needs, on a bare
# Debian 12. Runs apt-get only for packages that are missing, so a prepared machine pays nothing.
set -euo pipefail

# Building: the compiler, LLVM's linker, clang-format (the layout check), CMake and Ninja, Qt's headers and tools, and the libraries the
# program links (SQLite's and PostgreSQL's own interfaces for the online backup and the raw reads,
# libsodium for the passwords).
BUILD=(
  build-essential cmake ninja-build pkg-config lld clang-format
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsqlite3-dev libpq-dev libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)
# Running Hospital and Zerv_Server_Config: Qt's database drivers and window-system plugins
# (the screen, and the offscreen one the tests use), pg_dump and pg_restore for the backup of
# a PostgreSQL database, and fonts for every script a name may be typed in (Urdu included).
RUN=(
  libqt6sql6-sqlite libqt6sql6-psql qt6-qpa-plugins
  postgresql-client
  fontconfig fonts-dejavu-core fonts-noto-core
)
# Testing: the PostgreSQL server of the throwaway test cluster, pdftotext for reading the
# reports written to PDF, the SQLite shell for looking into a test database, openssl for the
# certificates of a test's own server that takes TLS connections, and for the end-to-end checks
# with a real keyboard an X server without a screen, a window manager and xdotool, which presses
# the keys, and the system's locales (the languages the tests run the program under, below).
TEST=(
  postgresql postgresql-contrib
  poppler-utils
  sqlite3
  openssl
  xvfb openbox xdotool
  locales
)
PACKAGES=("${BUILD[@]}" "${RUN[@]}" "${TEST[@]}")

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The languages and regions the tests run the program under besides the developers' C.UTF-8: a
# workstation writing decimals after a comma (de_DE), a server made under Turkish, where "I" is
# the capital of a dotless "i" (tr_TR), and an Urdu workstation, whose system font is taller
# (ur_PK). Generated once, through the system's own list (/etc/locale.gen and locale-gen).
LOCALES=(de_DE.UTF-8 tr_TR.UTF-8 ur_PK.UTF-8)
lacking=()
for l in "${LOCALES[@]}"; do
  # The system lists a locale with its character set in lower case without the hyphen.
  if ! locale -a 2>/dev/null | grep -qixF "${l%%.*}.utf8"; then lacking+=("$l"); fi
done
if [ ${#lacking[@]} -gt 0 ]; then
  echo "Generating the locales: ${lacking[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  for l in "${lacking[@]}"; do
    if grep -qE "^# *${l//./\\.} UTF-8\$" /etc/locale.gen; then
      $SUDO sed -i -E "s/^# *(${l//./\\.} UTF-8)\$/\\1/" /etc/locale.gen
    elif ! grep -qE "^${l//./\\.} UTF-8\$" /etc/locale.gen; then
      echo "$l UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    fi
  done
  $SUDO locale-gen
fi
