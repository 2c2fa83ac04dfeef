#!/usr/bin/env bash
# Measures the saver as a user runs it: `Fendra /s` for 20 s on Xvfb at 1920 x 1080 x 24 and at
# 640 x 480 x 16, with prepared pictures, and beside it, on the same 1920 x 1080 x 24 geometry, the
# XScreenSaver hack `fuzzyflakes -root` (Debian's xscreensaver-data-extra) as a peer. CPU is the
# program plus the X server, as percent of one core (from /proc/<pid>/stat); the first frame is the
# time from the start until the saver reports its first frame on screen; the frame rate is the frames
# the saver reports shown from its first to its last; RSS is the saver's peak (VmHWM). The hack of the
# screen-saver daemon (`Fendra -root`, drawing into the root window as into the daemon's) is measured
# the same way at 1920 x 1080 x 24, on a line of its own:
#   hack cpu_pct_1080p=<n>
# So is the floor: the same saver on both geometries with an object picture of 2 x 2 pixels, whose
# sprites draw next to nothing. What it costs is the frame's fixed part: waking at every refresh, the
# event step, the calls that set up each sprite, telling the X server, and the X server waking to
# draw. What the saver costs beyond it is what drawing, comparing and sending the pixels cost:
#   floor cpu_pct_1080p=<n> cpu_pct_480p=<n>
# The saver on a display of two 1920 x 1080 x 24 monitors (two X screens of one Xvfb) draws one frame
# and scales it to each. The saver as a Wayland client is measured under a headless sway at 1920 x 1080
# (sway, which refuses root, runs as uid 65534 when the script runs as root): CPU is the program plus
# the compositor, which copies the damaged rectangles as the X server does. It is left out (0) when sway
# is not installed.
# Ends with one line of figures:
#   saver cpu_pct_1080p=<n> cpu_pct_480p=<n> fps_1080p=<n> first_frame_ms=<n> rss_mb=<n> peer_fuzzyflakes_1080p=<n> cpu_pct_2x1080p=<n> wayland_cpu_pct_1080p=<n>
# Targets: at most 3 % at 1080p, 2 % at 640 x 480, the screen's refresh rate (60 on Xvfb), the first
# frame within 200 ms, RSS at most 30 MB; on two monitors at most 1.5 times the figure of one.
#   scripts/measure_saver.sh [build folder] [seconds per run]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${2:-20}
[[ -x "$build/Fendra" ]] || { echo "measure_saver: no program at $build/Fendra; build first" >&2; exit 1; }
peer=/usr/libexec/xscreensaver/fuzzyflakes
[[ -x "$peer" ]] || { echo "measure_saver: no $peer; install xscreensaver-data-extra (scripts/deps.sh)" >&2; exit 1; }

work=$(mktemp -d)
idle=0
xvfb=0
saver=0
compositor=0
cleanup() {
  [[ $saver -ne 0 ]] && kill "$saver" 2>/dev/null || true
  [[ $xvfb -ne 0 ]] && kill "$xvfb" 2>/dev/null || true
  [[ $compositor -ne 0 ]] && kill "$compositor" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source scripts/saver_measuring.sh
# The saver finds its pictures beside its program file, as the settings dialog leaves them.
cp "$build/Fendra" "$work/"
saver_pictures "$work"
mkdir "$work/floor"
cp "$build/Fendra" "$work/Fendra_Back.bmp" "$work/floor/"
convert -size 2x2 xc:'#e0c040' BMP3:"$work/floor/Fendra_Obj.bmp"

ticks=$(getconf CLK_TCK)
now_ms() { date +%s%3N; }

free_display() {
  local n
  n=$(free_displays 1)
  [[ -n "$n" ]] || { echo "measure_saver: no free X display number" >&2; exit 1; }
  echo "$n"
}

# Starts an Xvfb with one X screen of each geometry given ("1920x1080x24", or "1920x1080x24,1920x1080x24"
# for two).
start_server() {
  local geometry=$1 screens=() i=0 g geometries
  display=$(free_display)
  IFS=, read -ra geometries <<<"$geometry"
  for g in "${geometries[@]}"; do
    screens+=(-screen "$i" "$g")
    i=$((i + 1))
  done
  # A bare Xvfb resets when its last client leaves, as a user's server does; the program keeps one
  # connection for its whole life, so a reset between runs costs it nothing.
  Xvfb ":$display" "${screens[@]}" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.05; done
  sleep 0.3
}

stop_server() {
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  xvfb=0
}

# Runs the saver on a fresh X server of the given geometry; writes "<cpu %> <first frame ms> <peak kB>
# <frames per second>" to $work/result. With "hack" second, runs the hack in the root window instead,
# which reports no first frame and no frames (0 is written for them). The third is the folder of the
# program and its pictures, $work unless given.
measure() {
  local geometry=$1 mode=${2:-saver} folder=${3:-$work} display
  start_server "$geometry"

  local x0 start
  x0=$(cpu_ticks "$xvfb")
  start=$(now_ms)
  if [[ $mode == hack ]]; then
    DISPLAY=":$display" env -u XSCREENSAVER_WINDOW "$folder/Fendra" -root 2>"$work/stderr" &
  else
    DISPLAY=":$display" FENDRA_TRACE_FIRST_FRAME=1 FENDRA_TRACE_FRAMES=1 "$folder/Fendra" /s 2>"$work/stderr" &
  fi
  saver=$!
  sleep "$seconds"
  local s1 x1 end peak
  s1=$(cpu_ticks "$saver")
  x1=$(cpu_ticks "$xvfb")
  end=$(now_ms)
  peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$saver/status")
  kill -TERM "$saver"
  local status=0 expected=0
  wait "$saver" || status=$?
  saver=0
  stop_server
  # The hack ends by the signal that stopped it, as the daemon expects: 128 + SIGTERM.
  [[ $mode == hack ]] && expected=143
  if [[ $status -ne $expected ]]; then
    echo "measure_saver: the saver ended with status $status at $geometry:" >&2
    cat "$work/stderr" >&2
    exit 1
  fi

  if [[ $mode == hack ]]; then
    awk -v s="$s1" -v x="$((x1 - x0))" -v t="$ticks" -v ms="$((end - start))" -v kb="$peak" \
      'BEGIN { printf "%.1f 0 %d 0\n", (s + x) * 100 / t / (ms / 1000), kb }' >"$work/result"
    return
  fi
  local shown frames
  shown=$(sed -n 's/^fendra: first frame shown at \([0-9]*\) ms$/\1/p' "$work/stderr" | head -1)
  [[ -n "$shown" ]] || { echo "measure_saver: the saver showed no frame at $geometry" >&2; cat "$work/stderr" >&2; exit 1; }
  frames=$(sed -n 's/^fendra: \([0-9]*\) frames shown in \([0-9]*\) ms$/\1 \2/p' "$work/stderr" | head -1)
  [[ -n "$frames" ]] || { echo "measure_saver: the saver reported no frame count at $geometry" >&2; cat "$work/stderr" >&2; exit 1; }
  read -r count span <<<"$frames"
  awk -v s="$s1" -v x="$((x1 - x0))" -v t="$ticks" -v ms="$((end - start))" -v first="$((shown - start))" -v kb="$peak" \
    -v count="$count" -v span="$span" \
    'BEGIN { printf "%.1f %d %d %.1f\n", (s + x) * 100 / t / (ms / 1000), first, kb, (span > 0 ? (count - 1) * 1000 / span : 0) }' \
    >"$work/result"
}

# Runs the peer hack on its own fresh X server of the given geometry, drawing on the root window as
# under the X screen-saver daemon; writes its CPU plus the X server's to $work/result.
measure_peer() {
  local geometry=$1 display
  start_server "$geometry"
  local x0 start
  x0=$(cpu_ticks "$xvfb")
  start=$(now_ms)
  DISPLAY=":$display" "$peer" -root 2>"$work/peer_stderr" &
  saver=$!
  sleep "$seconds"
  local s1 x1 end
  s1=$(cpu_ticks "$saver")
  x1=$(cpu_ticks "$xvfb")
  end=$(now_ms)
  kill -TERM "$saver" 2>/dev/null || true
  wait "$saver" 2>/dev/null || true
  saver=0
  stop_server
  awk -v s="$s1" -v x="$((x1 - x0))" -v t="$ticks" -v ms="$((end - start))" \
    'BEGIN { printf "%.1f\n", (s + x) * 100 / t / (ms / 1000) }' >"$work/result"
}

# Runs the saver under a headless sway of its own at 1920 x 1080; writes its CPU plus the compositor's,
# then the saver's and the compositor's each, to $work/result (0 0 0 without sway); and the
# compositor's alone before the saver starts to $idle.
measure_wayland() {
  if ! command -v sway >/dev/null; then
    echo 0 0 0 >"$work/result"
    return
  fi
  local runtime="$work/wayland-runtime" as=()
  mkdir -p "$runtime"
  chmod 700 "$runtime"
  if [[ $(id -u) -eq 0 ]]; then
    chmod 755 "$work"
    chown 65534:65534 "$runtime"
    as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
  printf 'output HEADLESS-1 mode 1920x1080 position 0 0\n' >"$work/sway.config"
  "${as[@]}" env -u DISPLAY HOME="$work" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_RENDERER=pixman \
    WLR_LIBINPUT_NO_DEVICES=1 sway -c "$work/sway.config" >/dev/null 2>"$work/sway_stderr" &
  compositor=$!
  local socket=""
  # sway is up once it has made its IPC socket too, after the display's.
  for _ in $(seq 100); do
    socket=$(find "$runtime" -mindepth 1 -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' 2>/dev/null | head -1)
    [[ -n "$socket" && -n $(find "$runtime" -mindepth 1 -maxdepth 1 -type s -name 'sway-ipc.*') ]] && break
    socket=""
    sleep 0.05
  done
  [[ -n "$socket" ]] || { echo "measure_saver: headless sway did not start" >&2; exit 1; }
  # The compositor's own process: setpriv execs env, which execs sway, so the pid stays. What it costs
  # with no client, drawing nothing at every refresh (Xvfb costs nothing then), is told beside the
  # figure, which includes it.
  sleep 0.3
  # Its time on the processor in nanoseconds (the clock ticks are too coarse for a few seconds).
  local i0 i1 idle_start c0 start
  i0=$(awk '{ print $1 }' "/proc/$compositor/schedstat")
  idle_start=$(now_ms)
  sleep 3
  i1=$(awk '{ print $1 }' "/proc/$compositor/schedstat")
  idle=$(awk -v a="$i0" -v b="$i1" -v ms="$(($(now_ms) - idle_start))" 'BEGIN { printf "%.1f", (b - a) / 1e4 / ms }')
  c0=$(cpu_ticks "$compositor")
  start=$(now_ms)
  env -u DISPLAY WAYLAND_DISPLAY="$socket" XDG_RUNTIME_DIR="$runtime" "$work/Fendra" /s 2>"$work/stderr" &
  saver=$!
  sleep "$seconds"
  local s1 c1 end
  [[ -e /proc/$compositor/stat ]] || { echo "measure_saver: headless sway ended:" >&2; cat "$work/sway_stderr" >&2; exit 1; }
  s1=$(cpu_ticks "$saver")
  c1=$(cpu_ticks "$compositor")
  end=$(now_ms)
  kill -TERM "$saver"
  local status=0
  wait "$saver" || status=$?
  saver=0
  kill "$compositor" 2>/dev/null || true
  wait "$compositor" 2>/dev/null || true
  compositor=0
  if [[ $status -ne 0 ]]; then
    echo "measure_saver: the saver ended with status $status under sway:" >&2
    cat "$work/stderr" >&2
    exit 1
  fi
  awk -v s="$s1" -v c="$((c1 - c0))" -v t="$ticks" -v ms="$((end - start))" \
    'BEGIN { f = 100 / t / (ms / 1000); printf "%.1f %.1f %.1f\n", (s + c) * f, s * f, c * f }' >"$work/result"
}

measure 1920x1080x24
read -r cpu1080 first1080 kb1080 fps1080 <"$work/result"
echo "1920 x 1080 x 24: cpu ${cpu1080} % (saver + X server), ${fps1080} frames/s, first frame ${first1080} ms, peak RSS $((kb1080 / 1024)) MB"
measure 640x480x16
read -r cpu480 first480 kb480 fps480 <"$work/result"
echo "640 x 480 x 16:   cpu ${cpu480} % (saver + X server), ${fps480} frames/s, first frame ${first480} ms, peak RSS $((kb480 / 1024)) MB"
measure_peer 1920x1080x24
read -r peer1080 <"$work/result"
echo "1920 x 1080 x 24: fuzzyflakes -root, cpu ${peer1080} % (hack + X server)"

measure 1920x1080x24 hack
read -r cpuhack _ kbhack _ <"$work/result"
echo "hack at 1920 x 1080 x 24: cpu ${cpuhack} % (hack + X server), peak RSS $((kbhack / 1024)) MB"
echo "hack cpu_pct_1080p=${cpuhack}"

measure 1920x1080x24 saver "$work/floor"
read -r floor1080 _ _ floorfps1080 <"$work/result"
echo "floor at 1920 x 1080 x 24: cpu ${floor1080} % (saver with 2 x 2 sprites + X server), ${floorfps1080} frames/s"
measure 640x480x16 saver "$work/floor"
read -r floor480 _ _ floorfps480 <"$work/result"
echo "floor at 640 x 480 x 16:   cpu ${floor480} % (saver with 2 x 2 sprites + X server), ${floorfps480} frames/s"
echo "floor cpu_pct_1080p=${floor1080} cpu_pct_480p=${floor480}"

measure 1920x1080x24,1920x1080x24
read -r cpu2x1080 _ _ fps2x1080 <"$work/result"
echo "2 x 1920 x 1080 x 24: cpu ${cpu2x1080} % (saver + X server), ${fps2x1080} frames/s, $(awk -v a="$cpu2x1080" -v b="$cpu1080" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }') times one monitor's"

measure_wayland
read -r wayland1080 waylandsaver waylandcompositor <"$work/result"
echo "Wayland, headless sway at 1920 x 1080: cpu ${wayland1080} % (saver ${waylandsaver} + compositor ${waylandcompositor}; the compositor alone ${idle} %)"

first=$(( first1080 > first480 ? first1080 : first480 ))
kb=$(( kb1080 > kb480 ? kb1080 : kb480 ))
rss=$(awk -v kb="$kb" 'BEGIN { printf "%.1f", kb / 1024 }')
echo "saver cpu_pct_1080p=${cpu1080} cpu_pct_480p=${cpu480} fps_1080p=${fps1080} first_frame_ms=${first} rss_mb=${rss} peer_fuzzyflakes_1080p=${peer1080} cpu_pct_2x1080p=${cpu2x1080} wayland_cpu_pct_1080p=${wayland1080}"
