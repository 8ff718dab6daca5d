#!/usr/bin/env bash
# Configures build/ with CMake and Ninja and builds the targets given, quietly. A new
# build folder leaves out the tests and benchmarks, which need more packages
# (scripts/test.sh turns them on); an existing one keeps its settings. The packages the
# build needs are the caller's to install (scripts/deps.sh).
# Usage: scripts/build.sh TARGET...
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build
options=()
[ -f "$build/CMakeCache.txt" ] || options=(-DQV4_TESTS=OFF -DQV4_BENCH=OFF)
cmake -S "$top" -B "$build" -G Ninja "${options[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target "$@" >/dev/null
