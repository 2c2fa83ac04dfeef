#!/usr/bin/env bash
# Installs what is missing, builds Fendra with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh build-test -DFENDRA_WERROR=ON
ctest --test-dir build-test --output-on-failure -j "$(nproc)"
