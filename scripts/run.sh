#!/usr/bin/env bash
# Installs what is missing, builds, and starts the QV4 window with the arguments given
# (the only one it takes is a sizing file to open). QV4 needs a display.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: QV4 is a desktop program and no display was found (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
  echo "run.sh: run it on a desktop, under a virtual one (xvfb-run bash scripts/run.sh ...)," >&2
  echo "run.sh: or use build/qv4cli, the headless tool, instead." >&2
  exit 2
fi
bash "$top/scripts/deps.sh"
build=$top/build
cmake -S "$top" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j"$(nproc)" --target QV4 qv4cli >/dev/null
exec "$build/QV4" "$@"
