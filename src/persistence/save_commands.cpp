// persistence/save_commands.cpp: savegame, loadgame and the slot queries,
// reset, saveon/saveoff and the screenshot commands.
//
// [SECTION] Saving and loading
// [SECTION] Slot queries
// [SECTION] Screenshots
#include "persistence/save_commands.h"

#include <algorithm>

#include "app/engine.h"
#include "app/hooks.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "graphics/picture_loader.h"
#include "persistence/player_files.h"
#include "persistence/save_slots.h"
#include "platform/platform.h"
#include "script/command_targets.h"
#include "script/operands.h"

namespace velmarin {

// [SECTION] Saving and loading

void CmdSavegame(Engine &e) { SaveSlot(e, ReadExpression(e)); }

void CmdSavegame2(Engine &e) {
	int32_t n = ReadExpression(e);
	ExpectComma(e.script);
	std::string name = ReadStringExpr(e);
	// Our choice: the name goes into the same whole write as the slot.
	SaveSlot(e, n, &name);
}

void CmdLoadgame(Engine &e) {
	int32_t n = ReadExpression(e);
	LoadSlot(e, n);
}

void CmdReset(Engine &e) {
	StopAllSound(e);
	EngineReset(e);
}

void CmdSaveon(Engine &e) { e.persist.game.savePointFlag = true; }
void CmdSaveoff(Engine &e) { e.persist.game.savePointFlag = false; }

// [SECTION] Slot queries

void CmdSavefileexist(Engine &e) {
	int32_t var = NumericTarget(e, "savefileexistの第一引数は数字変数です。", "エラー");
	ExpectComma(e.script);
	int32_t n = ReadExpression(e);
	SetNumericLimited(e.vars, var, PlayerFileExists(SlotPath(e, n, "dat")) ? 1 : 0);
}

void CmdGetsavestr(Engine &e) {
	int32_t var = StringTarget(e, "getsavestrの第一引数は文字変数です。");
	ExpectComma(e.script);
	int32_t n = ReadExpression(e);
	std::string &out = StringVar(e.vars, var);
	out.clear();
	std::string bytes;
	if (!ReadPlayerFile(nullptr, SlotPath(e, n, "dat"), bytes, kSlotFileLimit)) {
		e.calls.resultValue = 1;
		return;
	}
	e.calls.resultValue = 0;
	if (bytes.size() < 3 || bytes.back() != '*') return;
	// From the third byte from the end back to the opening quote, stopping
	// at the file's start.
	size_t close = bytes.size() - 2;
	if (bytes[close] != '"') return;
	size_t open = close;
	while (open > 0 && bytes[open - 1] != '"') --open;
	if (open == 0) return;
	out.assign(bytes, open, close - open);
}

namespace {

// Reads the variable operands of savetime / savetime2 after the slot number.
void SlotTime(Engine &e, bool withYear) {
	const char *const two[] = {"savedateの第二引数は数字変数です。", "savedateの第三引数は数字変数です。",
	                           "savedateの第四引数は数字変数です。", "savedateの第五引数は数字変数です。"};
	const char *const three[] = {"savedate2の第二引数は数字変数です。", "savedate2の第三引数は数字変数です。",
	                             "savedate2の第四引数は数字変数です。", "savedate2の第五引数は数字変数です。",
	                             "savedate2の第六引数は数字変数です。"};
	int32_t n = ReadExpression(e);
	int count = withYear ? 5 : 4;
	int32_t vars[5];
	for (int i = 0; i < count; ++i) {
		ExpectComma(e.script);
		vars[i] = NumericTarget(e, withYear ? three[i] : two[i]);
	}
	int32_t *v = withYear ? vars + 1 : vars;  // month, day, hour, minute
	std::string host;
	platform::LocalTime t{};
	if (!PlayerFileExists(SlotPath(e, n, "dat"), &host) || !platform::FileTime(host, t)) {
		SetNumericLimited(e.vars, v[0], 0);
		return;
	}
	if (withYear) SetNumericLimited(e.vars, vars[0], t.year - 1900);
	SetNumericLimited(e.vars, v[0], t.month);
	SetNumericLimited(e.vars, v[1], t.day);
	SetNumericLimited(e.vars, v[2], t.hour);
	SetNumericLimited(e.vars, v[3], t.minute);
}

}  // namespace

void CmdSavetime(Engine &e) { SlotTime(e, false); }
void CmdSavetime2(Engine &e) { SlotTime(e, true); }

// [SECTION] Screenshots

namespace {

// Our own halftone: every target pixel is the area average of the source
// pixels it covers.
Surface Shrink(const Surface &src, int w, int h) {
	Surface out = CreateSurface(w, h);
	for (int y = 0; y < h; ++y) {
		int y0 = static_cast<int>(static_cast<int64_t>(y) * src.height / h);
		int y1 = std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(y + 1) * src.height / h));
		uint8_t *row = out.Row(y);
		for (int x = 0; x < w; ++x) {
			int x0 = static_cast<int>(static_cast<int64_t>(x) * src.width / w);
			int x1 = std::max(x0 + 1, static_cast<int>(static_cast<int64_t>(x + 1) * src.width / w));
			uint64_t sum[3] = {0, 0, 0};
			for (int sy = y0; sy < y1; ++sy) {
				const uint8_t *p = src.Row(sy) + x0 * 3;
				for (int sx = x0; sx < x1; ++sx, p += 3) {
					sum[0] += p[0];
					sum[1] += p[1];
					sum[2] += p[2];
				}
			}
			uint64_t count = static_cast<uint64_t>(y1 - y0) * (x1 - x0);
			for (int c = 0; c < 3; ++c) row[x * 3 + c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
		}
	}
	return out;
}

void SaveScreenshot(Engine &e, bool keep) {
	std::string file = ReadStringExpr(e);
	Persistence &p = e.persist;
	if (!p.hasScreenshot) return;
	WriteBmp(p.screenshot.surface, file);
	if (!keep) {
		ResetPicture(p.screenshot);
		p.hasScreenshot = false;
	}
}

}  // namespace

void CmdGetscreenshot(Engine &e) {
	int32_t w = ReadExpression(e);
	ExpectComma(e.script);
	int32_t h = ReadExpression(e);
	// Our choice: a size outside 1-4096 keeps the surface as it was.
	if (w < 1 || h < 1 || w > 4096 || h > 4096) return;
	const Surface &screen = e.scene.display;
	if (screen.Empty() || screen.depth != 24) return;
	ResetPicture(e.persist.screenshot);
	e.persist.screenshot.surface = Shrink(screen, w, h);
	e.persist.hasScreenshot = true;
}

void CmdSavescreenshot(Engine &e) { SaveScreenshot(e, false); }
void CmdSavescreenshot2(Engine &e) { SaveScreenshot(e, true); }

void CmdDeletescreenshot(Engine &e) {
	ResetPicture(e.persist.screenshot);
	e.persist.hasScreenshot = false;
}

}  // namespace velmarin
