// resources/lzss.cpp: the LZSS decoder, its bit reader and our encoder.
#include "resources/lzss.h"

#include <algorithm>
#include <cstring>

#include "resources/bit_writer.h"

namespace velmarin {
namespace {

// The LZSS bit reader: a read that needs a byte past the end of the member
// fails as a whole and returns nothing.
struct LzssBitReader {
	const uint8_t *next;
	const uint8_t *end;
	uint64_t acc = 0;  // the low `bits` bits are unread, most significant first
	int bits = 0;

	bool Read(int n, uint32_t &value) {
		if (bits < n) {
			while (bits <= 56 && next < end) {
				acc = (acc << 8) | *next++;
				bits += 8;
			}
			if (bits < n) return false;
		}
		bits -= n;
		value = static_cast<uint32_t>(acc >> bits) & ((1u << n) - 1);
		return true;
	}
};

void ResetWindow(uint8_t (&window)[kLzssWindowSize]) {
	std::memset(window, 0x20, kLzssFirstWrite);
	// Our choice: positions 239-255 start at 0 for every member, so no decode
	// depends on the member decoded before it.
	std::memset(window + kLzssFirstWrite, 0, kLzssWindowSize - kLzssFirstWrite);
}

}  // namespace

uint64_t LzssOutputBound(uint64_t compressedSize) {
	uint64_t bits = compressedSize * 8;
	return bits / 13 * kLzssMaxCopy + (bits % 13 >= 9 ? 1 : 0);
}

size_t DecodeLzss(std::span<const uint8_t> input, uint8_t *out, size_t capacity) {
	uint8_t window[kLzssWindowSize];
	ResetWindow(window);
	uint8_t writePos = kLzssFirstWrite;
	LzssBitReader in{input.data(), input.data() + input.size()};
	size_t produced = 0;
	while (produced < capacity) {
		uint32_t flag, value;
		if (!in.Read(1, flag)) break;
		if (flag) {
			if (!in.Read(8, value)) break;
			window[writePos++] = static_cast<uint8_t>(value);
			out[produced++] = static_cast<uint8_t>(value);
			continue;
		}
		uint32_t position, lengthCode;
		if (!in.Read(8, position) || !in.Read(4, lengthCode)) break;
		// Each byte is stored before the next is fetched, so a copy may read
		// bytes it has just written.
		for (uint32_t i = 0; i < lengthCode + kLzssMinCopy; ++i) {
			uint8_t b = window[(position + i) & 0xFF];
			window[writePos++] = b;
			out[produced++] = b;
			if (produced == capacity) return produced;
		}
	}
	return produced;
}

std::vector<uint8_t> EncodeLzss(std::span<const uint8_t> input) {
	uint8_t window[kLzssWindowSize];
	bool written[kLzssWindowSize];
	ResetWindow(window);
	for (int i = 0; i < kLzssWindowSize; ++i) written[i] = i < kLzssFirstWrite;
	uint8_t writePos = kLzssFirstWrite;
	BitWriter out;
	const size_t n = input.size();
	size_t i = 0;
	while (i < n) {
		int longest = std::min<size_t>(kLzssMaxCopy, n - i);
		int bestLength = 0, bestPosition = 0;
		if (longest >= kLzssMinCopy) {
			for (int p = 0; p < kLzssWindowSize && bestLength < longest; ++p) {
				if (!written[p] || window[p] != input[i]) continue;
				int length = 0;
				while (length < longest) {
					int q = (p + length) & 0xFF;
					int k = (q - writePos) & 0xFF;  // q is the k-th byte this copy writes
					uint8_t b;
					if (k < length) b = input[i + k];
					else if (written[q]) b = window[q];
					else break;
					if (b != input[i + length]) break;
					++length;
				}
				if (length > bestLength) {
					bestLength = length;
					bestPosition = p;
				}
			}
		}
		if (bestLength >= kLzssMinCopy) {
			out.Put(0, 1);
			out.Put(static_cast<uint32_t>(bestPosition), 8);
			out.Put(static_cast<uint32_t>(bestLength - kLzssMinCopy), 4);
		} else {
			bestLength = 1;
			out.Put(1, 1);
			out.Put(input[i], 8);
		}
		for (int k = 0; k < bestLength; ++k) {
			written[writePos] = true;
			window[writePos++] = input[i++];
		}
	}
	return out.Finish();
}

}  // namespace velmarin
