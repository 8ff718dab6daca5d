#!/usr/bin/env bash
# Draws, with the programs of a build and without a display, pictures of QV4's pages
# into OUT: every page at 96 dpi for a sized job (a new job with its meter chosen by
# "Auto select"), the Graph page's title and fractal, the Details page of an ultrasonic
# job (Details-ultrasonic.png), the Start, Graph, Details and Finish pages at 200 %
# (Start@2x.png, ...), the Meter page's Compare window (Compare.png, Compare@2x.png),
# the Start page's "Size a request" window on the example request (Batch.png, Batch@2x.png),
# Report-page1.png: the first printed page of that job's report (Papyrant prints it
# to a PDF file, pdftoppm draws its first page), and DataSheet-page1.png and
# DataSheet-envelope.png: the first and the last page of its data sheet (qv4cli).
# scripts/screenshots.sh builds and runs it; the guide's test draws its pictures with it.
# Usage: tools/draw_pages.sh BUILD_DIR OUT
set -euo pipefail
build=$(cd "$1" && pwd)
out=$2
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A fresh preference folder, so that the pictures show the defaults of a new job; the
# job is sized as "Auto select" sizes it and handed to QV4 as its sizing file.
export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"
"$build/qv4cli" size --auto --save "$work/sized.QV4size" --report "$work/report.TMP" \
  --picture "$work/envelope.png" --pdf "$work/sheet.pdf" --paper a4 >/dev/null
"$build/qv4cli" size --family ultrasonic --set "Qbmin=1000 ft3/min" --set "Qbmax=8000 ft3/min" --auto \
  --save "$work/ultrasonic.QV4size" >/dev/null
# A screen large enough for the window at 200 %.
cat >"$work/screen.json" <<'JSON'
{"screens":[{"name":"S","x":0,"y":0,"width":1920,"height":1200,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]}
JSON
# Runs QV4 once on a job with the scale given, writing its pictures into $work/<folder>.
shoot() {
  local job=$1 scale=$2 folder=$3
  QT_QPA_PLATFORM="offscreen:configfile=$work/screen.json" QT_SCALE_FACTOR="$scale" \
    QV4_SCREENSHOT_DIR="$work/$folder" QV4_SCREENSHOT_REQUEST="$top/docs/examples/request.csv" "$build/QV4" "$work/$job.QV4size" >"$work/log" 2>&1 || {
    cat "$work/log" >&2
    echo "draw_pages: QV4 could not draw the pages ($job, scale $scale)" >&2
    exit 1
  }
}
shoot sized 1 shots-1
shoot sized 2 shots-2
shoot ultrasonic 1 shots-ultrasonic
shoot ultrasonic 2 shots-ultrasonic-2
mkdir -p "$out"
pictures=(Start Fluids Meter Compare Batch Graph Graph-title Graph-fractal Details Finish Prefs Units)
for name in "${pictures[@]}"; do cp "$work/shots-1/$name.png" "$out/"; done
for name in Start Compare Batch Graph Details Finish; do cp "$work/shots-2/$name.png" "$out/$name@2x.png"; done
cp "$work/shots-ultrasonic/Details.png" "$out/Details-ultrasonic.png"
cp "$work/shots-ultrasonic-2/Details.png" "$out/Details-ultrasonic@2x.png"
pictures+=(Details-ultrasonic Start@2x Compare@2x Batch@2x Graph@2x Details@2x Finish@2x Details-ultrasonic@2x)

# The sample report of the same job, printed with its envelope picture.
"$build/Papyrant" --pdf "$work/report.pdf" "/f-$work/report.TMP" "/f-$work/envelope.png" \
  "/h-Turbine meter " 2>"$work/log" ||
  { cat "$work/log" >&2; echo "draw_pages: Papyrant could not print the sample report" >&2; exit 1; }
pdftoppm -png -r 96 -f 1 -l 1 -singlefile "$work/report.pdf" "$out/Report-page1"
# The data sheet of the same job: its first page and its last, the envelope's.
last=$(pdfinfo "$work/sheet.pdf" | sed -n 's/^Pages: *//p')
pdftoppm -png -r 80 -f 1 -l 1 -singlefile "$work/sheet.pdf" "$out/DataSheet-page1"
pdftoppm -png -r 60 -f "$last" -l "$last" -singlefile "$work/sheet.pdf" "$out/DataSheet-envelope"
echo "Wrote ${pictures[*]/%/.png} Report-page1.png DataSheet-page1.png DataSheet-envelope.png into $out"
