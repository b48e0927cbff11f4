#!/usr/bin/env bash
# Runs the browser tests of the web display: sets up playwright-core from npm (the version
# of package-lock.json, no browser download) in WORK, then runs the tests with node's test
# runner against Debian's chromium. playwright-core stays at 1.61, the last release that
# runs on Debian 12's Node.js 18 (later ones stop at once on a Node.js before 20).
# usage: run.sh ZEF_BINARY CHROMIUM EXAMPLES WORK [SCREENSHOT]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export ZEF_BINARY="$1" CHROMIUM="$2" ZEF_EXAMPLES="$3"
work="$4"
[ $# -ge 5 ] && export ZEF_SCREENSHOT="$5"
mkdir -p "$work"
cp "$here/package.json" "$here/package-lock.json" "$here"/*.mjs "$work/"
cd "$work"
if ! cmp -s package-lock.json .installed-lock 2>/dev/null || [ ! -d node_modules/playwright-core ]; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
  cp package-lock.json .installed-lock
fi
node --test --test-concurrency=1 --test-reporter=spec editor.test.mjs
