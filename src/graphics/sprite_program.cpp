// graphics/sprite_program.cpp: parsing and running sprite programs.
#include "graphics/sprite_program.h"

#include <algorithm>

#include "app/engine.h"
#include "app/hooks.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "graphics/scene.h"
#include "graphics/sprite_commands.h"
#include "platform/platform.h"
#include "script/operands.h"

namespace velmarin {

namespace {


// Cursor over the program text. It holds a view, so the text must outlive it. At and Take skip
// blanks first; a failed Take leaves the character unread, which is how optional parts are tested.
struct ProgramReader {
	std::string_view t;
	size_t i = 0;

	void Blanks() {
		while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
	}
	bool At(char c) {
		Blanks();
		return i < t.size() && t[i] == c;
	}
	bool Take(char c) {
		if (!At(c)) return false;
		++i;
		return true;
	}
	// Decimal digits (a sign only where `signed`); false without digits.
	bool Number(int32_t &out, bool allowSign = false) {
		Blanks();
		bool negative = false;
		if (allowSign && i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
		size_t start = i;
		int64_t v = 0;
		while (i < t.size() && t[i] >= '0' && t[i] <= '9') v = std::min<int64_t>(v * 10 + (t[i++] - '0'), INT32_MAX);
		// A sign without digits fails too, and no blank may stand between them. Digits past
		// INT32_MAX stick at that value instead of overflowing.
		if (i == start) return false;
		out = static_cast<int32_t>(negative ? -v : v);
		return true;
	}
};

}  // namespace

// Splits a program into actions, each a letter with its operands. "C1-3P5,2M5,10,-4" gives three:
// hide sprites 1 to 3, show cell 2 of sprite 5, put sprite 5 at (10, -4). On false, `out` still
// holds the actions read before the fault, so callers must check the result before using it.
bool ParseSpriteProgram(std::string_view text, std::vector<SpriteAction> &out) {
	out.clear();
	ProgramReader r{text};
	for (;;) {
		r.Blanks();
		if (r.i >= text.size()) return true;
		char c = static_cast<char>(text[r.i++] & ~0x20);  // upper case for letters
		SpriteAction a;
		a.kind = c;
		switch (c) {
		case 'C':
			if (!r.Number(a.first)) return false;
			// A lone number is a range of one. "C5-" fails for want of a second number, while a
			// reversed range such as "C9-3" is accepted and hides nothing.
			a.last = a.first;
			if (r.Take('-') && !r.Number(a.last)) return false;
			a.first = std::clamp(a.first, 0, 999);
			a.last = std::clamp(a.last, 0, 999);
			break;
		case 'M':
			// Our choice: the position may be negative.
			if (!r.Number(a.sprite) || !r.Take(',') || !r.Number(a.x, true) || !r.Take(',') || !r.Number(a.y, true))
				return false;
			break;
		case 'P':
			if (!r.Number(a.sprite)) return false;
			if (r.Take(',') && !r.Number(a.cell)) return false;
			break;
		case 'S': {
			// For this action `sprite` holds a sound channel, as in "S1,(a.wav)".
			if (!r.Number(a.sprite) || a.sprite >= kSoundChannels || !r.Take(',') || !r.Take('(')) return false;
			// The name runs to the first closing bracket, blanks included, so it cannot contain
			// one itself.
			size_t close = text.find(')', r.i);
			if (close == std::string_view::npos) return false;
			a.file = std::string(text.substr(r.i, close - r.i));
			r.i = close + 1;
			break;
		}
		default: return false;
		}
		out.push_back(std::move(a));
	}
}

namespace {

// The sprite an action names, or nullptr (outside 0-999, or without a tag).
Sprite *Named(Engine &e, int32_t n) {
	if (n < 0 || n >= kSpriteCount) return nullptr;
	Sprite &sp = e.scene.game.sprites[static_cast<size_t>(n)];
	return sp.tag.empty() ? nullptr : &sp;
}

void Run(Engine &e, const SpriteAction &a) {
	switch (a.kind) {
	case 'C':
		for (int32_t n = a.first; n <= a.last; ++n) {
			Sprite *sp = Named(e, n);
			// Sprites already hidden are passed over, so no area is marked for redrawing without
			// need.
			if (!sp || !sp->visible) continue;
			sp->visible = false;
			MarkSprite(e, *sp);
		}
		return;
	case 'M':
		if (Sprite *sp = Named(e, a.sprite)) {
			// The old place must be marked before the position changes, or the sprite's image
			// would stay behind there.
			if (sp->visible) MarkSprite(e, *sp);
			sp->visible = true;
			sp->x = a.x;
			sp->y = a.y;
			MarkSprite(e, *sp);
		}
		return;
	case 'P':
		if (Sprite *sp = Named(e, a.sprite)) {
			// Asking again for the cell already showing leaves its start time alone, so a repeated
			// program does not restart the cell's timing.
			if (sp->visible && sp->picture.currentCell == a.cell) return;
			sp->picture.currentCell = a.cell;
			sp->picture.cellStartTime = platform::NowMs();
			sp->visible = true;
			MarkSprite(e, *sp);
		}
		return;
	case 'S': PlaySoundOnce(e, a.sprite, a.file); return;
	default: return;
	}
}

}  // namespace

void RunSpriteProgram(Engine &e, std::string_view text) {
	std::vector<SpriteAction> actions;
	// The whole text is parsed before anything runs, so a fault near the end leaves no actions
	// half done.
	if (!ParseSpriteProgram(text, actions)) {
		std::string whole(text);
		ReportFatal(Sj("エラー"), SjFormat("拡張ボタン指定が間違っています：%s", whole.c_str()));
	}
	for (const SpriteAction &a : actions) Run(e, a);
}

void CmdSpstr(Engine &e) { RunSpriteProgram(e, ReadStringExpr(e)); }

}  // namespace velmarin
