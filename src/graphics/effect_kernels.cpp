// graphics/effect_kernels.cpp: the row kernels, scalar and SSE2.
//
// M(a, b) = floor(a * b / 255) is computed as (x + 1 + (x >> 8)) >> 8 with
// x = a * b; x stays below 65536, so eight products fit one SSE2 register of
// 16-bit lanes and the vector form gives exactly the scalar bytes.
//
// [SECTION] Scalar forms
// [SECTION] SSE2 forms
// [SECTION] Kernels without a vector form
#include "graphics/effect_kernels.h"

#include <algorithm>

#include "graphics/surface.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmarin::kernels {

// [SECTION] Scalar forms

namespace scalar {

void BlendWeighted(uint8_t *dst, const uint8_t *src, const uint8_t *weight, int n) {
	for (int i = 0; i < n; ++i) dst[i] = static_cast<uint8_t>(Product(src[i], 255 - weight[i]) + Product(dst[i], weight[i]));
}

void BlendConstant(uint8_t *dst, const uint8_t *src, int alpha, int n) {
	uint32_t a = static_cast<uint32_t>(alpha), b = 255 - a;
	for (int i = 0; i < n; ++i) dst[i] = static_cast<uint8_t>(Product(src[i], a) + Product(dst[i], b));
}

void AddWeighted(uint8_t *dst, const uint8_t *src, const uint8_t *weight, int n) {
	for (int i = 0; i < n; ++i) dst[i] = static_cast<uint8_t>(std::min(255, Product(dst[i], weight[i]) + src[i]));
}

void FadeAlternate(uint8_t *dst, const uint8_t *newer, const uint8_t *older, int level, int phase, int n) {
	uint32_t a = static_cast<uint32_t>(level), b = 255 - a;
	for (int i = phase; i < n; i += 2) dst[i] = static_cast<uint8_t>(Product(a, newer[i]) + Product(b, older[i]));
}

void Invert(uint8_t *dst, int n) {
	for (int i = 0; i < n; ++i) dst[i] = static_cast<uint8_t>(255 - dst[i]);
}

}  // namespace scalar

// [SECTION] SSE2 forms

#if defined(__SSE2__)

namespace {

inline __m128i Product16(__m128i a, __m128i b) {
	__m128i x = _mm_mullo_epi16(a, b);
	x = _mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8));
	return _mm_srli_epi16(x, 8);
}

inline __m128i Load(const uint8_t *p) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p)); }
inline void Store(uint8_t *p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i *>(p), v); }

}  // namespace

void BlendWeighted(uint8_t *dst, const uint8_t *src, const uint8_t *weight, int n) {
	const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
	int i = 0;
	for (; i + 16 <= n; i += 16) {
		__m128i s = Load(src + i), d = Load(dst + i), w = Load(weight + i);
		__m128i wl = _mm_unpacklo_epi8(w, zero), wh = _mm_unpackhi_epi8(w, zero);
		__m128i lo = _mm_add_epi16(Product16(_mm_unpacklo_epi8(s, zero), _mm_sub_epi16(full, wl)),
		                           Product16(_mm_unpacklo_epi8(d, zero), wl));
		__m128i hi = _mm_add_epi16(Product16(_mm_unpackhi_epi8(s, zero), _mm_sub_epi16(full, wh)),
		                           Product16(_mm_unpackhi_epi8(d, zero), wh));
		Store(dst + i, _mm_packus_epi16(lo, hi));
	}
	scalar::BlendWeighted(dst + i, src + i, weight + i, n - i);
}

void BlendConstant(uint8_t *dst, const uint8_t *src, int alpha, int n) {
	const __m128i zero = _mm_setzero_si128();
	const __m128i a = _mm_set1_epi16(static_cast<short>(alpha)), b = _mm_set1_epi16(static_cast<short>(255 - alpha));
	int i = 0;
	for (; i + 16 <= n; i += 16) {
		__m128i s = Load(src + i), d = Load(dst + i);
		__m128i lo = _mm_add_epi16(Product16(_mm_unpacklo_epi8(s, zero), a), Product16(_mm_unpacklo_epi8(d, zero), b));
		__m128i hi = _mm_add_epi16(Product16(_mm_unpackhi_epi8(s, zero), a), Product16(_mm_unpackhi_epi8(d, zero), b));
		Store(dst + i, _mm_packus_epi16(lo, hi));
	}
	scalar::BlendConstant(dst + i, src + i, alpha, n - i);
}

void AddWeighted(uint8_t *dst, const uint8_t *src, const uint8_t *weight, int n) {
	const __m128i zero = _mm_setzero_si128();
	int i = 0;
	for (; i + 16 <= n; i += 16) {
		__m128i s = Load(src + i), d = Load(dst + i), w = Load(weight + i);
		__m128i lo = _mm_add_epi16(Product16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(w, zero)),
		                           _mm_unpacklo_epi8(s, zero));
		__m128i hi = _mm_add_epi16(Product16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(w, zero)),
		                           _mm_unpackhi_epi8(s, zero));
		Store(dst + i, _mm_packus_epi16(lo, hi));  // saturates at 255 as min() does
	}
	scalar::AddWeighted(dst + i, src + i, weight + i, n - i);
}

void FadeAlternate(uint8_t *dst, const uint8_t *newer, const uint8_t *older, int level, int phase, int n) {
	const __m128i zero = _mm_setzero_si128();
	const __m128i a = _mm_set1_epi16(static_cast<short>(level)), b = _mm_set1_epi16(static_cast<short>(255 - level));
	// Bytes at even positions are the low bytes of the 16-bit lanes.
	const __m128i pick = phase == 0 ? _mm_set1_epi16(0x00FF) : _mm_set1_epi16(static_cast<short>(0xFF00));
	int i = 0;
	for (; i + 16 <= n; i += 16) {
		__m128i nw = Load(newer + i), od = Load(older + i), d = Load(dst + i);
		__m128i lo = _mm_add_epi16(Product16(_mm_unpacklo_epi8(nw, zero), a), Product16(_mm_unpacklo_epi8(od, zero), b));
		__m128i hi = _mm_add_epi16(Product16(_mm_unpackhi_epi8(nw, zero), a), Product16(_mm_unpackhi_epi8(od, zero), b));
		__m128i blend = _mm_packus_epi16(lo, hi);
		Store(dst + i, _mm_or_si128(_mm_and_si128(pick, blend), _mm_andnot_si128(pick, d)));
	}
	// The scalar tail keeps the parity of the whole row.
	scalar::FadeAlternate(dst + i, newer + i, older + i, level, phase, n - i);
}

void Invert(uint8_t *dst, int n) {
	const __m128i ones = _mm_set1_epi8(static_cast<char>(0xFF));
	int i = 0;
	for (; i + 16 <= n; i += 16) Store(dst + i, _mm_xor_si128(Load(dst + i), ones));
	scalar::Invert(dst + i, n - i);
}

#else

void BlendWeighted(uint8_t *dst, const uint8_t *src, const uint8_t *weight, int n) {
	scalar::BlendWeighted(dst, src, weight, n);
}
void BlendConstant(uint8_t *dst, const uint8_t *src, int alpha, int n) { scalar::BlendConstant(dst, src, alpha, n); }
void AddWeighted(uint8_t *dst, const uint8_t *src, const uint8_t *weight, int n) {
	scalar::AddWeighted(dst, src, weight, n);
}
void FadeAlternate(uint8_t *dst, const uint8_t *newer, const uint8_t *older, int level, int phase, int n) {
	scalar::FadeAlternate(dst, newer, older, level, phase, n);
}
void Invert(uint8_t *dst, int n) { scalar::Invert(dst, n); }

#endif

// [SECTION] Kernels without a vector form

void Monochrome(uint8_t *dst, int pixels, uint8_t tintBlue, uint8_t tintGreen, uint8_t tintRed) {
	for (int i = 0; i < pixels; ++i, dst += 3) {
		uint32_t g = (static_cast<uint32_t>(dst[0]) + dst[1] + dst[2]) / 3;
		dst[0] = Product(g, tintBlue);
		dst[1] = Product(g, tintGreen);
		dst[2] = Product(g, tintRed);
	}
}

void KeyCopy(uint8_t *dst, const uint8_t *src, int pixels, uint8_t keyBlue, uint8_t keyGreen, uint8_t keyRed) {
	for (int i = 0; i < pixels; ++i, dst += 3, src += 3) {
		if (src[0] == keyBlue && src[1] == keyGreen && src[2] == keyRed) continue;
		dst[0] = src[0];
		dst[1] = src[1];
		dst[2] = src[2];
	}
}

void KeyBlend(uint8_t *dst, const uint8_t *src, int pixels, uint8_t keyBlue, uint8_t keyGreen, uint8_t keyRed,
              int alpha) {
	uint32_t a = static_cast<uint32_t>(alpha), b = 255 - a;
	for (int i = 0; i < pixels; ++i, dst += 3, src += 3) {
		if (src[0] == keyBlue && src[1] == keyGreen && src[2] == keyRed) continue;
		for (int c = 0; c < 3; ++c) dst[c] = static_cast<uint8_t>(Product(src[c], a) + Product(dst[c], b));
	}
}

void ExpandMask(uint8_t *weight, const uint8_t *mask, int pixels, const uint8_t *table) {
	for (int i = 0; i < pixels; ++i) {
		uint8_t w = table[mask[3 * i]];
		weight[3 * i] = w;
		weight[3 * i + 1] = w;
		weight[3 * i + 2] = w;
	}
}

}  // namespace velmarin::kernels
