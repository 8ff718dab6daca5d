#!/usr/bin/env bash
# Builds QV4 and writes pictures of its finished pages, drawn without a display at 96 dpi,
# and of the Start page at 200 % (Start@2x.png), into the folder given (default
# build/screenshots), and Report-page1.png: the first printed page of a sample report
# (qv4cli sizes a job and writes its report, Papyrant prints it to a PDF file, pdftoppm
# draws its first page).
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
# A screen large enough for the window at 200 %.
cat >"$work/screen.json" <<'JSON'
{"screens":[{"name":"S","x":0,"y":0,"width":1920,"height":1200,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]}
JSON
# Runs QV4 once with the scale given, writing its pictures into $work/shots-<scale>.
# A fresh preference folder, so that the pictures show the defaults of a new job.
shoot() {
  local scale=$1 status=0
  XDG_CONFIG_HOME="$work/config-$scale" QT_QPA_PLATFORM="offscreen:configfile=$work/screen.json" \
    QT_SCALE_FACTOR="$scale" QV4_SCREENSHOT_DIR="$work/shots-$scale" \
    "$build/QV4" >"$work/log" 2>&1 || status=$?
  if [ "$status" -ne 127 ]; then
    cat "$work/log" >&2
    echo "screenshots.sh: QV4 ended with status $status (scale $scale)" >&2
    exit 1
  fi
}
shoot 1
shoot 2
mkdir -p "$out"
pages=(Start Fluids Prefs Units)
for page in "${pages[@]}"; do cp "$work/shots-1/$page.png" "$out/"; done
cp "$work/shots-2/Start.png" "$out/Start@2x.png"

# The sample report: a job sized automatically, printed with the Graph page's picture.
picture=$work/shots-1/Graph.png
XDG_CONFIG_HOME="$work/config-1" "$build/qv4cli" size --set "Qbmax=400 ft3/min" --auto \
  --report "$work/report.TMP" >/dev/null
"$build/Papyrant" --pdf "$work/report.pdf" "/f-$work/report.TMP" "/f-$picture" "/h-Turbine meter " 2>"$work/log" ||
  { cat "$work/log" >&2; echo "screenshots.sh: Papyrant could not print the sample report" >&2; exit 1; }
pdftoppm -png -r 96 -f 1 -l 1 -singlefile "$work/report.pdf" "$out/Report-page1"
echo "Wrote ${pages[*]/%/.png} Start@2x.png Report-page1.png into $out"
