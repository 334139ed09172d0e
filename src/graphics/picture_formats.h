// graphics/picture_formats.h: the picture readers and the BMP encoder.
//
// Each reader turns the bytes of one picture file into an 8-bit or 24-bit
// Surface, or gives nothing when the bytes are not a picture it can read in
// full (a damaged or cut-short file, an unknown compression): the loader then
// treats the picture as not loaded. No reader ever reads past the bytes given.
// These functions touch no engine state, so tests and benchmarks link them alone
// (library velmarin_pictures).
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "graphics/surface.h"

namespace velmarin {

// A whole BMP file: 1, 4, 8, 16, 24 and 32 bits; RLE8, RLE4 and bitfields;
// information headers of 12, 40, 52, 56, 64, 108 and 124 bytes; top-down rows.
// 16- and 32-bit pictures come back as 24 bits, 1- and 4-bit ones as 8 bits.
std::optional<Surface> ReadBmp(std::span<const uint8_t> file);

// A device-independent bitmap given as its information block (header, masks,
// palette) and its pixel rows apart, as picture plug-ins hand them over.
std::optional<Surface> ReadDib(std::span<const uint8_t> info, std::span<const uint8_t> bits);

// The lengths of a device-independent bitmap's two blocks, from its header
// (`header` holds at least the header's own size): the information block with
// masks and palette, and the pixel rows (for RLE the header's image size).
struct DibLayout {
	size_t infoBytes = 0;
	size_t pixelBytes = 0;
};
std::optional<DibLayout> MeasureDib(std::span<const uint8_t> header);

// A JPEG file, decoded with libjpeg-turbo straight into the surface rows.
// Grey and CMYK pictures come back as 24 bits too.
std::optional<Surface> ReadJpeg(std::span<const uint8_t> file);

// A PNG file (any colour type); transparent pixels are laid over black.
std::optional<Surface> ReadPng(std::span<const uint8_t> file);

// A GIF file's first frame on its logical screen (the background colour
// around it), 24-bit; nothing when the bytes are not a readable GIF.
std::optional<Surface> ReadGif(std::span<const uint8_t> file);
// True when the bytes start with a GIF signature.
bool IsGif(std::span<const uint8_t> file);

// A picture in the engine's SPB coding: 16-bit width and height, then the
// blue, green and red planes. Bits past the end of the data read as ones, so a
// cut-short picture still comes out at its full size.
std::optional<Surface> ReadSpb(std::span<const uint8_t> data);

// The surface as an uncompressed BMP file (8-bit surfaces with their palette).
std::vector<uint8_t> EncodeBmp(const Surface &s);

}  // namespace velmarin
