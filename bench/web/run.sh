#!/usr/bin/env bash
# Measures the keystroke-to-frame latency of zef edit in headless Chromium: sets up
# playwright-core as the browser tests do, in WORK, and prints the measurement's JSON.
# usage: run.sh ZEF_BINARY CHROMIUM EXAMPLES WORK
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
e2e="$here/../../tests/web/e2e"
export ZEF_BINARY="$1" CHROMIUM="$2" ZEF_EXAMPLES="$3"
work="$4"
mkdir -p "$work"
cp "$e2e/package.json" "$e2e/package-lock.json" "$e2e/zef_edit.mjs" "$here/keystroke_latency.mjs" "$work/"
cd "$work"
if ! cmp -s package-lock.json .installed-lock 2>/dev/null || [ ! -d node_modules/playwright-core ]; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >&2
  cp package-lock.json .installed-lock
fi
node keystroke_latency.mjs
