#!/usr/bin/env bash
# Installs the Debian package on a clean Debian 12 and checks that it works there: a
# minimal system made with debootstrap from Debian's mirror, in a scratch folder, where
# `apt-get install ./qv4_*.deb` brings in what the package depends on; then qv4cli sizes
# a job (JSON), and QV4 starts under xvfb-run and opens that job's sizing file. The page
# pictures QV4 draws there are copied into OUT (default build/clean-install) to look at.
# Needs root and the network to Debian's mirror. BASE, when given, keeps a copy of the
# untouched minimal system so that a second run need not download it again.
#
# Nothing of this machine is mounted into the scratch system: it keeps the device files
# debootstrap made, and its /proc is mounted in a mount namespace of its own, which ends
# with the check, so deleting the scratch folder can never reach outside it.
# Usage: scripts/clean-install-check.sh PACKAGE.deb [OUT [BASE]]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
package=$(realpath "$1")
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
echo "clean-install-check: Debian $(cat "$system/etc/debian_version") in $system"
cat >"$system/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOF
cp /etc/resolv.conf "$system/etc/resolv.conf"
cp "$package" "$system/tmp/"
deb=/tmp/$(basename "$package")

# The steps inside the scratch system, run by a shell in a private mount namespace.
cat >"$system/tmp/check.sh" <<EOF
set -euo pipefail
export PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 XDG_CONFIG_HOME=/tmp/config
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq $deb >/tmp/apt.log 2>&1 || { tail -30 /tmp/apt.log; echo "the package did not install"; exit 1; }
echo "clean-install-check: installed \$(dpkg-query -W -f='\${Package} \${Version}' qv4)" \
     "with \$(grep -c '^Setting up' /tmp/apt.log) packages set up"
qv4cli --version
qv4cli size --set "Qbmax=400 ft3/min" --set "PgMax=50 bar" --auto --json --save /tmp/job.QV4size >/tmp/size.json
grep -q '"meter_name":' /tmp/size.json || { echo "qv4cli size gave no meter"; exit 1; }
echo "clean-install-check: qv4cli size --json: \$(head -c 120 /tmp/size.json)..."
# A client name to find on the Start page picture: the job shown is the file's.
sed -i 's/^strEndUsr,.*\r\$/strEndUsr,Clean install check\r/' /tmp/job.QV4size

# The window under a virtual display (xvfb-run is not among the package's needs).
apt-get install -y -qq xvfb xauth >/tmp/apt-xvfb.log 2>&1 || { tail -30 /tmp/apt-xvfb.log; exit 1; }
status=0
QV4_SCREENSHOT_DIR=/tmp/pages xvfb-run -a qv4 /tmp/job.QV4size >/tmp/qv4.log 2>&1 || status=\$?
[ "\$status" -eq 127 ] || { cat /tmp/qv4.log; echo "QV4 ended with status \$status"; exit 1; }
# And as a user starts it: it runs until its window is closed (here by SIGTERM).
status=0
xvfb-run -a sh -c 'qv4 /tmp/job.QV4size & sleep 5; kill -TERM \$!; wait \$!' >/tmp/qv4.log 2>&1 || status=\$?
[ "\$status" -eq 127 ] || { cat /tmp/qv4.log; echo "QV4 ended with status \$status"; exit 1; }
EOF
unshare --mount --propagation private sh -c \
  'mount -t proc proc "$1/proc" && exec chroot "$1" bash /tmp/check.sh' sh "$system" ||
  { echo "clean-install-check: failed" >&2; exit 1; }

mkdir -p "$out"
cp "$system"/tmp/pages/*.png "$out/"
echo "clean-install-check: QV4 opened the job under xvfb-run; its pages are in $out"
