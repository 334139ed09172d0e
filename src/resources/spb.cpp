// resources/spb.cpp: the SPB decoder, its bit reader and our encoder.
#include "resources/spb.h"

#include "resources/bit_writer.h"
#include "resources/bmp24.h"

namespace velmarin {
namespace {

// The SPB bit reader: no budget; past the end every byte reads as 0xFF.
struct SpbBitReader {
	const uint8_t *next;
	const uint8_t *end;
	uint64_t acc = 0;
	int bits = 0;

	uint32_t Read(int n) {
		if (bits < n) {
			while (bits <= 56) {
				acc = (acc << 8) | (next < end ? *next++ : 0xFF);
				bits += 8;
			}
		}
		bits -= n;
		return static_cast<uint32_t>(acc >> bits) & ((1u << n) - 1);
	}
};

// The snake order: right along a row, down at its end, left along the next.
struct ScanPosition {
	int x = 0;
	int y = 0;
	bool rightward = true;
	void Step(int width) {
		if (rightward) {
			if (x + 1 < width) {
				++x;
			} else {
				++y;
				rightward = false;
			}
		} else if (x > 0) {
			--x;
		} else {
			++y;
			rightward = true;
		}
	}
};

// The difference width of a 3-bit code: 0, 3 to 8, or (code 7) 1 or 2 by one more bit.
int ReadWidth(SpbBitReader &in) {
	uint32_t k = in.Read(3);
	if (k == 0) return 0;
	if (k < 7) return static_cast<int>(k) + 2;
	return static_cast<int>(in.Read(1)) + 1;
}

}  // namespace

std::optional<SpbSize> ReadSpbSize(std::span<const uint8_t> input) {
	SpbBitReader in{input.data(), input.data() + input.size()};
	SpbSize s;
	s.width = static_cast<int>(in.Read(16));
	s.height = static_cast<int>(in.Read(16));
	// Our choice: a width or height of 0 is an unreadable picture.
	if (s.width == 0 || s.height == 0) return std::nullopt;
	if (static_cast<uint64_t>(s.width) * static_cast<uint64_t>(s.height) > kMaxSpbPixels) return std::nullopt;
	return s;
}

bool DecodeSpb(std::span<const uint8_t> input, uint8_t *topRow, ptrdiff_t rowStep) {
	std::optional<SpbSize> size = ReadSpbSize(input);
	if (!size) return false;
	const int width = size->width, height = size->height;
	SpbBitReader in{input.data(), input.data() + input.size()};
	in.Read(16);
	in.Read(16);
	for (int channel = 0; channel < 3; ++channel) {  // blue, green, red
		auto store = [&](const ScanPosition &p, uint8_t v) { topRow[p.y * rowStep + p.x * 3 + channel] = v; };
		ScanPosition pos;
		auto v = static_cast<uint8_t>(in.Read(8));
		store(pos, v);
		pos.Step(width);
		while (pos.y < height) {
			int w = ReadWidth(in);
			for (int i = 0; i < 4; ++i) {
				if (w == 8) {
					v = static_cast<uint8_t>(in.Read(8));
				} else if (w > 0) {
					uint32_t d = in.Read(w);
					if (d & 1) v = static_cast<uint8_t>(v + (d + 1) / 2);
					else v = static_cast<uint8_t>(v - d / 2);
				}
				// The bits of a group's pixels past the last pixel are still read.
				if (pos.y < height) store(pos, v);
				pos.Step(width);
			}
		}
	}
	return true;
}

std::optional<std::vector<uint8_t>> DecodeSpbToBmp(std::span<const uint8_t> input) {
	std::optional<SpbSize> size = ReadSpbSize(input);
	if (!size) return std::nullopt;
	std::vector<uint8_t> bmp = MakeBmp24(size->width, size->height);
	auto stride = static_cast<ptrdiff_t>(Bmp24Stride(size->width));
	uint8_t *top = bmp.data() + kBmpHeadersSize + (size->height - 1) * stride;
	DecodeSpb(input, top, -stride);
	return bmp;
}

std::vector<uint8_t> EncodeSpb(int width, int height, const uint8_t *topRow, ptrdiff_t rowStep) {
	BitWriter out;
	out.Put(static_cast<uint32_t>(width), 16);
	out.Put(static_cast<uint32_t>(height), 16);
	for (int channel = 0; channel < 3; ++channel) {
		auto at = [&](const ScanPosition &p) { return topRow[p.y * rowStep + p.x * 3 + channel]; };
		ScanPosition pos;
		uint8_t v = at(pos);
		out.Put(v, 8);
		pos.Step(width);
		while (pos.y < height) {
			uint8_t target[4];
			int delta[4];
			uint8_t previous = v;
			for (int i = 0; i < 4; ++i) {
				target[i] = pos.y < height ? at(pos) : previous;  // past the end: no change
				delta[i] = ((target[i] - previous + 127) & 0xFF) - 127;  // -127 .. 128
				previous = target[i];
				pos.Step(width);
			}
			// The narrowest width that holds all four differences: width w
			// holds -(2^(w-1) - 1) .. 2^(w-1); width 0 only 0; width 8 anything.
			auto fits = [](int d, int w) {
				if (w == 0) return d == 0;
				if (w == 8) return true;
				int high = 1 << (w - 1);
				return d <= high && d > -high;
			};
			int w = 0;
			for (int d : delta)
				while (!fits(d, w)) ++w;
			if (w == 0) out.Put(0, 3);
			else if (w <= 2) out.Put(0xE | static_cast<uint32_t>(w - 1), 4);  // code 7, then one bit
			else out.Put(static_cast<uint32_t>(w - 2), 3);
			for (int i = 0; i < 4; ++i) {
				if (w == 8) out.Put(target[i], 8);
				else if (w > 0) out.Put(static_cast<uint32_t>(delta[i] > 0 ? 2 * delta[i] - 1 : -2 * delta[i]), w);
			}
			v = previous;
		}
	}
	return out.Finish();
}

}  // namespace velmarin
