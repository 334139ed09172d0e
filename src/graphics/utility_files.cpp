// graphics/utility_files.cpp: reading and writing the utilities' files.
#include "graphics/utility_files.h"

#include <cstdio>

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "graphics/picture_formats.h"
#include "graphics/picture_loader.h"
#include "platform/platform.h"

namespace velmarin {

Surface LoadNamedPicture(Engine &e, std::string_view name) {
	Picture p;
	// The name is read as a file name, never as an image tag.
	std::string tag = ":c;" + std::string(name);
	LoadPictureOrJpeg(e, p, tag);
	return std::move(p.surface);
}

void Require24Bit(const Surface &s, std::string_view name) {
	if (s.depth == 24) return;
	std::string n(name);
	ReportFatal(Sj("エラー"), SjFormat("%sは24ビットの画像ではありません。", n.c_str()));
}

void WriteWholeFile(std::string_view name, const std::vector<uint8_t> &bytes) {
	const std::string host = platform::GamePathForWrite(name);
	bool ok = platform::WriteWholeFile(host, std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
	if (!ok) {
		std::string n(name);
		ReportFatal(Sj("エラー"), SjFormat("ファイル%sに書き込めません。", n.c_str()));
	}
}

void WriteWholeBmp(std::string_view name, const Surface &s) { WriteWholeFile(name, EncodeBmp(s)); }

}  // namespace velmarin
