// The SPB picture decoder (the picture coding of archives and .spb files):
// the plain decoder, the BMP form, the surface reader and the encoder's round
// trip.
#include <vector>

#include "archive_bounds.h"
#include "graphics/picture_formats.h"
#include "harness.h"
#include "resources/spb.h"

using namespace velmarin;


VELMARIN_FUZZ_TARGET(spb) {
	std::span<const uint8_t> input(data, size);
	std::optional<SpbSize> dims = ReadSpbSize(input);
	if (!dims) {
		FUZZ_CHECK(!DecodeSpbToBmp(input));
		return 0;
	}
	FUZZ_CHECK(dims->width > 0 && dims->height > 0);
	// As in archive_bounds.h: large pictures only measure the machine.
	if (uint64_t(dims->width) * uint64_t(dims->height) > fuzz::kMaxFuzzPixels) return 0;

	std::optional<std::vector<uint8_t>> bmp = DecodeSpbToBmp(input);
	FUZZ_CHECK(bmp.has_value());
	std::optional<Surface> fromBmp = ReadBmp(*bmp);
	FUZZ_CHECK(fromBmp && fromBmp->width == dims->width && fromBmp->height == dims->height);
	// The plain-file reader refuses a size cut short, which the archive
	// decoder reads as one-bits (each as its tests hold); past the size they agree.
	std::optional<Surface> s = ReadSpb(input);
	if (size >= 4) FUZZ_CHECK(s && s->width == dims->width && s->height == dims->height);
	else FUZZ_CHECK(!s);

	// Top-down rows, so the round trip compares plain bytes.
	size_t row = size_t(dims->width) * 3;
	std::vector<uint8_t> pixels(row * dims->height);
	FUZZ_CHECK(DecodeSpb(input, pixels.data(), static_cast<ptrdiff_t>(row)));
	std::vector<uint8_t> again = EncodeSpb(dims->width, dims->height, pixels.data(), static_cast<ptrdiff_t>(row));
	std::vector<uint8_t> back(pixels.size());
	FUZZ_CHECK(DecodeSpb(again, back.data(), static_cast<ptrdiff_t>(row)));
	FUZZ_CHECK(back == pixels);
	return 0;
}
