// resources/bmp24.h: 24-bit BMP files as the decoders write them and the
// archive tool reads them. Part of velmarin_resources_format.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velmarin {

inline constexpr size_t kBmpHeadersSize = 14 + 40;

inline size_t Bmp24Stride(int width) { return (static_cast<size_t>(width) * 3 + 3) & ~size_t{3}; }

// A BMP file of that size with its file and info headers written and the
// pixel rows zero.
std::vector<uint8_t> MakeBmp24(int width, int height);

// A view of the pixels of an uncompressed 24-bit BMP file image.
struct Bmp24View {
	int width = 0;
	int height = 0;
	const uint8_t *topRow = nullptr;
	ptrdiff_t rowStep = 0;  // negative for the usual bottom-up files
};
// Nothing when the bytes are not a complete uncompressed 24-bit BMP.
std::optional<Bmp24View> ParseBmp24(std::span<const uint8_t> file);

}  // namespace velmarin
