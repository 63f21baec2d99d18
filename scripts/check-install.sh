#!/usr/bin/env bash
# Installs a built tree into a temporary prefix and checks what a desktop needs there: both
# programs, a valid desktop entry and the icon at each size. scripts/check-install.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() {
    echo "install: $*" >&2
    failures=$((failures + 1))
}

for program in tindle tindle-convert; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program is missing or not executable"
done

entry="$prefix/share/applications/tindle.desktop"
if [ -f "$entry" ]; then
    desktop-file-validate "$entry" || fail "the desktop entry does not validate"
    grep -qx 'Exec=tindle' "$entry" || fail "the desktop entry does not start tindle"
    grep -qx 'Icon=tindle' "$entry" || fail "the desktop entry does not name the icon"
else
    fail "share/applications/tindle.desktop is missing"
fi

# The width and height of a PNG file, from its header.
png_size() {
    local w h
    w=$(od -An -tu1 -j16 -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
    h=$(od -An -tu1 -j20 -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
    echo "${w}x${h}"
}

icons="$prefix/share/icons/hicolor"
for size in 48x48 256x256; do
    icon="$icons/$size/apps/tindle.png"
    if [ -f "$icon" ]; then
        [ "$(png_size "$icon")" = "$size" ] || fail "$size/apps/tindle.png is $(png_size "$icon")"
    else
        fail "icons/hicolor/$size/apps/tindle.png is missing"
    fi
done
grep -q '<svg' "$icons/scalable/apps/tindle.svg" 2>/dev/null ||
    fail "icons/hicolor/scalable/apps/tindle.svg is missing"

if [ "$failures" -gt 0 ]; then
    echo "install: $failures problem(s)" >&2
    exit 1
fi
echo "install: programs, desktop entry and icons in place"
