// Picture decoding for an 800 x 600 picture, in one run: our JPEG reader
// beside libjpeg-turbo's own decode of the same file, an LZSS-packed BMP
// member from an archive to a surface, the PNG reader, and a memcpy of the
// decoded bytes as the floor. Each benchmark checks what it decoded after its
// loop (the lossless ones against the source pixels, our JPEG reader against
// libjpeg's own decode) and reports an error instead of a speed when it is wrong.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include <jpeglib.h>
#include <png.h>

#include "app/engine.h"
#include "graphics/picture_formats.h"
#include "platform/platform.h"
#include "resources/archive.h"
#include "support/jpeg_encode.h"

namespace velmarin {
namespace {

constexpr int kWidth = 800, kHeight = 600;

std::vector<uint8_t> PictureRgb() {
	std::vector<uint8_t> p;
	p.reserve(kWidth * kHeight * 3);
	for (int y = 0; y < kHeight; ++y)
		for (int x = 0; x < kWidth; ++x)
			p.insert(p.end(), {static_cast<uint8_t>(x ^ y), static_cast<uint8_t>(x * 3 + y), static_cast<uint8_t>((x / 50) * 40)});
	return p;
}

// Whether a decoded surface holds `rgb` (blue, green, red in each pixel).
bool HoldsRgb(const std::optional<Surface> &s, const std::vector<uint8_t> &rgb) {
	if (!s || s->width != kWidth || s->height != kHeight || s->depth != 24) return false;
	for (int y = 0; y < kHeight; ++y) {
		const uint8_t *row = s->Row(y), *want = &rgb[static_cast<size_t>(y) * kWidth * 3];
		for (int x = 0; x < kWidth * 3; x += 3)
			if (row[x] != want[x + 2] || row[x + 1] != want[x + 1] || row[x + 2] != want[x]) return false;
	}
	return true;
}

std::vector<uint8_t> JpegFile() { return test::EncodeJpeg(kWidth, kHeight, 3, JCS_RGB, PictureRgb(), 90); }

std::vector<uint8_t> PngFile() {
	std::vector<uint8_t> rgb = PictureRgb();
	png_image image;
	std::memset(&image, 0, sizeof image);
	image.version = PNG_IMAGE_VERSION;
	image.width = kWidth;
	image.height = kHeight;
	image.format = PNG_FORMAT_RGB;
	png_alloc_size_t size = 0;
	png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
	std::vector<uint8_t> out(size);
	png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr);
	out.resize(size);
	return out;
}

// The file decoded by libjpeg alone into a new buffer (as our reader makes a new
// surface): rows of blue, green, red from the top.
std::vector<uint8_t> LibjpegDecode(const std::vector<uint8_t> &file) {
	std::vector<uint8_t> out(kWidth * kHeight * 3);
	jpeg_decompress_struct d;
	jpeg_error_mgr err;
	d.err = jpeg_std_error(&err);
	jpeg_create_decompress(&d);
	jpeg_mem_src(&d, file.data(), file.size());
	jpeg_read_header(&d, TRUE);
	d.out_color_space = JCS_EXT_BGR;
	jpeg_start_decompress(&d);
	while (d.output_scanline < d.output_height) {
		JSAMPROW row = &out[static_cast<size_t>(d.output_scanline) * kWidth * 3];
		jpeg_read_scanlines(&d, &row, 1);
	}
	jpeg_finish_decompress(&d);
	jpeg_destroy_decompress(&d);
	return out;
}

// Our reader's surface against libjpeg's own rows (blue, green, red from the top).
bool SameAsLibjpeg(const std::optional<Surface> &s, const std::vector<uint8_t> &bgr) {
	if (!s || s->width != kWidth || s->height != kHeight || s->depth != 24) return false;
	for (int y = 0; y < kHeight; ++y)
		if (std::memcmp(s->Row(y), &bgr[static_cast<size_t>(y) * kWidth * 3], kWidth * 3) != 0) return false;
	return true;
}

void BM_JpegOurReader(benchmark::State &state) {
	const std::vector<uint8_t> file = JpegFile();
	std::optional<Surface> s;
	for (auto _ : state) {
		s = ReadJpeg(file);
		benchmark::DoNotOptimize(s);
	}
	if (!SameAsLibjpeg(s, LibjpegDecode(file))) state.SkipWithError("our JPEG reader decoded wrongly");
	state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 3);
}
BENCHMARK(BM_JpegOurReader);

void BM_JpegLibjpegAlone(benchmark::State &state) {
	const std::vector<uint8_t> file = JpegFile();
	std::vector<uint8_t> out;
	for (auto _ : state) {
		out = LibjpegDecode(file);
		benchmark::DoNotOptimize(out.data());
	}
	// Lossy, and the picture's sharp edges ring: the mean difference from the
	// source picture stays small (about 4; a failed decode gives about 100).
	std::vector<uint8_t> rgb = PictureRgb();
	double total = 0;
	for (size_t i = 0; i < out.size(); i += 3)
		for (int c = 0; c < 3; ++c) total += std::abs(out[i + c] - rgb[i + 2 - c]);
	if (out.size() != rgb.size() || total / static_cast<double>(out.size()) > 8)
		state.SkipWithError("libjpeg's decode is far from the source picture");
	state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 3);
}
BENCHMARK(BM_JpegLibjpegAlone);

void BM_PngOurReader(benchmark::State &state) {
	const std::vector<uint8_t> file = PngFile();
	std::optional<Surface> s;
	for (auto _ : state) {
		s = ReadPng(file);
		benchmark::DoNotOptimize(s);
	}
	if (!HoldsRgb(s, PictureRgb())) state.SkipWithError("our PNG reader decoded wrongly");
	state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 3);
}
BENCHMARK(BM_PngOurReader);

// An arc.kro holding pic.bmp as an LZSS member of literals (a 1 bit, then the byte).
std::vector<uint8_t> ArchiveWithLzssBmp(size_t &bmpBytes) {
	Surface s = CreateSurface(kWidth, kHeight);
	std::vector<uint8_t> rgb = PictureRgb();
	for (int y = 0; y < kHeight; ++y) std::memcpy(s.Row(y), &rgb[static_cast<size_t>(y) * kWidth * 3], kWidth * 3);
	const std::vector<uint8_t> bmp = EncodeBmp(s);
	bmpBytes = bmp.size();
	std::vector<uint8_t> packed;
	uint32_t acc = 0;
	int bits = 0;
	auto put = [&](uint32_t v, int n) {
		acc = acc << n | v;
		bits += n;
		while (bits >= 8) packed.push_back(static_cast<uint8_t>(acc >> (bits - 8))), bits -= 8;
		acc &= (1u << bits) - 1;
	};
	for (uint8_t b : bmp) put(0x100u | b, 9);
	if (bits > 0) put(0, 8 - bits);  // zero bits then read as a copy cut short
	const char name[] = "pic.bmp";
	std::vector<uint8_t> arc;
	auto be = [&](uint32_t v, int n) {
		for (int i = n - 1; i >= 0; --i) arc.push_back(static_cast<uint8_t>(v >> (8 * i)));
	};
	const uint32_t dataStart = 6 + sizeof name + 1 + 12;
	be(1, 2);
	be(dataStart, 4);
	arc.insert(arc.end(), name, name + sizeof name);
	arc.push_back(2);
	be(0, 4);
	be(static_cast<uint32_t>(packed.size()), 4);
	be(static_cast<uint32_t>(bmp.size()), 4);
	arc.insert(arc.end(), packed.begin(), packed.end());
	return arc;
}

void BM_LzssBmpMemberToSurface(benchmark::State &state) {
	namespace fs = std::filesystem;
	fs::path folder = fs::temp_directory_path() / "velmarin-picture-bench";
	fs::create_directories(folder);
	size_t bmpBytes = 0;
	const std::vector<uint8_t> arc = ArchiveWithLzssBmp(bmpBytes);
	FILE *f = std::fopen((folder / "arc.kro").c_str(), "wb");
	std::fwrite(arc.data(), 1, arc.size(), f);
	std::fclose(f);
	std::string error;
	platform::Options options;
	options.headless = true;
	platform::Start(options, error);
	platform::EnterGameFolder(folder.string(), error);
	auto e = std::make_unique<Engine>();
	std::optional<MemberLocation> where = LocateMember(*e, "pic.bmp");
	if (!where) {
		state.SkipWithError("the archive layer finds no members yet");
		return;
	}
	std::optional<Surface> s;
	for (auto _ : state) {
		s = ReadBmp(ReadMember(*e, *where, "pic.bmp"));
		benchmark::DoNotOptimize(s);
	}
	// The surface holds the picture's bytes as they were copied in (red first).
	std::vector<uint8_t> rgb = PictureRgb(), swapped(rgb.size());
	for (size_t i = 0; i < rgb.size(); i += 3) swapped[i] = rgb[i + 2], swapped[i + 1] = rgb[i + 1], swapped[i + 2] = rgb[i];
	if (!HoldsRgb(s, swapped)) state.SkipWithError("the LZSS member decoded wrongly");
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bmpBytes));
}
BENCHMARK(BM_LzssBmpMemberToSurface);

void BM_MemcpyOfTheDecodedBytes(benchmark::State &state) {
	std::vector<uint8_t> from(kWidth * kHeight * 3, 1), to(from.size());
	for (auto _ : state) {
		std::memcpy(to.data(), from.data(), from.size());
		benchmark::DoNotOptimize(to.data());
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(from.size()));
}
BENCHMARK(BM_MemcpyOfTheDecodedBytes);

}  // namespace
}  // namespace velmarin
