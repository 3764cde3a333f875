#!/bin/bash
# Builds the Windows game on Debian 12 or 13: a static Qt for x86_64-w64-mingw32 (cached by
# its Debian source version), then valdorin.exe, a portable .zip and an NSIS installer.
#
#   bash tools/windows/build.sh [deps|qt|gtest|tests|game|package|all]   (default: all)
#
# Environment:
#   VALDORIN_WINDOWS_CACHE  where the Qt and GoogleTest builds are kept
#                           (default ~/.cache/valdorin-windows)
#   VALDORIN_WINDOWS_OUT    the game's build folder (default build-windows in the source)
#   VALDORIN_WINDOWS_JOBS   parallel jobs (default 4)
#   VALDORIN_WINDOWS_TESTS  ON to build the Windows tests as well, in $VALDORIN_WINDOWS_OUT-tests
#                           (default OFF)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
cache=${VALDORIN_WINDOWS_CACHE:-$HOME/.cache/valdorin-windows}
out=${VALDORIN_WINDOWS_OUT:-$src/build-windows}
jobs=${VALDORIN_WINDOWS_JOBS:-4}
with_tests=${VALDORIN_WINDOWS_TESTS:-OFF}
toolchain=$here/mingw-w64-x86_64.cmake
step=${1:-all}
# The tests' own wine, apart from the user's.
export WINEPREFIX=${WINEPREFIX:-$cache/wine} WINEDEBUG=${WINEDEBUG:--all}

say() { printf '== %s\n' "$*" >&2; }
as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

# apt-get may find the dpkg lock taken by another install on a shared machine: wait and retry.
apt_retry() {
    local try
    for try in 1 2 3 4 5 6 7 8 9 10; do
        if as_root env DEBIAN_FRONTEND=noninteractive apt-get "$@"; then return 0; fi
        say "apt-get $1 failed (try $try), retrying"
        sleep 15
    done
    return 1
}

packages=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    cmake ninja-build dpkg-dev xz-utils patch
    qt6-base-dev qt6-base-dev-tools qt6-l10n-tools    # host moc, rcc, uic, lrelease of the same Qt
    nsis zip unzip fonts-dejavu-core fonts-dejavu-extra
    wine wine64 xvfb xauth x11-utils openbox xdotool xclip imagemagick  # the tests under wine
    googletest
)

# A deb-src line for the running suite, so that apt-get source finds Debian's Qt.
ensure_deb_src() {
    if apt-get source --print-uris qt6-base >/dev/null 2>&1 &&
        [ -n "$(apt-get source --print-uris qt6-base 2>/dev/null | grep -F .dsc)" ]; then
        return 0
    fi
    # shellcheck disable=SC1091
    . /etc/os-release
    say "adding a deb-src line for $VERSION_CODENAME"
    as_root tee /etc/apt/sources.list.d/valdorin-deb-src.sources >/dev/null <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $VERSION_CODENAME $VERSION_CODENAME-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    apt_retry update -q
}

step_deps() {
    local missing=() p
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        say "installing ${missing[*]}"
        apt_retry update -q
        apt_retry install -y -q --no-install-recommends "${missing[@]}"
    fi
    ensure_deb_src
}

# The version of Debian's qtbase source that apt-get source would fetch now: the cache key.
qt_version() {
    apt-get source --print-uris qt6-base 2>/dev/null | sed -n 's/^[^ ]* qt6-base_\(.*\)\.dsc .*/\1/p' | head -1
}

fetch_source() { # package -> folder with the unpacked source, Debian's patches applied
    local pkg=$1 dir=$2
    if [ -f "$dir/.valdorin-unpacked" ]; then return 0; fi
    rm -rf "$dir" "$dir.dl"
    mkdir -p "$dir.dl"
    (cd "$dir.dl" && apt-get source -q --download-only "$pkg" >/dev/null 2>&1 ||
        apt-get source -q --download-only "$pkg")
    dpkg-source -q -x "$dir.dl"/"${pkg}"_*.dsc "$dir" >/dev/null
    # dpkg-source leaves a copy of the upstream tarball beside the unpacked folder.
    rm -rf "$dir.dl" "$(dirname "$dir")/${pkg}"_*.orig.tar.*
    touch "$dir/.valdorin-unpacked"
}

qt_prefix() { echo "$cache/qt-$(qt_version)"; }

step_qt() {
    local version prefix work start
    version=$(qt_version)
    [ -n "$version" ] || { echo "apt-get source cannot see qt6-base: is there a deb-src line?" >&2; exit 1; }
    prefix=$cache/qt-$version
    if [ -f "$prefix/.valdorin-complete" ]; then
        say "static Qt $version found in $prefix"
        return 0
    fi
    work=$cache/work-qt-$version
    mkdir -p "$cache"
    start=$(date +%s)
    fetch_source qt6-base "$work/qtbase"
    if [ ! -f "$work/qtbase/.valdorin-patched" ]; then
        local p
        for p in "$here"/qtbase-*.patch; do
            # A newer Qt may carry the fix already: then the patch is left out.
            if patch -d "$work/qtbase" -p1 -R --dry-run --force <"$p" >/dev/null 2>&1; then
                say "$(basename "$p"): already in this Qt"
                continue
            fi
            say "applying $(basename "$p")"
            patch -d "$work/qtbase" -p1 --forward <"$p"
        done
        touch "$work/qtbase/.valdorin-patched"
    fi
    rm -rf "$work/build" "$prefix"
    # Only what the game uses: no OpenGL, D-Bus, SQL or network. Debian's source leaves out
    # src/3rdparty/wintab, hence no tablet events. Third-party libraries come from Qt's own
    # copies, so nothing of the build machine's libraries or pkg-config is taken.
    PKG_CONFIG_LIBDIR=/nonexistent cmake -S "$work/qtbase" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBUILD_SHARED_LIBS=OFF \
        -DQT_QMAKE_TARGET_MKSPEC=win32-g++ \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_pkg_config=OFF \
        -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_dbus=OFF -DFEATURE_sql=OFF \
        -DFEATURE_network=OFF -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF \
        -DFEATURE_vulkan=OFF -DFEATURE_tabletevent=OFF \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
        -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
        -DFEATURE_system_doubleconversion=OFF -DFEATURE_icu=OFF \
        -DFEATURE_gif=OFF -DFEATURE_ico=OFF
    cmake --build "$work/build" -j "$jobs"
    cmake --install "$work/build" >/dev/null
    touch "$prefix/.valdorin-complete"
    rm -rf "$work"
    say "static Qt $version built in $(( $(date +%s) - start )) s, $(du -sh "$prefix" | cut -f1)"
}

# Qt's own Czech texts (file dialogs, message box buttons), from Debian's qt6-translations.
step_czech() {
    local version dir qm
    version=$(qt_version)
    qm=$cache/qt-$version/translations/qtbase_cs.qm
    [ -f "$qm" ] && return 0
    dir=$cache/work-translations
    fetch_source qt6-translations "$dir"
    mkdir -p "$(dirname "$qm")"
    /usr/lib/qt6/bin/lrelease -silent "$dir/translations/qtbase_cs.ts" -qm "$qm"
    rm -rf "$dir"
}

# GoogleTest built for Windows from Debian's own source, for the tests under wine.
step_gtest() {
    local prefix=$cache/googletest-$(dpkg-query -W -f='${Version}' googletest)
    [ -f "$prefix/.valdorin-complete" ] && return 0
    rm -rf "$prefix" "$cache/work-gtest"
    cmake -S /usr/src/googletest -B "$cache/work-gtest" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF >/dev/null
    cmake --build "$cache/work-gtest" -j "$jobs" >/dev/null
    cmake --install "$cache/work-gtest" >/dev/null
    rm -rf "$cache/work-gtest"
    touch "$prefix/.valdorin-complete"
}

gtest_prefix() { echo "$cache/googletest-$(dpkg-query -W -f='${Version}' googletest)"; }

step_game() {
    # Qt 6.8 leaves its plugins' CMake packages out unless asked: a static game needs them.
    PKG_CONFIG_LIBDIR=/nonexistent cmake -S "$src" -B "$out" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DVALDORIN_WINDOWS_PREFIXES="$(qt_prefix)" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_BUILD_TYPE=Release -DVALDORIN_WERROR=ON \
        -DVALDORIN_BUILD_TESTS=OFF -DVALDORIN_BUILD_BENCH=OFF \
        -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Svg=ON \
        -DVALDORIN_QT_CZECH="$(qt_prefix)/translations/qtbase_cs.qm" \
        -DQT_SKIP_AUTO_PLUGIN_INCLUSION=OFF
    cmake --build "$out" -j "$jobs"
}

# The model, saved-game and driver tests built for Windows, in a tree of their own (the game's
# windows are tested on Linux; here, what differs is the files and the processes).
step_tests() {
    PKG_CONFIG_LIBDIR=/nonexistent cmake -S "$src" -B "$out-tests" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DVALDORIN_WINDOWS_PREFIXES="$(gtest_prefix)" \
        -DCMAKE_BUILD_TYPE=Release -DVALDORIN_WERROR=ON \
        -DVALDORIN_BUILD_UI=OFF -DVALDORIN_BUILD_TESTS=ON -DVALDORIN_BUILD_BENCH=OFF \
        -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST >/dev/null
    cmake --build "$out-tests" -j "$jobs"
}

# The portable folder, its .zip and the installer, in $out/dist.
step_package() {
    local dist=$out/dist version stage
    version=$(sed -n 's/^project(Valdorin VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
    stage=$dist/Valdorin
    rm -rf "$dist"
    mkdir -p "$stage/budovy"
    cp "$out/valdorin.exe" "$stage/"
    x86_64-w64-mingw32-strip "$stage/valdorin.exe"
    cp "$src"/assets/budovy/*.bmp "$src"/assets/budovy/*@2x.png "$stage/budovy/"
    cp "$src/LICENSE" "$stage/LICENSE.txt"
    # The faces the windows are laid out for, which Windows lacks (Debian's fonts-dejavu-core;
    # Debian 13 moved the condensed ones to fonts-dejavu-extra).
    mkdir -p "$stage/fonts"
    local face file
    for face in DejaVuSans DejaVuSans-Bold DejaVuSansCondensed DejaVuSansCondensed-Bold; do
        file=$(find /usr/share/fonts/truetype -name "$face.ttf" | head -1)
        [ -n "$file" ] || { echo "the font $face.ttf is not installed" >&2; exit 1; }
        cp "$file" "$stage/fonts/"
    done
    sed 's/$/\r/' /usr/share/doc/fonts-dejavu-core/copyright >"$stage/fonts/LICENSE.txt"
    sed 's/$/\r/' "$here/CTIMNE.txt" >"$stage/CTIMNE.txt"
    (cd "$dist" && zip -qr -X "valdorin-$version-windows-x64.zip" Valdorin)
    cp "$out/ui/app/valdorin.ico" "$dist/valdorin.ico"
    makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DICON="$dist/valdorin.ico" \
        -DOUTFILE="$dist/valdorin-$version-windows-x64-setup.exe" "$here/installer.nsi"
    say "$(cd "$dist" && ls -l --block-size=K ./*.zip ./*.exe | awk '{print $5, $9}' | tr '\n' ' ')"
}


timed() { # step: runs it and says how long it took
    local start
    start=$(date +%s)
    "step_$1"
    say "$1: $(( $(date +%s) - start )) s"
}

case $step in
deps) step_deps ;;
qt) step_deps; timed qt; timed czech ;;
gtest) timed gtest ;;
tests) timed gtest; timed tests ;;
game) timed game ;;
package) timed package ;;
all)
    step_deps
    timed qt
    timed czech
    timed game
    timed package
    if [ "$with_tests" = ON ]; then
        timed gtest
        timed tests
    fi
    ;;
*) echo "usage: $0 [deps|qt|gtest|tests|game|package|all]" >&2; exit 2 ;;
esac
