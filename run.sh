#!/usr/bin/env bash
# Installs what is missing, builds Fendra and runs it. Without arguments it runs the screen saver
# (opening the settings dialog first when the saver has never been set up); any arguments are passed
# to the program instead (/c settings, /s saver, /p <window id> preview).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh build -DFENDRA_TESTS=OFF
if [[ $# -gt 0 ]]; then
  exec build/Fendra "$@"
fi
if [[ ! -f build/Fendra_Obj.bmp || ! -f build/Fendra_Back.bmp ]]; then
  build/Fendra /c
fi
exec build/Fendra /s
