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
# The unit tests need no display; one Wine server for them all saves its start for each.
wineserver -p5
(unset DISPLAY; ctest --test-dir "$build/windows" --output-on-failure -j 4)
[[ "$only" == unit ]] && exit 0

cmake --build "$build" --target windows_e2e_test
ctest --test-dir "$build" -R "(^|/)Windows[A-Za-z]*\." --output-on-failure
