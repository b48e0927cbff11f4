#!/usr/bin/env bash
# Runs the browser tests of the web display: sets up WORK (setup.sh), then runs the tests
# with node's test runner against Debian's chromium.
# usage: run.sh ZEF_BINARY CHROMIUM EXAMPLES WORK [SCREENSHOT]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export ZEF_BINARY="$1" CHROMIUM="$2" ZEF_EXAMPLES="$3"
work="$4"
[ $# -ge 5 ] && export ZEF_SCREENSHOT="$5"
bash "$here/setup.sh" "$work" "$here"/*.mjs
cd "$work"
node --test --test-concurrency=1 --test-reporter=spec editor.test.mjs
