// graphics/png_reader.cpp: the built-in PNG reader over libpng.
//
// libpng's simplified interface catches its own errors; it writes the rows
// bottom-up straight into the surface when given a negative row stride.
#include <cstring>

#include <png.h>

#include "graphics/picture_formats.h"

namespace velmarin {

std::optional<Surface> ReadPng(std::span<const uint8_t> file) {
	png_image image;
	std::memset(&image, 0, sizeof image);
	image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return std::nullopt;
	const int64_t w = image.width, h = image.height;
	if (!PictureSizeFits(w, h)) {
		png_image_free(&image);
		return std::nullopt;
	}
	image.format = PNG_FORMAT_BGR;
	Surface s = CreateSurface(static_cast<int>(w), static_cast<int>(h));
	// Our choice: with no background given, transparent pixels are laid over
	// the black the surface starts with.
	if (!png_image_finish_read(&image, nullptr, s.pixels.data(), -s.stride, nullptr)) {
		png_image_free(&image);
		return std::nullopt;
	}
	return s;
}

}  // namespace velmarin
