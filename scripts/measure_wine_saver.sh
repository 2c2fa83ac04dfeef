#!/usr/bin/env bash
# Information only (Wine's GDI is not Windows'): the Windows program's saver, `Fendra.scr /s` under
# Wine, for 20 s on Xvfb at 1920 x 1080 x 24, with the prepared pictures the Linux figures are taken
# with. CPU is the program plus the Wine server plus the X server, as percent of one core (from
# /proc/<pid>/stat), beside the same figure for the Linux program when its build is given. Ends with:
#   wine_saver cpu_pct_1080p=<n> [linux_cpu_pct_1080p=<n>]
#   scripts/measure_wine_saver.sh <Windows build folder> [Linux build folder] [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
windows=${1:?usage: measure_wine_saver.sh <Windows build folder> [Linux build folder] [seconds]}
linux=${2:-}
seconds=${3:-20}
[[ -f "$windows/Fendra.scr" ]] || { echo "measure_wine_saver: no $windows/Fendra.scr (scripts/build_windows.sh)" >&2; exit 1; }
command -v wine >/dev/null || { echo "measure_wine_saver: Wine is not installed (scripts/deps.sh)" >&2; exit 1; }

work=$(mktemp -d)
xvfb=0
saver=0
cleanup() {
  [[ $saver -ne 0 ]] && kill "$saver" 2>/dev/null || true
  [[ $xvfb -ne 0 ]] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
source scripts/saver_measuring.sh
cp "$windows/Fendra.scr" "$work/"
saver_pictures "$work"
ticks=$(getconf CLK_TCK)

# The tests' Wine prefix, with a home of its own.
wine_home=$(dirname "$(mktemp -u)")/fendra-wine-$(id -u)
mkdir -p "$wine_home"
export HOME=$wine_home WINEPREFIX=$wine_home/prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
flock "$wine_home/lock" sh -c 'test -f "$WINEPREFIX/system.reg" || wineboot -i >/dev/null 2>&1; wineserver -w'

display=$(free_displays 1)
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.05; done
sleep 0.3

# The clock ticks the processes with the ids given have used so far, together.
cpu_of() {
  local pids=("$@") total=0 p
  for p in "${pids[@]}"; do total=$((total + $(cpu_ticks "$p"))); done
  echo "$total"
}

(cd "$work" && DISPLAY=":$display" exec wine "$work/Fendra.scr" /s >/dev/null 2>&1) &
saver=$!
# The program runs in a process of Wine's own beside the loader; it and the Wine server are counted.
# Of the processes of those names, only the ones of this run's prefix and display are ours.
ours() {
  local p
  for p in $(pgrep -x "$1" || true); do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" || continue
    [[ "$1" == wineserver ]] || tr '\0' '\n' <"/proc/$p/environ" | grep -qx "DISPLAY=:$display" || continue
    echo "$p"
  done | tail -1
}
program=""
for _ in $(seq 200); do
  program=$(ours Fendra.scr)
  [[ -n "$program" ]] && break
  sleep 0.05
done
[[ -n "$program" ]] || { echo "measure_wine_saver: the program did not start" >&2; exit 1; }
sleep 2 # past the start-up
counted=("$program" "$xvfb")
server=$(ours wineserver)
[[ -n "$server" ]] && counted+=("$server")
before=$(cpu_of "${counted[@]}")
sleep "$seconds"
after=$(cpu_of "${counted[@]}")
wine_pct=$(awk -v d=$((after - before)) -v t="$ticks" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * d / t / s }')
kill "$program" 2>/dev/null || true
wait "$saver" 2>/dev/null || true
saver=0

line="wine_saver cpu_pct_1080p=$wine_pct"
if [[ -n "$linux" && -x "$linux/Fendra" ]]; then
  cp "$linux/Fendra" "$work/"
  DISPLAY=":$display" "$work/Fendra" /s 2>/dev/null &
  saver=$!
  sleep 2
  before=$(( $(cpu_ticks "$saver") + $(cpu_ticks "$xvfb") ))
  sleep "$seconds"
  after=$(( $(cpu_ticks "$saver") + $(cpu_ticks "$xvfb") ))
  kill "$saver" 2>/dev/null || true
  wait "$saver" 2>/dev/null || true
  saver=0
  line+=" linux_cpu_pct_1080p=$(awk -v d=$((after - before)) -v t="$ticks" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * d / t / s }')"
fi
echo "$line"
