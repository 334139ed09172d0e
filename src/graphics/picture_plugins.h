// graphics/picture_plugins.h: picture plug-ins registered with `spi`.
//
// A plug-in is a native shared object with the entry
//   int GetPicture(const char *buf, long len, unsigned flag,
//                  void **info, void **bits, void *progress, long data);
// called with (file path, 0, 0, ...) for a file or (bytes, count, 1, ...) for
// memory. On 0 it hands back two blocks allocated with malloc: the bitmap
// information (header and palette) and the pixel rows; the engine frees both.
// The library is loaded through the engine's library cache (GetPluginProc):
// a script's `name.dll` (or `name.spi`) is the shared object `name.so` beside
// it in the game folder, opened by its full path.
// A PNG plug-in with no native library (a Windows library) is served by the
// built-in PNG reader.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "graphics/picture.h"
#include "graphics/surface.h"

namespace velmarin {

struct Engine;

inline constexpr int kMaxPicturePlugins = 50;

using GetPictureProc = int (*)(const char *buf, long len, unsigned int flag, void **info, void **bits,
                               void *progress, long data);

struct PicturePlugin {
	bool registered = false;  // an spi entry names the extension
	GetPictureProc proc = nullptr;
	bool builtInPng = false;
};

// The first registered plug-in for the extension (lower case, no dot).
PicturePlugin FindPicturePlugin(Engine &e, std::string_view extension);

// Reads a picture with the plug-in; nothing when it fails or cannot run.
std::optional<Surface> PluginPictureFromFile(const PicturePlugin &plugin, const std::string &hostPath,
                                             std::span<const uint8_t> fileBytes);
std::optional<Surface> PluginPictureFromMemory(const PicturePlugin &plugin, std::span<const uint8_t> bytes);

// Empties the table of spi lines; every re-initialisation does, before the
// *define section registers them again.
void ClearPicturePlugins(PictureSettings &settings);

void CmdSpi(Engine &e);

}  // namespace velmarin
