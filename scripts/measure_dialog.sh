#!/usr/bin/env bash
# Measures how long the settings dialog takes to come on screen: from starting `Fendra /c` until its
# window "Fendraの設定" is mapped and viewable, on an Xvfb of its own. Runs several times and prints
# each run, then the median as the last line: "dialog first_show_ms=<n>". The target is 300 ms.
#
# Usage: scripts/measure_dialog.sh [program file] [runs]
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$here/build/Fendra}
runs=${2:-5}
title="Fendraの設定"

for tool in Xvfb xwininfo; do
  command -v "$tool" >/dev/null || { echo "measure_dialog: $tool is missing (scripts/deps.sh installs it)" >&2; exit 1; }
done
[[ -x "$program" ]] || { echo "measure_dialog: no program at $program; build first" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
fendra_pid=""
cleanup() {
  [[ -n "$fendra_pid" ]] && kill "$fendra_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display number itself and writes it down once it is ready.
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
for _ in $(seq 200); do
  display=$(cat "$work/display" 2>/dev/null || true)
  [[ -n "$display" ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "measure_dialog: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  sleep 0.05
done
[[ -n "$display" ]] || { echo "measure_dialog: Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$display"
unset QT_QPA_PLATFORM

# The program runs from a folder of its own, as a fresh copy would.
cp "$program" "$work/Fendra"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

results=()
for run in $(seq "$runs"); do
  start=$(now_ms)
  (cd "$work" && exec ./Fendra /c >"$work/fendra.log" 2>&1) &
  fendra_pid=$!
  shown=""
  while kill -0 "$fendra_pid" 2>/dev/null; do
    if xwininfo -name "$title" 2>/dev/null | grep -q "IsViewable"; then
      shown=$(now_ms)
      break
    fi
    sleep 0.002
  done
  if [[ -z "$shown" ]]; then
    echo "measure_dialog: run $run: the dialog never showed" >&2
    cat "$work/fendra.log" >&2
    exit 1
  fi
  elapsed=$((shown - start))
  echo "run $run: ${elapsed} ms"
  results+=("$elapsed")
  kill "$fendra_pid" 2>/dev/null || true
  wait "$fendra_pid" 2>/dev/null || true
  fendra_pid=""
  rm -f "$work"/Fendra.ini "$work"/*.bmp
done

median=$(printf '%s\n' "${results[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
echo "target 300 ms"
echo "dialog first_show_ms=$median"
