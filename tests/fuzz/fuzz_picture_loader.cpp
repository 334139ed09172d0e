// The picture loader with an image tag and a picture file of any content:
// tags with filters, masks, cells and string sprites over BMP, PNG, JPEG and
// SPB files. Input: the tag, a NUL byte, a byte choosing the file's name
// (p.bmp, p.png, p.jpg, p.spb, m.bmp for masks) and the file.
#include <memory>
#include <string>

#include "app/engine.h"
#include "archive_bounds.h"
#include "common/fatal.h"
#include "game_files.h"
#include "graphics/picture_loader.h"
#include "harness.h"

using namespace velmarin;

VELMARIN_FUZZ_TARGET(picture_loader) {
	auto parts = fuzz::SplitInput(fuzz::AsText(data, size), std::string_view("\0", 1), 2);
	if (parts.size() < 2 || parts[1].empty()) return 0;
	std::string_view tag = parts[0];
	static const char *const kNames[] = {"p.bmp", "p.png", "p.jpg", "p.spb", "m.bmp"};
	const char *name = kNames[static_cast<uint8_t>(parts[1][0]) % 5];
	fuzz::EnterFreshFolder("game");
	fuzz::WriteBytes("p.bmp", fuzz::SmallBmp());
	fuzz::WriteBytes("m.bmp", fuzz::SmallBmp());
	std::string_view file = parts[1].substr(1);
	// As for the archives (archive_bounds.h): an SPB file declares its size
	// and always decodes in full; large ones only measure the machine.
	if (name[2] == 's') {
		std::optional<SpbSize> s = ReadSpbSize(std::span(reinterpret_cast<const uint8_t *>(file.data()), file.size()));
		if (s && uint64_t(s->width) * uint64_t(s->height) > fuzz::kMaxFuzzPixels) return 0;
	}
	fuzz::WriteBytes(name, file);
	auto e = std::make_unique<Engine>();
	Picture p;
	try {
		LoadPictureOrJpeg(*e, p, tag);
		// Again: an unchanged tag only goes back to cell 0.
		LoadPictureOrJpeg(*e, p, tag);
	} catch (const FatalError &) {
	}
	return 0;
}
