// tests/unit/resources/test_bits.h: bit strings written by hand ("1 0100 0001")
// turned into bytes, most significant bit first, the last byte padded.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace velmarin::test {

// Spaces are ignored; `pad` fills the rest of the last byte.
inline std::vector<uint8_t> Bits(std::string_view text, bool pad = false) {
	std::vector<uint8_t> out;
	int n = 0;
	for (char c : text) {
		if (c != '0' && c != '1') continue;
		if (n % 8 == 0) out.push_back(0);
		if (c == '1') out.back() |= static_cast<uint8_t>(0x80 >> (n % 8));
		++n;
	}
	if (pad && n % 8) out.back() |= static_cast<uint8_t>(0xFF >> (n % 8));
	return out;
}

}  // namespace velmarin::test
