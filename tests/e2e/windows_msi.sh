#!/usr/bin/env bash
# The Windows installer package under Wine, in a fresh prefix, as a user and
# an administrator meet it. cpack makes the package of this build and one of
# the next version (cpack -R, with one file more); then:
#   - the Property table says per user, the version, the links, the icon;
#   - the package holds the files the build installs (cmake --install,
#     stripped as cpack stages them), and nothing else;
#   - msiexec /i /qn installs it with no elevation: one entry in Wine's
#     uninstaller, registered for the user, with its version, publisher, help
#     link and icon; those files, and nothing else, in
#     %LOCALAPPDATA%\Programs\PRODUCT; a Start menu shortcut whose target is
#     the installed program and whose icon is the program's; that program
#     opens its window;
#   - the next version installs over it: one entry, the new version, its files;
#   - the earlier version over the later one stops with its message (read
#     from the installer's message box) and changes nothing;
#   - msiexec /x leaves no file, no shortcut, no registry key, no entry: the
#     user's profile is as before the first install.
#   windows_msi.sh BUILD_DIR WINDOW_LAYOUT.exe
# WINDOW_LAYOUT.exe (tests/windows) reads the message box's text. Exits 77
# (skipped) when Xvfb or xdotool is missing. Uses the X display in
# ZORVEL_WINE_DISPLAY if set, else starts its own Xvfb.
set -uo pipefail
build_dir=$(cd "$1" && pwd)
window_layout=$2
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$root/scripts/lib/xvfb.sh"
. "$root/scripts/lib/wine.sh"
. "$root/scripts/lib/checks.sh"

wine_test windows_msi "$build_dir" "" xdotool
for tool in cpack wixl msiinfo msiextract lnkinfo; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh windows installs it)"
done

ok() { echo "ok   $*"; }

# A prefix of our own, new for each run, in the test's scratch folder.
work=$WINE_TEST_DIR
wine_env "$build_dir"
export WINEPREFIX=$work/prefix
# No menu entries of the host's desktop for the shortcuts installed.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
wine_start

# The configuration's values, as CPack has them.
cpack_value() { sed -n "s/^set($1 \"\(.*\)\")\$/\1/p" "$build_dir/CPackConfig.cmake"; }
version=$(cpack_value CPACK_PACKAGE_VERSION)
product=$(cpack_value CPACK_PACKAGE_INSTALL_DIRECTORY)
vendor=$(cpack_value CPACK_PACKAGE_VENDOR)
contact=$(cpack_value CPACK_PACKAGE_CONTACT)
help_link=$(cpack_value CPACK_PACKAGE_HOMEPAGE_URL)
[ -n "$version" ] && [ -n "$product" ] || fail "no version or product in $build_dir/CPackConfig.cmake"
IFS=. read -r major minor patch <<<"$version"
next=$major.$minor.$((patch + 1))

# make_msi DIR [CPACK ARGUMENTS...]: cpack's .msi into DIR; prints its path.
make_msi() {
  local dir=$1
  shift
  cpack --config "$build_dir/CPackConfig.cmake" -G External -B "$dir" "$@" >"$dir.log" 2>&1 ||
    { cat "$dir.log"; return 1; }
  ls "$dir"/*.msi
}
# strip writes the time into each .exe it strips: one time for both
# packages' staging and for the build's files below, so that their bytes
# compare.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(date +%s)}
msi1=$(make_msi "$work/v1") || fail "cpack made no .msi"
[ "$(basename "$msi1")" = "zorvel-keycalc-$version-windows-x64.msi" ] ||
  fail "package named $(basename "$msi1")"
# The next version has one file more: after the upgrade, the installed
# files must be the new package's.
mkdir "$work/extra"
echo "Version $next" >"$work/extra/NEWS.txt"
msi2=$(make_msi "$work/v2" -R "$next" -D "CPACK_PACKAGE_FILE_NAME=zorvel-keycalc-$next-windows-x64" \
  -D "CPACK_INSTALLED_DIRECTORIES=$work/extra;.") || fail "cpack made no .msi of version $next"
ok "cpack makes $(basename "$msi1") and, with -R $next, $(basename "$msi2")"
# What each package must hold: what the build installs, stripped as cpack
# stages it; the next version's NEWS.txt besides.
files1=$work/files-$version
files2=$work/files-$next
cmake --install "$build_dir" --prefix "$files1" --strip >"$files1.log" 2>&1 ||
  { cat "$files1.log"; fail "cmake --install $build_dir failed"; }
cp -R "$files1" "$files2" && cp "$work/extra/NEWS.txt" "$files2/"

# property MSI NAME: the value in its Property table ("" if none).
property() { msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' -v name="$2" '$1 == name { print $2 }'; }
# NAME | VALUE WANTED in the first package's Property table
property_cases=(
  "ProductName|$product"
  "ProductVersion|$version"
  "Manufacturer|$vendor"
  "ARPHELPLINK|$help_link"
  "ARPURLINFOABOUT|$help_link"
  "ARPCONTACT|$contact"
  "ARPNOMODIFY|1"
  # Per user: any ALLUSERS would let an administrator's install (and every
  # install under Wine) register the product for all users, while its files
  # go to one user's profile.
  "ALLUSERS|"
)
for entry in "${property_cases[@]}"; do
  IFS='|' read -r name wanted <<<"$entry"
  value=$(property "$msi1" "$name")
  [ "$value" = "$wanted" ] || fail "Property $name is '$value', not '$wanted'"
done
icon=$(property "$msi1" ARPPRODUCTICON)
# (msiinfo writes the icons' streams beside: in our folder.)
(cd "$work" && msiinfo export "$msi1" Icon) | cut -f1 | grep -qxF "$icon" ||
  fail "ARPPRODUCTICON '$icon' is not in the Icon table"
# The summary's word count: bit 3 says that no elevation is needed.
word_count=$(msiinfo suminfo "$msi1" | sed -n 's/^Source: \([0-9]*\).*/\1/p')
[ $((word_count & 8)) = 8 ] || fail "the summary asks for elevation (word count $word_count)"
upgrade_code=$(property "$msi1" UpgradeCode)
[ -n "$upgrade_code" ] && [ "$(property "$msi2" UpgradeCode)" = "$upgrade_code" ] ||
  fail "the upgrade code differs between versions"
code1=$(property "$msi1" ProductCode)
code2=$(property "$msi2" ProductCode)
[ "$code1" != "$code2" ] || fail "both builds have the product code $code1"
[ "$(property "$msi2" ProductVersion)" = "$next" ] || fail "cpack -R $next: not version $next"
ok "Property table: $product $version by $vendor, per user, no elevation, icon $icon, help link"

# wine_out COMMAND...: what a Wine program prints, as Unix text.
wine_out() { "$WINE" "$@" </dev/null 2>/dev/null | tr -d '\r'; }
windows_path() { wine_out winepath -w "$1"; }
unix_path() { readlink -m "$(wine_out winepath -u "$1")"; }
local_app_data=$(unix_path "$(wine_out cmd /c echo '%LOCALAPPDATA%')")
app_data=$(wine_out cmd /c echo '%APPDATA%')
install_dir=$local_app_data/Programs/$product
shortcut=$(unix_path "$app_data\\Microsoft\\Windows\\Start Menu\\Programs")/$product.lnk
profile=$WINEPREFIX/drive_c/users
# What the user's profile holds, but for Wine's passing files and the
# folder of the installer's own cache (what it holds is listed).
profile_listing() {
  (cd "$profile" && find . ! -path '*/Temp/*' ! -path '*/AppData/Roaming/Microsoft/Installer' | sort)
}
profile_listing >"$work/profile.before"

run_msiexec() { "$WINE" msiexec "$@" </dev/null >/dev/null 2>&1; }
# registry KEY VALUE: the value's data ("" if none).
registry() { wine_out reg query "$1" /v "$2" | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"; }
# The product's key in the user's own installer data: the code's packed form.
packed() {
  local hex=${1//[\{\}-]/}
  printf '%s%s%s%s' "$(rev <<<"${hex:0:8}")" "$(rev <<<"${hex:8:4}")" "$(rev <<<"${hex:12:4}")" \
    "$(sed 's/\(.\)\(.\)/\2\1/g' <<<"${hex:16}")"
}
# Wine keeps every product's Apps & features entry, per-user ones too, under HKLM.
uninstall_key() { echo "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$1"; }

# same_files WANTED DIR WHAT: DIR (WHAT) holds the files of WANTED, the same
# bytes, and nothing else.
same_files() {
  local name
  diff <(cd "$1" && find . | sort) <(cd "$2" && find . | sort) ||
    fail "$3 does not hold the build's files (< only the build's, > only in $3)"
  for name in "$1"/*; do
    cmp -s "$name" "$2/${name##*/}" || fail "$3: ${name##*/} differs from the build's"
  done
}

# installed MSI VERSION FILES: what msiexec /i MSI left is that package,
# alone, and both hold FILES, the build's.
installed() {
  local msi=$1 wanted=$2 files=$3 code listing key name path extracted
  code=$(property "$msi" ProductCode)
  listing=$(wine_out uninstaller --list)
  [ "$listing" = "$code|||$product" ] ||
    fail "Wine's uninstaller lists, for $wanted:"$'\n'"$listing"
  key=$(uninstall_key "$code")
  for entry in "DisplayVersion|$wanted" "Publisher|$vendor" "HelpLink|$help_link" \
    "URLInfoAbout|$help_link" "Contact|$contact"; do
    IFS='|' read -r name value <<<"$entry"
    [ "$(registry "$key" "$name")" = "$value" ] ||
      fail "Apps & features: $name is '$(registry "$key" "$name")', not '$value'"
  done
  # Registered for the user, its icon in the user's profile.
  path=$(registry "HKCU\\Software\\Microsoft\\Installer\\Products\\$(packed "$code")" ProductIcon)
  [ -n "$path" ] || fail "$product $wanted is not registered for the user"
  path=$(unix_path "$path")
  [[ "$path" == "$profile"/* ]] && cmp -s "$path" "$root/res/MAINICON.ico" ||
    fail "Apps & features' icon $path is not the program's, in the user's profile"

  # The build's files, and nothing else: in the package, and installed.
  extracted=$work/extracted-$wanted
  mkdir -p "$extracted"
  msiextract -C "$extracted" "$msi" >/dev/null
  same_files "$files" "$extracted/Programs/$product" "$(basename "$msi")"
  same_files "$files" "$install_dir" "$install_dir"

  # The Start menu shortcut: to the installed program, in its folder, with its icon.
  [ -f "$shortcut" ] || fail "no shortcut $shortcut"
  lnkinfo "$shortcut" >"$work/lnk.txt" || fail "lnkinfo cannot read $shortcut"
  link() { sed -n "s/^\t$1\t*: //p" "$work/lnk.txt"; }
  [ "$(link 'Local path')" = "$(windows_path "$install_dir/zorvel-keycalc.exe")" ] ||
    fail "the shortcut's target is '$(link 'Local path')'"
  [ "$(link 'Working directory')" = "$(windows_path "$install_dir")\\" ] ||
    fail "the shortcut starts in '$(link 'Working directory')'"
  cmp -s "$(unix_path "$(link 'Icon location')")" "$root/res/MAINICON.ico" ||
    fail "the shortcut's icon '$(link 'Icon location')' is not the program's"
}

run_msiexec /i "$(windows_path "$msi1")" /qn || fail "msiexec /i $(basename "$msi1") /qn: status $?"
installed "$msi1" "$version" "$files1"
ok "installed per user: one entry, $version, its files in %LOCALAPPDATA%\\Programs\\$product, the shortcut to the program"

# The program the shortcut starts opens its window.
wine_launch "$(unix_path "$(link 'Local path')")" || fail "the installed program opened no window"
ok "the installed program opens its window: '$(xdotool getwindowname "$WINE_APP_WINDOW")'"
wine_close_app

run_msiexec /i "$(windows_path "$msi2")" /qn || fail "msiexec /i $(basename "$msi2") /qn: status $?"
installed "$msi2" "$next" "$files2"
ok "$next over $version: one entry, $next, its files"

# Back to the earlier version, with the installer's basic interface: its
# message box says why it stops; OK ends it with a fatal error (1603).
"$WINE" msiexec /i "$(windows_path "$msi1")" /qb </dev/null >/dev/null 2>&1 &
installer=$!
box=""
for _ in $(seq 1 200); do
  box=$(timeout 20 "$WINE" "$window_layout" '#32770' </dev/null 2>/dev/null | tr -d '\r') && break
  box=""
  sleep 0.1
done
[ -n "$box" ] || { kill "$installer"; fail "no message box for $version over $next"; }
grep -qP "^Static\t.*\tA newer version of \Q$product\E is already installed\. To install this older version, first remove" <<<"$box" ||
  { kill "$installer"; fail "the downgrade's message box reads:"$'\n'"$box"; }
window=$(wine_x_window "$(head -1 <<<"$box" | cut -f8)") ||
  { kill "$installer"; fail "no X window of the message box"; }
timeout 10 xdotool windowfocus --sync "$window" key Return
wait "$installer"
status=$?
[ "$status" = $((1603 % 256)) ] || fail "$version over $next ended with status $status, not 1603"
installed "$msi2" "$next" "$files2"
ok "$version over $next stops: '$(grep -P '^Static\t.*\tA newer' <<<"$box" | cut -f6)'; $next stays"

run_msiexec /x "$(windows_path "$msi2")" /qn || fail "msiexec /x: status $?"
listing=$(wine_out uninstaller --list)
[ -z "$listing" ] || fail "after msiexec /x, Wine's uninstaller lists:"$'\n'"$listing"
[ ! -e "$shortcut" ] || fail "msiexec /x left the shortcut"
profile_listing | diff "$work/profile.before" - || fail "msiexec /x left these in the user's profile"
for key in "HKCU\\Software\\$vendor" "$(uninstall_key "$code2")" \
  "HKCU\\Software\\Microsoft\\Installer\\Products\\$(packed "$code2")"; do
  ! "$WINE" reg query "$key" </dev/null >/dev/null 2>&1 || fail "msiexec /x left the registry key $key"
done
ok "msiexec /x: no entry, no file, no shortcut, no registry key"
