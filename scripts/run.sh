#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program with the arguments given.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
build=$top/build
cmake -S "$top" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
exec "$build/qv4cli" "$@"
