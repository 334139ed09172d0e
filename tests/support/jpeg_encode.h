// tests/support/jpeg_encode.h: a JPEG file made with libjpeg itself, for the
// tests and benchmarks of the engine's JPEG reader.
#pragma once
#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace velmarin::test {

// Pixels are `components` bytes each, rows from the top.
inline std::vector<uint8_t> EncodeJpeg(int w, int h, int components, J_COLOR_SPACE space,
                                       const std::vector<uint8_t> &pixels, int quality = 100) {
	jpeg_compress_struct c;
	jpeg_error_mgr err;
	c.err = jpeg_std_error(&err);
	jpeg_create_compress(&c);
	unsigned char *out = nullptr;
	unsigned long size = 0;
	jpeg_mem_dest(&c, &out, &size);
	c.image_width = w;
	c.image_height = h;
	c.input_components = components;
	c.in_color_space = space;
	jpeg_set_defaults(&c);
	jpeg_set_quality(&c, quality, TRUE);
	jpeg_start_compress(&c, TRUE);
	for (int y = 0; y < h; ++y) {
		JSAMPROW row = const_cast<uint8_t *>(&pixels[static_cast<size_t>(y) * w * components]);
		jpeg_write_scanlines(&c, &row, 1);
	}
	jpeg_finish_compress(&c);
	std::vector<uint8_t> bytes(out, out + size);
	jpeg_destroy_compress(&c);
	std::free(out);
	return bytes;
}

}  // namespace velmarin::test
