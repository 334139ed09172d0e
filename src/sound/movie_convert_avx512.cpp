// sound/movie_convert_avx512.cpp: the AVX-512 form of the window's colour
// converter (AVX-512BW and VBMI), 64 pixels of two rows at a time.
//
// Only this function is compiled for AVX-512 (it carries the target
// attribute), and the converter calls it only once the processor said it
// runs both extensions. The file includes no header with inline functions
// of its own.
//
// Each 128-bit lane works on 16 pixels as in the AVX2 form: the in-lane
// unpacks give the luma of pixels 0-7 and 8-15 of every lane, the doubled
// chroma matches them, and packing gives each channel's 64 bytes in order.
// Two byte permutes per 64 output bytes interleave the channels.
#include "sound/movie_convert.h"

#if defined(__x86_64__)
#include <immintrin.h>

#define VELMARIN_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi")))

namespace velmarin::avx512 {

namespace {

// For output register k, byte i is pixel (64k + i) / 3's channel (64k + i) % 3:
// `blueGreen` indexes the 128 bytes of blue then green, `red` the red bytes
// (taken where the channel is red).
struct Permutes {
	alignas(64) uint8_t blueGreen[3][64];
	alignas(64) uint8_t red[3][64];
	uint64_t redMask[3];
	constexpr Permutes() : blueGreen{}, red{}, redMask{} {
		for (int k = 0; k < 3; ++k)
			for (int i = 0; i < 64; ++i) {
				int o = 64 * k + i, p = o / 3, c = o % 3;
				blueGreen[k][i] = static_cast<uint8_t>(c == 1 ? p + 64 : p);
				red[k][i] = static_cast<uint8_t>(p);
				if (c == 2) redMask[k] |= uint64_t{1} << i;
			}
	}
};
constexpr Permutes kPermutes;

VELMARIN_AVX512 inline __m512i Load64(const uint8_t *p) { return _mm512_loadu_si512(p); }

VELMARIN_AVX512 inline __m512i Luma(__m512i y, __m512i offset, __m512i cy) {
	return _mm512_mulhrs_epi16(_mm512_slli_epi16(_mm512_sub_epi16(y, offset), 7), cy);
}

VELMARIN_AVX512 inline __m512i Bytes(__m512i low, __m512i high) {
	return _mm512_packus_epi16(_mm512_srai_epi16(low, 6), _mm512_srai_epi16(high, 6));
}

VELMARIN_AVX512 inline __m512i Interleave(__m512i b, __m512i g, __m512i r, int k) {
	__m512i t = _mm512_permutex2var_epi8(b, Load64(kPermutes.blueGreen[k]), g);
	return _mm512_mask_permutexvar_epi8(t, kPermutes.redMask[k], Load64(kPermutes.red[k]), r);
}

struct Terms {
	__m512i b[2], g[2], r[2];
};

VELMARIN_AVX512 __attribute__((always_inline)) inline void Row(const uint8_t *row, const Terms &t, __m512i offset,
                                                               __m512i cy, uint8_t *dst) {
	__m512i raw = Load64(row), zero = _mm512_setzero_si512();
	__m512i y0 = Luma(_mm512_unpacklo_epi8(raw, zero), offset, cy), y1 = Luma(_mm512_unpackhi_epi8(raw, zero), offset, cy);
	__m512i b = Bytes(_mm512_adds_epi16(y0, t.b[0]), _mm512_adds_epi16(y1, t.b[1]));
	__m512i g = Bytes(_mm512_adds_epi16(y0, t.g[0]), _mm512_adds_epi16(y1, t.g[1]));
	__m512i r = Bytes(_mm512_adds_epi16(y0, t.r[0]), _mm512_adds_epi16(y1, t.r[1]));
	_mm512_storeu_si512(dst, Interleave(b, g, r, 0));
	_mm512_storeu_si512(dst + 64, Interleave(b, g, r, 1));
	_mm512_storeu_si512(dst + 128, Interleave(b, g, r, 2));
}

VELMARIN_AVX512 inline __m512i Chroma(const uint8_t *p, __m512i centre) {
	__m512i c = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)));
	return _mm512_slli_epi16(_mm512_sub_epi16(c, centre), 8);
}

}  // namespace

VELMARIN_AVX512 void ConvertRowPair(const uint8_t *row0, const uint8_t *row1, const uint8_t *u, const uint8_t *v, int n,
                                    const YuvCoefficients &c, uint8_t *dst0, uint8_t *dst1) {
	const __m512i offset = _mm512_set1_epi16(c.offset), cy = _mm512_set1_epi16(c.cy);
	const __m512i cb = _mm512_set1_epi16(c.cb), cgu = _mm512_set1_epi16(c.cgu), cgv = _mm512_set1_epi16(c.cgv),
	              cr = _mm512_set1_epi16(c.cr);
	const __m512i centre = _mm512_set1_epi16(128), round = _mm512_set1_epi16(32);
	for (int x = 0; x < n; x += 64) {
		__m512i uu = Chroma(u + x / 2, centre), vv = Chroma(v + x / 2, centre);
		__m512i tb = _mm512_add_epi16(_mm512_mulhrs_epi16(uu, cb), round);
		__m512i tg = _mm512_add_epi16(_mm512_add_epi16(_mm512_mulhrs_epi16(uu, cgu), _mm512_mulhrs_epi16(vv, cgv)), round);
		__m512i tr = _mm512_add_epi16(_mm512_mulhrs_epi16(vv, cr), round);
		Terms t{{_mm512_unpacklo_epi16(tb, tb), _mm512_unpackhi_epi16(tb, tb)},
		        {_mm512_unpacklo_epi16(tg, tg), _mm512_unpackhi_epi16(tg, tg)},
		        {_mm512_unpacklo_epi16(tr, tr), _mm512_unpackhi_epi16(tr, tr)}};
		Row(row0 + x, t, offset, cy, dst0 + x * 3);
		if (row1) Row(row1 + x, t, offset, cy, dst1 + x * 3);
	}
}

}  // namespace velmarin::avx512
#endif
