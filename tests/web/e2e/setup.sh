#!/usr/bin/env bash
# Sets up WORK for a script of the browser tests or of the browser benchmark: copies
# package.json, package-lock.json and the given scripts there, and installs playwright-core
# from npm at the version of package-lock.json (no browser download; nothing is fetched
# again while the lock file stays the same). playwright-core stays at 1.61, the last
# release that runs on Debian 12's Node.js 18 (later ones stop at once on a Node.js before
# 20).
# usage: setup.sh WORK SCRIPT...
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$1"
shift
mkdir -p "$work"
cp "$here/package.json" "$here/package-lock.json" "$@" "$work/"
cd "$work"
if ! cmp -s package-lock.json .installed-lock 2>/dev/null || [ ! -d node_modules/playwright-core ]; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >&2
  cp package-lock.json .installed-lock
fi
