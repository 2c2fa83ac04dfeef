#!/usr/bin/env bash
# Compares the CPU of two builds of the saver, for a change whose effect is smaller than the host's
# noise: on a shared machine, runs measured one after the other differ by a fifth or more, while two
# runs at the same time meet the same load. Each round starts both builds' `Fendra /s` together, each
# on an Xvfb of its own, and measures 15 s of their steady state (from 3 s after the start) as percent
# of one core, the saver and its X server; the next round swaps which starts first. Prints every run
# and, last, the means:
#   compare mean_a=<n> mean_b=<n>
#   scripts/compare_savers.sh <build folder a> <build folder b> [geometry, 1920x1080x24] [rounds, 3]
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $# -ge 2 ]] || { sed -n '2,9p' "$0" >&2; exit 2; }
a=$1
b=$2
geometry=${3:-1920x1080x24}
rounds=${4:-3}
for build in "$a" "$b"; do
  [[ -x "$build/Fendra" ]] || { echo "compare_savers: no program at $build/Fendra" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source scripts/saver_measuring.sh
saver_pictures "$work"

# The CPU of the saver and its X server: from the kernel's task clock where perf can read it, to the
# nanosecond; else from /proc, in clock ticks (a hundredth of a second, a fifteenth of a percent over
# the 15 s, as large as the differences this script is for).
precise=0
if command -v perf >/dev/null && perf stat -x, -e task-clock -- true >/dev/null 2>&1; then
  precise=1
fi

# Two free display numbers, one for each build.
mapfile -t displays < <(free_displays 2)
[[ ${#displays[@]} -eq 2 ]] || { echo "compare_savers: no two free X display numbers" >&2; exit 1; }

# Runs one build on display $2 and writes "<saver %> <X server %>" to $3.
run() {
  local build=$1 display=$2 out=$3 dir="$work/$2"
  mkdir -p "$dir"
  cp "$build/Fendra" "$work/Fendra_Obj.bmp" "$work/Fendra_Back.bmp" "$dir/"
  Xvfb ":$display" -screen 0 "$geometry" -nolisten tcp >/dev/null 2>&1 &
  local xvfb=$!
  for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.05; done
  DISPLAY=":$display" "$dir/Fendra" /s 2>"$dir/stderr" &
  local saver=$!
  sleep 3
  if [[ $precise -eq 1 ]]; then
    perf stat -x, -e task-clock -p "$saver" -- sleep 15 2>"$dir/saver.perf" >/dev/null &
    perf stat -x, -e task-clock -p "$xvfb" -- sleep 15 2>"$dir/xvfb.perf" >/dev/null
    wait $!
    local s x
    s=$(awk -F, '/task-clock/ { print $1 }' "$dir/saver.perf")
    x=$(awk -F, '/task-clock/ { print $1 }' "$dir/xvfb.perf")
    kill "$saver" "$xvfb" 2>/dev/null || true
    wait "$saver" "$xvfb" 2>/dev/null || true
    awk -v s="$s" -v x="$x" 'BEGIN { printf "%.2f %.2f\n", s / 150, x / 150 }' >"$out"
    return
  fi
  local s0 x0 s1 x1
  s0=$(cpu_ticks "$saver")
  x0=$(cpu_ticks "$xvfb")
  sleep 15
  s1=$(cpu_ticks "$saver")
  x1=$(cpu_ticks "$xvfb")
  kill "$saver" "$xvfb" 2>/dev/null || true
  wait "$saver" "$xvfb" 2>/dev/null || true
  awk -v s=$((s1 - s0)) -v x=$((x1 - x0)) -v t="$(getconf CLK_TCK)" \
    'BEGIN { printf "%.2f %.2f\n", s * 100 / t / 15, x * 100 / t / 15 }' >"$out"
}

sum_a=0
sum_b=0
for round in $(seq "$rounds"); do
  for order in ab ba; do
    if [[ $order == ab ]]; then
      run "$a" "${displays[0]}" "$work/a" & run "$b" "${displays[1]}" "$work/b" & wait
    else
      run "$b" "${displays[1]}" "$work/b" & run "$a" "${displays[0]}" "$work/a" & wait
    fi
    read -r sa xa <"$work/a"
    read -r sb xb <"$work/b"
    echo "round $round ($order): a saver $sa % + X $xa %, b saver $sb % + X $xb %"
    sum_a=$(awk -v s="$sum_a" -v p="$sa" -v q="$xa" 'BEGIN { print s + p + q }')
    sum_b=$(awk -v s="$sum_b" -v p="$sb" -v q="$xb" 'BEGIN { print s + p + q }')
  done
done
[[ $precise -eq 1 ]] && echo "CPU from the task clock (perf)" || echo "CPU from /proc, in clock ticks"
awk -v a="$sum_a" -v b="$sum_b" -v n=$((2 * rounds)) 'BEGIN { printf "compare mean_a=%.2f mean_b=%.2f\n", a / n, b / n }'
