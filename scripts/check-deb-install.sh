#!/usr/bin/env bash
# Installs the .deb as a minimal system would, into a pristine Debian 12 root
# (debootstrap's minbase): `apt-get install --no-install-recommends`, so that
# only what the package depends on comes with it. Then the calculator window
# must open from that root on a private Xvfb run outside it (the X socket is
# shared), and the program lists which Qt packages the install brought.
# The root itself is left untouched: the install happens in an overlay.
# Needs root, debootstrap (unless BASE_ROOT is given), overlayfs, Xvfb and
# xdotool; downloads from the archive this machine's apt uses.
# Usage: scripts/check-deb-install.sh PACKAGE.deb [BASE_ROOT]
#   BASE_ROOT  a minbase Debian 12 root to start from; without it one is made
#              with debootstrap (2 to 11 minutes here) and kept in
#              /var/tmp/zorvel-minbase-bookworm for the next run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ $# -lt 1 ] || [ ! -f "$1" ]; then
  echo "usage: scripts/check-deb-install.sh PACKAGE.deb [BASE_ROOT]" >&2
  exit 2
fi
deb=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
base=${2:-/var/tmp/zorvel-minbase-bookworm}
[ "$(id -u)" -eq 0 ] || { echo "check-deb-install.sh: needs root (chroot, mount)" >&2; exit 2; }
. "$here/lib/xvfb.sh"
xvfb_have_tools Xvfb xdotool || { echo "check-deb-install.sh: needs Xvfb and xdotool" >&2; exit 2; }

SECONDS=0
if [ ! -x "$base/usr/bin/apt-get" ]; then
  command -v debootstrap >/dev/null || { echo "check-deb-install.sh: needs debootstrap" >&2; exit 2; }
  # The archive this machine's apt uses.
  mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)
  echo "making a minbase Debian 12 root in $base"
  debootstrap --variant=minbase bookworm "$base" ${mirror:+"$mirror"} >/dev/null
fi

run=$(mktemp -d)
mkdir "$run/up" "$run/work" "$run/root"
root=$run/root
cleanup() {
  xvfb_stop
  umount "$root/proc" 2>/dev/null || true
  umount "$root" 2>/dev/null || true
  rm -rf "$run"
}
trap cleanup EXIT
mount -t overlay overlay -o "lowerdir=$base,upperdir=$run/up,workdir=$run/work" "$root"
mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
xvfb_start 1024x768x24
trap cleanup EXIT  # again: xvfb_start set its own

# A command in the root, with a clean environment.
root_env=(/usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8)
in_root() { chroot "$root" "${root_env[@]}" "$@"; }
if ! { in_root apt-get -qq update &&
  in_root env DEBIAN_FRONTEND=noninteractive apt-get -qq install -y --no-install-recommends \
    "/tmp/$(basename "$deb")"; } >"$run/apt.log" 2>&1; then
  echo "FAIL: the package did not install:"
  cat "$run/apt.log"
  exit 1
fi
echo "installed with --no-install-recommends after $SECONDS s; the Qt packages it brought:"
in_root dpkg-query -W -f '${db:Status-Abbrev} ${Package} ${Version}\n' 'qt6-*' 'libqt6*' 2>/dev/null |
  sed -n 's/^ii  */  /p'

mkdir -m 700 "$root/tmp/runtime"
if ! xvfb_launch chroot '^ZORVEL Version' "$root" "${root_env[@]}" DISPLAY="$DISPLAY" \
  XDG_RUNTIME_DIR=/tmp/runtime zorvel-keycalc 2>"$run/stderr"; then
  echo "FAIL: the window did not open from the minimal install:"
  cat "$run/stderr"
  exit 1
fi
echo "ok: the window opened from the minimal install ($(xdotool getwindowname "$XVFB_APP_WINDOW")), $SECONDS s in all"
