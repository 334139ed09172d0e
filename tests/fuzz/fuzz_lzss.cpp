// The LZSS decoder with any output size, and the encoder's round trip.
// Input: two bytes of output capacity (little-endian, times 1 + the third
// byte modulo 16), then the compressed stream.
#include <vector>

#include "harness.h"
#include "resources/lzss.h"

using namespace velmarin;

VELMARIN_FUZZ_TARGET(lzss) {
	if (size < 3) return 0;
	size_t capacity = (size_t{data[0]} | size_t{data[1]} << 8) * (1 + data[2] % 16);
	std::span<const uint8_t> stream(data + 3, size - 3);
	std::vector<uint8_t> out(capacity);
	size_t n = DecodeLzss(stream, out.data(), capacity);
	FUZZ_CHECK(n <= capacity);
	FUZZ_CHECK(n <= LzssOutputBound(stream.size()));

	// Whatever the bytes, encoding them and decoding gives them back.
	std::vector<uint8_t> packed = EncodeLzss(stream);
	std::vector<uint8_t> back(stream.size());
	FUZZ_CHECK(DecodeLzss(packed, back.data(), back.size()) == stream.size());
	FUZZ_CHECK(std::equal(back.begin(), back.end(), stream.begin()));
	return 0;
}
