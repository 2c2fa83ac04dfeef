#!/usr/bin/env bash
# Measures the processor time the picture loader takes over the worst picture files we know of each
# kind and over the largest photos users have (built by tests/platform/pictures/worst_cases.cpp), at
# the natural size and at the object's and the background's size. One line per case and size, then
# "worst cpu_ms=<n>". The budget is 1000 ms for any picture, whatever its content.
#   scripts/measure_pictures.sh [build folder, optimised, with the tests]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
[[ -f "$build/build.ninja" ]] || { echo "measure_pictures: no build in $build; run scripts/build.sh $build -DFENDRA_TESTS=ON first" >&2; exit 1; }
cmake --build "$build" --target picture_budget >/dev/null
"$build/picture_budget"
