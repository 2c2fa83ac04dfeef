#!/usr/bin/env bash
# Installs what is missing, builds Fendra with warnings as errors, checks the house rules that the
# compiler does not (scripts/check_house.sh) and runs every test; then lints the Debian package, runs
# the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer, every fuzz target for
# a while from its seed corpus, and a saver run under Xvfb with leak checking.
# Any failure or report fails the run.
#   ./test.sh          everything (what CI runs)
#   ./test.sh --quick  the normal build and its tests only
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh --tests

stage() { echo; echo "== $1"; stage_start=$(date +%s); }
took() { echo "== $1 took $(( $(date +%s) - stage_start )) s"; }
jobs=$(nproc)

stage "build and tests"
scripts/build.sh build-test -DFENDRA_WERROR=ON -DFENDRA_TESTS=ON
# The Windows program beside it, so that the suite's cases under Wine run it; then its unit tests.
scripts/build_windows.sh build-test/windows -DFENDRA_TESTS=ON -DFENDRA_WERROR=ON
scripts/check_house.sh
ctest --test-dir build-test --output-on-failure -j "$jobs"
scripts/test_windows.sh build-test unit
took "build and tests"
[[ "${1:-}" == "--quick" ]] && exit 0

stage "Debian package"
scripts/check_package.sh build-test
took "Debian package"

stage "sanitizer build and tests"
scripts/build.sh build-asan -DFENDRA_WERROR=ON -DFENDRA_TESTS=ON -DFENDRA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
took "sanitizer build and tests"

stage "fuzzing"
scripts/fuzz.sh "${FENDRA_FUZZ_SECONDS:-60}"
took "fuzzing"

stage "leak check of a saver run"
scripts/leak_check.sh build-asan
took "leak check of a saver run"
