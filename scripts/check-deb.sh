#!/usr/bin/env bash
# Checks the .deb as a Debian maintainer and a desktop would see it: lintian
# with no error and no warning; the installed desktop entry under
# desktop-file-validate; the AppStream metadata under appstreamcli (offline),
# its id that of the desktop entry, its binaries those installed; the Qt
# platform plugins and the window's font among its dependencies (Wayland's
# recommended); a manual
# page for every program that man renders without a warning; the hicolor
# icons at every size and the scalable one. Needs lintian, desktop-file-utils,
# appstream, man-db and imagemagick (scripts/setup.sh deb).
# Usage: scripts/check-deb.sh PACKAGE.deb
set -euo pipefail

if [ $# -ne 1 ] || [ ! -f "$1" ]; then
  echo "usage: scripts/check-deb.sh PACKAGE.deb" >&2
  exit 2
fi
deb=$1
icon=zorvel-keycalc
icon_sizes=(16 24 32 48 64 128 256)

. "$(dirname "$0")/lib/checks.sh"

# lintian warns on stderr when run as root; the tags are on stdout.
lintian --info --fail-on error,warning "$deb" 2>/dev/null || fail "lintian: errors or warnings above"
echo "lintian: no error, no warning"

# What the window needs to open and to draw as designed, whatever else an
# install leaves out: Qt's platform plugins, and the face it draws in
# (FreeSans, the stand-in for "MS Sans Serif").
depends=$(dpkg-deb -f "$deb" Depends)
needed=(qt6-qpa-plugins fonts-freefont-ttf)
for package in "${needed[@]}"; do
  grep -qE "(^|, )$package( |,|\$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
grep -qE '(^|, )qt6-wayland( |,|$)' <<<"$(dpkg-deb -f "$deb" Recommends)" ||
  fail "Recommends lacks qt6-wayland"
echo "Depends on ${needed[*]}, Recommends qt6-wayland"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
share=$root/usr/share

desktop_files=("$share"/applications/*.desktop)
[ ${#desktop_files[@]} -eq 1 ] && [ -f "${desktop_files[0]}" ] || fail "not one desktop entry"
desktop=${desktop_files[0]}
desktop-file-validate "$desktop" || fail "desktop-file-validate: $desktop"
desktop_id=$(basename "$desktop")
echo "desktop entry $desktop_id: valid"

metainfo=$share/metainfo/${desktop_id%.desktop}.metainfo.xml
[ -f "$metainfo" ] || fail "no AppStream metadata named after the desktop entry: $metainfo"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate: $metainfo"
element() { sed -n "s|.*<$1>\\(.*\\)</$1>.*|\\1|p" "$metainfo"; }
[ "$(element id)" = "${desktop_id%.desktop}" ] || fail "AppStream id '$(element id)' is not the desktop entry's"
[ "$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")" = "$desktop_id" ] ||
  fail "AppStream launchable is not $desktop_id"
provided=$(element binary | sort)
installed=$(ls "$root/usr/bin" | sort)
[ "$provided" = "$installed" ] ||
  fail "AppStream provides binaries '$(echo $provided)', the package installs '$(echo $installed)'"
echo "AppStream metadata: valid, id and binaries match"

version=$(dpkg-deb -f "$deb" Version)
for program in "$root"/usr/bin/*; do
  name=$(basename "$program")
  page=$share/man/man1/$name.1.gz
  [ -f "$page" ] || fail "no manual page for $name"
  warnings=$(MANWIDTH=80 man -l --warnings -E UTF-8 "$page" 2>&1 >/dev/null) || fail "man -l $page failed"
  [ -z "$warnings" ] || fail "man -l $name.1: $warnings"
  zgrep -q "^\.TH .*\"$name $version\"" "$page" || fail "$name.1 is not of version $version"
  echo "$name.1: renders without a warning, version $version"
done

for size in "${icon_sizes[@]}"; do
  png=$share/icons/hicolor/${size}x${size}/apps/$icon.png
  [ -f "$png" ] || fail "no $size px icon"
  got=$(identify -format '%m %wx%h' "$png")
  [ "$got" = "PNG ${size}x${size}" ] || fail "$png is $got, not PNG ${size}x${size}"
done
svg=$share/icons/hicolor/scalable/apps/$icon.svg
[ "$(identify -format '%m' "$svg" 2>/dev/null)" = SVG ] || fail "no scalable icon $svg"
echo "icons: ${icon_sizes[*]} px and scalable"
