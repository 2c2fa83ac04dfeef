#!/usr/bin/env bash
# Tests the Windows program under Wine. It cross-builds the program and the unit tests of its
# platform-free rooms into <build folder>/windows and runs those tests through Wine; then it runs the
# end-to-end cases that start Fendra.scr under Wine on an Xvfb of their own (the fixtures
# WindowsProgramTest, WindowsDialog, WindowsPreview...). The build folder (first argument, default
# build-test) must be a configured Linux test build; it is brought up to date first. With "unit"
# second, only the unit tests run (./test.sh runs the end-to-end cases in the Linux suite).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-test}
only=${2:-}
"$root/scripts/build_windows.sh" "$build/windows" -DFENDRA_TESTS=ON -DFENDRA_WERROR=ON

# One Wine prefix for the run, with a home of its own, as the end-to-end cases use: nothing reaches
# the user's home, and no installer of Mono or Gecko is asked for.
wine_home=$(dirname "$(mktemp -u)")/fendra-wine-$(id -u)
mkdir -p "$wine_home"
export HOME=$wine_home WINEPREFIX=$wine_home/prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
flock "$wine_home/lock" sh -c 'test -f "$WINEPREFIX/system.reg" || wineboot -i >/dev/null 2>&1; wineserver -w'
# The tests of the toolkit, the dialog and the preview make real windows, which Wine shows on an X
# display: the unit tests get a virtual one of their own, with a window manager as a desktop has
# (which also keeps the server from resetting between two programs). One Wine server for them all
# saves its start for each.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -f "$display_file"' EXIT
for _ in $(seq 100); do [[ -s "$display_file" ]] && break; sleep 0.05; done
[[ -s "$display_file" ]] || { echo "test_windows: the unit tests' Xvfb did not start" >&2; exit 1; }
unit_display=:$(head -n1 "$display_file")
DISPLAY=$unit_display openbox >/dev/null 2>&1 &
manager=$!
trap 'kill "$manager" "$xvfb" 2>/dev/null; rm -f "$display_file"' EXIT
# The first window is made once the manager manages the screen.
for _ in $(seq 100); do
  DISPLAY=$unit_display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done
wineserver -p5
DISPLAY=$unit_display ctest --test-dir "$build/windows" --output-on-failure -j 4
kill "$manager" "$xvfb" 2>/dev/null
trap 'rm -f "$display_file"' EXIT
[[ "$only" == unit ]] && exit 0

cmake --build "$build" --target windows_e2e_test
ctest --test-dir "$build" -R "(^|/)Windows[A-Za-z]*\." --output-on-failure
