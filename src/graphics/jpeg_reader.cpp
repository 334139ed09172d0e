// graphics/jpeg_reader.cpp: the JPEG reader over libjpeg-turbo.
//
// libjpeg reports errors through a callback that must not return. Ours jumps
// back with longjmp, so every call into the library happens in a small
// function that sets its own jump point and holds no C++ objects with
// destructors: no C++ frame is ever unwound by the jump.
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "graphics/picture_formats.h"

namespace velmarin {
namespace {

struct JpegErrors {
	jpeg_error_mgr manager;
	std::jmp_buf jump;
	bool readingRows = false;
};

struct JpegJob {
	jpeg_decompress_struct info;
	JpegErrors errors;
	bool created = false;
	bool cmyk = false;
	bool invertedCmyk = false;  // Adobe's writers store CMYK inverted
};

void OnJpegError(j_common_ptr info) {
	JpegErrors *errors = reinterpret_cast<JpegErrors *>(info->err);
	std::longjmp(errors->jump, 1);
}
void OnJpegMessage(j_common_ptr) {}
// Mended: libjpeg makes up the rows of a file cut short (grey, after a
// warning), so a cut-short file loaded as a picture, and a few bytes that
// declare a huge picture took seconds to make up. The data ending (the file,
// or the data segment at a marker) before the last two rows of blocks is now
// a failure. The decoder reads a row of blocks
// ahead of the rows it gives (for smoothing) and reads past the data in the
// last one, so a file that lacks only its end marker warns there too: that
// one still loads.
void OnJpegWarning(j_common_ptr common, int level) {
	JpegErrors *errors = reinterpret_cast<JpegErrors *>(common->err);
	const int code = common->err->msg_code;
	if (level >= 0 || !errors->readingRows || (code != JWRN_JPEG_EOF && code != JWRN_HIT_MARKER)) return;
	auto *info = reinterpret_cast<j_decompress_ptr>(common);
	const JDIMENSION blockRows = static_cast<JDIMENSION>(2 * info->max_v_samp_factor * DCTSIZE);
	if (info->output_scanline + blockRows < info->output_height) std::longjmp(errors->jump, 1);
}

// Reads the header and starts decompression; false on any decoder error.
bool StartJpeg(JpegJob &job, const uint8_t *data, size_t size) {
	job.info.err = jpeg_std_error(&job.errors.manager);
	job.errors.manager.error_exit = OnJpegError;
	job.errors.manager.output_message = OnJpegMessage;
	job.errors.manager.emit_message = OnJpegWarning;
	if (setjmp(job.errors.jump)) return false;
	jpeg_create_decompress(&job.info);
	job.created = true;
	jpeg_mem_src(&job.info, data, static_cast<unsigned long>(size));
	jpeg_read_header(&job.info, TRUE);
	if (job.info.jpeg_color_space == JCS_CMYK || job.info.jpeg_color_space == JCS_YCCK) {
		job.cmyk = true;
		job.invertedCmyk = job.info.saw_Adobe_marker;
		job.info.out_color_space = JCS_CMYK;
	} else {
		job.info.out_color_space = JCS_EXT_BGR;
	}
	jpeg_start_decompress(&job.info);
	return true;
}

// Decodes every row. `rowFromTop(y)` is base + (height - 1 - y) * stride, the
// bottom-up layout of the surface; CMYK rows go through `scratch` first.
bool ReadJpegRows(JpegJob &job, uint8_t *base, int stride, uint8_t *scratch) {
	if (setjmp(job.errors.jump)) return false;
	const int height = static_cast<int>(job.info.output_height);
	const int width = static_cast<int>(job.info.output_width);
	job.errors.readingRows = true;
	while (job.info.output_scanline < job.info.output_height) {
		int y = static_cast<int>(job.info.output_scanline);
		uint8_t *row = base + static_cast<size_t>(height - 1 - y) * stride;
		JSAMPROW target = job.cmyk ? scratch : row;
		jpeg_read_scanlines(&job.info, &target, 1);
		if (!job.cmyk) continue;
		for (int x = 0; x < width; ++x) {
			uint32_t c = scratch[4 * x], m = scratch[4 * x + 1], yel = scratch[4 * x + 2], k = scratch[4 * x + 3];
			if (!job.invertedCmyk) c = 255 - c, m = 255 - m, yel = 255 - yel, k = 255 - k;
			row[3 * x] = Product(yel, k);
			row[3 * x + 1] = Product(m, k);
			row[3 * x + 2] = Product(c, k);
		}
	}
	job.errors.readingRows = false;
	jpeg_finish_decompress(&job.info);
	return true;
}

}  // namespace

std::optional<Surface> ReadJpeg(std::span<const uint8_t> file) {
	if (file.empty()) return std::nullopt;
	JpegJob job{};
	std::optional<Surface> result;
	if (StartJpeg(job, file.data(), file.size())) {
		const int64_t w = job.info.output_width, h = job.info.output_height;
		if (PictureSizeFits(w, h)) {
			Surface s = CreateSurface(static_cast<int>(w), static_cast<int>(h));
			std::vector<uint8_t> scratch(job.cmyk ? static_cast<size_t>(w) * 4 : 0);
			if (ReadJpegRows(job, s.pixels.data(), s.stride, scratch.data())) result = std::move(s);
		}
	}
	if (job.created) jpeg_destroy_decompress(&job.info);
	return result;
}

}  // namespace velmarin
