#!/usr/bin/env bash
# Makes the Debian package from a build folder and checks it as Debian would: lintian reports no
# error and no warning (its whole report is printed, notes included), the desktop entry passes
# desktop-file-validate, and man formats the manual page without a warning. The package's files are
# run by the end-to-end test Package.* under ctest.
#   scripts/check_package.sh build-test      leaves build-test/package/fendra_<version>_amd64.deb
set -euo pipefail
build=$(realpath "$1")
if ! made=$(cpack -G DEB -B "$build/package" --config "$build/CPackConfig.cmake" 2>&1); then
  echo "$made" >&2
  exit 1
fi
deb=$(ls "$build"/package/fendra_*_amd64.deb)
echo "package: $deb ($(stat -c %s "$deb") bytes)"
dpkg-deb --field "$deb" Depends Recommends Suggests

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
dpkg-deb -x "$deb" "$scratch/root"
desktop-file-validate "$scratch/root/usr/share/applications/fendra.desktop"
# MATE's theme entry: its category, Screensaver, is MATE's own, of which the validator only hints.
desktop-file-validate "$scratch/root/usr/share/applications/screensavers/fendra.desktop"
echo "desktop-file-validate: no complaint"
# The manual page as man formats it: groff's warnings are lintian's too, but only as warnings.
complaints=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
  man --warnings -E UTF-8 -l -Tutf8 -Z "$scratch/root/usr/share/man/man1/fendra.1.gz" 2>&1 >/dev/null)
if [[ -n "$complaints" ]]; then
  echo "the manual page: $complaints" >&2
  exit 1
fi
echo "man --warnings: no complaint"

# lintian warns when run as root; it only reads the package, so a user without rights runs it.
cp "$deb" "$scratch/"
lint=(lintian --pedantic --display-info --fail-on error,warning "$scratch/$(basename "$deb")")
if [[ $(id -u) -eq 0 ]]; then
  mkdir "$scratch/home" && chown 65534:65534 "$scratch/home"
  lint=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$scratch/home" "${lint[@]}")
fi
echo "lintian:"
"${lint[@]}"
echo "lintian: no error, no warning"
