// JPEG files through our reader (libjpeg-turbo underneath).
#include "graphics/picture_formats.h"
#include "harness.h"

using namespace velmarin;

namespace {

// The picture size of the first frame header, 0 when there is none.
uint64_t DeclaredPixels(const uint8_t *d, size_t n) {
	size_t i = 2;
	while (i + 9 <= n) {
		if (d[i] != 0xFF) {
			++i;
			continue;
		}
		uint8_t m = d[i + 1];
		if (m == 0xD8 || m == 0x01 || m == 0xFF || (m >= 0xD0 && m <= 0xD7)) {
			i += m == 0xFF ? 1 : 2;
			continue;
		}
		if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC)
			return uint64_t(d[i + 5] << 8 | d[i + 6]) * uint64_t(d[i + 7] << 8 | d[i + 8]);
		i += 2 + (size_t(d[i + 2]) << 8 | d[i + 3]);
	}
	return 0;
}

}  // namespace

VELMARIN_FUZZ_TARGET(jpeg) {
	// Our bound for the fuzzer: a picture of millions of pixels made of
	// damaged data decodes in full, which in this instrumented build takes
	// seconds; a smaller one takes the same paths.
	if (DeclaredPixels(data, size) > (uint64_t{1} << 22)) return 0;
	if (std::optional<Surface> s = ReadJpeg(std::span<const uint8_t>(data, size))) {
		FUZZ_CHECK(s->width > 0 && s->height > 0);
		FUZZ_CHECK(s->depth == 24);
	}
	return 0;
}
