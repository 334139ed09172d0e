// interaction/extended_spec.cpp: reading and running extended-button actions.
#include "interaction/extended_spec.h"

#include "app/engine.h"
#include "app/hooks.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "graphics/display.h"
#include "graphics/scene.h"
#include "interaction/buttons.h"

namespace velmarin {
namespace {

// Parses an extended-button action string into records and applies them to sprites and sound
// channels. SpecReader is the cursor over the string; ParseExtendedSpec also advances its index
// directly after looking at a character. RunExtendedSpec parses the whole string before the first
// action runs, so a malformed ending is fatal before any sprite has changed. Sprite changes only
// mark areas as affected, and one refresh at the end shows them together.
struct SpecReader {
	std::string_view s;
	size_t i = 0;

	[[noreturn]] void Bad() const {
		std::string whole(s);
		ReportFatal(Sj("エラー"), SjFormat("拡張ボタン指定が間違っています：%s", whole.c_str()));
	}
	void Blanks() {
		while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
	}
	// Skips blanks but leaves the character itself unread; the caller steps over it.
	bool At(char c) {
		Blanks();
		return i < s.size() && s[i] == c;
	}
	void Expect(char c) {
		if (!At(c)) Bad();
		++i;
	}
	int64_t Number() {
		Blanks();
		size_t start = i;
		while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
		if (i == start) Bad();
		std::string digits(s.substr(start, i - start));
		// Eighteen digits stay below the 64-bit limit of about 9.2e18, so the sum below cannot
		// overflow.
		if (digits.size() > 18) ReportFatal(Sj("構文エラー"), SjFormat("数字が長すぎます。:%s", digits.c_str()));
		int64_t v = 0;
		for (char d : digits) v = v * 10 + (d - '0');
		return v;
	}
};

}  // namespace

std::vector<ExtendedAction> ParseExtendedSpec(std::string_view spec) {
	SpecReader r{spec};
	std::vector<ExtendedAction> out;
	for (;;) {
		r.Blanks();
		if (r.i >= spec.size() || spec[r.i] == '\0') break;
		// Clearing this bit turns a lowercase ASCII letter into its capital, 'c' into 'C'.
		char kind = static_cast<char>(spec[r.i] & ~0x20);
		++r.i;
		ExtendedAction a;
		a.kind = kind;
		switch (kind) {
		case 'C':
			a.a = r.Number();
			// A single number is a range of one: "C 5" hides 5 to 5.
			a.b = a.a;
			if (r.At('-')) {
				++r.i;
				a.b = r.Number();
			}
			break;
		case 'M':
			a.a = r.Number();
			r.Expect(',');
			a.b = r.Number();
			r.Expect(',');
			a.c = r.Number();
			break;
		case 'P':
			a.a = r.Number();
			if (r.At(',')) {
				++r.i;
				a.b = r.Number();
			}
			break;
		case 'S': {
			a.a = r.Number();
			r.Expect(',');
			r.Expect('(');
			// The name is taken as it stands up to the first ')', blanks included, and may be
			// empty. A Shift-JIS trail byte is never ')'.
			size_t close = spec.find(')', r.i);
			if (close == std::string_view::npos) r.Bad();
			a.file = std::string(spec.substr(r.i, close - r.i));
			r.i = close + 1;
			break;
		}
		default:
			r.Bad();
		}
		out.push_back(std::move(a));
	}
	return out;
}

namespace {

// An action's sprite number names no sprite outside 0-999.
Sprite *ActionSprite(Engine &e, int64_t n) {
	if (n < 0 || n >= kSpriteCount) return nullptr;
	Sprite &s = e.scene.game.sprites[static_cast<size_t>(n)];
	return s.tag.empty() ? nullptr : &s;
}

}  // namespace

void RunExtendedSpec(Engine &e, std::string_view spec) {
	if (spec.empty()) return;
	for (const ExtendedAction &a : ParseExtendedSpec(spec)) {
		switch (a.kind) {
		case 'C':
			// The second bound ends a range such as 0-999999999999 at the last sprite.
			for (int64_t n = a.a; n <= a.b && n < kSpriteCount; ++n) {
				Sprite *s = ActionSprite(e, n);
				if (!s || !s->visible) continue;
				s->visible = false;
				MarkAffected(e, s->picture, s->x, s->y);
			}
			break;
		case 'M':
			if (Sprite *s = ActionSprite(e, a.a)) {
				// The old place is marked before the coordinates change, otherwise the sprite
				// would leave its picture behind there.
				MarkAffected(e, s->picture, s->x, s->y);
				s->visible = true;
				s->x = static_cast<int32_t>(a.b);
				s->y = static_cast<int32_t>(a.c);
				MarkAffected(e, s->picture, s->x, s->y);
			}
			break;
		case 'P':
			if (Sprite *s = ActionSprite(e, a.a)) {
				int32_t cell = static_cast<int32_t>(a.b);
				// A sprite already showing this cell is left alone, which saves a repaint.
				if (!s->visible || s->picture.currentCell != cell) {
					s->visible = true;
					s->picture.currentCell = cell;
					MarkAffected(e, s->picture, s->x, s->y);
				}
			}
			break;
		case 'S':
			PlayOnChannel(e, a.a, a.file);
			break;
		default:
			break;
		}
	}
	ShowDirtyNow(e);
}

}  // namespace velmarin
