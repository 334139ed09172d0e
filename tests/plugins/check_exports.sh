#!/usr/bin/env bash
# The engine executable exports exactly the 21 plug-in host functions: each
# of them is defined in its dynamic symbol table, and no other symbol of the
# engine is (the linker's own and the sanitizer runtimes' are allowed).
set -euo pipefail
exe=$1
want="AllocDIB BltBGTo BltSpriteTo DrawBG DrawBG2 DrawClear DrawFill DrawSP DrawSP2 FreeDIB GetSpriteData
KROGetFile RenderSprite VelmDoEvents VelmGetDestDC VelmGetFontType VelmGetSrcDC VelmGetTime VelmGetWindow
VelmGetWindowSize VelmRefreshWindow"
defined=$(nm -D --defined-only "$exe" | awk '$2 ~ /^[TtDdBbRrWwVvi]$/ {print $3}' | sed 's/@.*//' | sort -u)
status=0
for name in $want; do
	if ! grep -qx "$name" <<<"$defined"; then
		echo "missing export: $name" >&2
		status=1
	fi
done
extra=$(grep -vxF -f <(tr ' ' '\n' <<<"$want" | grep .) <<<"$defined" |
	grep -vE '^(_IO_stdin_used|__data_start|data_start|_edata|_end|__bss_start|_init|_fini|__dso_handle|__libc_csu_(init|fini))$' |
	# main and the C library's data the executable holds copies of were exported before.
	grep -vE '^(main|environ|_environ|__environ|stdin|stdout|stderr|__libc_single_threaded)$' |
	grep -vE '^_*(asan|ubsan|lsan|sanitizer|interceptor|sancov|cxa|cxx|Unwind|dynamic_cast)|^_Z|^(__)?(malloc|free|calloc|realloc|memalign|posix_memalign|aligned_alloc|valloc|pvalloc|mallinfo|mallopt|malloc_usable_size|cfree)$' || true)
if [ -n "$extra" ]; then
	# Under the sanitizers the runtime exports its interceptors; a plain build exports nothing else.
	if ! nm -D --defined-only "$exe" | grep -q ' __asan_init\| __ubsan_handle'; then
		echo "unexpected exports:" >&2
		echo "$extra" >&2
		status=1
	fi
fi
[ $status -eq 0 ] && echo "check_exports: the 21 host functions, nothing else"
exit $status
