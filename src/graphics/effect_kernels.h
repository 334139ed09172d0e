// graphics/effect_kernels.h: the pixel loops of drawing, filters and fades.
//
// Every blend of the scene and of the transitions runs through these row
// kernels. Each has a plain scalar form (namespace scalar) and the form the
// engine calls, which picks at run time the widest form the host runs (AVX2,
// then SSE2, then scalar) and gives the very same bytes; unit tests compare
// every form with the scalar one on random rows. Rows are bytes in
// blue-green-red order; `n` counts bytes unless a name says pixels.
#pragma once
#include <cstddef>
#include <cstdint>

namespace velmarin::kernels {

// d = M(s, 255 - w) + M(d, w) for each byte, w a per-byte weight
// (the mask blend; 0 keeps s, 255 keeps d).
void BlendWeighted(uint8_t *dst, const uint8_t *src, const uint8_t *weight, int n);
// d = M(s, a) + M(d, 255 - a) for each byte.
void BlendConstant(uint8_t *dst, const uint8_t *src, int alpha, int n);
// d = min(255, M(d, w) + s): pre-multiplied colour over the destination.
void AddWeighted(uint8_t *dst, const uint8_t *src, const uint8_t *weight, int n);
// One cross-fade frame: for the bytes i (0 <= i < n) with i % 2 == phase,
// d[i] = M(a, newer[i]) + M(255 - a, older[i]); the other bytes are left.
void FadeAlternate(uint8_t *dst, const uint8_t *newer, const uint8_t *older, int level, int phase, int n);
// d = 255 - d.
void Invert(uint8_t *dst, int n);
// Grey g = (b + g + r) / 3 tinted: channels M(g, tint blue), M(g, tint green), M(g, tint red).
void Monochrome(uint8_t *dst, int pixels, uint8_t tintBlue, uint8_t tintGreen, uint8_t tintRed);
// Copies the pixels that differ from the key colour.
void KeyCopy(uint8_t *dst, const uint8_t *src, int pixels, uint8_t keyBlue, uint8_t keyGreen, uint8_t keyRed);
// The same, blending the copied pixels with alpha as BlendConstant does.
void KeyBlend(uint8_t *dst, const uint8_t *src, int pixels, uint8_t keyBlue, uint8_t keyGreen, uint8_t keyRed,
              int alpha);
// The mask blend of one row straight from the mask pixels (the mask value is
// each mask pixel's first byte): with w = m when alpha is -1, else
// w = 255 - M(255 - m, alpha), each byte becomes M(s, 255 - w) + M(d, w).
void BlendMasked(uint8_t *dst, const uint8_t *src, const uint8_t *mask, int pixels, int alpha);
// The same kernels over a block of `rows` rows of one width: row r lies at
// dst + r * dstStep and src + r * srcStep (steps in bytes, either sign; a
// mask at mask + r * srcStep), so a picture's rows go through one call.
void BlendConstantRows(uint8_t *dst, ptrdiff_t dstStep, const uint8_t *src, ptrdiff_t srcStep, int alpha, int n, int rows);
void KeyCopyRows(uint8_t *dst, ptrdiff_t dstStep, const uint8_t *src, ptrdiff_t srcStep, int pixels, uint8_t keyBlue,
                 uint8_t keyGreen, uint8_t keyRed, int rows);
void KeyBlendRows(uint8_t *dst, ptrdiff_t dstStep, const uint8_t *src, ptrdiff_t srcStep, int pixels, uint8_t keyBlue,
                  uint8_t keyGreen, uint8_t keyRed, int alpha, int rows);
void BlendMaskedRows(uint8_t *dst, ptrdiff_t dstStep, const uint8_t *src, const uint8_t *mask, ptrdiff_t srcStep, int pixels,
                     int alpha, int rows);
// Spreads a mask row (the mask value is each pixel's first byte) over all
// three bytes of each pixel: weight[3i + c] = table[mask[3i]].
void ExpandMask(uint8_t *weight, const uint8_t *mask, int pixels, const uint8_t *table);

namespace scalar {
void BlendWeighted(uint8_t *dst, const uint8_t *src, const uint8_t *weight, int n);
void BlendConstant(uint8_t *dst, const uint8_t *src, int alpha, int n);
void AddWeighted(uint8_t *dst, const uint8_t *src, const uint8_t *weight, int n);
void FadeAlternate(uint8_t *dst, const uint8_t *newer, const uint8_t *older, int level, int phase, int n);
void Invert(uint8_t *dst, int n);
void KeyCopy(uint8_t *dst, const uint8_t *src, int pixels, uint8_t keyBlue, uint8_t keyGreen, uint8_t keyRed);
void KeyBlend(uint8_t *dst, const uint8_t *src, int pixels, uint8_t keyBlue, uint8_t keyGreen, uint8_t keyRed,
              int alpha);
void BlendMasked(uint8_t *dst, const uint8_t *src, const uint8_t *mask, int pixels, int alpha);
}  // namespace scalar

// The vector forms, for the tests; call them only where the host has them.
#if defined(__SSE2__)
namespace sse2 {
void BlendWeighted(uint8_t *dst, const uint8_t *src, const uint8_t *weight, int n);
void BlendConstant(uint8_t *dst, const uint8_t *src, int alpha, int n);
void AddWeighted(uint8_t *dst, const uint8_t *src, const uint8_t *weight, int n);
void FadeAlternate(uint8_t *dst, const uint8_t *newer, const uint8_t *older, int level, int phase, int n);
void Invert(uint8_t *dst, int n);
void BlendMasked(uint8_t *dst, const uint8_t *src, const uint8_t *mask, int pixels, int alpha);
}  // namespace sse2
#endif

#if defined(__x86_64__) || defined(__i386__)
#define VELMARIN_KERNELS_AVX2 1
// True when the host runs AVX2 (asked once).
bool HasAvx2();
namespace avx2 {
void BlendWeighted(uint8_t *dst, const uint8_t *src, const uint8_t *weight, int n);
void BlendConstant(uint8_t *dst, const uint8_t *src, int alpha, int n);
void AddWeighted(uint8_t *dst, const uint8_t *src, const uint8_t *weight, int n);
void FadeAlternate(uint8_t *dst, const uint8_t *newer, const uint8_t *older, int level, int phase, int n);
void Invert(uint8_t *dst, int n);
void BlendMasked(uint8_t *dst, const uint8_t *src, const uint8_t *mask, int pixels, int alpha);
void BlendConstantRows(uint8_t *dst, ptrdiff_t dstStep, const uint8_t *src, ptrdiff_t srcStep, int alpha, int n, int rows);
void BlendMaskedRows(uint8_t *dst, ptrdiff_t dstStep, const uint8_t *src, const uint8_t *mask, ptrdiff_t srcStep, int pixels,
                     int alpha, int rows);
}  // namespace avx2
#endif

}  // namespace velmarin::kernels
