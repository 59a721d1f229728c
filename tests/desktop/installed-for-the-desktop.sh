#!/usr/bin/env bash
# The install as the desktop sees it: the build installed into a private
# prefix, its desktop entries and metainfo pass the desktop's own
# validators, the program's icon and its three document types' icons stand
# in the icon theme at every fixed size (PNG of that size) and as SVG, and
# "pavonel --help" / "--version" answer in French on standard output, exit 0,
# with no display to open a window on.
#
#   installed-for-the-desktop.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$cmake" --install "$build" --prefix "$work/prefix" >"$work/install.log" || fail "the build does not install"
share=$work/prefix/share

desktop=$share/applications/pavonel.desktop
[ -f "$desktop" ] || fail "no desktop entry"
desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1 || fail "desktop-file-validate: $(cat "$work/desktop.log")"
# A hint (the menu would show the entry twice...) is a fault as well.
[ ! -s "$work/desktop.log" ] || fail "desktop-file-validate: $(cat "$work/desktop.log")"
grep -qx 'Icon=pavonel' "$desktop" || fail "the desktop entry names no icon"

metainfo=$share/metainfo/fr.tavix.pavonel.metainfo.xml
[ -f "$metainfo" ] || fail "no AppStream metainfo"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$work/appstream.log")"
grep -q '<launchable type="desktop-id">pavonel.desktop</launchable>' "$metainfo" ||
  fail "the metainfo launches another entry"

icons=$share/icons/hicolor
for icon in apps/pavonel mimetypes/application-x-pavonel-document \
            mimetypes/application-x-pavonel-template mimetypes/application-x-pavonel-object; do
  for size in 16 22 24 32 48 64 128 256; do
    png=$icons/${size}x${size}/$icon.png
    [ -s "$png" ] || fail "no $size px icon $icon"
    # Of that size, and drawn: at least a quarter of it opaque ink.
    got=$(identify -format '%m %wx%h' "$png") || fail "$png is no picture"
    [ "$got" = "PNG ${size}x${size}" ] || fail "$png is $got"
    ink=$(convert "$png" -alpha extract -threshold 50% -format '%[fx:mean]' info:)
    awk -v ink="$ink" 'BEGIN { exit !(ink >= 0.25) }' || fail "$png is almost blank ($ink)"
  done
  [ -s "$icons/scalable/$icon.svg" ] || fail "no scalable icon $icon"
done

# No display: the answer must come before Qt looks for one.
for option in --help --version; do
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/prefix/bin/pavonel" $option 2>"$work/err.log") ||
    fail "pavonel $option exits $? ($(cat "$work/err.log"))"
  [ ! -s "$work/err.log" ] || fail "pavonel $option writes on standard error: $(cat "$work/err.log")"
  case $option in
    --help) grep -q '^Utilisation : pavonel' <<<"$out" && grep -q 'affiche la version et quitte' <<<"$out" ||
              fail "pavonel --help says: $out" ;;
    --version) [ "$out" = "Pavonel Brisko Direvizare 5 - Version 5.11" ] || fail "pavonel --version says: $out" ;;
  esac
done
echo PASS
