#!/bin/bash
# The Windows build's checks under wine, on a virtual X screen, without network:
#   bash tools/windows/test.sh LINUX_BUILD_DIR
# - the model, saved-game and driver tests built for Windows (ctest in $out-tests);
# - the Windows driver and the Linux one save byte-identical files for the same script;
# - the game itself: the welcome window, Enter, a build, Ctrl+S to a Czech-named file, which
#   the Linux driver loads and then saves byte for byte as the Windows driver does; a screenshot;
#   then the end of the Windows session, which asks as closing does;
# - the installer installs silently, the game starts from where it put it, and the uninstaller
#   leaves nothing behind (files, Start-menu entry, registry keys).
# Expects tools/windows/build.sh to have run with VALDORIN_WINDOWS_TESTS=ON.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
linux_build=$(cd "${1:?usage: $0 LINUX_BUILD_DIR}" && pwd)
cache=${VALDORIN_WINDOWS_CACHE:-$HOME/.cache/valdorin-windows}
out=${VALDORIN_WINDOWS_OUT:-$src/build-windows}
shots=${VALDORIN_WINDOWS_SHOTS:-$out/shots}
export WINEPREFIX=${WINEPREFIX:-$cache/wine} WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
linux_sim=$linux_build/tools/sim/valdorin-sim
win_sim=$out-tests/tools/sim/valdorin-sim.exe
say() { printf '== %s\n' "$*" >&2; }
fail() { echo "FAIL: $*" >&2; exit 1; }

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
cleanup() {
    wineserver -k 2>/dev/null || true
    kill "$xvfb" ${wm:-} 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
# One wine server for the whole run, started apart from the tests: the first wine program
# would otherwise start it, and it would keep that program's output open after it ended.
mkdir -p "$WINEPREFIX"
wineserver -p </dev/null >/dev/null 2>&1 || true # or one is running already
wine wineboot -i </dev/null >/dev/null 2>&1
start=$(date +%s)

say "the program: a window program that needs no DLL beside it"
exe=$out/dist/Valdorin/valdorin.exe
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -q '^Subsystem.*(Windows GUI)' <<<"$headers" ||
    fail "valdorin.exe is not a window program (a console would open beside it)"
! grep 'DLL Name' <<<"$headers" | grep -iE 'libstdc|libgcc|libwinpthread|Qt6|dbus|xcb' ||
    fail "valdorin.exe needs DLLs of its own"

say "the Windows tests under wine"
ctest --test-dir "$out-tests" -j4 --output-on-failure

say "the same script gives the same file on Windows and on Linux"
work=$WINEPREFIX/drive_c/valdorin-check
rm -rf "$work"
mkdir -p "$work"
script='new\npress 0 1 ctrl\npress 4 3 shift\ntick 40\nfile hra.kdr\nsave\n'
(cd "$work" && printf "$script" | "$linux_sim" >/dev/null && mv hra.kdr linux.kdr)
(cd "$work" && printf "$script" | wine "$win_sim" >/dev/null && mv hra.kdr windows.kdr)
cmp "$work/linux.kdr" "$work/windows.kdr" || fail "the Windows driver saved other bytes"

say "the game under wine"
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
wait_window() { # TITLE SECONDS -> window id
    local id
    for _ in $(seq 1 $(($2 * 10))); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
stage=$out/dist/Valdorin
# Started from another folder: the game finds its pictures beside itself.
(cd "$work" && wine "$stage/valdorin.exe" </dev/null >"$work/game.log" 2>&1 &)
welcome=$(wait_window "Vítejte ve hře Valdorin LV!" 60) || fail "no welcome window"
sleep 1
xdotool windowactivate --sync "$welcome" key Return
main=$(wait_window "Valdorin Linux version" 20) || fail "no main window"
for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name "^Vítejte ve hře Valdorin LV!\$" >/dev/null 2>&1 || break
    sleep 0.1
done
# A family house on the first lot (Ctrl+click), as a player builds one.
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool windowactivate --sync "$main"
xdotool mousemove $((X + 40)) $((Y + 120)) keydown ctrl click 1 keyup ctrl
sleep 1
name='Hráč č. 1 – Žďár.kdr'
xdotool windowactivate --sync "$main" key ctrl+s
dialog=$(wait_window "Valdorin - Uložení hry" 20) || fail "no save dialog"
# The Czech name goes in through the clipboard: typing letters that the keyboard map lacks
# reaches wine as other letters.
printf '%s' "C:\\valdorin-check\\$name" | xclip -selection clipboard
xdotool windowactivate --sync "$dialog" key ctrl+a ctrl+v
sleep 0.5
xdotool key Return
for _ in $(seq 1 100); do [ -f "$work/$name" ] && break; sleep 0.1; done
[ -f "$work/$name" ] || fail "Ctrl+S wrote no file"
[ "$(stat -c %s "$work/$name")" = 26864 ] || fail "the saved game is not 26 864 bytes"
sleep 1
mkdir -p "$shots"
eval "$(xdotool getwindowgeometry --shell "$main")"
import -window root -crop "$((X + WIDTH))x$((Y + HEIGHT))+0+0" +repage "$shots/windows-wine.png"
# Ending the Windows session asks as closing does (the session end reaches the game as
# WM_QUERYENDSESSION); No lets the session, and the game, end.
info=$(wait_window "Informace" 10) || fail "no message that the game was saved"
xdotool windowactivate --sync "$info" key Return
sleep 0.5
wine wineboot --end-session </dev/null >/dev/null 2>&1 &
ending=$!
question=$(wait_window "Varování" 20) || fail "the session's end did not offer to save"
kill -0 "$ending" 2>/dev/null || fail "the session ended without waiting for the answer"
xdotool windowactivate --sync "$question" key Tab Return # Ne
for _ in $(seq 1 100); do kill -0 "$ending" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$ending" 2>/dev/null || fail "the session did not end after the answer"
wait "$ending" || fail "the session's end failed"
xdotool search --onlyvisible --name "^Valdorin Linux version\$" >/dev/null 2>&1 &&
    fail "the game outlived the session"
# The same game saved by each build: the Linux driver and the Windows one load the file the
# game wrote and save it again.
resave="file \"$name\"\nload\nfile again.kdr\nsave\n"
(cd "$work" && printf "$resave" | "$linux_sim" >"$work/linux.out" && mv again.kdr linux-again.kdr)
(cd "$work" && printf "$resave" | wine "$win_sim" >"$work/windows.out" && mv again.kdr windows-again.kdr)
grep -q "Hra úspěšně načtena!" "$work/linux.out" || fail "the Linux build cannot load the game"
cmp "$work/linux-again.kdr" "$work/windows-again.kdr" || fail "the two builds save the game apart"

say "the installer, silently"
setup=$(ls "$out"/dist/valdorin-*-setup.exe)
user=$(id -un)
dest=$WINEPREFIX/drive_c/users/$user/AppData/Local/Programs/Valdorin
reg_has() { wine reg query "$1" </dev/null >/dev/null 2>&1; }
wine "$setup" /S </dev/null >/dev/null 2>&1
[ -f "$dest/valdorin.exe" ] && [ -f "$dest/budovy/a11.bmp" ] && [ -f "$dest/uninstall.exe" ] ||
    fail "the installer did not install into $dest"
find "$WINEPREFIX/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu" \
    -name 'Valdorin.lnk' | grep -q . || fail "no Start-menu entry"
reg_has 'HKCU\Software\Classes\.kdr' || fail "no .kdr file type"
reg_has 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Valdorin' ||
    fail "not among the installed programs"
wine "$dest/uninstall.exe" /S </dev/null >/dev/null 2>&1
# The uninstaller copies itself away and goes on from there.
for _ in $(seq 1 100); do [ -e "$dest" ] || break; sleep 0.1; done
[ ! -e "$dest" ] || fail "the uninstaller left $(find "$dest" | head -5)"
! find "$WINEPREFIX/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu" \
    -name 'Valdorin.lnk' | grep -q . || fail "the Start-menu entry stayed"
! reg_has 'HKCU\Software\Classes\.kdr' || fail "the .kdr file type stayed"
! reg_has 'HKCU\Software\Classes\Valdorin.SavedGame' || fail "the saved-game type stayed"
! reg_has 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Valdorin' ||
    fail "still among the installed programs"
rm -rf "$work"
say "Windows checks passed in $(( $(date +%s) - start )) s"
