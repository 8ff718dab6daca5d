#!/usr/bin/env bash
# Installs a build into a scratch folder under /usr, as the Debian package does, and
# checks what a user of the installed program gets: the files and where they lie, the
# menu entry, the sizing file's type, the software centres' entry, the icons, the manual
# pages, the licence and change log, that nothing refers to the build or source folder,
# and qv4cli and QV4 running from the installed copy. Then installs it in place under a
# scratch prefix, as `cmake --install` does for a user, where the desktop's databases
# learn the sizing file's type, and uninstalls it again.
# Usage: install_check.sh BUILD_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
# The build's record of its last install, which `uninstall` reads, is kept as it was:
# the installs here must not make it forget a user's own.
manifest=$build/install_manifest.txt
[ ! -f "$manifest" ] || cp -p "$manifest" "$work/manifest.kept"
restore() {
  if [ -f "$work/manifest.kept" ]; then cp -p "$work/manifest.kept" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$work"
}
trap restore EXIT
root=$work/root
usr=$root/usr
failures=0
problem() {
  echo "install_check: $*" >&2
  failures=$((failures + 1))
}

DESTDIR=$root cmake --install "$build" --prefix /usr --strip >"$work/install.log" ||
  { cat "$work/install.log" >&2; echo "install_check: cmake --install failed" >&2; exit 1; }

# ---- The files, and nothing else ----
icon_sizes=(16 22 24 32 48 64 128 256)
expected=(bin/qv4 bin/qv4cli libexec/qv4/QV4 libexec/qv4/Papyrant
          share/applications/qv4.desktop share/mime/packages/qv4.xml share/metainfo/qv4.metainfo.xml
          share/icons/hicolor/scalable/apps/qv4.svg
          share/man/man1/qv4.1.gz share/man/man1/qv4cli.1.gz
          share/doc/qv4/copyright share/doc/qv4/changelog.gz)
for size in "${icon_sizes[@]}"; do expected+=("share/icons/hicolor/${size}x$size/apps/qv4.png"); done
for topic in "$source"/ui/help/*; do expected+=("share/qv4/help/$(basename "$topic")"); done
diff <(printf 'usr/%s\n' "${expected[@]}" | sort) <(cd "$root" && find . ! -type d | sed 's|^\./||' | sort) ||
  problem "the installed files differ from the layout (< expected, > installed)"

# qv4 is a link to the real program, which has Papyrant beside it.
[ -L "$usr/bin/qv4" ] || problem "bin/qv4 is not a link"
[ "$(readlink -f "$usr/bin/qv4")" = "$usr/libexec/qv4/QV4" ] || problem "bin/qv4 does not lead to libexec/qv4/QV4"
for program in bin/qv4cli libexec/qv4/QV4 libexec/qv4/Papyrant; do
  [ -x "$usr/$program" ] || problem "$program is not executable"
done

# Nothing installed names the build or source folder (as bytes or as a UTF-16 text).
for folder in "$build" "$source"; do
  wide=$(printf '%s' "$folder" | iconv -t UTF-16LE | od -An -tx1 | tr -d ' \n' | sed 's/../\\x&/g')
  if grep -rlaF -e "$folder" "$root" || grep -rlaP -e "$wide" "$root"; then
    problem "installed files name $folder"
  fi
done

# ---- The menu entry and the file type ----
entry=$usr/share/applications/qv4.desktop
desktop-file-validate "$entry" || problem "desktop-file-validate finds fault with qv4.desktop"
grep -qx 'Exec=qv4 %f' "$entry" || problem "the menu entry does not run qv4 with the file"
grep -qx 'Icon=qv4' "$entry" || problem "the menu entry does not show the qv4 icon"
grep -qx 'MimeType=application/x-qv4size;' "$entry" || problem "the menu entry does not open sizing files"

mime=$usr/share/mime/packages/qv4.xml
xmllint --noout "$mime" || problem "qv4.xml is not well-formed XML"
# The desktop's own tools build their databases from the installed files: *.QV4size
# (in these letters) is application/x-qv4size, which qv4.desktop opens.
cp -r "$usr/share/mime" "$usr/share/applications" "$work/"
update-mime-database "$work/mime" >"$work/mime.log" 2>&1 || { cat "$work/mime.log" >&2; problem "update-mime-database failed"; }
grep -qx '50:application/x-qv4size:\*\.QV4size:cs' "$work/mime/globs2" ||
  problem "the MIME database does not give *.QV4size the type application/x-qv4size"
grep -qx 'application/x-qv4size:qv4' "$work/mime/icons" || problem "sizing files do not get the qv4 icon"
update-desktop-database "$work/applications"
grep -qx 'application/x-qv4size=qv4.desktop;' "$work/applications/mimeinfo.cache" ||
  problem "the desktop database does not open sizing files with qv4.desktop"

# The software centres' entry: valid AppStream metadata for the menu entry above. Its
# name, qv4 as the menu entry's, is not a reverse domain name, which the validator
# notes; that note alone is let through.
metainfo=$usr/share/metainfo/qv4.metainfo.xml
notes=$(appstreamcli validate --no-net "$metainfo" 2>&1 | grep -E '^[EW]: ' | grep -v ' cid-desktopapp-is-not-rdns ' || true)
[ -z "$notes" ] || problem "appstreamcli finds fault with qv4.metainfo.xml: $notes"
[ "$(xmllint --xpath 'string(/component/launchable)' "$metainfo")" = qv4.desktop ] ||
  problem "the software centres' entry does not launch qv4.desktop"
[ "$(xmllint --xpath 'string(/component/releases/release/@version)' "$metainfo")" = "$version" ] ||
  problem "the software centres' entry does not name version $version"

# ---- The icons, the manual pages, the licence and the change log ----
svg=$usr/share/icons/hicolor/scalable/apps/qv4.svg
xmllint --noout "$svg" || problem "qv4.svg is not well-formed XML"
[ "$(xmllint --xpath 'string(/*[local-name()="svg"]/@viewBox)' "$svg")" = "0 0 256 256" ] ||
  problem "qv4.svg has no 256-unit view box"
for size in "${icon_sizes[@]}"; do
  png=$usr/share/icons/hicolor/${size}x$size/apps/qv4.png
  # The PNG signature, then the header's width and height (4 bytes each, big-endian).
  [ "$(od -An -tx1 -N8 "$png" | tr -d ' \n')" = 89504e470d0a1a0a ] || problem "${size}x$size/qv4.png is not a PNG file"
  [ "$(od -An -tu4 --endian=big -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')" = "$size $size" ] ||
    problem "${size}x$size/qv4.png is not $size x $size"
done

for page in qv4 qv4cli; do
  gzip -t "$usr/share/man/man1/$page.1.gz" || problem "$page.1.gz is not a gzip file"
  warnings=$(MANWIDTH=80 man --warnings -l "$usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || problem "man finds fault with $page.1: $warnings"
done
grep -q '^\.SH "\?EXIT STATUS"\?' <(zcat "$usr/share/man/man1/qv4.1.gz") || problem "the qv4 manual page has no exit status"
qv4cli_page=$(zcat "$usr/share/man/man1/qv4cli.1.gz")
for part in '^\.TH QV4CLI "1"' '^\.SH SYNOPSIS' '^\.SH SUBCOMMANDS' '^\.SS size$' '^\.SH "EXIT STATUS"' \
            "qv4cli $version"; do
  grep -q -e "$part" <<<"$qv4cli_page" || problem "the qv4cli manual page has no $part"
done

# The licence in Debian's machine-readable form, with LICENSE's text; the change log of
# this version.
copyright=$usr/share/doc/qv4/copyright
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  problem "the copyright file is not in the machine-readable form"
grep -qx "Copyright: $(sed -n 's/^Copyright (c) //p' "$source/LICENSE")" "$copyright" ||
  problem "the copyright file does not hold LICENSE's copyright line"
expat=$(awk '/^ Permission/ { on = 1 } on && /^$/ { exit } on' "$copyright" | sed 's/^ //; s/^\.$//')
[ "$expat" = "$(sed -n '/^Permission/,$p' "$source/LICENSE")" ] || problem "the copyright file's Expat text is not LICENSE's"
changelog=$(zcat "$usr/share/doc/qv4/changelog.gz") || problem "changelog.gz is not a gzip file"
grep -q "^qv4 ($version) " <<<"$changelog" || problem "the change log has no entry for $version"

# ---- The installed programs run ----
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
[ "$("$usr/bin/qv4cli" --version)" = "qv4cli $version" ] || problem "qv4cli --version does not say $version"
job=(size --set "Qbmax=400 ft3/min" --set "PgMax=50 bar" --auto --json)
if installed=$("$usr/bin/qv4cli" "${job[@]}" --save "$work/job.QV4size"); then
  [ "$installed" = "$("$build/qv4cli" "${job[@]}")" ] || problem "the installed qv4cli sizes differently from the built one"
  grep -q '"meter_name":"Korvel T13"' <<<"$installed" || problem "the installed qv4cli chose another meter"
else
  problem "the installed qv4cli could not size a job"
fi

# The installed window opens the job given by path, draws its pages and, on a first run
# (no preferences yet), shows the first-run help topic from the installed help folder.
status=0
QT_QPA_PLATFORM=offscreen QV4_SCREENSHOT_DIR=$work/pages \
  strace -f -qq -o "$work/trace" --trace=openat --status=successful \
  "$usr/bin/qv4" "$work/job.QV4size" >"$work/qv4.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$work/qv4.log" >&2; problem "the installed QV4 ended with status $status"; }
[ -s "$work/pages/Start.png" ] || problem "the installed QV4 drew no pages"
grep -qF "\"$work/job.QV4size\"" "$work/trace" || problem "the installed QV4 did not open the sizing file given"
grep -qF "\"$usr/share/qv4/help/800.html\"" "$work/trace" || problem "the installed QV4 did not find its help topics"

# ---- Installed in place, and uninstalled ----
# Without DESTDIR the install brings the desktop's databases under the prefix up to date;
# the uninstall removes every file it put there and updates them again.
local=$work/local
cmake --install "$build" --prefix "$local" >"$work/install-local.log" 2>&1 ||
  { cat "$work/install-local.log" >&2; problem "cmake --install in place failed"; }
grep -qx '50:application/x-qv4size:\*\.QV4size:cs' "$local/share/mime/globs2" ||
  problem "the install in place did not update the MIME database"
grep -qx 'application/x-qv4size=qv4.desktop;' "$local/share/applications/mimeinfo.cache" ||
  problem "the install in place did not update the desktop database"
cmake -DMANIFEST="$manifest" -P "$source/packaging/uninstall.cmake" >"$work/uninstall.log" 2>&1 ||
  { cat "$work/uninstall.log" >&2; problem "the uninstall failed"; }
# Left: the databases themselves, and the shared folders they lie in.
left=$(cd "$local" && find . ! -type d ! -path './share/mime/*' ! -path ./share/applications/mimeinfo.cache)
[ -z "$left" ] || problem "the uninstall left files behind: $left"
[ ! -e "$local/share/qv4" ] && [ ! -e "$local/libexec/qv4" ] && [ ! -e "$local/share/doc/qv4" ] ||
  problem "the uninstall left QV4's own folders behind"
! grep -q 'QV4size' "$local/share/mime/globs2" || problem "after the uninstall the MIME database still knows *.QV4size"
grep -q 'uninstall' "$build/build.ninja" || problem "the build has no uninstall target"

if [ "$failures" -ne 0 ]; then
  echo "install_check: $failures problems" >&2
  exit 1
fi
echo "install_check: the installed layout, entry, file type, icon, manual pages and programs are right"
