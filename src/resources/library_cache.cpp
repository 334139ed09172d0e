// resources/library_cache.cpp: loading plug-in libraries once and resolving
// their entries.
#include "resources/library_cache.h"

#include <filesystem>

#include "platform/platform.h"

namespace velmarin {

std::string SharedObjectPath(std::string_view dllPathSjis) {
	std::string name(dllPathSjis);
	size_t slash = name.find_last_of("\\/");
	size_t dot = name.rfind('.');
	// A dot before the last separator belongs to a folder: in "plug.in\foo" the dot is at 4 and
	// the slash at 7, so the result is "plug.in\foo.so".
	if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
		name += ".so";  // as Windows adds ".dll" to a name without an extension
	} else {
		name.replace(dot, std::string::npos, ".so");  // .dll, .spi or any other
	}
	std::optional<std::string> host = platform::ResolveGameFile(name);
	if (!host) return {};
	std::error_code ec;
	std::filesystem::path full = std::filesystem::absolute(*host, ec);
	if (ec) return {};
	return full.lexically_normal().string();
}

void *CachedLibrary(LibraryCache &cache, std::string_view dllPathSjis, int *slot) {
	if (slot) *slot = -1;
	for (int i = 0; i < cache.used; ++i) {
		// Spellings differing only in case, such as "Foo.dll" and "foo.dll", take separate slots.
		if (cache.paths[i] != dllPathSjis) continue;
		if (slot) *slot = i;
		return cache.handles[i];
	}
	// Tested after the search, so libraries already cached still resolve when the table is full.
	if (cache.used == kLibrarySlots) return nullptr;
	// The slot is claimed before loading, so a failure is remembered and later calls return its
	// null handle without retrying.
	int n = cache.used++;
	if (slot) *slot = n;
	cache.paths[n] = std::string(dllPathSjis);
	std::string host = SharedObjectPath(dllPathSjis);
	cache.handles[n] = host.empty() ? nullptr : platform::OpenLibrary(host);
	// A file that was not found leaves the message empty.
	if (!host.empty() && !cache.handles[n]) cache.errors[n] = platform::LibraryError();
	return cache.handles[n];
}

void *GetPluginProc(LibraryCache &cache, std::string_view dllPathSjis, const char *entryName) {
	return platform::LibrarySymbol(CachedLibrary(cache, dllPathSjis), entryName);
}

}  // namespace velmarin
