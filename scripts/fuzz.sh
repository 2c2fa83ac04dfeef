#!/usr/bin/env bash
# Builds every fuzz target with clang, libFuzzer and the sanitizers, and runs each for the given number
# of seconds (60 by default) from a copy of its seed corpus, all at once. A crash, a time-out or running
# out of memory fails the run. The targets run with the program's own limits; any input the program
# must refuse or read within a second of work gets four here, for the sanitizers' and coverage's
# slow-down, so that a slow input fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
dir=build-fuzz
CC=clang CXX=clang++ cmake -S . -B $dir -G Ninja -DFENDRA_FUZZ=ON -DFENDRA_SANITIZE=ON -DFENDRA_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=$(ninja -C $dir -t targets all | sed -n 's/^\([A-Za-z0-9_]*_fuzz\): CXX_EXECUTABLE.*/\1/p' | sort -u)
if [[ -z "$targets" ]]; then
  echo "no fuzz targets"
  exit 0
fi
# shellcheck disable=SC2086
cmake --build $dir --target $targets
pids=()
for t in $targets; do
  name=${t%_fuzz}
  work=$dir/work/$name
  rm -rf "$work" && mkdir -p "$work"
  cp -r fuzz/$name/corpus/. "$work/" 2>/dev/null || true
  echo "fuzzing $name for $seconds s"
  ASAN_OPTIONS=detect_leaks=1 "$dir/$t" -max_total_time="$seconds" -timeout=4 -rss_limit_mb=2048 \
    -artifact_prefix="$dir/work/$name-" "$work" >"$dir/work/$name.log" 2>&1 &
  pids+=("$!:$name")
done
status=0
for entry in "${pids[@]}"; do
  pid=${entry%%:*}; name=${entry#*:}
  if wait "$pid"; then
    echo "fuzz $name: $(grep -Eo 'Done [0-9]+ runs in [0-9]+ second' "$dir/work/$name.log" | tail -1 || echo done)"
  else
    echo "fuzz $name FAILED; the end of its log:"; tail -40 "$dir/work/$name.log"; status=1
  fi
done
exit $status
