#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when run as root and
# something is missing.
set -euo pipefail
packages=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev
          bison flex libmuparser-dev libsqlite3-dev sqlite3 miller libcli11-dev nlohmann-json3-dev locales
          python3 pkg-config man-db libfreetype-dev fonts-liberation2 libpng-dev libcpp-httplib-dev chromium nodejs)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Debian's nodejs comes without npm, which the browser tests use to set up playwright-core;
# a nodejs of another origin may carry its own.
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages: ${missing[*]} (run as root to install them)" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
