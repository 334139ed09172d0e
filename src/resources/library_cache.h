// resources/library_cache.h: the cache through which every plug-in entry
// point of the engine is resolved.
//
// One LibraryCache lives in Engine::libraries. Scripts name Windows libraries
// ("foo.dll"); the engine loads "foo.so" lying beside it in the game folder,
// found with case ignored, by its full path only (never through the host's
// library search). A library that cannot be found or loaded still takes its
// slot and yields no entries.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace velmarin {

inline constexpr int kLibrarySlots = 256;

struct LibraryCache {
	std::array<void *, kLibrarySlots> handles{};
	std::array<std::string, kLibrarySlots> paths;  // as the script named them
	std::array<std::string, kLibrarySlots> errors;  // the loader's message when loading failed
	int used = 0;
};

// The host path of the shared object for a library the script names: its
// extension (".dll", ".spi" or any other) becomes ".so" (a name without an
// extension gets ".so"), found in the game folder with case ignored and made
// absolute.
// Empty when there is no such file.
std::string SharedObjectPath(std::string_view dllPathSjis);

// The named entry of the library, loading it on first use (paths compared
// byte for byte). nullptr when the library is absent, does not load, lacks
// the entry, or all slots are taken by other libraries.
void *GetPluginProc(LibraryCache &cache, std::string_view dllPathSjis, const char *entryName);
// The library's handle, loading it on first use as GetPluginProc does;
// nullptr when it is absent, does not load (*slot still names its slot) or
// no slot is free (*slot -1).
void *CachedLibrary(LibraryCache &cache, std::string_view dllPathSjis, int *slot = nullptr);

}  // namespace velmarin
