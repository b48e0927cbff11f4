#!/usr/bin/env bash
# Measures the keystroke-to-frame latency of zef edit in headless Chromium: sets up WORK as
# the browser tests do (tests/web/e2e/setup.sh), and prints the measurement's JSON.
# usage: run.sh ZEF_BINARY CHROMIUM EXAMPLES WORK
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
e2e="$here/../../tests/web/e2e"
export ZEF_BINARY="$1" CHROMIUM="$2" ZEF_EXAMPLES="$3"
work="$4"
bash "$e2e/setup.sh" "$work" "$e2e/zef_edit.mjs" "$here/keystroke_latency.mjs"
cd "$work"
node keystroke_latency.mjs
