#!/usr/bin/env bash
# Builds QV4 and writes pictures of its finished pages, drawn without a display at 96 dpi,
# into the folder given (default build/screenshots), and Report-page1.png: the first
# printed page of a sample report (qv4cli sizes a job and writes its report, Papyrant
# prints it to a PDF file, pdftoppm draws its first page).
# Usage: scripts/screenshots.sh [FOLDER]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/build/screenshots}
bash "$top/scripts/deps.sh"
build=$top/build
cmake -S "$top" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j"$(nproc)" --target QV4 Papyrant qv4cli >/dev/null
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

# The sample report: a job sized automatically, printed with the Graph page's picture.
picture=$work/shots/Graph.png
XDG_CONFIG_HOME="$work/config" "$build/qv4cli" size --set "Qbmax=400 ft3/min" --auto \
  --report "$work/report.TMP" >/dev/null
"$build/Papyrant" --pdf "$work/report.pdf" "/f-$work/report.TMP" "/f-$picture" "/h-Turbine meter " 2>"$work/log" ||
  { cat "$work/log" >&2; echo "screenshots.sh: Papyrant could not print the sample report" >&2; exit 1; }
pdftoppm -png -r 96 -f 1 -l 1 -singlefile "$work/report.pdf" "$out/Report-page1"
echo "Wrote ${pages[*]/%/.png} Report-page1.png into $out"
