// graphics/gif_reader.cpp: the first frame of a GIF file, through giflib.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "graphics/picture_formats.h"

namespace velmarin {

namespace {

// Borrows the file bytes without copying them; pos never passes bytes.size(), so the subtraction
// in ReadFromMemory cannot wrap.
struct MemoryInput {
	std::span<const uint8_t> bytes;
	size_t pos = 0;
};

// giflib's read callback. Near the end it gives a short count: asked for 16 with 10 left, it
// copies 10, and the next call returns 0. giflib takes a short count as a read error.
int ReadFromMemory(GifFileType *gif, GifByteType *out, int n) {
	auto *in = static_cast<MemoryInput *>(gif->UserData);
	size_t take = std::min(static_cast<size_t>(std::max(n, 0)), in->bytes.size() - in->pos);
	std::memcpy(out, in->bytes.data() + in->pos, take);
	in->pos += take;
	return static_cast<int>(take);
}

}  // namespace

bool IsGif(std::span<const uint8_t> file) {
	return file.size() >= 6 && std::memcmp(file.data(), "GIF8", 4) == 0;
}

// giflib keeps the address of `in`, so it must live until DGifCloseFile. A failed decode gives
// nullopt.
std::optional<Surface> ReadGif(std::span<const uint8_t> file) {
	if (!IsGif(file)) return std::nullopt;
	MemoryInput in{file};
	int error = 0;
	GifFileType *gif = DGifOpen(&in, ReadFromMemory, &error);
	if (!gif) return std::nullopt;
	std::optional<Surface> out;
	if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
		const SavedImage &frame = gif->SavedImages[0];
		const GifImageDesc &d = frame.ImageDesc;
		// The frame's own colour table wins over the global one.
		const ColorMapObject *map = d.ColorMap ? d.ColorMap : gif->SColorMap;
		const int w = gif->SWidth > 0 ? gif->SWidth : d.Width, h = gif->SHeight > 0 ? gif->SHeight : d.Height;
		if (map && PictureSizeFits(w, h)) {
			Surface s = CreateSurface(w, h);
			auto colour = [&](int index, uint8_t *px) {
				// An index outside the table leaves the pixel as it was.
				if (index < 0 || index >= map->ColorCount) return;
				const GifColorType &c = map->Colors[index];
				px[0] = c.Blue, px[1] = c.Green, px[2] = c.Red;
			};
			if (gif->SColorMap)
				for (int y = 0; y < h; ++y)
					for (int x = 0; x < w; ++x) colour(gif->SBackGroundColor, s.Row(y) + 3 * x);
			for (int y = 0; y < d.Height; ++y) {
				const int sy = d.Top + y;
				// A frame may reach past the screen; only the overlap is drawn.
				if (sy < 0 || sy >= h) continue;
				for (int x = 0; x < d.Width; ++x) {
					const int sx = d.Left + x;
					if (sx < 0 || sx >= w) continue;
					colour(frame.RasterBits[static_cast<size_t>(y) * d.Width + x], s.Row(sy) + 3 * sx);
				}
			}
			out = std::move(s);
		}
	}
	// Frees the frame and colour tables, so the pixels are copied out before this.
	DGifCloseFile(gif, &error);
	return out;
}

}  // namespace velmarin
