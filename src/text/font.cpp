// text/font.cpp: face lookup, glyph rendering at three times the cell size,
// the smoothing kernel and the glyph cache.
//
// [SECTION] Face names
// [SECTION] Rendering
// [SECTION] Cache
#include "text/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

#include "common/sjis.h"

namespace velmarin {

struct FontLibrary {
	FT_Library ft = nullptr;
	std::map<std::string, std::string> resolved;  // face name (Shift-JIS) -> file
	std::map<std::string, FT_Face> faces;          // file -> face
	std::unordered_map<std::string, CellCoverage> cache;
	std::vector<uint8_t> scratch, turned;
	std::string key;  // reused for each lookup
	bool fontconfigUsed = false;
	~FontLibrary() {
		for (auto &f : faces)
			if (f.second) FT_Done_Face(f.second);
		if (ft) FT_Done_FreeType(ft);
		// Frees fontconfig's configuration; a later lookup loads it again.
		if (fontconfigUsed) FcFini();
	}
};

FontState::FontState() = default;
FontState::~FontState() = default;
FontState::FontState(FontState &&) noexcept = default;
FontState &FontState::operator=(FontState &&) noexcept = default;

namespace {

FontLibrary &Library(FontState &fonts) {
	if (!fonts.library) {
		fonts.library = std::make_unique<FontLibrary>();
		FT_Init_FreeType(&fonts.library->ft);
	}
	return *fonts.library;
}

// [SECTION] Face names

std::u32string Decode(std::string_view u8) {
	std::u32string out;
	for (size_t i = 0; i < u8.size();) {
		uint8_t b = static_cast<uint8_t>(u8[i]);
		int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
		char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
		for (int k = 1; k < n && i + k < u8.size(); ++k) c = (c << 6) | (static_cast<uint8_t>(u8[i + k]) & 0x3F);
		out += c;
		i += n;
	}
	return out;
}

// A face name compared loosely: full-width letters as ASCII, blanks dropped,
// lower case ("ＭＳ ゴシック" and "MS ゴシック" are one name).
std::u32string LooseName(std::string_view utf8) {
	std::u32string out;
	for (char32_t c : Decode(utf8)) {
		if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;
		if (c == ' ' || c == 0x3000 || c == '\t') continue;
		if (c >= 'A' && c <= 'Z') c += 32;
		out += c;
	}
	return out;
}

struct FaceAlias {
	const char *name;      // UTF-8, compared loosely
	const char *families;  // fontconfig families to try, '|' between
};

// The face names Japanese scripts use, mapped to the free Japanese fonts.
const FaceAlias kFaceAliases[] = {
	{"ＭＳ ゴシック", "IPAGothic|Noto Sans Mono CJK JP"},
	{"MS Gothic", "IPAGothic|Noto Sans Mono CJK JP"},
	{"ＭＳ Ｐゴシック", "IPAPGothic|Noto Sans CJK JP"},
	{"MS PGothic", "IPAPGothic|Noto Sans CJK JP"},
	{"ＭＳ ＵＩ Gothic", "IPAPGothic|Noto Sans CJK JP"},
	{"MS UI Gothic", "IPAPGothic|Noto Sans CJK JP"},
	{"ＭＳ 明朝", "IPAMincho|Noto Serif CJK JP"},
	{"MS Mincho", "IPAMincho|Noto Serif CJK JP"},
	{"ＭＳ Ｐ明朝", "IPAPMincho|Noto Serif CJK JP"},
	{"MS PMincho", "IPAPMincho|Noto Serif CJK JP"},
};

// The file of a fontconfig match for Japanese, when its family is the one asked for.
std::string MatchFamily(const std::string &familyUtf8, bool exact) {
	std::string file;
	FcPattern *p = FcPatternCreate();
	FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8 *>(familyUtf8.c_str()));
	FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8 *>("ja"));
	FcConfigSubstitute(nullptr, p, FcMatchPattern);
	FcDefaultSubstitute(p);
	FcResult r;
	FcPattern *m = FcFontMatch(nullptr, p, &r);
	if (m) {
		bool same = !exact;
		FcChar8 *fam = nullptr;
		for (int i = 0; !same && FcPatternGetString(m, FC_FAMILY, i, &fam) == FcResultMatch; ++i)
			same = LooseName(reinterpret_cast<const char *>(fam)) == LooseName(familyUtf8);
		FcChar8 *f = nullptr;
		if (same && FcPatternGetString(m, FC_FILE, 0, &f) == FcResultMatch) file = reinterpret_cast<const char *>(f);
		FcPatternDestroy(m);
	}
	FcPatternDestroy(p);
	return file;
}

std::string ResolveName(std::string_view faceSjis) {
	std::string u8 = ToUtf8(faceSjis);
	std::u32string loose = LooseName(u8);
	for (const FaceAlias &a : kFaceAliases) {
		if (LooseName(a.name) != loose) continue;
		std::string_view list = a.families;
		while (!list.empty()) {
			size_t bar = list.find('|');
			std::string family(list.substr(0, bar));
			std::string file = MatchFamily(family, true);
			if (!file.empty()) return file;
			list = bar == std::string_view::npos ? std::string_view{} : list.substr(bar + 1);
		}
		return "";
	}
	return u8.empty() ? "" : MatchFamily(u8, true);
}

// [SECTION] Rendering

FT_Face FaceFor(FontState &fonts, std::string_view faceSjis) {
	FontLibrary &lib = Library(fonts);
	std::string file = ResolveFaceFile(fonts, faceSjis);
	auto it = lib.faces.find(file);
	if (it != lib.faces.end()) return it->second;
	FT_Face face = nullptr;
	if (file.empty() || FT_New_Face(lib.ft, file.c_str(), 0, &face) != 0) face = nullptr;
	lib.faces.emplace(file, face);
	return face;
}

// The character of a single byte (ASCII and half-width katakana).
char32_t SingleByteChar(uint8_t b) {
	if (b >= 0x21 && b <= 0x7E) return b;
	if (b >= 0xA1 && b <= 0xDF) return 0xFF61 + (b - 0xA1);
	return 0;
}

char32_t DoubleByteChar(uint8_t b1, uint8_t b2) {
	char pair[2] = {static_cast<char>(b1), static_cast<char>(b2)};
	std::u32string c = Decode(ToUtf8(std::string_view(pair, 2)));
	if (c.size() != 1 || c[0] == 0xFFFD) return 0;
	return c[0];
}

// Vertical presentation forms of the punctuation that turns in vertical text.
char32_t VerticalForm(char32_t c) {
	switch (c) {
	case U'、': return U'︑';
	case U'。': return U'︒';
	case U'，': return U'︐';
	case U'：': return U'︓';
	case U'；': return U'︔';
	case U'！': return U'︕';
	case U'？': return U'︖';
	case U'…': return U'︙';
	case U'‥': return U'︰';
	case U'ー': return U'︱';
	case U'―': return U'︱';
	case U'－': return U'︲';
	case U'（': return U'︵';
	case U'）': return U'︶';
	case U'｛': return U'︷';
	case U'｝': return U'︸';
	case U'〔': return U'︹';
	case U'〕': return U'︺';
	case U'【': return U'︻';
	case U'】': return U'︼';
	case U'《': return U'︽';
	case U'》': return U'︾';
	case U'〈': return U'︿';
	case U'〉': return U'﹀';
	case U'「': return U'﹁';
	case U'」': return U'﹂';
	case U'『': return U'﹃';
	case U'』': return U'﹄';
	case U'［': return U'﹇';
	case U'］': return U'﹈';
	case U'～': return U'〜';
	default: return c;
	}
}

// Punctuation drawn on its side in vertical text when the face has no
// vertical form of it.
bool TurnsInVerticalText(char32_t c) {
	switch (c) {
	case U'ー': case U'―': case U'－': case U'～': case U'…': case U'‥': case U'（': case U'）': case U'｛':
	case U'｝': case U'〔': case U'〕': case U'【': case U'】': case U'《': case U'》': case U'〈': case U'〉':
	case U'「': case U'」': case U'『': case U'』': case U'［': case U'］': case U'＝': case U'：': case U'；':
		return true;
	default:
		return false;
	}
}

bool SitsTopRightInVerticalText(char32_t c) { return c == U'、' || c == U'。' || c == U'，' || c == U'．'; }

// Sets the face so that its ascent plus descent fills `cellHeight` pixels
// and a full-width advance `emWidthPx` (before that scaling).
void SetCellSize(FT_Face face, int emWidthPx, int cellHeight) {
	double asc = face->ascender, desc = -face->descender;
	if (const TT_OS2 *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
		if (os2->usWinAscent + os2->usWinDescent > 0) asc = os2->usWinAscent, desc = os2->usWinDescent;
	}
	double scale = (asc + desc) > 0 ? face->units_per_EM / (asc + desc) : 1.0;
	FT_F26Dot6 w = static_cast<FT_F26Dot6>(emWidthPx * scale * 64 + 0.5);
	FT_F26Dot6 h = static_cast<FT_F26Dot6>(cellHeight * scale * 64 + 0.5);
	FT_Set_Char_Size(face, std::max<FT_F26Dot6>(w, 64), std::max<FT_F26Dot6>(h, 64), 72, 72);
}

int Baseline(FT_Face face, int cellHeight) {
	double asc = face->ascender, desc = -face->descender;
	if (const TT_OS2 *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
		if (os2->usWinAscent + os2->usWinDescent > 0) asc = os2->usWinAscent, desc = os2->usWinDescent;
	}
	return (asc + desc) > 0 ? static_cast<int>(cellHeight * asc / (asc + desc) + 0.5) : cellHeight;
}

// Draws one character white on black into `buf` (w x h, rows from the top)
// with its pen at penX; overlapping ink keeps the brighter value.
void DrawChar(FT_Face face, char32_t c, GlyphStyle style, int penX, std::vector<uint8_t> &buf, int w, int h,
              int baseline) {
	FT_UInt index = FT_Get_Char_Index(face, c);
	// Direct glyphs are FreeType's monochrome rendering, hinted for it.
	const FT_Int32 target = style.direct ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL;
	if (!index || FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | target) != 0) return;
	FT_GlyphSlot slot = face->glyph;
	if (style.heavy && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
		// Our choice: weight 700 widens the strokes by a 24th of the size, the
		// usual synthetic bold of a face with no bold member.
		FT_Pos strength = FT_MulFix(face->units_per_EM, face->size->metrics.x_scale) / 24;
		FT_Outline_EmboldenXY(&slot->outline, strength, 0);
	}
	if (FT_Render_Glyph(slot, style.direct ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return;
	const FT_Bitmap &bm = slot->bitmap;
	const bool mono = bm.pixel_mode == FT_PIXEL_MODE_MONO;
	for (int strike = 0; strike < (style.doubleStrike ? 2 : 1); ++strike) {
		int ox = penX + slot->bitmap_left + strike, oy = baseline - slot->bitmap_top;
		for (unsigned r = 0; r < bm.rows; ++r) {
			int y = oy + static_cast<int>(r);
			if (y < 0 || y >= h) continue;
			const uint8_t *src = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
			for (unsigned col = 0; col < bm.width; ++col) {
				int x = ox + static_cast<int>(col);
				if (x < 0 || x >= w) continue;
				uint8_t &d = buf[static_cast<size_t>(y) * w + x];
				uint8_t v = mono ? ((src[col >> 3] >> (7 - (col & 7))) & 1 ? 255 : 0) : src[col];
				d = std::max(d, v);
			}
		}
	}
}

}  // namespace

void SmoothCell(const uint8_t *s, int stride, int w, int h, uint8_t *out) {
	for (int j = 0; j < h; ++j) {
		const uint8_t *r0 = s + static_cast<ptrdiff_t>(3 * j) * stride;
		const uint8_t *r1 = r0 + stride;
		const uint8_t *r2 = r1 + stride;
		for (int i = 0; i < w; ++i) {
			int x = 3 * i;
			unsigned sum = r0[x] + 2u * r0[x + 1] + r0[x + 2] + 2u * r1[x] + 4u * r1[x + 1] + 2u * r1[x + 2] + r2[x] +
			               2u * r2[x + 1] + r2[x + 2];
			out[static_cast<size_t>(j) * w + i] = static_cast<uint8_t>(sum / 16);
		}
	}
}

std::string ResolveFaceFile(FontState &fonts, std::string_view faceSjis) {
	if (!fonts.pinnedFile.empty()) return fonts.pinnedFile;
	FontLibrary &lib = Library(fonts);
	std::string key(faceSjis);
	auto it = lib.resolved.find(key);
	if (it != lib.resolved.end()) return it->second;
	lib.fontconfigUsed = true;
	std::string file = ResolveName(faceSjis);
	// An unknown face falls back to the default face.
	if (file.empty()) file = ResolveName(Sj("ＭＳ ゴシック"));
	if (file.empty()) file = MatchFamily("sans-serif", false);
	lib.resolved.emplace(key, file);
	return file;
}

CellCoverage RenderCellUncached(FontState &fonts, std::string_view faceSjis, int width, int height,
                                GlyphStyle style, uint8_t b1, uint8_t b2) {
	CellCoverage cell;
	if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return cell;
	cell.width = width;
	cell.height = height;
	cell.k.assign(static_cast<size_t>(width) * height, 0);
	FT_Face face = FaceFor(fonts, faceSjis);
	if (!face) return cell;
	FontLibrary &lib = Library(fonts);
	const int scale = style.direct ? 1 : 3;
	const int sw = scale * width, sh = scale * height;
	lib.scratch.assign(static_cast<size_t>(sw) * sh, 0);
	// Vertical text: a glyph drawn on its side is turned a quarter clockwise
	// into the cell; its own frame is `frameWidth` x sw before turning.
	auto drawTurned = [&](char32_t c, int frameWidth, int offsetY) {
		const int th = sw;
		SetCellSize(face, sh, th);
		lib.turned.assign(static_cast<size_t>(frameWidth) * th, 0);
		DrawChar(face, c, style, 0, lib.turned, frameWidth, th, Baseline(face, th));
		for (int ty = 0; ty < th; ++ty)
			for (int tx = 0; tx < frameWidth; ++tx) {
				int x = th - 1 - ty, y = tx + offsetY;
				if (y < 0 || y >= sh) continue;
				uint8_t v = lib.turned[static_cast<size_t>(ty) * frameWidth + tx];
				uint8_t &d = lib.scratch[static_cast<size_t>(y) * sw + x];
				d = std::max(d, v);
			}
	};
	if (IsSjisLead(b1)) {
		char32_t c = DoubleByteChar(b1, b2);
		if (c && style.vertical) {
			char32_t v = VerticalForm(c);
			if (v != c && FT_Get_Char_Index(face, v)) {
				c = v;
			} else if (v != c && TurnsInVerticalText(c)) {
				// The face has no vertical form: the glyph is turned instead.
				drawTurned(c, sh, 0);
				c = 0;
			} else if (SitsTopRightInVerticalText(c)) {
				// Commas and full stops move from the bottom left of the cell
				// to its top right.
				SetCellSize(face, sw, sh);
				lib.turned.assign(static_cast<size_t>(sw) * sh, 0);
				DrawChar(face, c, style, 0, lib.turned, sw, sh, Baseline(face, sh));
				const int dx = sw * 5 / 8, dy = sh * 5 / 8;
				for (int y = 0; y + dy < sh; ++y)
					for (int x = dx; x < sw; ++x)
						lib.scratch[static_cast<size_t>(y) * sw + x] = lib.turned[static_cast<size_t>(y + dy) * sw + x - dx];
				c = 0;
			}
		}
		SetCellSize(face, sw, sh);
		if (c) DrawChar(face, c, style, 0, lib.scratch, sw, sh, Baseline(face, sh));
	} else if (!style.vertical) {
		SetCellSize(face, sw, sh);
		int base = Baseline(face, sh);
		if (char32_t c = SingleByteChar(b1)) DrawChar(face, c, style, 0, lib.scratch, sw, sh, base);
		if (char32_t c = SingleByteChar(b2)) DrawChar(face, c, style, sw / 2, lib.scratch, sw, sh, base);
	} else {
		// Half-width glyphs lie on their side in vertical text, the first
		// above the second.
		if (char32_t c = SingleByteChar(b1)) drawTurned(c, sh / 2, 0);
		if (char32_t c = SingleByteChar(b2)) drawTurned(c, sh / 2, sh / 2);
	}
	if (style.direct) {
		for (size_t i = 0; i < cell.k.size(); ++i) cell.k[i] = lib.scratch[i] >= 128 ? 255 : 0;
	} else {
		SmoothCell(lib.scratch.data(), sw, width, height, cell.k.data());
	}
	return cell;
}

// [SECTION] Cache

const CellCoverage &RenderCell(FontState &fonts, std::string_view faceSjis, int width, int height, GlyphStyle style,
                               uint8_t b1, uint8_t b2) {
	FontLibrary &lib = Library(fonts);
	std::string &key = lib.key;
	key.clear();
	key.append(faceSjis);
	key += '\0';
	auto put16 = [&](int v) {
		key += static_cast<char>(v & 0xFF);
		key += static_cast<char>((v >> 8) & 0xFF);
	};
	put16(width);
	put16(height);
	key += static_cast<char>(style.heavy | style.doubleStrike << 1 | style.vertical << 2 | style.direct << 3);
	key += static_cast<char>(b1);
	key += static_cast<char>(b2);
	auto it = lib.cache.find(key);
	if (it != lib.cache.end()) return it->second;
	if (lib.cache.size() > 20000) lib.cache.clear();
	CellCoverage cell = RenderCellUncached(fonts, faceSjis, width, height, style, b1, b2);
	return lib.cache.emplace(key, std::move(cell)).first->second;
}

void MarkFontconfigUsed(FontState &fonts) { Library(fonts).fontconfigUsed = true; }

void ClearGlyphCache(FontState &fonts) {
	if (fonts.library) fonts.library->cache.clear();
}

}  // namespace velmarin
