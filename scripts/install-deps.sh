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
# the keys.
TEST=(
  postgresql postgresql-contrib
  poppler-utils
  sqlite3
  openssl
  xvfb openbox xdotool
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
