#!/usr/bin/env bash
# Installs the Debian packages Fendra needs: without arguments what building and running need, with
# --tests also what the tests, the package check, the sanitizer and fuzz builds and the benchmarks
# need on top. Quiet when everything is there; as non-root it prints the install line instead.
#   scripts/deps.sh          building and running (./run.sh, the README's per-user install)
#   scripts/deps.sh --tests  that and the tests (./test.sh), the Windows build and Wine among them
set -euo pipefail

# The compiler and build tools, Qt with its picture readers, its translation tools (lrelease, and
# qt6-tools-dev's CMake functions for them) and
# its own texts' translations, the X libraries the program links, the JPEG and zlib libraries the
# picture loader links, the dialog's Japanese font and the opener of the dialog's link.
build_packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-image-formats-plugins qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
  libxcb1-dev libxcb-shm0-dev libxcb-render0-dev libxcb-xinerama0-dev libx11-xcb-dev libx11-dev
  libjpeg-dev zlib1g-dev
  fonts-ipafont-gothic xdg-utils
)
# The test libraries, python3 for the check of the texts, the X servers, window manager and tools the
# end-to-end tests drive the program with, the daemon whose hack it is, clang for the fuzz and
# sanitizer builds, the benchmark's peers, valgrind, and what makes and checks the Debian package.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev python3
  clang libclang-rt-14-dev
  libxcb-xfixes0-dev libxcb-res0-dev dbus-x11
  mate-screensaver dbus-daemon libglib2.0-bin
  xvfb xserver-xephyr xdotool x11-utils x11-apps imagemagick openbox
  libpixman-1-dev libsdl2-dev valgrind
  xscreensaver xscreensaver-data-extra
  dpkg-dev file lintian desktop-file-utils man-db
)

# The Wayland home: the client library and wayland-scanner, the protocol files the build generates its
# code from (xdg-shell; the layer shell and the virtual pointer, which Debian 12 ships only inside the
# Rust crate's package), Qt's Wayland platform for the dialog; and for the tests a headless sway with
# its idle daemon, screenshots and typed keys, and weston for the xdg-shell fallback.
wayland_build_packages=(
  libwayland-dev libwayland-bin wayland-protocols librust-wayland-protocols-dev qt6-wayland
)
wayland_test_packages=(
  sway swayidle grim wtype weston xwayland
)

# The Windows program and its installer (scripts/build_windows.sh), which the tests build beside the
# Linux one and run under Wine; building and running the Linux program need none of these. The
# Windows picture loader inflates PNG data with zlib, linked in from MinGW's own build of it.
windows_test_packages=(
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 nsis
)

packages=("${build_packages[@]}" "${wayland_build_packages[@]}")
case "${1:-}" in
  --tests) packages+=("${test_packages[@]}" "${wayland_test_packages[@]}" "${windows_test_packages[@]}") ;;
  "") ;;
  *) echo "deps: unknown argument $1 (none, or --tests)" >&2; exit 2 ;;
esac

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
