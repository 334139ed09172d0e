// tests/fuzz/make_seeds.cpp: the seed inputs of every fuzz target, from the
// tests' fixtures (the end-to-end cases' scripts, archives, pictures and data
// files) and from small files made here with the engine's own writers.
//
//   fuzz_seeds REPOSITORY OUTPUT
//
// writes OUTPUT/<target>/<n> for each target of tests/fuzz/targets, and
// OUTPUT/<target>.dict, libFuzzer's dictionary, for the script targets: every
// keyword of tests/unit/script/keyword_list.h and the script's marks.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "graphics/picture_formats.h"
#include "resources/archive_format.h"
#include "resources/lzss.h"
#include "resources/spb.h"
#include "support/jpeg_encode.h"
#include "unit/graphics/bmp_fixture.h"

namespace fs = std::filesystem;
using namespace velmarin;
using Bytes = std::vector<uint8_t>;

namespace {

// Set once in main before anything is written; Seed and WriteDictionaries both build their paths
// on it.
fs::path gOut;
// The next free file number of each target, which is also how many seeds it has so far. A target
// not yet seen starts at 0. main reads the counts for its caps and for the closing summary.
std::map<std::string, int> gCount;

void Seed(const std::string &target, std::string_view bytes) {
	fs::create_directories(gOut / target);
	std::ofstream(gOut / target / std::to_string(gCount[target]++), std::ios::binary)
		.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
// Puts one mode byte ahead of the input. The byte is part of the seed file, so a mode of 1 and the
// text abc make a file of four bytes.
void Seed(const std::string &target, char mode, std::string_view bytes) {
	Seed(target, std::string(1, mode) + std::string(bytes));
}
std::string Str(const Bytes &b) { return std::string(b.begin(), b.end()); }

std::string ReadFile(const fs::path &p) {
	std::ifstream in(p, std::ios::binary);
	std::ostringstream s;
	s << in.rdbuf();
	return s.str();
}

// Changes ASCII letters only, independent of the locale, so an extension such as .BMP matches the
// lower-case names main compares with.
std::string Lower(std::string s) {
	for (char &c : s)
		if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
	return s;
}

// Image tags the cases' scripts write: quoted strings that start like one.
void HarvestTags(const std::string &script, std::vector<std::string> &tags) {
	size_t at = 0;
	while ((at = script.find('"', at)) != std::string::npos) {
		size_t end = script.find('"', at + 1);
		if (end == std::string::npos) break;
		std::string s = script.substr(at + 1, end - at - 1);
		// The cap counts the whole list, including the 11 tags main starts with, so at most 189
		// are harvested over all scripts together.
		if (!s.empty() && (s[0] == ':' || s[0] == '<' || s[0] == '*') && s.size() < 200 && tags.size() < 200)
			tags.push_back(s);
		// Continues after the closing quote. Starting on it would take the text between two
		// strings for a string of its own.
		at = end + 1;
	}
}

Surface Gradient(int w, int h) {
	Surface s = CreateSurface(w, h);
	for (int y = 0; y < h; ++y)
		for (int x = 0; x < w; ++x) {
			uint8_t *p = s.Row(y) + 3 * x;
			// The cast keeps the low eight bits, so wide pictures wrap: at x = 7 the first byte is
			// 280 - 256 = 24.
			p[0] = static_cast<uint8_t>(x * 40), p[1] = static_cast<uint8_t>(y * 30), p[2] = static_cast<uint8_t>(x ^ y);
		}
	return s;
}

Bytes SpbOf(int w, int h) {
	Surface s = Gradient(w, h);
	return EncodeSpb(w, h, s.Row(0), -static_cast<ptrdiff_t>(s.stride));
}

std::vector<Bytes> BmpVariants() {
	using test::BmpLayout;
	using test::MakeBmp;
	std::vector<Bytes> out;
	Bytes palette;
	// Sixteen entries of four bytes; entry 3 is 48, 207, 3, 0. The 1-bit picture below takes just
	// the first two entries, 8 bytes.
	for (int i = 0; i < 16; ++i) palette.insert(palette.end(), {uint8_t(i * 16), uint8_t(255 - i * 16), uint8_t(i), 0});
	BmpLayout b;
	// The pixel data of these layouts suits 3 by 2 pixels. BMP rows are padded to a multiple of
	// four bytes, so a row takes 12 bytes at 24 bits (9 padded) and at 32 bits, 8 at 16 bits (6
	// padded) and 4 at 8 bits or fewer.
	b.depth = 24, b.pixels = Bytes(2 * 12, 0x5A);
	out.push_back(MakeBmp(b));
	b.headerSize = 12, b.pixels = Bytes(2 * 12, 0x33);
	out.push_back(MakeBmp(b));
	for (uint32_t header : {52u, 56u, 64u, 108u, 124u}) {
		BmpLayout h;
		h.headerSize = header, h.pixels = Bytes(2 * 12, 0x21);
		out.push_back(MakeBmp(h));
	}
	BmpLayout p1;
	// One bit a pixel, highest bit first: 0xA0 gives 1, 0, 1 and 0x40 gives 0, 1, 0. The other
	// three bytes of each row are padding.
	p1.depth = 1, p1.palette = Bytes(palette.begin(), palette.begin() + 8), p1.pixels = {0xA0, 0, 0, 0, 0x40, 0, 0, 0};
	out.push_back(MakeBmp(p1));
	BmpLayout p4;
	p4.depth = 4, p4.palette = palette, p4.pixels = {0x12, 0x30, 0, 0, 0x45, 0x60, 0, 0};
	out.push_back(MakeBmp(p4));
	BmpLayout p8;
	// An 8-bit BMP is taken to have 256 palette entries unless its header gives a count, so the
	// count has to match the 16 entries supplied.
	p8.depth = 8, p8.palette = palette, p8.coloursUsed = 16, p8.pixels = {1, 2, 3, 0, 4, 5, 6, 0};
	out.push_back(MakeBmp(p8));
	BmpLayout rle8 = p8;
	// RLE8 pairs of count and index: three pixels of 1, end of line (0, 0), two of 4 and one of 5,
	// end of line, end of bitmap (0, 1).
	rle8.compression = 1, rle8.pixels = {3, 1, 0, 0, 2, 4, 1, 5, 0, 0, 0, 1};
	out.push_back(MakeBmp(rle8));
	BmpLayout rle4 = p4;
	// Covers both RLE4 forms. The run 3, 0x12 alternates the two nibbles into 1, 2, 1; the pair 0,
	// 3 announces three literal pixels, 4, 5, 6, held in 0x45, 0x60.
	rle4.compression = 2, rle4.pixels = {3, 0x12, 0, 0, 0, 3, 0x45, 0x60, 0, 0, 0, 1};
	out.push_back(MakeBmp(rle4));
	BmpLayout b16;
	b16.depth = 16, b16.pixels = Bytes(2 * 8, 0x7C);
	out.push_back(MakeBmp(b16));
	BmpLayout bf16 = b16;
	bf16.compression = 3, bf16.masks = {0xF800, 0x07E0, 0x001F};
	out.push_back(MakeBmp(bf16));
	BmpLayout b32;
	b32.depth = 32, b32.pixels = Bytes(2 * 12, 0x44);
	out.push_back(MakeBmp(b32));
	BmpLayout bf32 = b32;
	// The fourth mask is for alpha; the 56-byte header has a field for it, where the 52-byte one
	// ends after red, green and blue.
	bf32.compression = 3, bf32.headerSize = 56, bf32.masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
	out.push_back(MakeBmp(bf32));
	BmpLayout down = b;
	// The copied layout still has the 12-byte header set earlier, whose height field is unsigned.
	// A negative height, meaning rows stored from the top down, needs the 40-byte header.
	down.headerSize = 40, down.height = -2;
	out.push_back(MakeBmp(down));
	out.push_back(EncodeBmp(Gradient(7, 5)));
	return out;
}

std::vector<Bytes> JpegVariants() {
	std::vector<Bytes> out;
	// Each buffer holds width * height * components bytes, matching the calls below. The 16 by 9
	// and 5 by 3 pictures do not fill whole 8 by 8 blocks, so their edge blocks are partial.
	Bytes rgb(8 * 8 * 3), grey(16 * 9), cmyk(5 * 3 * 4);
	for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 7);
	for (size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<uint8_t>(i * 3);
	for (size_t i = 0; i < cmyk.size(); ++i) cmyk[i] = static_cast<uint8_t>(i * 11);
	out.push_back(test::EncodeJpeg(8, 8, 3, JCS_RGB, rgb, 90));
	out.push_back(test::EncodeJpeg(16, 9, 1, JCS_GRAYSCALE, grey, 50));
	out.push_back(test::EncodeJpeg(5, 3, 4, JCS_CMYK, cmyk, 75));
	return out;
}

// Archives of both formats with every method and the names that must never
// leave the output folder.
std::vector<std::pair<char, Bytes>> ArchiveVariants() {
	std::vector<std::pair<char, Bytes>> out;
	Bytes bmp = EncodeBmp(Gradient(4, 3));
	Bytes text(200, 'a');
	// The loop below picks the packing by position: name 0 is LZSS, name 6 is SPB, the others are
	// stored. A name inserted earlier in the list shifts those roles. In CP932 the second byte of
	// ソ is 0x5C, the same as a backslash, so a bytewise search for separators would split the
	// character.
	std::vector<std::string> names = {"bg\\sky.bmp", "..\\up.txt", "\\abs.txt", "/root.txt",
	                                  Sj("ソ\\表.txt"), std::string(300, 'n') + ".txt", "a/b/c.spb", "x.ogg"};
	std::vector<ArchiveWriteEntry> entries;
	// Runs parallel to entries: element i is the packed content of entry i, so both must grow
	// together.
	std::vector<Bytes> data;
	for (size_t i = 0; i < names.size(); ++i) {
		ArchiveWriteEntry e;
		e.name = names[i];
		if (i == 0) {
			e.method = kMethodLzss, e.unpackedSize = static_cast<uint32_t>(bmp.size());
			data.push_back(EncodeLzss(bmp));
		} else if (i == 6) {
			e.method = kMethodSpb, e.unpackedSize = 0;
			data.push_back(SpbOf(4, 3));
		} else {
			e.method = kMethodStored, e.unpackedSize = static_cast<uint32_t>(text.size());
			data.push_back(text);
		}
		entries.push_back(e);
	}
	for (uint32_t leading = 0; leading < 4; ++leading)
		out.emplace_back(static_cast<char>(leading), BuildArchiveBytes(ArchiveFormat::Kro, leading, entries, data));
	// Overwrites the methods in place, so it has to follow the Kro loop. The data stays as it was:
	// entries 0 and 6 still carry their LZSS and SPB bytes, now marked as stored.
	for (ArchiveWriteEntry &e : entries) e.method = kMethodStored;
	out.emplace_back('\4', BuildArchiveBytes(ArchiveFormat::Una, 0, entries, data));
	return out;
}

void WriteDictionaries(const fs::path &repo) {
	std::string list = ReadFile(repo / "tests/unit/script/keyword_list.h");
	std::vector<std::string> words;
	for (size_t at = 0; (at = list.find('"', at)) != std::string::npos;) {
		size_t end = list.find('"', at + 1);
		if (end == std::string::npos) break;
		words.push_back(list.substr(at + 1, end - at - 1));
		at = end + 1;
	}
	// As libFuzzer's dictionary writes them: a backslash and a quote escaped, \xNN for a byte.
	const char *marks[] = {"%", "$", "?", "*", ",", ":", "@", "\\\\", "~", "[", "]", ";", "\\\"", "(", ")", "==", "!=",
	                       "<=", ">=", "&&", "||", " mod ", "#ff0000", ":l;", ":a;", ":c;", ":s/20,20,0", "<b 128>",
	                       "\\x0a", "a.bmp", "in.csv", "*start", "goto *start", "\\x81\\x75", "\\x83\\x5c"};
	for (const char *target : {"statements", "expression", "script_loader"}) {
		// An ofstream creates no folders, so gOut must already exist when this runs.
		std::ofstream out(gOut / (std::string(target) + ".dict"));
		// Keywords are written unescaped, so one with a backslash is left out rather than read as
		// an escape. Each gets a trailing blank inside the quotes, to separate it from what the
		// fuzzer puts after it.
		for (const std::string &w : words)
			if (!w.empty() && w.find('\\') == std::string::npos) out << '"' << w << " \"\n";
		// The marks are already in the dictionary's escaped form and go out unchanged.
		for (const char *m : marks) out << '"' << m << "\"\n";
	}
}

}  // namespace

int main(int argc, char **argv) {
	if (argc != 3) {
		std::fprintf(stderr, "usage: fuzz_seeds REPOSITORY OUTPUT\n");
		return 2;
	}
	fs::path repo = argv[1];
	gOut = argv[2];
	// Everything under OUTPUT is deleted first. Otherwise a run that makes fewer seeds would leave
	// higher-numbered files of an earlier run among them.
	fs::remove_all(gOut);
	fs::create_directories(gOut);
	WriteDictionaries(repo);

	std::vector<std::string> tags = {"*", ":l/3,160,2;cursor0.bmp", "<b 128>:c;bg.bmp", "<rgb 10,20,30>:a;a.bmp",
	                                 ":s/20,20,0#ffffff#ff0000text", ":s#ffffff$1", ":m;mask.bmp;p.bmp",
	                                 ":#ff00ff;a.bmp", ":!3;p.bmp", ":a/2,100,0;p.bmp", ":c/3,10,20,30,1;p.bmp"};
	std::vector<std::string> bmps, pngs;
	// The order of this walk is unspecified, so seed numbers, and which files get in before a cap
	// is reached, can differ between machines.
	for (const auto &entry : fs::recursive_directory_iterator(repo / "tests/games")) {
		if (!entry.is_regular_file()) continue;
		const fs::path &p = entry.path();
		std::string name = p.filename().string();
		std::string ext = Lower(p.extension().string());
		std::string bytes = ReadFile(p);
		if (name == "script.txt") {
			std::string script = Sj(bytes);
			Seed("script_loader", '\0', std::string(1, '\0') + script);
			HarvestTags(script, tags);
			size_t start = script.find("*start\n");
			// 7 is the length of the label with its newline, so the seed begins at the first
			// statement after it.
			if (start != std::string::npos) Seed("statements", script.substr(start + 7));
			size_t line = 0;
			while ((line = script.find("\nmov ", line)) != std::string::npos && gCount["expression"] < 200) {
				size_t comma = script.find(',', line), end = script.find('\n', line + 1);
				// With no comma on the rest of the script, comma is npos and the test fails. With
				// no closing newline, end is npos and substr stops at the end of the script. So
				// mov %1,5 gives the seed 5 in mode 0, and a value that starts with a quote gets
				// mode 1.
				if (comma < end) Seed("expression", script[comma + 1] == '"' ? '\1' : '\0', script.substr(comma + 1, end - comma - 1));
				// end is the newline itself, which the next search needs as the start of its
				// match; stepping past it would miss a mov on the very next line.
				line = end;
			}
		} else if (name == "velmscn.zat.txt" || name == "velmscn.dat.txt") {
			Seed("script_loader", name[6] == 'z' ? '\1' : '\2', Sj(bytes));
		} else if (ext == ".kro") {
			for (char mode = 0; mode < 4; ++mode) {
				Seed("archive", mode, bytes);
				Seed("arc_tool", mode, bytes);
			}
		} else if (ext == ".una") {
			Seed("archive", '\4', bytes);
			Seed("arc_tool", '\4', bytes);
		} else if (ext == ".bmp") {
			if (bytes.size() <= 65536) bmps.push_back(bytes);
		} else if (ext == ".png" && bytes.size() <= 65536 && pngs.size() < 24) {
			pngs.push_back(bytes);
		} else if ((ext == ".mpg" || ext == ".avi" || ext == ".vob" || ext == ".wmv") && bytes.size() <= 65536 &&
		           p.parent_path().filename() == "files") {
			// The movie cases' fixtures, each read both ways.
			Seed("movie", ext == ".avi" ? '\1' : '\0', bytes);
			Seed("movie", '\2', bytes);
		} else if (ext == ".csv") {
			// Gives the even modes 0 to 10; mode 1 is used for the .dat files below.
			for (char mode = 0; mode < 12; mode += 2) Seed("csv", mode, bytes);
		} else if (ext == ".dat" && p.parent_path().filename() == "expected-files") {
			// XOR with a fixed byte undoes itself when applied twice. It is done on the unsigned
			// value, in place, before the bytes become a seed.
			for (char &c : bytes) c = static_cast<char>(static_cast<uint8_t>(c) ^ 0x84);
			Seed("csv", '\1', bytes);
		} else if (name == "Game.ini") {
			// The explicit length keeps the embedded NULs: 4 + 1 + 4 + 1 = 10. Without it the
			// string would end at the first NUL. Changing the text means recounting, here and in
			// the similar literals below.
			Seed("ini", '\0', std::string("Game\0Name\0", 10) + bytes);
		} else if (name == "registry.ini") {
			Seed("ini", '\1', std::string("Software\\Maker\\Game\0InstallPath\0", 32) + bytes);
		}
	}
	// Added after the walk and without a size or count limit, so bmps is never empty when it is
	// indexed or divided by below.
	for (const Bytes &b : BmpVariants()) bmps.push_back(Str(b));
	for (const std::string &b : bmps) Seed("bmp", b);
	for (const std::string &p : pngs) Seed("png", p);
	std::vector<std::string> jpegs;
	for (const Bytes &j : JpegVariants()) {
		jpegs.push_back(Str(j));
		Seed("jpeg", jpegs.back());
	}
	std::vector<std::string> spbs;
	for (auto [w, h] : {std::pair{2, 2}, {3, 5}, {16, 8}, {1, 4}}) {
		spbs.push_back(Str(SpbOf(w, h)));
		Seed("spb", spbs.back());
	}
	for (const std::string &t : tags) {
		for (char mode : {'\0', '\2'}) Seed("image_tag", mode, t);
		if (gCount["picture_loader"] < 120) {
			// The layout is tag, NUL, a kind byte of 0, then a picture. The count before this seed
			// picks the picture in rotation: with 20 pictures, seed 23 carries picture 3.
			Seed("picture_loader", t + std::string(1, '\0') + '\0' + bmps[gCount["picture_loader"] % bmps.size()]);
		}
	}
	// Here the kind byte is 1, and 2 to 4 in the next three. at(0) throws if the walk found no PNG
	// within the size limit, so the test games must hold at least one.
	Seed("picture_loader", std::string(";p.png\0\1", 8) + pngs.at(0));
	Seed("picture_loader", std::string(";p.jpg\0\2", 8) + jpegs.at(0));
	Seed("picture_loader", std::string(";p.spb\0\3", 8) + spbs.at(1));
	Seed("picture_loader", std::string(":m;m.bmp;p.bmp\0\4", 16) + bmps.back());
	// The blank after the last hex escape is needed: c and d are hex digits and would otherwise be
	// read as part of it.
	for (const std::string &text : {std::string(300, 'x'), bmps.front(), std::string("ab\x83\x5c cd")}) {
		Bytes packed = EncodeLzss(std::span(reinterpret_cast<const uint8_t *>(text.data()), text.size()));
		uint16_t n = static_cast<uint16_t>(text.size());
		// Three bytes precede the packed data: the unpacked length, low byte first, and a zero.
		// For the 300-byte text, 0x012C, they are 2C 01 00.
		Seed("lzss", std::string{static_cast<char>(n & 0xFF), static_cast<char>(n >> 8), '\0'} + Str(packed));
	}
	for (auto &[mode, bytes] : ArchiveVariants()) {
		Seed("archive", mode, Str(bytes));
		Seed("arc_tool", mode, Str(bytes));
	}
	// These fixed expressions come after the harvest and skip its cap of 200, so they are written
	// however many the scripts supplied.
	Seed("expression", '\0', "1+2*(3-4)/5 mod 3");
	Seed("expression", '\0', "%1+?1[2][3]-%%2");
	Seed("expression", '\1', "\"abc\"+$1+\"d\"");
	Seed("expression", '\3', "*start");
	Seed("expression", '\4', "mov5 ,%1, \"x\"+$1");
	Seed("expression", '\6', "ff00aa");
	Seed("expression", '\7', "$1");
	for (const auto &[target, n] : gCount) std::printf("%-16s %d seeds\n", target.c_str(), n);
	return 0;
}
