#!/usr/bin/env bash
# Builds the benchmark (optimised) and runs it on one core: the saver's heaviest
# frame stage by stage against pixman and SDL2, the scaling to a 1920 x 1080 window, and the heap
# allocations per frame. The last line reads: frame_us fendra=<median> pixman=<median> sdl2=<median>
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-bench
cmake -S . -B $dir -G Ninja -DCMAKE_BUILD_TYPE=Release -DFENDRA_BENCH=ON -DFENDRA_WERROR=OFF >/dev/null
cmake --build $dir --target fendra_bench >/dev/null
pin=()
if command -v taskset >/dev/null; then
  pin=(taskset -c "$(( $(nproc) - 1 ))")
fi
"${pin[@]}" "$dir/fendra_bench" "$@"
