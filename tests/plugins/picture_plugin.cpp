// A picture plug-in for the tests: GetPicture reads a "TPIC" file (the magic,
// then a width and a height byte, then RGB triples top-down) from a file name
// (flag 0) or from memory (flag 1), and answers with a 24-bit bottom-up DIB:
// the information block and the pixel block, each malloc'd.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int Decode(const uint8_t *data, long size, void **info, void **bits) {
	if (size < 6 || std::memcmp(data, "TPIC", 4) != 0) return 2;
	int w = data[4], h = data[5];
	if (w == 0 || h == 0 || size < 6 + 3L * w * h) return 2;
	int stride = (w * 3 + 3) / 4 * 4;
	auto *header = static_cast<uint8_t *>(std::calloc(1, 40));
	auto *pixels = static_cast<uint8_t *>(std::calloc(static_cast<size_t>(stride) * h, 1));
	auto put32 = [&](int at, uint32_t v) { std::memcpy(header + at, &v, 4); };
	put32(0, 40);
	put32(4, static_cast<uint32_t>(w));
	put32(8, static_cast<uint32_t>(h));
	header[12] = 1;   // planes
	header[14] = 24;  // bits per pixel
	put32(20, static_cast<uint32_t>(stride * h));
	for (int y = 0; y < h; ++y) {
		const uint8_t *src = data + 6 + 3 * w * y;
		uint8_t *dst = pixels + static_cast<size_t>(h - 1 - y) * stride;
		for (int x = 0; x < w; ++x) {
			dst[3 * x] = src[3 * x + 2];
			dst[3 * x + 1] = src[3 * x + 1];
			dst[3 * x + 2] = src[3 * x];
		}
	}
	*info = header;
	*bits = pixels;
	return 0;
}

}  // namespace

extern "C" int GetPicture(const char *buf, long len, unsigned int flag, void **info, void **bits, void *, long) {
	if ((flag & 7) == 1) return Decode(reinterpret_cast<const uint8_t *>(buf), len, info, bits);
	FILE *f = std::fopen(buf, "rb");
	if (!f) return 2;
	std::vector<uint8_t> data;
	int c;
	while ((c = std::fgetc(f)) != EOF) data.push_back(static_cast<uint8_t>(c));
	std::fclose(f);
	return Decode(data.data(), static_cast<long>(data.size()), info, bits);
}
