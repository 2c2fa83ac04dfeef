#!/usr/bin/env bash
# Cross-builds the Windows program into the folder given first: <folder>/Fendra.scr, a 64-bit GUI
# program linked statically, from the same sources as the Linux one. Further arguments go to CMake.
set -euo pipefail
dir=$1; shift
root=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  echo "build_windows: x86_64-w64-mingw32-g++-posix is missing (scripts/deps.sh installs it)" >&2
  exit 1
fi
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DFENDRA_TESTS=OFF -DFENDRA_TOOLS=OFF "$@" >/dev/null
cmake --build "$dir"
