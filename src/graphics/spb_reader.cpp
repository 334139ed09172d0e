// graphics/spb_reader.cpp: pictures in the engine's SPB coding (plain .spb files).
//
// The header is a 16-bit width and a 16-bit height, then three channel planes
// (blue, green, red) with no alignment between them. Each plane starts with
// the top-left value; then groups of four pixels follow a 3-bit width code,
// in a scan that runs right along the first row, left along the second, and
// so on. Values are read most significant bit first.
#include "graphics/picture_formats.h"

namespace velmarin {
namespace {

struct SpbBits {
	std::span<const uint8_t> data;
	size_t pos = 0;
	uint8_t current = 0;
	uint8_t mask = 0;

	uint32_t Read(int n) {
		uint32_t v = 0;
		while (n-- > 0) {
			if (mask == 0) {
				// Kept: past the end of the data every byte reads as all ones.
				current = pos < data.size() ? data[pos] : 0xFF;
				++pos;
				mask = 0x80;
			}
			v = v << 1 | ((current & mask) ? 1 : 0);
			mask >>= 1;
		}
		return v;
	}
};

// The scan position: right along even rows, left along odd ones.
struct SpbScan {
	int x = 0, y = 0;
	bool right = true;
	void Step(int width) {
		if (right) {
			if (x + 1 < width) ++x;
			else ++y, right = false;
		} else {
			if (x > 0) --x;
			else ++y, right = true;
		}
	}
};

}  // namespace

std::optional<Surface> ReadSpb(std::span<const uint8_t> data) {
	if (data.size() < 4) return std::nullopt;
	SpbBits bits{data};
	const int width = static_cast<int>(bits.Read(16));
	const int height = static_cast<int>(bits.Read(16));
	if (!PictureSizeFits(width, height)) return std::nullopt;
	Surface s = CreateSurface(width, height);
	for (int channel = 0; channel < 3; ++channel) {
		uint8_t v = static_cast<uint8_t>(bits.Read(8));
		SpbScan at;
		s.Row(0)[channel] = v;
		at.Step(width);
		while (at.y < height) {
			int k = static_cast<int>(bits.Read(3));
			int w = k == 0 ? 0 : k <= 6 ? k + 2 : static_cast<int>(bits.Read(1)) + 1;
			for (int i = 0; i < 4; ++i) {
				if (w == 8) {
					v = static_cast<uint8_t>(bits.Read(8));
				} else if (w > 0) {
					uint32_t d = bits.Read(w);
					v = static_cast<uint8_t>((d & 1) ? v + (d + 1) / 2 : v - d / 2);
				}
				if (at.y < height) s.Row(at.y)[3 * at.x + channel] = v;
				at.Step(width);
			}
		}
	}
	return s;
}

}  // namespace velmarin
