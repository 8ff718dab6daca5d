#!/usr/bin/env bash
# Installs what is missing, builds the programs and writes their Debian package,
# build/qv4_<version>_<architecture>.deb, which `apt-get install ./build/qv4_*.deb` installs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh" package
bash "$top/scripts/build.sh" QV4 Papyrant qv4cli qv4cli_man qv4_man qv4_icon qv4_changelog
build=$top/build
cd "$build"
rm -f qv4_*.deb
cpack -G DEB >cpack.log || { cat cpack.log >&2; exit 1; }
echo "Wrote $(ls "$build"/qv4_*.deb)"
