#!/usr/bin/env bash
# Checks QV4 on a clean Debian 12: a minimal system made with debootstrap from Debian's
# mirror, in a scratch folder. Two routes:
#
#   PACKAGE.deb  `apt-get install ./qv4_*.deb` brings in what the package depends on;
#                qv4cli sizes a job (JSON), QV4 answers --version, starts under xvfb-run
#                and opens that job's sizing file, runs until it is closed, and
#                `apt-get remove qv4` takes every file of it away again.
#   --source     the README's routes from a fresh clone of this repository (its
#                committed HEAD): the run command under a virtual display, the test
#                command, the package command and the install of the package it wrote.
#                Each step's time and the packages it installed are reported.
#
# The page pictures QV4 draws there are copied into OUT (default build/clean-install)
# to look at. Needs root and the network to Debian's mirror. BASE, when given, keeps a
# copy of the untouched minimal system so that a second run need not download it again.
#
# Nothing of this machine is mounted into the scratch system: it keeps the device files
# debootstrap made, and its /proc is mounted in a mount namespace of its own, which ends
# with the check, so deleting the scratch folder can never reach outside it.
# Usage: scripts/clean-install-check.sh PACKAGE.deb|--source [OUT [BASE]]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "Usage: scripts/clean-install-check.sh PACKAGE.deb|--source [OUT [BASE]]" >&2; exit 2; }
route=package
if [ "$1" = --source ]; then
  route=source
else
  package=$(realpath "$1")
fi
out=$(realpath -m "${2:-$top/build/clean-install}")
base=${3:-}
mirror=http://deb.debian.org/debian

command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
work=$(mktemp -d)
system=$work/system
cleanup() {
  if grep -qF " $work/" /proc/self/mountinfo; then
    echo "clean-install-check: something is still mounted under $work; it is left in place" >&2
  else
    rm -rf --one-file-system "$work"
  fi
}
trap cleanup EXIT

if [ -n "$base" ] && [ -f "$base/etc/debian_version" ]; then
  cp -a "$base" "$system"
else
  debootstrap --variant=minbase bookworm "$system" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -20 "$work/debootstrap.log" >&2; echo "clean-install-check: debootstrap failed" >&2; exit 1; }
  [ -z "$base" ] || cp -a "$system" "$base"
fi
echo "clean-install-check: Debian $(cat "$system/etc/debian_version") in $system," \
     "$(chroot "$system" dpkg-query -W -f='${Status}\n' | grep -c 'install ok installed') packages"
cat >"$system/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOF
cp /etc/resolv.conf "$system/etc/resolv.conf"

# The steps inside the scratch system, run by a shell in a private mount namespace.
cat >"$system/tmp/common.sh" <<'EOF'
set -euo pipefail
export PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 XDG_CONFIG_HOME=/tmp/config
export DEBIAN_FRONTEND=noninteractive
installed() { dpkg-query -W -f='${Status}\n' | grep -c 'install ok installed'; }
# The installed size of every package, in MB.
installed_mb() { dpkg-query -W -f='${Status} ${Installed-Size}\n' | awk '/install ok installed/ { k += $4 } END { printf "%.0f", k / 1024 }'; }
# step NAME COMMAND...: runs the command with its output in /tmp/NAME.log, and says how
# long it took and how many packages it installed.
step() {
  local name=$1 before mb start
  shift
  before=$(installed) mb=$(installed_mb) start=$(date +%s)
  "$@" >"/tmp/$name.log" 2>&1 || { tail -40 "/tmp/$name.log"; echo "clean-install-check: $name failed"; exit 1; }
  echo "clean-install-check: $name: $(($(date +%s) - start)) s, $(($(installed) - before)) packages" \
       "($(($(installed_mb) - mb)) MB) installed"
}
EOF

if [ "$route" = package ]; then
  cp "$package" "$system/tmp/"
  deb=/tmp/$(basename "$package")
  cat >"$system/tmp/check.sh" <<EOF
. /tmp/common.sh
apt-get update -qq
step install-package apt-get install -y -qq $deb
echo "clean-install-check: installed \$(dpkg-query -W -f='\${Package} \${Version}' qv4)"
qv4 --version
qv4cli size --set "Qbmax=400 ft3/min" --set "PgMax=50 bar" --auto --json --save /tmp/job.QV4size >/tmp/size.json
grep -q '"meter_name":' /tmp/size.json || { echo "qv4cli size gave no meter"; exit 1; }
echo "clean-install-check: qv4cli size --json: \$(head -c 120 /tmp/size.json)..."
# A client name to find on the Start page picture: the job shown is the file's.
sed -i 's/^strEndUsr,.*\r\$/strEndUsr,Clean install check\r/' /tmp/job.QV4size

# The window under a virtual display (xvfb-run is not among the package's needs).
step install-xvfb apt-get install -y -qq xvfb xauth
status=0
QV4_SCREENSHOT_DIR=/tmp/pages xvfb-run -a qv4 /tmp/job.QV4size >/tmp/qv4.log 2>&1 || status=\$?
[ "\$status" -eq 0 ] || { cat /tmp/qv4.log; echo "QV4 ended with status \$status"; exit 1; }
# And as a user starts it: it runs until its window is closed (here by SIGTERM).
status=0
xvfb-run -a sh -c 'qv4 /tmp/job.QV4size & sleep 5; kill -TERM \$!; wait \$!' >/tmp/qv4.log 2>&1 || status=\$?
[ "\$status" -eq 0 ] || { cat /tmp/qv4.log; echo "QV4 ended with status \$status"; exit 1; }
[ ! -s /tmp/qv4.log ] || { cat /tmp/qv4.log; echo "QV4 wrote to the terminal"; exit 1; }

step remove-package apt-get remove -y -qq qv4
left=\$(ls /usr/bin/qv4 /usr/bin/qv4cli /usr/libexec/qv4 /usr/share/qv4 /usr/share/doc/qv4 2>/dev/null || true)
[ -z "\$left" ] || { echo "apt-get remove left: \$left"; exit 1; }
echo "clean-install-check: the package installed, ran and was removed"
EOF
else
  git clone --quiet --no-hardlinks "$top" "$system/root/qv4"
  echo "clean-install-check: a fresh clone of $(git -C "$system/root/qv4" log -1 --format='%h (%s)' | cut -c1-100)"
  cat >"$system/tmp/check.sh" <<'EOF'
. /tmp/common.sh
cd /root/qv4
# Without a display, the run command builds and then says what to do instead.
step run-without-display bash -c 'bash scripts/run.sh; echo "status $?"'
grep -q 'status 2' /tmp/run-without-display.log && grep -q 'build/qv4cli --help' /tmp/run-without-display.log ||
  { cat /tmp/run-without-display.log; echo "run.sh did not explain the headless route"; exit 1; }
build/qv4cli --version
# Under a virtual display the window starts; with QV4_SCREENSHOT_DIR it draws its pages
# and closes by itself.
QV4_SCREENSHOT_DIR=/tmp/pages step run-virtual-display bash scripts/run.sh --virtual-display
[ -s /tmp/pages/Start.png ] || { echo "QV4 drew no pages under the virtual display"; exit 1; }
! grep -q 'does not support\|XDG_RUNTIME_DIR' /tmp/run-virtual-display.log ||
  { cat /tmp/run-virtual-display.log; echo "QV4 wrote Qt's platform notices to the terminal"; exit 1; }
step test bash scripts/test.sh
grep -E 'tests passed|Total Test time' /tmp/test.log
step package bash scripts/package.sh
step install-package apt-get install -y -qq ./build/qv4_*.deb
qv4 --version
qv4cli --version
echo "clean-install-check: the run command, the test command, the package and its install all work"
EOF
fi
unshare --mount --propagation private sh -c \
  'mount -t proc proc "$1/proc" && exec chroot "$1" bash /tmp/check.sh' sh "$system" ||
  { echo "clean-install-check: failed" >&2; exit 1; }

mkdir -p "$out"
cp "$system"/tmp/pages/*.png "$out/"
echo "clean-install-check: QV4's pages, drawn there, are in $out"
