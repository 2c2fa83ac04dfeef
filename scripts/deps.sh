#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Fendra need.
# Quiet when everything is there; as non-root it prints the install line instead.
set -euo pipefail

packages=(
  g++ clang libclang-rt-14-dev cmake ninja-build pkg-config
  qt6-base-dev qt6-image-formats-plugins qt6-translations-l10n libxcb1-dev libxcb-shm0-dev libxcb-xfixes0-dev libx11-xcb-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xserver-xephyr xdotool x11-utils x11-apps imagemagick fonts-ipafont-gothic openbox
  libjpeg-dev zlib1g-dev libpixman-1-dev libsdl2-dev valgrind
  xscreensaver-data-extra
  xdg-utils
  dpkg-dev file lintian desktop-file-utils man-db
  xscreensaver
)

# The Windows program and its installer (scripts/build_windows.sh) and their tests under Wine;
# nothing of the Linux build or its suite needs these.
windows_test_packages=(
  g++-mingw-w64-x86-64-posix wine wine64 nsis
)
packages+=("${windows_test_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
  echo "Fendra needs these Debian packages; install them as root with:" >&2
  echo "  apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
