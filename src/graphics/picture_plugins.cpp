// graphics/picture_plugins.cpp: the spi command and calls into picture plug-ins.
#include "graphics/picture_plugins.h"

#include <cstdlib>
#include <cstring>

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "graphics/picture_formats.h"
#include "resources/library_cache.h"
#include "script/operands.h"

namespace velmarin {
namespace {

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
		// Through the one library cache, by the library's full path only.
		std::string_view library = std::string_view(entry).substr(0, bar);
		plugin.proc = reinterpret_cast<GetPictureProc>(GetPluginProc(e.libraries, library, "GetPicture"));
		// Our choice: a PNG plug-in with no native library to run (one that
		// exists only for Windows) is served by the built-in reader.
		if (!plugin.proc && extension == "png") plugin.builtInPng = true;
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
