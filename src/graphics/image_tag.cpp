// graphics/image_tag.cpp: parsing image tags.
//
// [SECTION] Reading
// [SECTION] Filter block
// [SECTION] Mode
// [SECTION] Cell section
// [SECTION] String sprites
// [SECTION] Entry point
#include "graphics/image_tag.h"

#include "common/fatal.h"
#include "graphics/picture.h"
#include "script/operands.h"

namespace velmarin {
namespace {

// [SECTION] Reading

[[noreturn]] void TagError() { ReportFatalU8("タグエラー", "タグの指定がおかしいです。"); }

struct TagReader {
	std::string_view tag;
	size_t pos = 0;

	bool AtEnd() const { return pos >= tag.size(); }
	char Peek() const { return AtEnd() ? '\0' : tag[pos]; }
	void Next() { ++pos; }
	std::string_view Rest() const { return AtEnd() ? std::string_view() : tag.substr(pos); }

	// A decimal number with optional blanks and sign in front; no digits read
	// as 0. Our choice: a number too large for 32 bits wraps.
	int32_t Number() {
		while (Peek() == ' ' || Peek() == '\t') Next();
		bool negative = false;
		if (Peek() == '-' || Peek() == '+') negative = Peek() == '-', Next();
		uint32_t v = 0;
		while (Peek() >= '0' && Peek() <= '9') v = v * 10 + static_cast<uint32_t>(Peek() - '0'), Next();
		return static_cast<int32_t>(negative ? 0u - v : v);
	}
	// Steps over anything up to the next ',' and past it; the end of the tag
	// instead is the tag error.
	void SkipToComma() {
		while (!AtEnd() && Peek() != ',') Next();
		if (AtEnd()) TagError();
		Next();
	}
	void Expect(char c) {
		if (Peek() != c) TagError();
		Next();
	}
	// `#rrggbb`: the seven characters are consumed.
	int32_t Colour() {
		if (tag.size() - pos < 7) TagError();
		int32_t colour = ParseColour(tag.substr(pos + 1, 6));
		pos += 7;
		return colour;
	}
};

// [SECTION] Filter block

bool IsLetter(char c, char lower) { return c == lower || c == lower - 'a' + 'A'; }

void ReadFilterBlock(TagReader &r, ImageTag &t) {
	r.Next();  // '<'
	for (;;) {
		char c = r.Peek();
		if (c == ' ' || c == '\t' || c == ',') {
			r.Next();
		} else if (c == '>') {
			r.Next();
			return;
		} else if (IsLetter(c, 'b')) {
			r.Next();
			t.hasBrightness = true;
			t.brightness = r.Number();
		} else if (IsLetter(c, 'r')) {
			r.Next();
			if (!IsLetter(r.Peek(), 'g')) TagError();
			r.Next();
			if (!IsLetter(r.Peek(), 'b')) TagError();
			r.Next();
			t.colourFilter = true;
			t.filterRed = r.Number();
			r.Expect(',');
			t.filterGreen = r.Number();
			r.Expect(',');
			t.filterBlue = r.Number();
		} else {
			TagError();  // also the end of the tag inside the block
		}
	}
}

// [SECTION] Mode

void ReadStringSprite(TagReader &r, ImageTag &t);

// One mode character. Any other character is not consumed: it belongs to the
// cell section and the default mode stays.
void ReadMode(TagReader &r, ImageTag &t) {
	while (r.Peek() == ' ' || r.Peek() == '\t') r.Next();
	switch (r.Peek()) {
	case 'l': t.mode = kModeLeftTopKey, r.Next(); break;
	case 'r': t.mode = kModeRightTopKey, r.Next(); break;
	case 'c': t.mode = kModeCopy, r.Next(); break;
	case 'a': t.mode = kModeMask, r.Next(); break;
	case '!':
		r.Next();
		t.mode = kModeColourKey;
		t.keyIndex = r.Number();
		break;
	case '#':
		t.mode = kModeColourKey;
		t.keyColour = r.Colour();
		break;
	case 'm': {
		r.Next();
		size_t start = r.pos;
		while (!r.AtEnd() && r.Peek() != '/' && r.Peek() != ';') r.Next();
		t.hasMask = true;
		t.maskName = std::string(r.tag.substr(start, r.pos - start));
		t.mode = kModeCopy;
		break;
	}
	case 's':
		r.Next();
		ReadStringSprite(r, t);
		break;
	default: break;
	}
}

// [SECTION] Cell section

void ReadCells(TagReader &r, ImageTag &t) {
	r.Next();  // '/'
	t.cellCount = r.Number();
	// Mended: a count below 1 would divide the surface width by zero later.
	if (t.cellCount < 1) TagError();
	r.SkipToComma();
	while (r.Peek() == ' ' || r.Peek() == '\t') r.Next();
	if (r.Peek() == '<') {
		r.Next();
		t.cellTimes.clear();
		for (int32_t i = 0; i < t.cellCount; ++i) {
			t.cellTimes.push_back(r.Number());
			if (r.AtEnd()) TagError();
			if (i + 1 < t.cellCount) r.Next();  // the separator, whatever it is
		}
		r.Expect('>');
		t.cellTime = kCellTimeList;
	} else {
		t.cellTime = r.Number();
	}
	r.SkipToComma();
	t.loopMode = r.Number();
	if (t.loopMode == kLoopManual) t.cellTime = kCellTimeNever;
}

void ReadCellSection(TagReader &r, ImageTag &t) {
	while (!r.AtEnd() && r.Peek() != ';') {
		if (r.Peek() == '/') ReadCells(r, t);
		else r.Next();
	}
	if (r.Peek() == ';') r.Next();
}

// [SECTION] String sprites

void ReadStringSprite(TagReader &r, ImageTag &t) {
	t.stringSprite = true;
	StringSpriteTag &s = t.sprite;
	if (r.Peek() == '/') {
		r.Next();
		s.hasSize = true;
		s.fontWidth = r.Number();
		r.Expect(',');
		s.fontHeight = r.Number();
		r.Expect(',');
		s.extraPitch = r.Number();
		if (r.Peek() == ',') {
			r.Next();
			s.style = r.Number();
		}
		r.Expect(';');
	}
	while (r.Peek() == '#' && static_cast<int>(s.colours.size()) < kMaxStringColours) s.colours.push_back(r.Colour());
	if (s.colours.empty()) ReportFatalU8("エラー", "画像タグ:sの次は色指定#rrggbbです。");
	std::string_view rest = r.Rest();
	// Our choice: `$` makes a variable reference only when a digit follows.
	if (rest.size() >= 2 && rest[0] == '$' && rest[1] >= '0' && rest[1] <= '9') {
		r.Next();
		s.textVariable = r.Number();
	} else {
		s.text = std::string(rest);
	}
	r.pos = r.tag.size();
}

}  // namespace

// [SECTION] Entry point

ImageTag ParseImageTag(std::string_view tag, int32_t defaultMode) {
	ImageTag t;
	t.mode = defaultMode;
	TagReader r{tag};
	if (r.Peek() == '*') {
		t.emptyPicture = true;
		t.mode = kModeLeftTopKey;
		return t;
	}
	if (r.Peek() == '<') ReadFilterBlock(r, t);
	if (r.Peek() == ':') {
		r.Next();
		ReadMode(r, t);
		if (t.stringSprite) return t;
		ReadCellSection(r, t);
	}
	t.fileNameOffset = r.pos;
	t.fileName = std::string(r.Rest());
	return t;
}

}  // namespace velmarin
