#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs the whole test suite.
# Usage: scripts/test.sh [BUILD_DIR [extra cmake arguments...]]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh" test
build=${1:-$top/build}; shift || true
# The tests and benchmarks on, also in a build folder that scripts/run.sh made without.
cmake -S "$top" -B "$build" -G Ninja -DQV4_TESTS=ON -DQV4_BENCH=ON "$@"
cmake --build "$build" -j"$(nproc)"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j"$(nproc)"
