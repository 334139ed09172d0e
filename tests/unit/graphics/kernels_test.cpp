// The vector forms of the drawing kernels must give exactly the bytes of the
// scalar forms, on every length (the tails past the last vector block), at
// every alignment and for every product; the keyed copies found a run at a
// time must match the pixel-by-pixel loop; and the scalar forms must follow
// floor(a * b / 255).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "graphics/effect_kernels.h"

namespace velmarin {
namespace {

// Takes the low eight bits of one generator draw per byte. The generator is passed by reference,
// so each call moves the test's sequence on: adding or reordering a call changes all the data
// drawn after it, while the fixed seeds keep runs repeatable.
std::vector<uint8_t> Random(std::mt19937 &gen, int n) {
	std::vector<uint8_t> v(static_cast<size_t>(n));
	for (uint8_t &b : v) b = static_cast<uint8_t>(gen());
	return v;
}

// For operands of 0 or more, integer division truncates, which is the floor: M(200, 155) = 31000 /
// 255 = 121.
int M(int a, int b) { return a * b / 255; }

// The byte kernels of one vector form.
struct Form {
	const char *name;
	// Forms() fills this struct by position, and blendWeighted and addWeighted share one
	// signature, so swapping those two in a list would still compile and compare the wrong
	// kernels.
	void (*blendWeighted)(uint8_t *, const uint8_t *, const uint8_t *, int);
	void (*blendConstant)(uint8_t *, const uint8_t *, int, int);
	void (*addWeighted)(uint8_t *, const uint8_t *, const uint8_t *, int);
	// The three integers are level, phase and byte count, in that order.
	void (*fadeAlternate)(uint8_t *, const uint8_t *, const uint8_t *, int, int, int);
	void (*invert)(uint8_t *, int);
	// Counts pixels of three bytes, where the members above count bytes; the last integer is the
	// alpha.
	void (*blendMasked)(uint8_t *, const uint8_t *, const uint8_t *, int, int);
};

// Every form this host runs, the one the engine picks first.
std::vector<Form> Forms() {
	std::vector<Form> forms{{"chosen", kernels::BlendWeighted, kernels::BlendConstant, kernels::AddWeighted,
	                         kernels::FadeAlternate, kernels::Invert, kernels::BlendMasked}};
#if defined(__SSE2__)
	forms.push_back({"sse2", kernels::sse2::BlendWeighted, kernels::sse2::BlendConstant, kernels::sse2::AddWeighted,
	                 kernels::sse2::FadeAlternate, kernels::sse2::Invert, kernels::sse2::BlendMasked});
#endif
#if defined(VELMARIN_KERNELS_AVX2)
	// The macro only says that the AVX2 code was built. The processor must be asked at run time
	// too, since running it on a host without AVX2 would stop on an illegal instruction.
	if (kernels::HasAvx2())
		forms.push_back({"avx2", kernels::avx2::BlendWeighted, kernels::avx2::BlendConstant, kernels::avx2::AddWeighted,
		                 kernels::avx2::FadeAlternate, kernels::avx2::Invert, kernels::avx2::BlendMasked});
#endif
	return forms;
}

// A row of n bytes starting `offset` bytes into its buffer (so that the
// vector forms meet every alignment), and a copy of it.
struct Row {
	std::vector<uint8_t> buffer;
	int offset;
	// Computed afresh on each call, so it stays right when the Row is moved or copied.
	uint8_t *data() { return buffer.data() + offset; }
	std::vector<uint8_t> Bytes(int n) const { return {buffer.begin() + offset, buffer.begin() + offset + n}; }
};

Row RandomRow(std::mt19937 &gen, int n, int offset) {
	// The buffer ends exactly at the row's last byte, with no slack behind it, so a block that
	// runs past the tail leaves the allocation.
	Row r{std::vector<uint8_t>(static_cast<size_t>(n + offset)), offset};
	for (uint8_t &b : r.buffer) b = static_cast<uint8_t>(gen());
	return r;
}

// A mask row mixing random values with runs of 0 and of 255 long enough to
// cover whole vector blocks.
Row MaskRow(std::mt19937 &gen, int pixels, int offset) {
	Row r = RandomRow(gen, 3 * pixels, offset);
	for (int i = 0; i < pixels;) {
		// A run is 1 to 80 pixels, so up to 240 bytes. The last one may pass the end of the row,
		// and the inner loop clips it.
		int run = 1 + static_cast<int>(gen() % 80);
		// Kind 0 writes 0, kind 1 writes 255 and kind 2 leaves the random values. Only the first
		// byte of each pixel is set; the other two stay noise, so a form that reads its mask from
		// them gives different bytes.
		int kind = static_cast<int>(gen() % 3);
		for (int j = i; j < std::min(pixels, i + run); ++j)
			if (kind < 2) r.data()[3 * j] = kind == 0 ? 0 : 255;
		i += run;
	}
	return r;
}

TEST(Kernels, VectorFormsGiveTheScalarBytes) {
	std::mt19937 gen(12345);
	for (const Form &form : Forms()) {
		// Lengths just below, at and just above multiples of 16 and 32 exercise both the blocks
		// and the tails; 1923 is 60 blocks of 32 and a tail of 3.
		for (int n : {0, 1, 3, 15, 16, 17, 31, 32, 33, 48, 63, 64, 65, 95, 96, 97, 255, 1923}) {
			for (int round = 0; round < 20; ++round) {
				SCOPED_TRACE(std::string(form.name) + " length " + std::to_string(n) + " round " + std::to_string(round));
				// The four rows get different offsets, so that they are not all aligned alike:
				// round 7 puts src at 7, dst at 3, w at 21 and old at 24. The offset is at most
				// 16, so 31 - offset stays positive.
				int offset = round % 17;
				Row src = RandomRow(gen, n, offset), dst = RandomRow(gen, n, (offset * 5) % 32),
				    w = RandomRow(gen, n, (offset * 3) % 32), old = RandomRow(gen, n, 31 - offset);
				// The first two rounds pin the level to its ends, which a random draw could miss.
				int level = round == 0 ? 0 : round == 1 ? 255 : static_cast<int>(gen() % 256);
				int phase = static_cast<int>(gen() % 2);
				std::vector<uint8_t> before = dst.Bytes(n), b = before;
				form.blendWeighted(dst.data(), src.data(), w.data(), n);
				kernels::scalar::BlendWeighted(b.data(), src.data(), w.data(), n);
				EXPECT_EQ(dst.Bytes(n), b) << "BlendWeighted";
				// The kernels write in place, so both destinations go back to the same starting
				// bytes before the next kernel; otherwise one mismatch would carry into the checks
				// after it.
				std::copy(before.begin(), before.end(), dst.data());
				b = before;
				form.blendConstant(dst.data(), src.data(), level, n);
				kernels::scalar::BlendConstant(b.data(), src.data(), level, n);
				EXPECT_EQ(dst.Bytes(n), b) << "BlendConstant";
				std::copy(before.begin(), before.end(), dst.data());
				b = before;
				form.addWeighted(dst.data(), src.data(), w.data(), n);
				kernels::scalar::AddWeighted(b.data(), src.data(), w.data(), n);
				EXPECT_EQ(dst.Bytes(n), b) << "AddWeighted";
				std::copy(before.begin(), before.end(), dst.data());
				b = before;
				form.fadeAlternate(dst.data(), src.data(), old.data(), level, phase, n);
				kernels::scalar::FadeAlternate(b.data(), src.data(), old.data(), level, phase, n);
				EXPECT_EQ(dst.Bytes(n), b) << "FadeAlternate";
				std::copy(before.begin(), before.end(), dst.data());
				b = before;
				form.invert(dst.data(), n);
				kernels::scalar::Invert(b.data(), n);
				EXPECT_EQ(dst.Bytes(n), b) << "Invert";
			}
		}
	}
}

TEST(Kernels, VectorFormsGiveTheScalarBytesForEveryProduct) {
	// Rows holding every pair (a, b) of bytes: s = a, d = b, and weights and
	// levels running over all 256 values.
	std::vector<uint8_t> s(65536), d(65536);
	for (int i = 0; i < 65536; ++i) {
		// The index holds the pair: i = 0x1234 gives s = 0x12 and d = 0x34.
		s[static_cast<size_t>(i)] = static_cast<uint8_t>(i >> 8);
		d[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
	}
	for (const Form &form : Forms()) {
		SCOPED_TRACE(form.name);
		std::vector<uint8_t> a = d, b = d;
		// With d as the weights, the source product s * (255 - d) meets every pair of bytes.
		form.blendWeighted(a.data(), s.data(), d.data(), 65536);
		kernels::scalar::BlendWeighted(b.data(), s.data(), d.data(), 65536);
		EXPECT_EQ(a, b) << "BlendWeighted";
		a = b = d;
		// With s as the weights, d * s meets every pair, and adding s also reaches the cap: s = d
		// = 255 gives 255 + 255, held at 255.
		form.addWeighted(a.data(), s.data(), s.data(), 65536);
		kernels::scalar::AddWeighted(b.data(), s.data(), s.data(), 65536);
		EXPECT_EQ(a, b) << "AddWeighted";
		for (int level = 0; level < 256; ++level) {
			a = b = d;
			form.blendConstant(a.data(), s.data(), level, 65536);
			kernels::scalar::BlendConstant(b.data(), s.data(), level, 65536);
			// An assertion rather than an expectation: it ends the test at the first bad level
			// instead of reporting 65536-byte rows for up to 256 of them.
			ASSERT_EQ(a, b) << "BlendConstant level " << level;
			a = b = d;
			form.fadeAlternate(a.data(), s.data(), d.data(), level, level % 2, 65536);
			kernels::scalar::FadeAlternate(b.data(), s.data(), d.data(), level, level % 2, 65536);
			ASSERT_EQ(a, b) << "FadeAlternate level " << level;
		}
	}
}

TEST(Kernels, MaskBlendFormsGiveTheScalarBytes) {
	std::mt19937 gen(99);
	for (const Form &form : Forms()) {
		for (int pixels : {0, 1, 2, 5, 31, 32, 33, 63, 64, 65, 100, 257, 800}) {
			for (int round = 0; round < 24; ++round) {
				// Alpha -1 blends by the mask alone. Of the 24 rounds, six use it, three use 0,
				// three use 255 and the other twelve a random alpha.
				int alpha = round < 6 ? -1 : round < 9 ? 0 : round < 12 ? 255 : static_cast<int>(gen() % 256);
				SCOPED_TRACE(std::string(form.name) + " pixels " + std::to_string(pixels) + " alpha " +
				             std::to_string(alpha));
				int bytes = 3 * pixels;
				Row src = RandomRow(gen, bytes, round % 32), dst = RandomRow(gen, bytes, (round * 7) % 32),
				    mask = MaskRow(gen, pixels, (round * 11) % 32);
				std::vector<uint8_t> b = dst.Bytes(bytes);
				form.blendMasked(dst.data(), src.data(), mask.data(), pixels, alpha);
				kernels::scalar::BlendMasked(b.data(), src.data(), mask.data(), pixels, alpha);
				EXPECT_EQ(dst.Bytes(bytes), b);
			}
		}
	}
}

TEST(Kernels, ScalarMaskBlendReadsTheFirstByteOfEachMaskPixel) {
	// Two pixels: mask 0 (opaque) with noise in its other bytes, and mask 255
	// (transparent); then with alpha 100 the opaque pixel weighs the source by
	// M(255, 100) = 100.
	const uint8_t src[6] = {10, 20, 30, 40, 50, 60}, mask[6] = {0, 200, 255, 255, 0, 0};
	uint8_t dst[6] = {200, 201, 202, 203, 204, 205};
	kernels::scalar::BlendMasked(dst, src, mask, 2, -1);
	// The second pixel keeps 203, 204, 205 although its last two mask bytes are 0, since its first
	// byte is 255.
	EXPECT_EQ(std::vector<uint8_t>(dst, dst + 6), (std::vector<uint8_t>{10, 20, 30, 203, 204, 205}));
	uint8_t dst2[6] = {200, 200, 200, 0, 0, 0};
	kernels::scalar::BlendMasked(dst2, src, mask, 1, 100);
	// Each product is floored on its own before the sum. For c = 0 that is 1000 / 255 = 3 plus
	// 121, so 124, where a single division of 32000 by 255 would give 125.
	for (int c = 0; c < 3; ++c) EXPECT_EQ(dst2[c], M(src[c], 100) + M(200, 155)) << c;
}

TEST(Kernels, KeyedCopiesMatchThePixelByPixelForm) {
	std::mt19937 gen(4321);
	// Random pixels almost never equal a three-byte key, so the loop below plants the matches.
	const uint8_t kb = 1, kg = 2, kr = 3;
	for (int pixels : {0, 1, 15, 16, 17, 31, 32, 33, 100, 801}) {
		for (int round = 0; round < 20; ++round) {
			SCOPED_TRACE("pixels " + std::to_string(pixels) + " round " + std::to_string(round));
			int bytes = 3 * pixels;
			Row src = RandomRow(gen, bytes, round % 7);
			// Runs of key pixels, and pixels matching the key in only two bytes.
			for (int i = 0; i < pixels;) {
				// The first ten rounds use runs of at most 4 pixels, which change between key and
				// picture inside a vector block; later ones reach 40 pixels, or 120 bytes, and can
				// cover whole blocks.
				int run = 1 + static_cast<int>(gen() % (round < 10 ? 4 : 40));
				int kind = static_cast<int>(gen() % 3);
				for (int j = i; j < std::min(pixels, i + run) && kind > 0; ++j) {
					uint8_t *p = src.data() + 3 * j;
					p[0] = kb;
					p[1] = kg;
					// Kind 2 misses the key by one in the last byte, so these pixels must be
					// drawn: a pixel counts as key only when all three bytes match.
					p[2] = kind == 1 ? kr : static_cast<uint8_t>(kr + 1);
				}
				i += run;
			}
			Row dst = RandomRow(gen, bytes, round % 5);
			std::vector<uint8_t> before = dst.Bytes(bytes), b = before;
			kernels::KeyCopy(dst.data(), src.data(), pixels, kb, kg, kr);
			kernels::scalar::KeyCopy(b.data(), src.data(), pixels, kb, kg, kr);
			EXPECT_EQ(dst.Bytes(bytes), b) << "KeyCopy";
			int alpha = static_cast<int>(gen() % 256);
			std::copy(before.begin(), before.end(), dst.data());
			b = before;
			kernels::KeyBlend(dst.data(), src.data(), pixels, kb, kg, kr, alpha);
			kernels::scalar::KeyBlend(b.data(), src.data(), pixels, kb, kg, kr, alpha);
			EXPECT_EQ(dst.Bytes(bytes), b) << "KeyBlend alpha " << alpha;
		}
	}
}

// The block forms walk rows a step apart, forward or backward in memory, and
// give each row the bytes of the scalar row form; bytes between the rows
// stay as they were.
TEST(Kernels, RowBlockFormsGiveTheScalarBytesOfEachRow) {
	std::mt19937 gen(99);
	const uint8_t kb = 7, kg = 8, kr = 9;
	for (int pixels : {1, 15, 16, 21, 32, 64, 200}) {
		for (int sign : {1, -1}) {
			for (int alpha : {-1, 0, 128, 255}) {
				SCOPED_TRACE("pixels " + std::to_string(pixels) + " step sign " + std::to_string(sign) + " alpha " +
				             std::to_string(alpha));
				const int rows = 5, bytes = 3 * pixels;
				// Source rows hold the picture and its mask (the mask blend's layout).
				const int srcStride = 2 * bytes + 5, dstStride = bytes + 7;
				// The bytes between rows are random too, and whole buffers are compared at the
				// end, so a write outside a row shows up. The strides include 5 and 7 extra bytes:
				// 21 pixels give 63 bytes a row, a source stride of 131 and a destination stride
				// of 70.
				std::vector<uint8_t> src = Random(gen, srcStride * rows), dst = Random(gen, dstStride * rows);
				// The bound keeps the last three-byte write inside the buffer.
				for (int i = 0; i + 3 <= srcStride * rows; i += 3)
					if (gen() % 3 == 0) src[i] = kb, src[i + 1] = kg, src[i + 2] = kr;
				const int firstRow = sign > 0 ? 0 : rows - 1;
				// The steps are signed. Going backward with 21 pixels, the destination starts at
				// byte 4 * 70 = 280 and steps by -70 down to byte 0, so the start must be the last
				// row in memory.
				const ptrdiff_t srcStep = sign * srcStride, dstStep = sign * dstStride;
				uint8_t *d0 = nullptr;
				const uint8_t *s0 = src.data() + firstRow * srcStride;
				// Builds the expected buffer: a fresh copy of dst, with the scalar form run on one
				// row at a time, in the same row order and from the same source rows as the block
				// form.
				auto each = [&](std::vector<uint8_t> &out, auto rowForm) {
					out = dst;
					for (int r = 0; r < rows; ++r)
						rowForm(out.data() + (firstRow + sign * r) * dstStride, s0 + sign * r * srcStride);
				};
				std::vector<uint8_t> got, want;
				// KeyBlend needs a real alpha, so -1 selects the plain keyed copy. The mask blend
				// below accepts -1 and therefore runs for every alpha.
				if (alpha >= 0) {
					got = dst;
					// Taken again after each assignment, because assigning to the vector may give
					// it new storage.
					d0 = got.data() + firstRow * dstStride;
					// This form takes the row width in bytes, while the keyed and masked ones take
					// pixels.
					kernels::BlendConstantRows(d0, dstStep, s0, srcStep, alpha, bytes, rows);
					each(want, [&](uint8_t *d, const uint8_t *s) { kernels::scalar::BlendConstant(d, s, alpha, bytes); });
					EXPECT_EQ(got, want) << "BlendConstantRows";
					got = dst;
					d0 = got.data() + firstRow * dstStride;
					kernels::KeyBlendRows(d0, dstStep, s0, srcStep, pixels, kb, kg, kr, alpha, rows);
					each(want,
					     [&](uint8_t *d, const uint8_t *s) { kernels::scalar::KeyBlend(d, s, pixels, kb, kg, kr, alpha); });
					EXPECT_EQ(got, want) << "KeyBlendRows";
				} else {
					got = dst;
					d0 = got.data() + firstRow * dstStride;
					kernels::KeyCopyRows(d0, dstStep, s0, srcStep, pixels, kb, kg, kr, rows);
					each(want, [&](uint8_t *d, const uint8_t *s) { kernels::scalar::KeyCopy(d, s, pixels, kb, kg, kr); });
					EXPECT_EQ(got, want) << "KeyCopyRows";
				}
				got = dst;
				d0 = got.data() + firstRow * dstStride;
				// The mask lies in the same source row, right after the picture's bytes, so one
				// source step serves both pointers.
				kernels::BlendMaskedRows(d0, dstStep, s0, s0 + bytes, srcStep, pixels, alpha, rows);
				each(want,
				     [&](uint8_t *d, const uint8_t *s) { kernels::scalar::BlendMasked(d, s, s + bytes, pixels, alpha); });
				EXPECT_EQ(got, want) << "BlendMaskedRows";
			}
		}
	}
}

// The other comparisons take the scalar forms as their reference, so this test ties those forms to
// formulas written out independently.
TEST(Kernels, ScalarFormsFollowTheBlendFormulas) {
	std::mt19937 gen(7);
	const int n = 64;
	auto src = Random(gen, n), dst = Random(gen, n), w = Random(gen, n), old = Random(gen, n);
	auto out = dst;
	kernels::scalar::BlendWeighted(out.data(), src.data(), w.data(), n);
	// The weight belongs to the destination: w = 255 keeps it and w = 0 gives the source. The two
	// weights add up to 255, so the sum cannot pass 255.
	for (int i = 0; i < n; ++i) EXPECT_EQ(out[i], M(src[i], 255 - w[i]) + M(dst[i], w[i])) << i;
	out = dst;
	kernels::scalar::AddWeighted(out.data(), src.data(), w.data(), n);
	// The source is added whole and only the destination is weighed: dst 200, w 255 and src 100
	// give 300, capped to 255.
	for (int i = 0; i < n; ++i) EXPECT_EQ(out[i], std::min(255, M(dst[i], w[i]) + src[i])) << i;
	out = dst;
	// Phase 1 writes the odd bytes and leaves the even ones. At level 100, src 200 and old 50 give
	// 78 + 30 = 108.
	kernels::scalar::FadeAlternate(out.data(), src.data(), old.data(), 100, 1, n);
	for (int i = 0; i < n; ++i)
		EXPECT_EQ(out[i], i % 2 == 1 ? M(100, src[i]) + M(155, old[i]) : dst[i]) << i;
}

TEST(Kernels, MonochromeTintsTheAverageGrey) {
	uint8_t px[6] = {30, 60, 91, 255, 255, 255};
	// The tint is given in the pixel's byte order, so the last value, 255, goes with px[2].
	kernels::Monochrome(px, 2, 0, 0, 255);  // a red tint
	EXPECT_EQ(px[0], 0);
	EXPECT_EQ(px[1], 0);
	// The average is truncated: 181 / 3 = 60. A tint of 255 passes that grey on unchanged, and a
	// tint of 0 clears the byte.
	EXPECT_EQ(px[2], (30 + 60 + 91) / 3);
	EXPECT_EQ(px[5], 255);
}

}  // namespace
}  // namespace velmarin
