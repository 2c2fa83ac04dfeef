#!/usr/bin/env bash
# Remakes the README's screenshots (docs/dialog.png, docs/saver.png) with the end-to-end test that
# takes them, on an Xvfb of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build-test -DFENDRA_TESTS=ON
FENDRA_DOCS_DIR="$PWD/docs" build-test/docs_screenshots_e2e_test
