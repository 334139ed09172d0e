#!/usr/bin/env bash
# velmarin-arc on hostile input: links inside the folder to pack, and member
# names longer than the engine can find. Usage: hostile_test.sh TOOL
set -euo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }

# A link to a file outside the folder must not become a member named after
# where it leads (..\..\etc\hostname): create refuses it, naming the link.
mkdir -p outside game/sub
printf 'secret\n' > outside/secret.txt
printf 'kept\n' > game/sub/a.txt
ln -s ../../outside/secret.txt game/sub/leak.txt
set +e
"$tool" create -q out.arc game 2> err.txt; code=$?
set -e
[ $code -eq 1 ] || fail "a link outside the folder was packed (exit $code)"
grep -q 'sub/leak.txt: a link to .*outside.*not packed' err.txt || fail "message for a link outside: $(cat err.txt)"
[ ! -e out.arc ] && [ ! -e out.arc.part ] || fail "an archive was left after the refusal"

# A link to a sibling inside the folder is packed under its own name (it
# once failed with a case-clash error against the sibling).
rm game/sub/leak.txt
ln -s a.txt game/sub/also.txt
"$tool" create -q out.arc game || fail "a link inside the folder was refused"
"$tool" list out.arc > list.txt
grep -q 'sub\\also.txt$' list.txt || fail "the inside link is not named by its own path: $(cat list.txt)"
grep -q 'sub\\a.txt$' list.txt || fail "the sibling is missing"
if grep -q '\.\.' list.txt; then fail "a member name climbs out: $(cat list.txt)"; fi
"$tool" extract out.arc back
cmp -s back/sub/also.txt game/sub/a.txt || fail "the inside link's member holds the wrong bytes"

# A link to a folder outside is refused as well.
rm game/sub/also.txt
ln -s ../../outside game/sub/dir
set +e
"$tool" create -q out2.arc game 2> err.txt; code=$?
set -e
[ $code -eq 1 ] && grep -q 'sub/dir: a link to' err.txt || fail "a link to a folder outside was not refused"
rm game/sub/dir

# A stored name of 300 bytes: the engine never finds it. list and extract
# refuse it alike, with the same message, and extract writes nothing for it.
python3 - <<'PY'
import struct
long_name = b'L' * 300
names = [long_name, b'ok.txt']
header = b''.join(n + b'\0' + b'\0' + struct.pack('>III', i, 1, 1) for i, n in enumerate(names))
open('long.arc', 'wb').write(struct.pack('>HI', len(names), 6 + len(header)) + header + b'xy')
PY
set +e
"$tool" list long.arc > list.txt 2> list-err.txt; listCode=$?
"$tool" extract long.arc jail 2> extract-err.txt; extractCode=$?
set -e
[ $listCode -eq 1 ] && [ $extractCode -eq 1 ] || fail "list exit $listCode, extract exit $extractCode (both should be 1)"
grep -q 'longer than 255 bytes' list-err.txt || fail "list message: $(cat list-err.txt)"
cmp -s list-err.txt extract-err.txt || fail "list and extract say different things: $(cat list-err.txt) / $(cat extract-err.txt)"
[ "$(ls jail)" = "ok.txt" ] || fail "extract wrote $(ls jail)"
echo "velmarin-arc hostile input: ok"
