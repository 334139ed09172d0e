// graphics/picture_utilities.cpp: bw2a, bw2a2, bw2a3, bmpcut, chainbmp and
// convgif.
#include "graphics/picture_utilities.h"

#include <algorithm>
#include <cstring>

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "graphics/draw_picture.h"
#include "graphics/picture_formats.h"
#include "graphics/picture_loader.h"
#include "graphics/utility_files.h"
#include "platform/platform.h"
#include "resources/archive.h"
#include "script/operands.h"

namespace velmarin {

// [SECTION] Black/white to alpha

Surface BlackWhiteToAlpha(const Surface &b, const Surface &w, bool trim) {
	const int width = b.width, height = b.height;
	std::vector<uint8_t> mask(static_cast<size_t>(width) * height);
	for (int y = 0; y < height; ++y) {
		const uint8_t *pb = b.Row(y), *pw = w.Row(y);
		for (int x = 0; x < width; ++x) {
			const uint8_t *cb = pb + 3 * x, *cw = pw + 3 * x;
			int m = 0;
			// The mean channel difference measures transparency: 0 is opaque and 255 fully clear.
			// A pixel of (10, 20, 30) over black and (110, 120, 130) over white gives 300 / 3 =
			// 100.
			if (std::memcmp(cb, cw, 3) != 0) m = ((cw[0] + cw[1] + cw[2]) - (cb[0] + cb[1] + cb[2])) / 3;
			// Kept: a negative value keeps its low 8 bits.
			mask[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(m);
		}
	}
	auto maskAt = [&](int x, int y) { return mask[static_cast<size_t>(y) * width + x]; };
	// t columns come off the left and right alike, so the picture's horizontal centre stays put; u
	// rows come off the top only, so its bottom edge does. A clear margin on one side alone is not
	// cut.
	int t = 0, u = 0;
	if (trim) {
		// Our choice: at least one column and one row remain.
		auto columnClear = [&](int x) {
			for (int y = 0; y < height; ++y)
				if (maskAt(x, y) != 255) return false;
			return true;
		};
		while (t < (width - 1) / 2 && columnClear(t) && columnClear(width - 1 - t)) ++t;
		auto rowClear = [&](int y) {
			for (int x = 0; x < width; ++x)
				if (maskAt(x, y) != 255) return false;
			return true;
		};
		while (u < height - 1 && rowClear(u)) ++u;
	}
	// A 100-pixel-wide picture with t = 10 keeps 80 columns and gives a surface 160 wide, colour
	// on the left and mask on the right.
	const int outW = width - 2 * t, outH = height - u;
	Surface out = CreateSurface(2 * outW, outH);
	for (int y = 0; y < outH; ++y) {
		uint8_t *row = out.Row(y);
		std::memcpy(row, b.Row(y + u) + 3 * t, static_cast<size_t>(outW) * 3);
		// The mask goes into all three channels as grey, read at the untrimmed position so that it
		// matches the colour copied above.
		for (int x = 0; x < outW; ++x) std::fill_n(row + 3 * (outW + x), 3, maskAt(x + t, y + u));
	}
	return out;
}

namespace {

// The file name without its folder and extension.
std::string FileStem(std::string_view name) {
	// The folder goes first, so a dot in a folder name is never taken for the extension; a\b.c.bmp
	// gives b.c.
	size_t slash = name.find_last_of("\\/");
	if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
	size_t dot = name.rfind('.');
	return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

void MakeOutFolder() {
	// A failure shows when the file cannot be written.
	platform::MakeFolder(platform::GamePathForWrite("out"));
}

// A null wName stands for an all-white second picture. The size check must come before
// BlackWhiteToAlpha, which takes its dimensions from the first picture alone and reads the second
// to the same extent.
void BlackWhite(Engine &e, const std::string &bName, const std::string *wName, const std::string &outName, bool trim) {
	Surface b = LoadNamedPicture(e, bName);
	Require24Bit(b, bName);
	Surface w;
	if (wName) {
		w = LoadNamedPicture(e, *wName);
		Require24Bit(w, *wName);
		if (w.width != b.width || w.height != b.height)
			ReportFatal(Sj("エラー"), SjFormat("%sと%sの大きさが違います。", bName.c_str(), wName->c_str()));
	} else {
		// Against plain white the mask becomes 255 minus the pixel's mean: black turns fully
		// clear, white opaque, and a grey of 100 gives 155.
		w = CreateSurface(b.width, b.height);
		for (int y = 0; y < w.height; ++y) std::fill_n(w.Row(y), 3 * w.width, uint8_t{255});
	}
	Surface out = BlackWhiteToAlpha(b, w, trim);
	MakeOutFolder();
	WriteWholeBmp(outName, out);
}

}  // namespace

void CmdBw2a(Engine &e) {
	std::string name = ReadStringExpr(e);
	std::string w = name + "_w.bmp";
	BlackWhite(e, name + "_b.bmp", &w, "out\\" + name + ".bmp", true);
}

void CmdBw2a2(Engine &e) {
	std::string name = ReadStringExpr(e);
	BlackWhite(e, name + "_b.bmp", nullptr, "out\\" + name + ".bmp", true);
}

// The operand here carries its own extension and names the same file in the folders b and w.
// Without trimming the result keeps the full height and is exactly twice as wide.
void CmdBw2a3(Engine &e) {
	std::string file = ReadStringExpr(e);
	std::string w = "w\\" + file;
	BlackWhite(e, "b\\" + file, &w, "out\\" + file, false);
}

// [SECTION] bmpcut and chainbmp

void CmdBmpcut(Engine &e) {
	std::string tag = ReadStringExpr(e);
	ExpectComma(e.script);
	int32_t w = ReadExpression(e);
	ExpectComma(e.script);
	int32_t h = ReadExpression(e);
	// Both sizes divide the picture's dimensions below, so zero has to be refused first.
	if (w < 1 || h < 1) ReportFatal(Sj("エラー"), SjFormat("%sの大きさ指定が間違っています。", "bmpcut"));
	Picture p;
	LoadPictureOrJpeg(e, p, tag);
	Surface s = ConvertTo24(p.surface);
	// Only the part after the first semicolon names the file. With no semicolon, npos + 1 wraps to
	// 0 and the whole tag is used.
	const std::string base = FileStem(tag.substr(std::min(tag.size(), tag.find(';') + 1)));
	// Whole tiles only. Kept: from ten tiles on, names such as _a110 collide.
	for (int row = 0; row < s.height / h; ++row)
		for (int col = 0; col < s.width / w; ++col) {
			Surface tile = CreateSurface(w, h);
			for (int y = 0; y < h; ++y)
				std::memcpy(tile.Row(y), s.Row(row * h + y) + 3 * static_cast<size_t>(col) * w, static_cast<size_t>(w) * 3);
			// The column comes before the row in the name: the third tile of the top row of
			// face.bmp is _face20.bmp.
			WriteWholeBmp(SjFormat("_%s%d%d.bmp", base.c_str(), col, row), tile);
		}
}

// Each call appends one picture to the right of out.bmp, which carries the strip from call to
// call; the first call just creates it.
void CmdChainbmp(Engine &e) {
	std::string file = ReadStringExpr(e);
	Surface add = ConvertTo24(LoadNamedPicture(e, file));
	if (!platform::ResolveGameFile("out.bmp")) {
		WriteWholeBmp("out.bmp", add);
		return;
	}
	Surface old = ConvertTo24(LoadNamedPicture(e, "out.bmp"));
	// Both aligned at the top; kept: a taller old picture is cropped.
	Surface out = CreateSurface(old.width + add.width, add.height);
	for (int y = 0; y < add.height; ++y) {
		// A shorter old picture has no row to copy here; the space below it stays as CreateSurface
		// left it.
		if (y < old.height) std::memcpy(out.Row(y), old.Row(y), static_cast<size_t>(old.width) * 3);
		std::memcpy(out.Row(y) + 3 * static_cast<size_t>(old.width), add.Row(y), static_cast<size_t>(add.width) * 3);
	}
	WriteWholeBmp("out.bmp", out);
}

// [SECTION] convgif

namespace {

std::vector<uint8_t> ReadNamedFile(Engine &e, const std::string &name) {
	// A file in the game folder wins over the archives. One that is found but cannot be read ends
	// in the fatal error, without trying them.
	if (std::optional<std::string> host = platform::ResolveGameFile(name)) {
		if (std::optional<std::string> bytes = platform::ReadWholeFile(*host))
			return std::vector<uint8_t>(bytes->begin(), bytes->end());
	} else if (e.archives.archiveMode) {
		if (std::optional<MemberLocation> where = LocateMember(e, name)) return ReadMember(e, *where, name);
	}
	ReportFatal(Sj("ロードエラー"), SjFormat("ファイル%sを開けません。", name.c_str()));
}

}  // namespace

void CmdConvgif(Engine &e) {
	std::string file = ReadStringExpr(e);
	std::vector<uint8_t> bytes = ReadNamedFile(e, file);
	// The format is chosen by the file's content, not its extension; whatever is not a GIF is
	// tried as a JPEG.
	std::optional<Surface> s = IsGif(bytes) ? ReadGif(bytes) : ReadJpeg(bytes);
	if (!s) ReportFatalU8("エラー", "JPEGがロード出来ません。OLEが使えません");
	// The picture is drawn into the background's own pixels, so backgroundTag keeps its former
	// value.
	Surface &bg = e.scene.game.background.surface;
	Picture pic;
	pic.surface = std::move(*s);
	pic.mode = kModeCopy;
	// Copied at its own size, clipped to the background; nothing is marked.
	DrawPicture(pic, bg, nullptr, 0, 0);
}

}  // namespace velmarin
