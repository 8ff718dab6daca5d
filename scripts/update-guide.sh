#!/usr/bin/env bash
# Brings docs/guide.md up to date with the programs: installs what is missing, builds,
# runs the guide's commands and writes what they print into the guide where it differs,
# and draws the guide's pictures into docs/pictures/ afresh. Look over `git diff docs/`
# afterwards: the prose around the outputs may need words of its own. The test
# user_guide (in scripts/test.sh) fails while the guide is not up to date.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh" test
build=$top/build
cmake -S "$top" -B "$build" -G Ninja -DQV4_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target guide_check QV4 Papyrant qv4cli >/dev/null
"$build/tests/guide_check" "$top" "$build" --update
