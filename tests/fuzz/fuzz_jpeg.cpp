// JPEG files through our reader (libjpeg-turbo underneath).
#include "graphics/picture_formats.h"
#include "harness.h"

using namespace velmarin;

VELMARIN_FUZZ_TARGET(jpeg) {
	if (std::optional<Surface> s = ReadJpeg(std::span<const uint8_t>(data, size))) {
		FUZZ_CHECK(s->width > 0 && s->height > 0);
		FUZZ_CHECK(s->depth == 24);
	}
	return 0;
}
