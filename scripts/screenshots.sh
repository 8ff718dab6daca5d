#!/usr/bin/env bash
# Builds QV4 and writes pictures of its pages, drawn without a display at 96 dpi, into
# the folder given (default build/screenshots): Start.png, Fluids.png, Meter.png and
# Graph.png for a sized job (a new job with its meter chosen by "Auto select"), and the
# Graph page's title (Graph-title.png) and fractal (Graph-fractal.png).
# Usage: scripts/screenshots.sh [FOLDER]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/build/screenshots}
bash "$top/scripts/deps.sh"
build=$top/build
cmake -S "$top" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j"$(nproc)" --target QV4 qv4cli >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A fresh preference folder, so that the pictures show the defaults of a new job; the
# job is sized as "Auto select" sizes it and handed to QV4 as its sizing file.
export XDG_CONFIG_HOME="$work/config"
"$build/qv4cli" size --auto --save "$work/sized.QV4size" >/dev/null
status=0
QT_QPA_PLATFORM=offscreen QV4_SCREENSHOT_DIR="$work/shots" "$build/QV4" "$work/sized.QV4size" >"$work/log" 2>&1 ||
  status=$?
if [ "$status" -ne 127 ]; then
  cat "$work/log" >&2
  echo "screenshots.sh: QV4 ended with status $status" >&2
  exit 1
fi
mkdir -p "$out"
pictures=(Start Fluids Meter Graph Graph-title Graph-fractal)
for name in "${pictures[@]}"; do cp "$work/shots/$name.png" "$out/"; done
echo "Wrote ${pictures[*]/%/.png} into $out"
