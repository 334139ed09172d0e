// resources/bit_writer.h: a bit writer, most significant bit first, for the
// LZSS and SPB encoders. The last byte is padded with zero bits.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace velmarin {

struct BitWriter {
	std::vector<uint8_t> bytes;
	uint32_t acc = 0;
	int bits = 0;  // pending bits in the low end of acc, fewer than 8 between calls

	// Appends the low n bits of value (n at most 16), the highest first.
	void Put(uint32_t value, int n) {
		acc = (acc << n) | (value & ((1u << n) - 1));
		bits += n;
		while (bits >= 8) {
			bits -= 8;
			bytes.push_back(static_cast<uint8_t>(acc >> bits));
		}
		acc &= (1u << bits) - 1;
	}
	std::vector<uint8_t> Finish() {
		if (bits > 0) bytes.push_back(static_cast<uint8_t>(acc << (8 - bits)));
		bits = 0;
		acc = 0;
		return std::move(bytes);
	}
};

}  // namespace velmarin
