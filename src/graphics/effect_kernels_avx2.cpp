// graphics/effect_kernels_avx2.cpp: the AVX2 forms of the row kernels.
//
// Only these functions are compiled for AVX2 (each carries the target
// attribute; the rest of the engine is built for the base instruction set),
// and the engine calls them only once HasAvx2() said yes. The file includes
// no header with inline functions of its own, so that no AVX2 copy of such a
// function can be the one the linker keeps for the rest of the engine.
//
// M(a, b) = floor(a * b / 255) is computed on 16-bit lanes as
// (a * b * 0x8081) >> 23, exact for every product below 65536. Bytes are
// split into their even and odd halves of each 16-bit lane (no unpacking),
// and every blend result is at most 255, so the halves join back by a shift.
//
// [SECTION] Helpers
// [SECTION] Kernels
#include "graphics/effect_kernels.h"

#if defined(VELMARIN_KERNELS_AVX2)
#include <immintrin.h>

#define VELMARIN_AVX2 __attribute__((target("avx2")))

namespace velmarin::kernels {

bool HasAvx2() {
	static const bool has = [] {
		__builtin_cpu_init();
		return __builtin_cpu_supports("avx2") != 0;
	}();
	return has;
}

namespace avx2 {

// [SECTION] Helpers

namespace {

VELMARIN_AVX2 inline __m256i Load(const uint8_t *p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)); }
VELMARIN_AVX2 inline void Store(uint8_t *p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), v); }

// 255 in every 16-bit lane, also the mask of the even bytes.
VELMARIN_AVX2 inline __m256i Full() { return _mm256_set1_epi16(0x00FF); }
VELMARIN_AVX2 inline __m256i Even(__m256i v) { return _mm256_and_si256(v, Full()); }
VELMARIN_AVX2 inline __m256i Odd(__m256i v) { return _mm256_srli_epi16(v, 8); }
VELMARIN_AVX2 inline __m256i Join(__m256i even, __m256i odd) {
	return _mm256_or_si256(even, _mm256_slli_epi16(odd, 8));
}

// M(a, b) on 16-bit lanes holding values 0-255.
VELMARIN_AVX2 inline __m256i Product(__m256i a, __m256i b) {
	__m256i x = _mm256_mullo_epi16(a, b);
	return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}

// M(s, i) + M(d, w) on 16-bit lanes.
VELMARIN_AVX2 inline __m256i Mix(__m256i s, __m256i i, __m256i d, __m256i w) {
	return _mm256_add_epi16(Product(s, i), Product(d, w));
}

// Bytes M(s, 255 - w) + M(d, w).
VELMARIN_AVX2 inline __m256i BlendBytes(__m256i s, __m256i d, __m256i w) {
	__m256i we = Even(w), wo = Odd(w);
	__m256i e = Mix(Even(s), _mm256_sub_epi16(Full(), we), Even(d), we);
	__m256i o = Mix(Odd(s), _mm256_sub_epi16(Full(), wo), Odd(d), wo);
	return Join(e, o);
}

// Bytes M(s, a) + M(d, b) (a and b in every 16-bit lane).
VELMARIN_AVX2 inline __m256i ConstantBytes(__m256i s, __m256i d, __m256i a, __m256i b) {
	return Join(Mix(Even(s), a, Even(d), b), Mix(Odd(s), a, Odd(d), b));
}

// The mask blend of 32 bytes from their spread mask values m: the weight of s
// is i = 255 - m, or M(255 - m, alpha) with alpha; the weight of d is 255 - i.
template <bool kAlpha>
VELMARIN_AVX2 inline __m256i MaskBytes(__m256i s, __m256i d, __m256i m, __m256i alpha) {
	__m256i ie = _mm256_sub_epi16(Full(), Even(m)), io = _mm256_sub_epi16(Full(), Odd(m));
	if constexpr (kAlpha) {
		ie = Product(ie, alpha);
		io = Product(io, alpha);
	}
	__m256i e = Mix(Even(s), ie, Even(d), _mm256_sub_epi16(Full(), ie));
	__m256i o = Mix(Odd(s), io, Odd(d), _mm256_sub_epi16(Full(), io));
	return Join(e, o);
}

// Spreads mask values over the 32 bytes at byte offset 32k of a group of 32
// pixels: each 16-byte half is shuffled from 16 mask bytes loaded from the
// first pixel it touches (so the shuffle stays inside its lane).
VELMARIN_AVX2 inline __m256i Spread(const uint8_t *mask, int lowFrom, int highFrom, __m256i pattern) {
	__m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i *>(mask + lowFrom));
	__m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i *>(mask + highFrom));
	return _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1), pattern);
}

// The three shuffle patterns, by the half's byte offset modulo 3.
#define VELMARIN_PATTERN_0 0, 0, 0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15
#define VELMARIN_PATTERN_1 0, 0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15, 15
#define VELMARIN_PATTERN_2 0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15, 15, 15

template <bool kAlpha>
VELMARIN_AVX2 void BlendMaskedRow(uint8_t *dst, const uint8_t *src, const uint8_t *mask, int pixels, int alpha) {
	// Halves at byte offsets 0, 16 | 32, 48 | 64, 80 of the group: offsets
	// modulo 3 are 0, 1 | 2, 0 | 1, 2, first pixels at bytes 0, 15 | 30, 48 | 63, 78.
	const __m256i p01 = _mm256_setr_epi8(VELMARIN_PATTERN_0, VELMARIN_PATTERN_1);
	const __m256i p20 = _mm256_setr_epi8(VELMARIN_PATTERN_2, VELMARIN_PATTERN_0);
	const __m256i p12 = _mm256_setr_epi8(VELMARIN_PATTERN_1, VELMARIN_PATTERN_2);
	const __m256i a = _mm256_set1_epi16(static_cast<short>(alpha));
	const __m256i ones = _mm256_set1_epi8(static_cast<char>(0xFF));
	// An all-zero mask copies the source unless alpha weakens it.
	const bool zeroCopies = !kAlpha || alpha == 255;
	int i = 0;
	for (; i + 32 <= pixels; i += 32) {
		const uint8_t *mp = mask + 3 * i;
		const uint8_t *sp = src + 3 * i;
		uint8_t *dp = dst + 3 * i;
		__m256i m0 = Spread(mp, 0, 15, p01), m1 = Spread(mp, 30, 48, p20), m2 = Spread(mp, 63, 78, p12);
		// Spans of a mask wholly transparent (255) leave the destination, and
		// wholly opaque ones (0) are copies.
		__m256i all = _mm256_and_si256(_mm256_and_si256(m0, m1), m2);
		if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(all, ones)) == -1) continue;
		__m256i any = _mm256_or_si256(_mm256_or_si256(m0, m1), m2);
		if (zeroCopies && _mm256_testz_si256(any, any)) {
			Store(dp, Load(sp));
			Store(dp + 32, Load(sp + 32));
			Store(dp + 64, Load(sp + 64));
			continue;
		}
		Store(dp, MaskBytes<kAlpha>(Load(sp), Load(dp), m0, a));
		Store(dp + 32, MaskBytes<kAlpha>(Load(sp + 32), Load(dp + 32), m1, a));
		Store(dp + 64, MaskBytes<kAlpha>(Load(sp + 64), Load(dp + 64), m2, a));
	}
	scalar::BlendMasked(dst + 3 * i, src + 3 * i, mask + 3 * i, pixels - i, alpha);
}

}  // namespace

// [SECTION] Kernels

VELMARIN_AVX2 void BlendWeighted(uint8_t *dst, const uint8_t *src, const uint8_t *weight, int n) {
	int i = 0;
	for (; i + 32 <= n; i += 32) Store(dst + i, BlendBytes(Load(src + i), Load(dst + i), Load(weight + i)));
	scalar::BlendWeighted(dst + i, src + i, weight + i, n - i);
}

VELMARIN_AVX2 void BlendConstant(uint8_t *dst, const uint8_t *src, int alpha, int n) {
	BlendConstantRows(dst, 0, src, 0, alpha, n, 1);
}

VELMARIN_AVX2 void BlendConstantRows(uint8_t *dst, ptrdiff_t dstStep, const uint8_t *src, ptrdiff_t srcStep, int alpha,
                                     int n, int rows) {
	const __m256i a = _mm256_set1_epi16(static_cast<short>(alpha)), b = _mm256_set1_epi16(static_cast<short>(255 - alpha));
	for (int r = 0; r < rows; ++r, dst += dstStep, src += srcStep) {
		if (n < 32) {
			scalar::BlendConstant(dst, src, alpha, n);
			continue;
		}
		// A last part block is blended as the last 32 bytes from the bytes
		// as they were and stored after the rest: where it overlaps the
		// blocks before, it stores the very bytes they stored.
		const __m256i last = ConstantBytes(Load(src + n - 32), Load(dst + n - 32), a, b);
		for (int i = 0; i + 32 <= n; i += 32) Store(dst + i, ConstantBytes(Load(src + i), Load(dst + i), a, b));
		if (n % 32) Store(dst + n - 32, last);
	}
}

VELMARIN_AVX2 void AddWeighted(uint8_t *dst, const uint8_t *src, const uint8_t *weight, int n) {
	int i = 0;
	for (; i + 32 <= n; i += 32) {
		__m256i s = Load(src + i), d = Load(dst + i), w = Load(weight + i);
		// The sums reach 510; min() brings them back to a byte.
		__m256i e = _mm256_min_epu16(_mm256_add_epi16(Product(Even(d), Even(w)), Even(s)), Full());
		__m256i o = _mm256_min_epu16(_mm256_add_epi16(Product(Odd(d), Odd(w)), Odd(s)), Full());
		Store(dst + i, Join(e, o));
	}
	scalar::AddWeighted(dst + i, src + i, weight + i, n - i);
}

VELMARIN_AVX2 void FadeAlternate(uint8_t *dst, const uint8_t *newer, const uint8_t *older, int level, int phase, int n) {
	const __m256i a = _mm256_set1_epi16(static_cast<short>(level)), b = _mm256_set1_epi16(static_cast<short>(255 - level));
	const __m256i oddBytes = _mm256_set1_epi16(static_cast<short>(0xFF00));
	int i = 0;
	// Only the bytes of the phase are computed: the even bytes of a block
	// starting at an even position are the bytes at even positions.
	if (phase == 0) {
		for (; i + 32 <= n; i += 32) {
			__m256i e = Mix(Even(Load(newer + i)), a, Even(Load(older + i)), b);
			Store(dst + i, _mm256_or_si256(_mm256_and_si256(Load(dst + i), oddBytes), e));
		}
	} else {
		for (; i + 32 <= n; i += 32) {
			__m256i o = Mix(Odd(Load(newer + i)), a, Odd(Load(older + i)), b);
			Store(dst + i, _mm256_or_si256(Even(Load(dst + i)), _mm256_slli_epi16(o, 8)));
		}
	}
	scalar::FadeAlternate(dst + i, newer + i, older + i, level, phase, n - i);
}

VELMARIN_AVX2 void Invert(uint8_t *dst, int n) {
	const __m256i ones = _mm256_set1_epi8(static_cast<char>(0xFF));
	int i = 0;
	for (; i + 32 <= n; i += 32) Store(dst + i, _mm256_xor_si256(Load(dst + i), ones));
	scalar::Invert(dst + i, n - i);
}

VELMARIN_AVX2 void BlendMasked(uint8_t *dst, const uint8_t *src, const uint8_t *mask, int pixels, int alpha) {
	if (alpha < 0) BlendMaskedRow<false>(dst, src, mask, pixels, alpha);
	else BlendMaskedRow<true>(dst, src, mask, pixels, alpha);
}

VELMARIN_AVX2 void BlendMaskedRows(uint8_t *dst, ptrdiff_t dstStep, const uint8_t *src, const uint8_t *mask,
                                   ptrdiff_t srcStep, int pixels, int alpha, int rows) {
	for (int r = 0; r < rows; ++r, dst += dstStep, src += srcStep, mask += srcStep) {
		if (alpha < 0) BlendMaskedRow<false>(dst, src, mask, pixels, alpha);
		else BlendMaskedRow<true>(dst, src, mask, pixels, alpha);
	}
}

}  // namespace avx2
}  // namespace velmarin::kernels

#endif
