#!/usr/bin/env bash
# Sets up and runs every test: installs what is missing (as root), builds twice
# (RelWithDebInfo, and Debug with AddressSanitizer and UndefinedBehaviorSanitizer), runs
# both test suites through CTest, and runs each fuzz target for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEF_BUILD_BENCH=ON
cmake --build build/release -j "$jobs"
# CMake leaves the browser tests out where chromium, node or npm is missing; deps.sh
# installs them, so a run without those tests is a fault of the machine, not a pass.
if ! ctest --test-dir build/release -N -R '^web_editor_browser_test$' | grep -q 'Total Tests: 1'; then
  echo "the browser tests were not set up: chromium, node and npm must be on the PATH" >&2
  exit 1
fi
ctest --test-dir build/release --output-on-failure -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEF_SANITIZE=ON -DZEF_BUILD_BENCH=OFF
cmake --build build/sanitize -j "$jobs"
ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

if ls fuzz/*.cmake >/dev/null 2>&1; then
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
        -DCMAKE_CXX_COMPILER=clang++ -DZEF_BUILD_FUZZ=ON -DZEF_BUILD_TESTS=OFF -DZEF_BUILD_BENCH=OFF
  cmake --build build/fuzz -j "$jobs"
  for target in build/fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus=build/fuzz/corpus/$name
    mkdir -p "$corpus"
    seeds=fuzz/seeds/$name
    [ -d "$seeds" ] || seeds=""
    echo "fuzzing $name"
    "$target" -max_total_time="${FUZZ_SECONDS:-30}" -rss_limit_mb=2048 "$corpus" $seeds
  done
fi
echo "all tests passed"
