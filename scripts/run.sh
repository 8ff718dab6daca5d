#!/usr/bin/env bash
# Installs what is missing, builds, and starts the QV4 window with the arguments given
# (a sizing file to open; --help and --version print and end). QV4 needs a display: on
# a machine without one, --virtual-display starts it under a virtual one (xvfb-run,
# installed when missing), where it runs until it is closed (Ctrl+C); otherwise the
# script says what to do instead and ends with status 2. qv4cli, the headless tool, is
# built either way (build/qv4cli).
# Usage: scripts/run.sh [--virtual-display] [FILE.QV4size]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
virtual=false
if [ "${1:-}" = --virtual-display ]; then
  virtual=true
  shift
fi
tasks=(run)
! $virtual || tasks+=(display)
bash "$top/scripts/deps.sh" "${tasks[@]}"
bash "$top/scripts/build.sh" QV4 Papyrant qv4cli
build=$top/build
if $virtual; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$build/QV4" "$@"
fi
# --help and --version need no display.
for argument in "$@"; do
  case $argument in -h | --help | --version) exec "$build/QV4" "$@" ;; esac
done
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: QV4 is built, but it is a desktop program and no display was found (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
  echo "run.sh: run it on a desktop, under a virtual display (bash scripts/run.sh --virtual-display ...)," >&2
  echo "run.sh: or use the headless tool instead: build/qv4cli --help" >&2
  exit 2
fi
exec "$build/QV4" "$@"
