// resources/library_cache.cpp: loading plug-in libraries once and resolving
// their entries.
#include "resources/library_cache.h"

#include <filesystem>

#include "platform/platform.h"

namespace velmarin {

std::string SharedObjectPath(std::string_view dllPathSjis) {
	std::string name(dllPathSjis);
	if (name.size() >= 4) {
		std::string tail = name.substr(name.size() - 4);
		for (char &c : tail)
			if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
		if (tail == ".dll") name.replace(name.size() - 4, 4, ".so");
	}
	std::optional<std::string> host = platform::ResolveGameFile(name);
	if (!host) return {};
	std::error_code ec;
	std::filesystem::path full = std::filesystem::absolute(*host, ec);
	if (ec) return {};
	return full.lexically_normal().string();
}

void *GetPluginProc(LibraryCache &cache, std::string_view dllPathSjis, const char *entryName) {
	for (int i = 0; i < cache.used; ++i)
		if (cache.paths[i] == dllPathSjis) return platform::LibrarySymbol(cache.handles[i], entryName);
	if (cache.used == kLibrarySlots) return nullptr;
	int slot = cache.used++;
	cache.paths[slot] = std::string(dllPathSjis);
	std::string host = SharedObjectPath(dllPathSjis);
	cache.handles[slot] = host.empty() ? nullptr : platform::OpenLibrary(host);
	return platform::LibrarySymbol(cache.handles[slot], entryName);
}

}  // namespace velmarin
