#!/usr/bin/env bash
# Runs the house check over fixture trees: a clean one passes, and each fault (a host header outside
# the platform layer, a cycle between folders, a role that reaches another role's library) fails the
# check and is named in its report.
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A tree that keeps every rule: the platform layer may include Qt and POSIX headers, rooms include
# downwards, the saver links a shared library, and the program links both roles.
clean_tree() {
  local t=$1
  mkdir -p "$t/src/platform/toolkit" "$t/src/process" "$t/src/saver" "$t/src/dialog"
  printf '#include <QWidget>\n#include <unistd.h>\n' >"$t/src/platform/toolkit/qt.cpp"
  printf '#include <string>\n#include <csignal>\n#include "platform/toolkit/qt.h"\n' >"$t/src/process/shared.h"
  touch "$t/src/platform/toolkit/qt.h"
  printf '#include "process/shared.h"\n' >"$t/src/saver/saver.cpp"
  printf '#include "process/shared.h"\n' >"$t/src/dialog/dialog.cpp"
  printf '#include "saver/saver.h"\n#include "dialog/dialog.h"\n' >"$t/src/main.cpp"
  touch "$t/src/saver/saver.h" "$t/src/dialog/dialog.h"
  printf 'add_library(fendra_process STATIC shared.cpp)\n' >"$t/src/process/CMakeLists.txt"
  printf 'add_library(fendra_saver STATIC saver.cpp)\ntarget_link_libraries(fendra_saver PUBLIC\n  fendra_process) # fendra_dialog\n' \
    >"$t/src/saver/CMakeLists.txt"
  printf 'add_library(fendra_dialog STATIC dialog.cpp)\ntarget_link_libraries(fendra_dialog PUBLIC fendra_process)\n' \
    >"$t/src/dialog/CMakeLists.txt"
  printf 'add_executable(Fendra main.cpp)\ntarget_link_libraries(Fendra PRIVATE fendra_saver fendra_dialog)\n' \
    >"$t/src/CMakeLists.txt"
}

# expect <case> <status> <text the report must hold>...
expect() {
  local name=$1 status=$2; shift 2
  local out got
  out=$("$check" "$work/$name" 2>&1); got=$?
  if [[ $got -ne $status ]]; then
    echo "FAIL $name: the check ended with $got, not $status"; echo "$out"; failures=$((failures + 1)); return
  fi
  for text in "$@"; do
    if ! grep -qF -- "$text" <<<"$out"; then
      echo "FAIL $name: the report does not say \"$text\""; echo "$out"; failures=$((failures + 1)); return
    fi
  done
  echo "ok   $name"
}

clean_tree "$work/clean"
expect clean 0 "house: ok (8 files, 5 folders, no cycle, no role links another)"

for header in '<QImage>' '<QtCore/QString>' '<qstring.h>' '<X11/Xlib.h>' '<xcb/xcb.h>' '<wayland-client.h>' \
              '<windows.h>' '<Windows.h>' '<unistd.h>' '<sys/mman.h>' '<fcntl.h>' '<pthread.h>' '<dlfcn.h>' \
              '<signal.h>' '<poll.h>'; do
  name=host_${header//[^a-zA-Z0-9]/_}
  clean_tree "$work/$name"
  printf '#include <vector>\n#include %s\n' "$header" >>"$work/$name/src/saver/saver.cpp"
  expect "$name" 1 "src/saver/saver.cpp:3: #include $header" "house: 1 fault(s)"
done

clean_tree "$work/main_host"
printf '#include <QApplication>\n' >>"$work/main_host/src/main.cpp"
expect main_host 1 "src/main.cpp:3: #include <QApplication> (Qt)"

clean_tree "$work/cycle"
printf '#include "saver/saver.h"\n' >"$work/cycle/src/process/shared.cpp"
expect cycle 1 "cycle among process, saver:" "process -> saver  (src/process/shared.cpp:1" \
  "saver -> process  (src/saver/saver.cpp:1"

clean_tree "$work/platform_cycle"
printf '#include "process/shared.h"\n' >>"$work/platform_cycle/src/platform/toolkit/qt.h"
expect platform_cycle 1 "cycle among platform/toolkit, process:"

clean_tree "$work/role_link"
printf 'add_library(fendra_extra STATIC extra.cpp)\ntarget_link_libraries(fendra_extra PRIVATE fendra_dialog)\n' \
  >"$work/role_link/src/process/CMakeLists.txt"
printf 'add_library(fendra_saver STATIC saver.cpp)\ntarget_link_libraries(fendra_saver PUBLIC fendra_extra)\n' \
  >"$work/role_link/src/saver/CMakeLists.txt"
expect role_link 1 "fendra_saver (saver) links fendra_dialog (dialog): fendra_saver -> fendra_extra -> fendra_dialog"

exit $((failures > 0))
