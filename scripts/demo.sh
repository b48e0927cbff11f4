#!/usr/bin/env bash
# Sets up and runs the main job on a fresh Debian 12 machine: installs what is missing (as
# root), builds the libraries and the zef host (RelWithDebInfo), and runs zef, whose demo
# computes the shipped formulas over the shipped sample orders. Arguments are passed to
# zef, so `bash scripts/demo.sh run examples/orders.csv -f 'A = Qty * 2'` works too.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target zef
exec build/release/host/zef "$@"
