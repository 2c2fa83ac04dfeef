#!/usr/bin/env bash
# Builds the benchmark (optimised) and runs it, single-threaded: the saver's heaviest
# frame stage by stage against pixman and SDL2, the saver window's scaling to a 1920 x 1080 screen, and the heap
# allocations per frame. The last line reads: frame_us fendra=<median> pixman=<median> sdl2=<median>
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-bench
# Without warnings as errors: GCC 12 at -O3 reports false overlapping copies inside std::string.
cmake -S . -B $dir -G Ninja -DCMAKE_BUILD_TYPE=Release -DFENDRA_BENCH=ON -DFENDRA_TESTS=OFF -DFENDRA_WERROR=OFF >/dev/null
cmake --build $dir --target fendra_bench >/dev/null
# Everything runs on one thread. It is not pinned to a core: on a busy machine a pinned core may be
# shared, while the scheduler finds a free one.
"$dir/fendra_bench" "$@"
