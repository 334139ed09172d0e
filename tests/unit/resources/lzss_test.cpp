// LZSS decoding against streams written bit by bit: literals, copies from the
// initial spaces, copies that read back what they have just written, the end
// of the member cutting an item short, and the output capacity.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "resources/lzss.h"
#include "test_bits.h"

namespace velmarin {
namespace {

using test::Bits;

std::string Decode(const std::vector<uint8_t> &in, size_t capacity = 1000) {
	std::string out(capacity, '\x7F');
	size_t n = DecodeLzss(in, reinterpret_cast<uint8_t *>(out.data()), capacity);
	out.resize(n);
	return out;
}

TEST(Lzss, DecodesHandWrittenStreams) {
	struct Case {
		const char *what;
		const char *bits;
		std::string expected;
	};
	const Case cases[] = {
		{"literal A", "1 01000001", "A"},
		{"copy from 0, code 0: two initial spaces", "0 00000000 0000", "  "},
		// 238 is the last initial space; 239.. are read after the copy wrote them.
		{"copy from 238, code 3: reads back its own bytes", "0 11101110 0011", "     "},
		{"literals then an overlapping copy", "1 01000001 1 01000010 0 11101111 0010", "ABABAB"},
		{"longest copy: code 15 gives 17 bytes", "0 00000000 1111", std::string(17, ' ')},
		{"copy from 255 wraps round to 0", "1 01011010 0 11111111 0000", std::string("Z\0 ", 3)},
		{"leftover bits after the last item give nothing", "1 01000001 1111111", "A"},
		{"a literal cut short gives nothing", "1 01000001 1 010000", "A"},
		{"a copy cut short by its length code gives nothing", "0 00000000 0000 0 00000000 00", "  "},
		{"a copy cut short by its position gives nothing", "0 0000000", ""},
		{"an empty member", "", ""},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		// The rows with an item cut short end on a byte boundary, so no
		// padding bit completes the item.
		EXPECT_EQ(Decode(Bits(c.bits)), c.expected);
	}
}

TEST(Lzss, BytesBeyondTheCapacityAreDropped) {
	// A fault here writes past the caller's buffer (AddressSanitizer sees it).
	EXPECT_EQ(Decode(Bits("0 00000000 1111"), 5), std::string(5, ' '));
	EXPECT_EQ(Decode(Bits("1 01000001 1 01000010"), 1), "A");
	EXPECT_EQ(Decode(Bits("1 01000001"), 0), "");
}

TEST(Lzss, EveryMemberStartsWithTheSameWindow) {
	// A stream that reads position 239 before writing it: the value must not
	// depend on the member decoded before.
	const std::vector<uint8_t> early = Bits("0 11101111 0000");
	std::string first = Decode(early);
	Decode(Bits("1 01011000 1 01011000 1 01011000"));  // writes X at 239-241
	EXPECT_EQ(Decode(early), first);
	EXPECT_EQ(first, std::string("\0\0", 2));
}

TEST(Lzss, TheOutputBoundIsReachable) {
	// 13 bytes hold 8 copies of 17 bytes; a bound below the true maximum would
	// make the member reader cut such members short.
	std::string bits;
	for (int i = 0; i < 8; ++i) bits += "0 00000000 1111 ";
	std::vector<uint8_t> in = Bits(bits);
	ASSERT_EQ(in.size(), 13u);
	EXPECT_EQ(Decode(in, 10000).size(), LzssOutputBound(13));
	EXPECT_EQ(LzssOutputBound(13), 136u);
	EXPECT_EQ(LzssOutputBound(2), 17u);  // 16 bits: one copy, 3 bits left over
	EXPECT_EQ(LzssOutputBound(3), 18u);  // 24 bits: one copy and one literal
	EXPECT_EQ(LzssOutputBound(0), 0u);
}

// A decoder written apart from the engine's, whose window positions 239-255
// start with any value: our encoder must not depend on them.
std::vector<uint8_t> ReferenceDecode(const std::vector<uint8_t> &in, uint8_t junk) {
	uint8_t window[256];
	for (int i = 0; i < 256; ++i) window[i] = i < 239 ? 0x20 : junk;
	unsigned w = 239;
	size_t bit = 0, total = in.size() * 8;
	auto read = [&](int n, unsigned &v) {
		if (bit + n > total) return false;
		v = 0;
		for (int i = 0; i < n; ++i, ++bit) v = v << 1 | ((in[bit / 8] >> (7 - bit % 8)) & 1);
		return true;
	};
	std::vector<uint8_t> out;
	unsigned flag, a, b;
	while (read(1, flag)) {
		if (flag) {
			if (!read(8, a)) break;
			out.push_back(window[w++ & 255] = static_cast<uint8_t>(a));
		} else {
			if (!read(8, a) || !read(4, b)) break;
			for (unsigned i = 0; i < b + 2; ++i) {
				uint8_t c = window[(a + i) & 255];
				out.push_back(window[w++ & 255] = c);
			}
		}
	}
	return out;
}

TEST(Lzss, EncoderOutputDecodesBackExactly) {
	std::mt19937 rng(7);
	std::vector<std::vector<uint8_t>> inputs;
	inputs.push_back({});
	inputs.push_back({'x'});
	inputs.push_back(std::vector<uint8_t>(1000, ' '));
	inputs.push_back(std::vector<uint8_t>(1000, 0));
	std::vector<uint8_t> noise(5000), text;
	for (uint8_t &b : noise) b = static_cast<uint8_t>(rng());
	inputs.push_back(noise);
	for (int i = 0; i < 300; ++i) {
		std::string word = "word" + std::to_string(rng() % 40) + (i % 7 ? " " : "\n");
		text.insert(text.end(), word.begin(), word.end());
	}
	inputs.push_back(text);
	for (size_t i = 0; i < inputs.size(); ++i) {
		SCOPED_TRACE("input " + std::to_string(i));
		std::vector<uint8_t> packed = EncodeLzss(inputs[i]);
		std::vector<uint8_t> out(inputs[i].size() + 20);
		out.resize(DecodeLzss(packed, out.data(), out.size()));
		EXPECT_EQ(out, inputs[i]);
		EXPECT_EQ(ReferenceDecode(packed, 0xAA), inputs[i]);
		EXPECT_EQ(ReferenceDecode(packed, 0x00), inputs[i]);
	}
	// Repetitive data must actually shrink.
	EXPECT_LT(EncodeLzss(text).size(), text.size() / 2);
}

}  // namespace
}  // namespace velmarin
