#!/usr/bin/env bash
# Builds QV4 and writes pictures of its finished pages (Start.png, Fluids.png, Prefs.png,
# Units.png), drawn without a display at 96 dpi, into the folder given (default
# build/screenshots).
# Usage: scripts/screenshots.sh [FOLDER]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/build/screenshots}
bash "$top/scripts/deps.sh"
build=$top/build
cmake -S "$top" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j"$(nproc)" --target QV4 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A fresh preference folder, so that the pictures show the defaults of a new job.
status=0
XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen QV4_SCREENSHOT_DIR="$work/shots" \
  "$build/QV4" >"$work/log" 2>&1 || status=$?
if [ "$status" -ne 127 ]; then
  cat "$work/log" >&2
  echo "screenshots.sh: QV4 ended with status $status" >&2
  exit 1
fi
mkdir -p "$out"
pages=(Start Fluids Prefs Units)
for page in "${pages[@]}"; do cp "$work/shots/$page.png" "$out/"; done
echo "Wrote ${pages[*]/%/.png} into $out"
