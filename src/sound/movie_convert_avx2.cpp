// sound/movie_convert_avx2.cpp: the AVX2 form of the window's colour
// converter, 32 pixels of two rows at a time.
//
// Only this function is compiled for AVX2 (it carries the target attribute;
// the rest of the engine is built for the base instruction set), and the
// converter calls it only once the processor said it runs AVX2. The file
// includes no header with inline functions of its own.
#include "sound/movie_convert.h"

#if defined(__x86_64__)
#include <immintrin.h>

#define VELMARIN_AVX2 __attribute__((target("avx2")))

namespace velmarin::avx2 {

namespace {

// The byte shuffles that interleave 16 blue, 16 green and 16 red bytes of a
// 128-bit lane into the 48 bytes of 16 pixels: out[k] takes byte (16k + i) / 3
// of channel (16k + i) % 3 at position i.
struct Masks {
	alignas(32) int8_t m[3][3][32];  // [out k][channel c][byte]
	constexpr Masks() : m{} {
		for (int k = 0; k < 3; ++k)
			for (int c = 0; c < 3; ++c)
				for (int i = 0; i < 32; ++i) {
					int o = 16 * k + (i & 15);
					m[k][c][i] = o % 3 == c ? static_cast<int8_t>(o / 3) : static_cast<int8_t>(-128);
				}
	}
};
constexpr Masks kMasks;

VELMARIN_AVX2 inline __m256i Mask(int k, int c) {
	return _mm256_load_si256(reinterpret_cast<const __m256i *>(kMasks.m[k][c]));
}

// Lane order: a register of 32 pixels' bytes is handled as two registers of
// 16-bit lanes, `low` holding pixels 0-7 and 16-23 and `high` pixels 8-15
// and 24-31 (the in-lane unpacks give this at no cost), so that packing them
// back gives the 32 bytes in order with no crossing of the 128-bit lanes.

// 16 chroma bytes widened to 16-bit lanes, in order (0-7, 8-15).
VELMARIN_AVX2 inline __m256i Widen(const uint8_t *p) {
	return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)));
}

// 16 chroma lanes doubled to the pixels' lane order.
VELMARIN_AVX2 inline void Double(__m256i t, __m256i &low, __m256i &high) {
	low = _mm256_unpacklo_epi16(t, t);
	high = _mm256_unpackhi_epi16(t, t);
}

// 32 channel values (low, high lane order) to 32 bytes in order.
VELMARIN_AVX2 inline __m256i Bytes(__m256i low, __m256i high) {
	return _mm256_packus_epi16(_mm256_srai_epi16(low, 6), _mm256_srai_epi16(high, 6));
}

// y' = mulhrs((Y - o) * 128, cy) on 16-bit lanes.
VELMARIN_AVX2 inline __m256i Luma(__m256i y, __m256i offset, __m256i cy) {
	return _mm256_mulhrs_epi16(_mm256_slli_epi16(_mm256_sub_epi16(y, offset), 7), cy);
}

// Output bytes 16k to 16k + 15 of each lane's 16 pixels.
VELMARIN_AVX2 inline __m256i Interleave(__m256i b, __m256i g, __m256i r, int k) {
	return _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(b, Mask(k, 0)), _mm256_shuffle_epi8(g, Mask(k, 1))),
	                       _mm256_shuffle_epi8(r, Mask(k, 2)));
}

struct Terms {
	__m256i b[2], g[2], r[2];
};

VELMARIN_AVX2 __attribute__((always_inline)) inline void Row(const uint8_t *row, const Terms &t, __m256i offset, __m256i cy,
                                                             uint8_t *dst) {
	__m256i raw = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(row)), zero = _mm256_setzero_si256();
	__m256i y0 = Luma(_mm256_unpacklo_epi8(raw, zero), offset, cy), y1 = Luma(_mm256_unpackhi_epi8(raw, zero), offset, cy);
	__m256i b = Bytes(_mm256_adds_epi16(y0, t.b[0]), _mm256_adds_epi16(y1, t.b[1]));
	__m256i g = Bytes(_mm256_adds_epi16(y0, t.g[0]), _mm256_adds_epi16(y1, t.g[1]));
	__m256i r = Bytes(_mm256_adds_epi16(y0, t.r[0]), _mm256_adds_epi16(y1, t.r[1]));
	__m256i out0 = Interleave(b, g, r, 0), out1 = Interleave(b, g, r, 1), out2 = Interleave(b, g, r, 2);
	// Lane 0 holds pixels 0-15, lane 1 pixels 16-31.
	_mm256_storeu_si256(reinterpret_cast<__m256i *>(dst), _mm256_permute2x128_si256(out0, out1, 0x20));
	_mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + 32), _mm256_permute2x128_si256(out2, out0, 0x30));
	_mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + 64), _mm256_permute2x128_si256(out1, out2, 0x31));
}

}  // namespace

VELMARIN_AVX2 void ConvertRowPair(const uint8_t *row0, const uint8_t *row1, const uint8_t *u, const uint8_t *v, int n,
                                  const YuvCoefficients &c, uint8_t *dst0, uint8_t *dst1) {
	const __m256i offset = _mm256_set1_epi16(c.offset), cy = _mm256_set1_epi16(c.cy);
	const __m256i cb = _mm256_set1_epi16(c.cb), cgu = _mm256_set1_epi16(c.cgu), cgv = _mm256_set1_epi16(c.cgv),
	              cr = _mm256_set1_epi16(c.cr);
	const __m256i centre = _mm256_set1_epi16(128), round = _mm256_set1_epi16(32);
	for (int x = 0; x < n; x += 32) {
		__m256i uu = _mm256_slli_epi16(_mm256_sub_epi16(Widen(u + x / 2), centre), 8);
		__m256i vv = _mm256_slli_epi16(_mm256_sub_epi16(Widen(v + x / 2), centre), 8);
		Terms t;
		Double(_mm256_add_epi16(_mm256_mulhrs_epi16(uu, cb), round), t.b[0], t.b[1]);
		Double(_mm256_add_epi16(_mm256_add_epi16(_mm256_mulhrs_epi16(uu, cgu), _mm256_mulhrs_epi16(vv, cgv)), round), t.g[0],
		       t.g[1]);
		Double(_mm256_add_epi16(_mm256_mulhrs_epi16(vv, cr), round), t.r[0], t.r[1]);
		Row(row0 + x, t, offset, cy, dst0 + x * 3);
		if (row1) Row(row1 + x, t, offset, cy, dst1 + x * 3);
	}
}

}  // namespace velmarin::avx2
#endif
