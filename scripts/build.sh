#!/usr/bin/env bash
# Configures and builds into the folder given first; further arguments go to CMake.
set -euo pipefail
dir=$1; shift
cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir"
