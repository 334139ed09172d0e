// PNG files through our reader (libpng underneath).
#include "graphics/picture_formats.h"
#include "harness.h"

using namespace velmarin;

VELMARIN_FUZZ_TARGET(png) {
	if (std::optional<Surface> s = ReadPng(std::span<const uint8_t>(data, size))) {
		FUZZ_CHECK(s->width > 0 && s->height > 0);
		FUZZ_CHECK(s->depth == 24);
	}
	return 0;
}
