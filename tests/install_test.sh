#!/usr/bin/env bash
# cmake --install into a temporary prefix: both programs, the desktop entry
# (valid for desktop-file-validate), the icon, and a manual page that man
# renders with the text of --help. Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/velmarin bin/velmarin-arc; do
	[ -x "$prefix/$f" ] || fail "$f is not installed as a program"
done
"$prefix/bin/velmarin" --version | grep -q '^velmarin ' || fail "the installed velmarin does not run"
"$prefix/bin/velmarin-arc" --help >/dev/null 2>&1 || [ $? -eq 2 ] || fail "the installed velmarin-arc does not run"

entry=$prefix/share/applications/velmarin.desktop
[ -f "$entry" ] || fail "no desktop entry"
desktop-file-validate "$entry" || fail "the desktop entry is not valid"
grep -qx 'Exec=velmarin %f' "$entry" || fail "the desktop entry does not open the folder it is given"
grep -qx 'MimeType=inode/directory;' "$entry" || fail "the desktop entry is not offered for folders"
grep -qx 'Icon=velmarin' "$entry" || fail "the desktop entry names no icon"
icon=$prefix/share/icons/hicolor/scalable/apps/velmarin.svg
[ -f "$icon" ] || fail "no icon"
grep -q '<svg' "$icon" || fail "the icon is no SVG picture"

page=$prefix/share/man/man6/velmarin.6
[ -f "$page" ] || fail "no manual page"
rendered=$(MANWIDTH=100 man --warnings -l "$page" 2>"$prefix/man-warnings") || fail "man cannot render the page"
[ ! -s "$prefix/man-warnings" ] || fail "man warns: $(cat "$prefix/man-warnings")"
# Every option of --help is in the page.
for option in $("$prefix/bin/velmarin" --help | grep -oE '^  --[a-z-]+'); do
	grep -q -- "$option" <<<"$rendered" || fail "the manual page lacks $option"
done
grep -q 'Exit codes: 0 the game ended' <<<"$rendered" || fail "the manual page lacks the exit codes"
echo "install: ok"
