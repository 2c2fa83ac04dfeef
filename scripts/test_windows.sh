#!/usr/bin/env bash
# Builds the Windows program into <build folder>/windows and runs the tests that run it under Wine,
# the cases of the Windows fixtures (WindowsProgramTest, WindowsPreview). The build folder (first
# argument, default build-test) must be a configured Linux test build; it is brought up to date first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-test}
"$root/scripts/build_windows.sh" "$build/windows"
cmake --build "$build" --target windows_e2e_test
ctest --test-dir "$build" -R "(^|/)Windows[A-Za-z]*\." --output-on-failure
