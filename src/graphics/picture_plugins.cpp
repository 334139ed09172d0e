// graphics/picture_plugins.cpp: the spi command and calls into picture plug-ins.
#include "graphics/picture_plugins.h"

#include <cstdlib>
#include <cstring>

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "graphics/picture_formats.h"
#include "platform/platform.h"
#include "script/operands.h"

namespace velmarin {
namespace {

// `dir\name.dll` -> `dir\name.so`; a name without an extension gets `.so` added.
std::string NativeLibraryName(std::string_view dllPath) {
	size_t slash = dllPath.find_last_of("\\/");
	size_t dot = dllPath.rfind('.');
	if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) dot = dllPath.size();
	return std::string(dllPath.substr(0, dot)) + ".so";
}

void *OpenPluginLibrary(Engine &e, std::string_view dllPath) {
	std::optional<std::string> hostPath = platform::ResolveGameFile(NativeLibraryName(dllPath));
	if (!hostPath) return nullptr;
	for (const PluginLibrary &lib : e.graphics.pluginLibraries)
		if (lib.hostPath == *hostPath) return lib.handle;
	// A library that fails to open keeps its entry, so it is tried only once.
	e.graphics.pluginLibraries.push_back({*hostPath, platform::OpenLibrary(*hostPath)});
	return e.graphics.pluginLibraries.back().handle;
}

std::optional<Surface> TakePluginResult(int result, void *info, void *bits) {
	std::optional<Surface> s;
	if (result == 0 && info && bits) {
		// The blocks come from trusted native code; their lengths follow from the header.
		const uint8_t *infoBytes = static_cast<const uint8_t *>(info);
		uint32_t headerSize = infoBytes[0] | infoBytes[1] << 8 | infoBytes[2] << 16 | infoBytes[3] << 24;
		if (headerSize >= 12 && headerSize <= 124) {
			if (std::optional<DibLayout> layout = MeasureDib({infoBytes, headerSize}))
				s = ReadDib({infoBytes, layout->infoBytes}, {static_cast<const uint8_t *>(bits), layout->pixelBytes});
		}
	}
	std::free(info);
	std::free(bits);
	return s;
}

}  // namespace

PicturePlugin FindPicturePlugin(Engine &e, std::string_view extension) {
	PicturePlugin plugin;
	for (const std::string &entry : e.graphics.pictures.plugins) {
		size_t bar = entry.find('|');
		if (bar == std::string::npos) continue;
		std::string_view ext = std::string_view(entry).substr(bar + 1);
		if (!ext.empty() && ext[0] == '.') ext.remove_prefix(1);
		if (ext != extension) continue;
		plugin.registered = true;
		if (void *lib = OpenPluginLibrary(e, std::string_view(entry).substr(0, bar)))
			plugin.proc = reinterpret_cast<GetPictureProc>(platform::LibrarySymbol(lib, "GetPicture"));
		// Our choice: a PNG plug-in that exists only as a Windows library is
		// served by the built-in reader.
		else if (extension == "png")
			plugin.builtInPng = true;
		return plugin;
	}
	return plugin;
}

std::optional<Surface> PluginPictureFromFile(const PicturePlugin &plugin, const std::string &hostPath,
                                             std::span<const uint8_t> fileBytes) {
	if (plugin.builtInPng) return ReadPng(fileBytes);
	if (!plugin.proc) return std::nullopt;
	void *info = nullptr, *bits = nullptr;
	int result = plugin.proc(hostPath.c_str(), 0, 0, &info, &bits, nullptr, 0);
	return TakePluginResult(result, info, bits);
}

std::optional<Surface> PluginPictureFromMemory(const PicturePlugin &plugin, std::span<const uint8_t> bytes) {
	if (plugin.builtInPng) return ReadPng(bytes);
	if (!plugin.proc) return std::nullopt;
	void *info = nullptr, *bits = nullptr;
	int result = plugin.proc(reinterpret_cast<const char *>(bytes.data()), static_cast<long>(bytes.size()), 1, &info,
	                         &bits, nullptr, 0);
	return TakePluginResult(result, info, bits);
}

void ClearPicturePlugins(PictureSettings &settings) { settings.plugins.clear(); }

void CmdSpi(Engine &e) {
	std::string text = LowerAscii(ReadStringExpr(e));
	std::vector<std::string> &plugins = e.graphics.pictures.plugins;
	if (static_cast<int>(plugins.size()) >= kMaxPicturePlugins) ReportFatalU8("エラー", "SPI設定が多すぎます。");
	plugins.push_back(std::move(text));
}

}  // namespace velmarin
