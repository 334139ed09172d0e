// text/font.h: glyphs of display text, through FreeType and fontconfig.
//
// One FontState lives in Engine::fonts. A face name from the script goes
// through the alias table of the usual Japanese face names, then through a
// fontconfig match for Japanese; an unknown face falls back to the default
// face. With a pinned font file (--font FILE) every face is that file, so
// pictures of text do not depend on the fonts of the machine.
//
// A cell is rendered at three times its size, white on black, and reduced
// with the 3 x 3 kernel 1 2 1 / 2 4 2 / 1 2 1 (sum 16) to one coverage byte
// per pixel. Results are cached per face, size, style and cell bytes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmarin {

struct GlyphStyle {
	bool heavy = false;         // weight 700
	bool doubleStrike = false;  // drawn again one scratch pixel to the right
	bool vertical = false;      // vertical forms, half-width glyphs turned
	// Drawn once at the cell size in FreeType's monochrome mode: every pixel
	// fully inked or empty (string sprites of the plain and outlined styles,
	// strings drawn with mojitype 1 and 2).
	bool direct = false;
	bool operator==(const GlyphStyle &) const = default;
};

// Coverage of one cell: width x height bytes, rows from the top.
struct CellCoverage {
	int width = 0, height = 0;
	std::vector<uint8_t> k;
	bool operator==(const CellCoverage &) const = default;
};

struct FontLibrary;

struct FontState {
	std::string pinnedFile;  // host path; empty: faces through fontconfig
	std::unique_ptr<FontLibrary> library;
	FontState();
	~FontState();
	FontState(FontState &&) noexcept;
	FontState &operator=(FontState &&) noexcept;
};

// The cell of the two bytes (a double-byte character, or two single-byte
// characters side by side) in the face named by the script (Shift-JIS).
// The reference stays valid until the next call.
const CellCoverage &RenderCell(FontState &fonts, std::string_view faceSjis, int width, int height, GlyphStyle style,
                               uint8_t b1, uint8_t b2);
// The same without the cache (for tests and benchmarks).
CellCoverage RenderCellUncached(FontState &fonts, std::string_view faceSjis, int width, int height,
                                GlyphStyle style, uint8_t b1, uint8_t b2);
// Empties the glyph cache.
void ClearGlyphCache(FontState &fonts);
// The host path of the font file a face name resolves to ("" when none).
std::string ResolveFaceFile(FontState &fonts, std::string_view faceSjis);

// Fontconfig was used for these fonts (the face list of the window menu):
// its configuration is freed with them.
void MarkFontconfigUsed(FontState &fonts);

// Reduces a 3w x 3h scratch channel (rows from the top, `stride` bytes a
// row) to w x h coverage with the kernel.
void SmoothCell(const uint8_t *scratch, int stride, int w, int h, uint8_t *out);

}  // namespace velmarin
