#!/usr/bin/env bash
# check_install.sh BUILD_DIR PREFIX   installs BUILD_DIR into PREFIX and checks it
# check_install.sh --installed PREFIX  checks a game already installed there (e.g. /usr)
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "$1" = --installed ]; then
  prefix=$2
else
  prefix=$2
  rm -rf "$prefix"
  cmake --install "$1" --prefix "$prefix" > /dev/null
fi
share=$prefix/share
id=cz.valdorin.valdorin

# Installed from the Debian package: what a player's desktop needs came with it (Qt's Wayland
# plugin, Qt's Czech texts, the fonts).
if [ "$1" = --installed ] &&
  dpkg-query -W -f='${Status}' valdorin 2> /dev/null | grep -q "install ok installed"; then
  depends=$(dpkg-query -W -f='${Depends}' valdorin)
  for p in qt6-wayland qt6-translations-l10n fonts-dejavu-core; do
    echo "$depends" | grep -qE "(^|, )$p( |,|$)" || fail "the package does not depend on $p"
  done
fi
[ -x "$prefix/games/valdorin" ] || fail "no launcher games/valdorin"
[ -x "$prefix/libexec/valdorin/valdorin" ] || fail "no game binary"
# Every lot picture of the sources is installed, with its @2x twin.
pictures=$(find "$(dirname "$0")/../../assets/budovy" -name '*.bmp' | wc -l)
[ "$pictures" -gt 0 ] || fail "no lot pictures in the sources beside this script"
bmps=$(find "$share/valdorin/budovy" -name '*.bmp' | wc -l)
[ "$bmps" = "$pictures" ] || fail "expected $pictures lot pictures, found $bmps"
doubled=$(find "$share/valdorin/budovy" -name '*@2x.png' | wc -l)
[ "$doubled" = "$pictures" ] || fail "expected $pictures @2x lot pictures, found $doubled"
for f in b0 b1 b10 a11 a73; do
  [ -s "$share/valdorin/budovy/$f.bmp" ] || fail "missing budovy/$f.bmp"
  file "$share/valdorin/budovy/$f@2x.png" | grep -q "PNG image data, 200 x 200" ||
    fail "budovy/$f@2x.png is not a 200 x 200 picture"
done
desktop-file-validate "$share/applications/$id.desktop" || fail "desktop entry"
# Clean means not even a pedantic note, with one exception: the project has no web site, and
# AppStream 1.0 (Debian 13) warns that the metainfo names none. That note alone is let through,
# and only while the build was given no address (VALDORIN_HOMEPAGE).
metainfo=$share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo" > /tmp/appstream.$$ 2>&1 || true
allowed='^$'
grep -q '<url type="homepage">' "$metainfo" || allowed='^W: [^ ]*: url-homepage-missing$'
if grep -E '^[EWIP]: ' /tmp/appstream.$$ | grep -qvE "$allowed"; then
  cat /tmp/appstream.$$
  fail "metainfo"
fi
rm -f /tmp/appstream.$$
# The manual page and the Debian documentation files.
man --warnings -l "$prefix/share/man/man6/valdorin.6.gz" > /dev/null 2> /tmp/man.$$ &&
  [ ! -s /tmp/man.$$ ] || { cat /tmp/man.$$; fail "manual page"; }
rm -f /tmp/man.$$
for f in copyright changelog.gz; do
  [ -s "$share/doc/valdorin/$f" ] || fail "no doc/valdorin/$f"
done
mime=$share/mime/packages/$id.xml
grep -q 'glob pattern="\*.kdr"' "$mime" || fail "no *.kdr glob in the MIME definition"
# The MIME database built from our definition must map a saved game to our type.
mimedb=$(mktemp -d)
mkdir -p "$mimedb/mime/packages"
cp "$mime" "$mimedb/mime/packages/"
update-mime-database "$mimedb/mime" 2> /dev/null
grep -q 'application/x-valdorin-save:\*\.kdr' "$mimedb/mime/globs" || fail "MIME database"
rm -rf "$mimedb"
for size in 16 24 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/$id.png
  file "$icon" | grep -q "PNG image data, $size x $size" || fail "icon $size"
done
[ -s "$share/icons/hicolor/scalable/apps/$id.svg" ] || fail "scalable icon"
[ -s "$share/icons/hicolor/scalable/mimetypes/application-x-valdorin-save.svg" ] || fail "saved-game icon"

# Start the game as the desktop entry says, in a real X server, and look at its windows.
exec_line=$(sed -n 's/^Exec=//p' "$share/applications/$id.desktop")
[ "$exec_line" = valdorin ] || fail "unexpected Exec=$exec_line"
export PATH="$prefix/games:$PATH" HOME=${HOME:-/root}
# launch SCALE OUT: starts the game at a device scale, records its windows in OUT, checks that the
# welcome window is on screen and that no picture error came up.
launch() {
  # -noreset: see tests/x11/check_screen_fit.sh.
  xvfb-run -a -s "-noreset -screen 0 2800x2000x24" bash -c '
    env -u QT_QPA_PLATFORM QT_SCALE_FACTOR="$1" valdorin > /dev/null 2>&1 &
    pid=$!
    for _ in $(seq 1 40); do
      sleep 0.5
      xwininfo -root -tree > "$2" 2>&1 || true
      grep -q "Vítejte ve hře Valdorin LV!" "$2" && break
    done
    sleep 1
    xwininfo -root -tree > "$2" 2>&1 || true
    xwininfo -name "Vítejte ve hře Valdorin LV!" >> "$2" 2>&1 || true
    xprop -name "Valdorin Linux version" WM_CLASS >> "$2" 2>&1 || true
    xprop -name "Valdorin Linux version" _NET_WM_ICON 2>&1 | grep -o "Icon ([0-9]* x [0-9]*)" >> "$2" || true
    kill $pid 2> /dev/null || true
    wait $pid 2> /dev/null || true
  ' _ "$1" "$2"
  grep -q "Map State: IsViewable" "$2" || { cat "$2"; fail "no welcome window shown"; }
  if grep -q '"Chyba"' "$2"; then cat "$2"; fail "a picture error was shown"; fi
}
out=$(mktemp)
launch 1 "$out"
grep -q "Width: 1023" "$out" || { cat "$out"; fail "welcome window size"; }
# Task bars and docks match the main window to the desktop entry by its class, and show the
# icon the window carries.
class=$(sed -n 's/^StartupWMClass=//p' "$share/applications/$id.desktop")
grep -q "^WM_CLASS(STRING) = \"valdorin\", \"$class\"$" "$out" ||
  { cat "$out"; fail "main window class is not the desktop entry's StartupWMClass=$class"; }
grep -q "Icon (16 x 16)" "$out" && grep -q "Icon (128 x 128)" "$out" ||
  { cat "$out"; fail "main window without the game's icon"; }
# At a device scale of 2 the window keeps its logical size and place: twice the pixels.
launch 2 "$out"
grep -q "Width: 2046" "$out" && grep -q "Height: 1344" "$out" &&
  grep -q "Absolute upper-left X:  386" "$out" || { cat "$out"; fail "welcome window not scaled by 2"; }
rm -f "$out"
echo "install check passed: $prefix"
