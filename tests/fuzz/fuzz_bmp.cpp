// BMP files of every depth and compression through our reader, and the same
// bytes as a device-independent bitmap handed over in two blocks (as picture
// plug-ins do).
#include "archive_bounds.h"
#include "graphics/picture_formats.h"
#include "harness.h"

using namespace velmarin;

namespace {
void CheckSurface(const Surface &s) {
	FUZZ_CHECK(s.width > 0 && s.height > 0);
	FUZZ_CHECK(s.depth == 8 || s.depth == 24);
	FUZZ_CHECK(s.pixels.size() == size_t(s.stride) * size_t(s.height));
	// A surface we hand back encodes and reads back at its size. (Only for
	// small pictures: an RLE file of a hundred bytes may end its rows early and
	// stand for 64 Mi pixels, by design; two more copies only measure the machine.)
	if (uint64_t(s.width) * uint64_t(s.height) > fuzz::kMaxFuzzPixels) return;
	std::optional<Surface> again = ReadBmp(EncodeBmp(s));
	FUZZ_CHECK(again && again->width == s.width && again->height == s.height);
}
}  // namespace

VELMARIN_FUZZ_TARGET(bmp) {
	std::span<const uint8_t> file(data, size);
	if (std::optional<Surface> s = ReadBmp(file)) CheckSurface(*s);
	// Without the 14-byte file header: the information block and the rows.
	if (size > 14) {
		std::span<const uint8_t> dib = file.subspan(14);
		if (std::optional<DibLayout> layout = MeasureDib(dib)) {
			if (layout->infoBytes <= dib.size()) {
				std::span<const uint8_t> info = dib.first(layout->infoBytes);
				std::span<const uint8_t> bits = dib.subspan(layout->infoBytes);
				if (std::optional<Surface> s = ReadDib(info, bits)) CheckSurface(*s);
			}
		}
	}
	return 0;
}
