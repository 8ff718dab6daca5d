#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages that the named tasks need and that are not
# installed yet: each script asks for its own, so that running the program from source
# does not bring in what only testing or fuzzing needs. The packages they merely
# recommend (a desktop session's services, GTK, gnupg, ...) are left out: what a task
# uses is named here.
# Usage: scripts/deps.sh TASK...
#   build     compile the programs
#   run       build, and the fonts the window uses
#   display   a virtual display (xvfb-run) for the window on a machine without one
#   package   build the Debian package
#   test      build and run the tests
#   pictures  draw the pages and the report's first page
#   fuzz      build the fuzz harnesses (clang)
#   lint      check the Debian package (lintian)
set -euo pipefail
declare -A needs=(
  [build]="cmake ninja-build g++ dpkg-dev libcli11-dev nlohmann-json3-dev qt6-base-dev libgl-dev"
  [run]="fonts-dejavu-core fonts-liberation2"
  [display]="xvfb xauth"
  [package]="file help2man"
  [test]="libgtest-dev libgmock-dev libbenchmark-dev poppler-utils help2man man-db
          desktop-file-utils shared-mime-info libxml2-utils appstream strace jq"
  [fuzz]="clang libclang-rt-dev"
  [pictures]="poppler-utils"
  [lint]="lintian"
)
# What each task builds on.
declare -A builds_on=([run]=build [package]=run [test]=run [pictures]=run [fuzz]=build)

packages=()
add_task() {
  [ -n "${needs[$1]+set}" ] || { echo "deps.sh: unknown task '$1' (build, run, display, package, test, pictures, fuzz, lint)" >&2; exit 2; }
  [ -z "${builds_on[$1]:-}" ] || add_task "${builds_on[$1]}"
  # shellcheck disable=SC2206 # the lists are split at blanks on purpose
  packages+=(${needs[$1]})
}
(($#)) || { echo "Usage: scripts/deps.sh TASK... (build, run, display, package, test, pictures, fuzz, lint)" >&2; exit 2; }
for task in "$@"; do add_task "$task"; done

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
