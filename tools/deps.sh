#!/usr/bin/env bash
# Installs the Debian packages that a task needs (Debian 12 or 13), only those that are missing.
# Usage: tools/deps.sh [play|test|fuzz]...   (default: play)
#   play  building and running the game
#   test  play, and the tests, benchmarks, packaging checks, X and Wayland tools
#   fuzz  clang with libFuzzer, for fuzz/run.sh
set -euo pipefail

# qt6-wayland-dev, wayland-protocols and qt6-base-private-dev: the Wayland activation request
# that a dialog makes for the player's attention where Qt makes none itself (Debian 12's 6.4).
play=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-wayland libgl-dev
  qt6-wayland-dev wayland-protocols qt6-base-private-dev
  qt6-translations-l10n fonts-dejavu-core
)
test=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev clang-format-19
  qt6-svg-dev
  xvfb xauth x11-utils openbox xfwm4 xdotool strace
  sway grim wtype jq libwayland-dev libxkbcommon-dev
  dbus at-spi2-core python3-pyatspi
  desktop-file-utils appstream shared-mime-info dpkg-dev file lintian man-db
)
fuzz=(clang libclang-rt-dev)

packages=()
for task in "${@:-play}"; do
  case $task in
  play) packages+=("${play[@]}") ;;
  test) packages+=("${play[@]}" "${test[@]}") ;;
  fuzz) packages+=("${fuzz[@]}") ;;
  *)
    echo "tools/deps.sh: unknown task '$task' (play, test or fuzz)" >&2
    exit 2
    ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2> /dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" != 0 ]; then
  if ! command -v sudo > /dev/null; then
    cat >&2 << EOF
These Debian packages are missing: ${missing[*]}
Installing them needs root, and sudo is not installed. Either install them as root:
    su -c 'apt-get update && apt-get install -y ${missing[*]}'
or install sudo once as root (su -c 'apt-get install -y sudo'), add yourself to the sudo group
(su -c '/usr/sbin/usermod -aG sudo $(id -un)'), log in again and run this command again.
EOF
    exit 1
  fi
  sudo=(sudo)
  echo "Installing with sudo (it may ask for your password): ${missing[*]}"
else
  echo "Installing: ${missing[*]}"
fi
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y --no-install-recommends "${missing[@]}"
