#!/usr/bin/env bash
# Installs what is missing, builds QV4 and writes pictures of its pages, drawn without a
# display, into the folder given (default build/screenshots): every page of a sized job,
# some at 200 %, and the report's first printed page; tools/draw_pages.sh, which draws
# them, lists them all.
# Usage: scripts/screenshots.sh [FOLDER]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/build/screenshots}
bash "$top/scripts/deps.sh" pictures
bash "$top/scripts/build.sh" QV4 Papyrant qv4cli
bash "$top/tools/draw_pages.sh" "$top/build" "$out"
