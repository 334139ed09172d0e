// graphics/effect_kernels.cpp: the row kernels, scalar and SSE2, and the
// choice of form (the AVX2 forms are in effect_kernels_avx2.cpp).
//
// M(a, b) = floor(a * b / 255) is computed as (x + 1 + (x >> 8)) >> 8 with
// x = a * b; x stays below 65536, so eight products fit one SSE2 register of
// 16-bit lanes and the vector form gives exactly the scalar bytes.
//
// [SECTION] Scalar forms
// [SECTION] SSE2 forms
// [SECTION] The forms the engine calls
// [SECTION] Colour keys
// [SECTION] Kernels without a vector form
#include "graphics/effect_kernels.h"

#include <algorithm>
#include <cstring>

#include "graphics/surface.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmarin::kernels {

// [SECTION] Scalar forms

namespace scalar {

// Both products round down, so the sum is at most 255 and the cast loses nothing. It can fall one
// short: s = d = 100 with w = 100 gives 60 + 39 = 99. Weights 0 and 255 are exact.
void BlendWeighted(uint8_t *dst, const uint8_t *src, const uint8_t *weight, int n) {
	for (int i = 0; i < n; ++i) dst[i] = static_cast<uint8_t>(Product(src[i], 255 - weight[i]) + Product(dst[i], weight[i]));
}

// alpha must be 0-255; unlike BlendMasked, a negative value has no meaning here and would make b
// wrap past 255.
void BlendConstant(uint8_t *dst, const uint8_t *src, int alpha, int n) {
	uint32_t a = static_cast<uint32_t>(alpha), b = 255 - a;
	for (int i = 0; i < n; ++i) dst[i] = static_cast<uint8_t>(Product(src[i], a) + Product(dst[i], b));
}

void AddWeighted(uint8_t *dst, const uint8_t *src, const uint8_t *weight, int n) {
	// The sum can reach 510, so it is clamped before narrowing: M(200, 255) + 100 = 300 gives 255,
	// where a bare cast would leave 44.
	for (int i = 0; i < n; ++i) dst[i] = static_cast<uint8_t>(std::min(255, Product(dst[i], weight[i]) + src[i]));
}

void FadeAlternate(uint8_t *dst, const uint8_t *newer, const uint8_t *older, int level, int phase, int n) {
	uint32_t a = static_cast<uint32_t>(level), b = 255 - a;
	// phase must be 0 or 1. It is the first index written, so two calls with both phases renew
	// every byte of the row once.
	for (int i = phase; i < n; i += 2) dst[i] = static_cast<uint8_t>(Product(a, newer[i]) + Product(b, older[i]));
}

void Invert(uint8_t *dst, int n) {
	for (int i = 0; i < n; ++i) dst[i] = static_cast<uint8_t>(255 - dst[i]);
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

void BlendMasked(uint8_t *dst, const uint8_t *src, const uint8_t *mask, int pixels, int alpha) {
	for (int i = 0; i < pixels; ++i, dst += 3, src += 3, mask += 3) {
		// With alpha, the source's share 255 - m is scaled and w is what remains. For m = 55 and
		// alpha = 128 the share is M(200, 128) = 100, so w = 155.
		uint32_t w = alpha < 0 ? mask[0] : 255u - Product(255u - mask[0], static_cast<uint32_t>(alpha));
		for (int c = 0; c < 3; ++c) dst[c] = static_cast<uint8_t>(Product(src[c], 255 - w) + Product(dst[c], w));
	}
}

}  // namespace scalar

// [SECTION] SSE2 forms

#if defined(__SSE2__)

namespace sse2 {

namespace {

// Lanes must hold 0-255. The largest case just fits: 255 * 255 = 65025, plus 1 and 254 is 65280,
// and the shift gives 255. The shifts must be logical, since products above 32767 would count as
// negative in an arithmetic one.
inline __m128i Product16(__m128i a, __m128i b) {
	__m128i x = _mm_mullo_epi16(a, b);
	x = _mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8));
	return _mm_srli_epi16(x, 8);
}

// Unaligned access is needed because rows and runs may begin at any byte, such as 3 * first in
// KeyBlend.
inline __m128i Load(const uint8_t *p) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p)); }
inline void Store(uint8_t *p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i *>(p), v); }

}  // namespace

void BlendWeighted(uint8_t *dst, const uint8_t *src, const uint8_t *weight, int n) {
	const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
	int i = 0;
	// Only whole 16-byte blocks are taken, so nothing past n is read or written. For n = 40 the
	// loop stops at i = 32 and the scalar form does the last 8 bytes; a row shorter than 16 is
	// wholly scalar.
	for (; i + 16 <= n; i += 16) {
		__m128i s = Load(src + i), d = Load(dst + i), w = Load(weight + i);
		__m128i wl = _mm_unpacklo_epi8(w, zero), wh = _mm_unpackhi_epi8(w, zero);
		__m128i lo = _mm_add_epi16(Product16(_mm_unpacklo_epi8(s, zero), _mm_sub_epi16(full, wl)),
		                           Product16(_mm_unpacklo_epi8(d, zero), wl));
		__m128i hi = _mm_add_epi16(Product16(_mm_unpackhi_epi8(s, zero), _mm_sub_epi16(full, wh)),
		                           Product16(_mm_unpackhi_epi8(d, zero), wh));
		// The pack undoes the low and high unpacking in the same byte order. It reads lanes as
		// signed, which suits these sums of at most 255.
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
		// Takes the blend where pick is set and the old byte elsewhere. Blocks start at multiples
		// of 16, so lane parity equals row parity. The bytes of the other phase are written back
		// with the values just read.
		Store(dst + i, _mm_or_si128(_mm_and_si128(pick, blend), _mm_andnot_si128(pick, d)));
	}
	// The scalar tail keeps the parity of the whole row.
	scalar::FadeAlternate(dst + i, newer + i, older + i, level, phase, n - i);
}

void Invert(uint8_t *dst, int n) {
	const __m128i ones = _mm_set1_epi8(static_cast<char>(0xFF));
	int i = 0;
	// Flipping all eight bits equals 255 - d, with no borrow between bytes: 100 becomes 155.
	for (; i + 16 <= n; i += 16) Store(dst + i, _mm_xor_si128(Load(dst + i), ones));
	scalar::Invert(dst + i, n - i);
}

void BlendMasked(uint8_t *dst, const uint8_t *src, const uint8_t *mask, int pixels, int alpha) {
	// The weights are spread into a buffer on the stack, a part of the row at a time.
	constexpr int kPart = 256;
	// Room for one part, three weights per pixel. It starts uninitialised, and each pass fills the
	// first 3 * n bytes before they are read.
	uint8_t weight[3 * kPart];
	for (int done = 0; done < pixels; done += kPart) {
		// The last part may be shorter: 600 pixels run as 256, 256 and 88.
		int n = std::min(kPart, pixels - done);
		const uint8_t *m = mask + 3 * done;
		for (int i = 0; i < n; ++i) {
			uint32_t v = m[3 * i];
			uint8_t w = static_cast<uint8_t>(alpha < 0 ? v : 255u - Product(255u - v, static_cast<uint32_t>(alpha)));
			weight[3 * i] = weight[3 * i + 1] = weight[3 * i + 2] = w;
		}
		// This resolves to the SSE2 form of this namespace. A full part is 768 bytes, or 48
		// blocks, so only the last part can leave a scalar tail.
		BlendWeighted(dst + 3 * done, src + 3 * done, weight, 3 * n);
	}
}

}  // namespace sse2

#endif

// [SECTION] The forms the engine calls

#if defined(VELMARIN_KERNELS_AVX2)
#define VELMARIN_AVX2_FORM(call) \
	if (HasAvx2()) return avx2::call;
#else
#define VELMARIN_AVX2_FORM(call)
#endif
#if defined(__SSE2__)
#define VELMARIN_BASE_FORM(call) sse2::call
#else
#define VELMARIN_BASE_FORM(call) scalar::call
#endif
// Expands to two statements, the first of which may return, so it is only fit to be the whole tail
// of a void function. The AVX2 test must come first, as the base form would otherwise always run
// as well.
#define VELMARIN_FORMS(call) \
	VELMARIN_AVX2_FORM(call) \
	VELMARIN_BASE_FORM(call)

void BlendWeighted(uint8_t *dst, const uint8_t *src, const uint8_t *weight, int n) {
	VELMARIN_FORMS(BlendWeighted(dst, src, weight, n));
}
void BlendConstant(uint8_t *dst, const uint8_t *src, int alpha, int n) {
	VELMARIN_FORMS(BlendConstant(dst, src, alpha, n));
}
void AddWeighted(uint8_t *dst, const uint8_t *src, const uint8_t *weight, int n) {
	VELMARIN_FORMS(AddWeighted(dst, src, weight, n));
}
void FadeAlternate(uint8_t *dst, const uint8_t *newer, const uint8_t *older, int level, int phase, int n) {
	VELMARIN_FORMS(FadeAlternate(dst, newer, older, level, phase, n));
}
void Invert(uint8_t *dst, int n) { VELMARIN_FORMS(Invert(dst, n)); }
void BlendMasked(uint8_t *dst, const uint8_t *src, const uint8_t *mask, int pixels, int alpha) {
	VELMARIN_FORMS(BlendMasked(dst, src, mask, pixels, alpha));
}

// [SECTION] Colour keys

#if defined(__SSE2__)

namespace {

inline __m128i Load16(const uint8_t *p) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p)); }
inline void Store16(uint8_t *p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i *>(p), v); }

// 0xFF in each of the 16 bytes whose bit is set in `bits`.
inline __m128i ByteMask(uint32_t bits) {
	__m128i x = _mm_cvtsi32_si128(static_cast<int>(bits & 0xFFFF));
	x = _mm_unpacklo_epi8(x, x);   // b0 b0 b1 b1
	x = _mm_unpacklo_epi16(x, x);  // b0 x4, b1 x4
	x = _mm_unpacklo_epi32(x, x);  // b0 x8, b1 x8
	const __m128i select = _mm_set_epi8(-128, 64, 32, 16, 8, 4, 2, 1, -128, 64, 32, 16, 8, 4, 2, 1);
	return _mm_cmpeq_epi8(_mm_and_si128(x, select), select);
}

// d keeps its bytes where `keyed` has a bit (one per byte of the 48) and takes s elsewhere.
inline void Select48(uint8_t *d, const uint8_t *s, uint64_t keyed) {
	for (int k = 0; k < 3; ++k) {
		__m128i m = ByteMask(static_cast<uint32_t>(keyed >> (16 * k)));
		Store16(d + 16 * k, _mm_or_si128(_mm_and_si128(m, Load16(d + 16 * k)), _mm_andnot_si128(m, Load16(s + 16 * k))));
	}
}

// The key's three bytes repeated over the 48 bytes of sixteen pixels.
struct KeyPattern {
	__m128i p0, p1, p2;
};

KeyPattern PatternOf(uint8_t keyBlue, uint8_t keyGreen, uint8_t keyRed) {
	// Eight bytes from phase 0 (b g r b g r b g), then phase 2 (r b g ...),
	// then phase 1 (g r b ...).
	const uint64_t key = keyBlue | uint64_t{keyGreen} << 8 | uint64_t{keyRed} << 16;
	const uint64_t w0 = key | key << 24 | key << 48;
	const uint64_t w2 = key >> 16 | key << 8 | key << 32 | key << 56;
	const uint64_t w1 = key >> 8 | key << 16 | key << 40;
	return KeyPattern{_mm_set_epi64x(static_cast<int64_t>(w2), static_cast<int64_t>(w0)),
	                  _mm_set_epi64x(static_cast<int64_t>(w0), static_cast<int64_t>(w1)),
	                  _mm_set_epi64x(static_cast<int64_t>(w1), static_cast<int64_t>(w2))};
}

// Walks a row sixteen pixels at a time: runs of blocks without a key pixel
// go to run(first pixel, pixels), blocks with some key pixels (not all) to
// mixed(first pixel, one bit per byte of the block's 48 that is a key
// pixel's); returns the pixels done (the last ones, fewer than sixteen, are
// the caller's).
template <class Run, class Mixed>
inline int ForKeyBlocks(const uint8_t *src, int pixels, const KeyPattern &key, Run run, Mixed mixed) {
	constexpr uint64_t kFirstBytes = 0x249249249249;  // bit 3j: the first byte of pixel j
	int runStart = 0, base = 0;
	for (; base + 16 <= pixels; base += 16) {
		const uint8_t *s = src + 3 * base;
		uint64_t equal = static_cast<uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(Load16(s), key.p0))) |
		                 static_cast<uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(Load16(s + 16), key.p1))) << 16 |
		                 static_cast<uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(Load16(s + 32), key.p2))) << 32;
		// Pixels whose three bytes all match, spread back over their bytes.
		uint64_t keyed = equal & (equal >> 1) & (equal >> 2) & kFirstBytes;
		if (keyed == 0) continue;  // the run goes on
		if (base > runStart) run(runStart, base - runStart);
		runStart = base + 16;
		if (keyed != kFirstBytes) mixed(base, keyed | keyed << 1 | keyed << 2);
	}
	if (base > runStart) run(runStart, base - runStart);
	return base;
}

}  // namespace

void KeyCopyRows(uint8_t *dst, ptrdiff_t dstStep, const uint8_t *src, ptrdiff_t srcStep, int pixels, uint8_t keyBlue,
                 uint8_t keyGreen, uint8_t keyRed, int rows) {
	const KeyPattern key = PatternOf(keyBlue, keyGreen, keyRed);
	for (int r = 0; r < rows; ++r, dst += dstStep, src += srcStep) {
		int done = ForKeyBlocks(
		    src, pixels, key,
		    [&](int first, int count) { std::memcpy(dst + 3 * first, src + 3 * first, 3 * static_cast<size_t>(count)); },
		    [&](int first, uint64_t keyed) { Select48(dst + 3 * first, src + 3 * first, keyed); });
		scalar::KeyCopy(dst + 3 * done, src + 3 * done, pixels - done, keyBlue, keyGreen, keyRed);
	}
}

void KeyBlendRows(uint8_t *dst, ptrdiff_t dstStep, const uint8_t *src, ptrdiff_t srcStep, int pixels, uint8_t keyBlue,
                  uint8_t keyGreen, uint8_t keyRed, int alpha, int rows) {
	const KeyPattern key = PatternOf(keyBlue, keyGreen, keyRed);
	for (int r = 0; r < rows; ++r, dst += dstStep, src += srcStep) {
		int done = ForKeyBlocks(
		    src, pixels, key,
		    [&](int first, int count) { BlendConstant(dst + 3 * first, src + 3 * first, alpha, 3 * count); },
		    [&](int first, uint64_t keyed) {
			    uint8_t blended[48];
			    std::memcpy(blended, dst + 3 * first, 48);
			    sse2::BlendConstant(blended, src + 3 * first, alpha, 48);
			    Select48(dst + 3 * first, blended, keyed);
		    });
		scalar::KeyBlend(dst + 3 * done, src + 3 * done, pixels - done, keyBlue, keyGreen, keyRed, alpha);
	}
}

#else

void KeyCopyRows(uint8_t *dst, ptrdiff_t dstStep, const uint8_t *src, ptrdiff_t srcStep, int pixels, uint8_t keyBlue,
                 uint8_t keyGreen, uint8_t keyRed, int rows) {
	for (int r = 0; r < rows; ++r, dst += dstStep, src += srcStep)
		scalar::KeyCopy(dst, src, pixels, keyBlue, keyGreen, keyRed);
}

void KeyBlendRows(uint8_t *dst, ptrdiff_t dstStep, const uint8_t *src, ptrdiff_t srcStep, int pixels, uint8_t keyBlue,
                  uint8_t keyGreen, uint8_t keyRed, int alpha, int rows) {
	for (int r = 0; r < rows; ++r, dst += dstStep, src += srcStep)
		scalar::KeyBlend(dst, src, pixels, keyBlue, keyGreen, keyRed, alpha);
}

#endif

void KeyCopy(uint8_t *dst, const uint8_t *src, int pixels, uint8_t keyBlue, uint8_t keyGreen, uint8_t keyRed) {
	KeyCopyRows(dst, 0, src, 0, pixels, keyBlue, keyGreen, keyRed, 1);
}

void KeyBlend(uint8_t *dst, const uint8_t *src, int pixels, uint8_t keyBlue, uint8_t keyGreen, uint8_t keyRed,
              int alpha) {
	KeyBlendRows(dst, 0, src, 0, pixels, keyBlue, keyGreen, keyRed, alpha, 1);
}

void BlendConstantRows(uint8_t *dst, ptrdiff_t dstStep, const uint8_t *src, ptrdiff_t srcStep, int alpha, int n, int rows) {
#if defined(VELMARIN_KERNELS_AVX2)
	if (HasAvx2()) return avx2::BlendConstantRows(dst, dstStep, src, srcStep, alpha, n, rows);
#endif
	for (int r = 0; r < rows; ++r, dst += dstStep, src += srcStep) VELMARIN_BASE_FORM(BlendConstant(dst, src, alpha, n));
}

void BlendMaskedRows(uint8_t *dst, ptrdiff_t dstStep, const uint8_t *src, const uint8_t *mask, ptrdiff_t srcStep, int pixels,
                     int alpha, int rows) {
#if defined(VELMARIN_KERNELS_AVX2)
	if (HasAvx2()) return avx2::BlendMaskedRows(dst, dstStep, src, mask, srcStep, pixels, alpha, rows);
#endif
	for (int r = 0; r < rows; ++r, dst += dstStep, src += srcStep, mask += srcStep)
		VELMARIN_BASE_FORM(BlendMasked(dst, src, mask, pixels, alpha));
}

// [SECTION] Kernels without a vector form

void Monochrome(uint8_t *dst, int pixels, uint8_t tintBlue, uint8_t tintGreen, uint8_t tintRed) {
	for (int i = 0; i < pixels; ++i, dst += 3) {
		// The mean is taken before any channel is overwritten. A pixel of 30, 60, 90 gives g = 60,
		// and a tint of 128 makes that channel 30.
		uint32_t g = (static_cast<uint32_t>(dst[0]) + dst[1] + dst[2]) / 3;
		dst[0] = Product(g, tintBlue);
		dst[1] = Product(g, tintGreen);
		dst[2] = Product(g, tintRed);
	}
}

void ExpandMask(uint8_t *weight, const uint8_t *mask, int pixels, const uint8_t *table) {
	for (int i = 0; i < pixels; ++i) {
		// Any byte can be the index, so table needs 256 entries. weight receives 3 * pixels bytes,
		// the per-byte layout BlendWeighted and AddWeighted read.
		uint8_t w = table[mask[3 * i]];
		weight[3 * i] = w;
		weight[3 * i + 1] = w;
		weight[3 * i + 2] = w;
	}
}

}  // namespace velmarin::kernels
