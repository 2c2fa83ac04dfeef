#!/usr/bin/env bash
# Runs the saver of a sanitizer build for a few seconds under Xvfb, ends it the way a screen-saver host
# does (SIGTERM), and fails when LeakSanitizer reports a leak of ours or the saver does not end cleanly;
# then the same for the hack of the screen-saver daemon (-root, drawing into the root window).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-asan}
seconds=${2:-4}
work=$(mktemp -d)
trap 'kill "${xvfb:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT

cp "$build/Fendra" "$work/"
# Prepared pictures as the settings dialog would leave them: an object on black, a background.
convert -size 64x64 xc:black -fill '#e0c040' -draw 'circle 32,32 32,8' BMP3:"$work/Fendra_Obj.bmp"
convert -size 512x384 gradient:'#203060-#000010' BMP3:"$work/Fendra_Back.bmp"

for n in $(seq 90 140); do [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || { display=$n; break; }; done
Xvfb ":$display" -screen 0 640x480x16 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.1; done

export DISPLAY=":$display"
export ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
# Runs the program with the given arguments for a while, ends it with SIGTERM and checks its end: the
# status it must end with (the saver 0; the hack ends by the signal, 128 + 15 as the shell reports it).
check_run() {
  local what=$1 expected=$2; shift 2
  env -u XSCREENSAVER_WINDOW "$work/Fendra" "$@" 2>"$work/stderr" &
  local pid=$!
  sleep "$seconds"
  # A run that ended on its own before the signal is reported below with its status and output.
  kill -TERM "$pid" 2>/dev/null || true
  local status=0
  wait "$pid" || status=$?
  if grep -q 'LeakSanitizer' "$work/stderr"; then
    echo "leak check: LeakSanitizer reported leaks of the $what:"; cat "$work/stderr"; exit 1
  fi
  if [[ $status -ne $expected ]]; then
    echo "leak check: the $what ended with status $status:"; cat "$work/stderr"; exit 1
  fi
  echo "leak check: no leak of ours after a ${seconds} s $what run"
}

check_run saver 0 /s
check_run hack 143 -root
