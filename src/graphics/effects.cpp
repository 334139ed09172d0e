// graphics/effects.cpp: ShowWithEffect, the transitions and the effect commands.
//
// Every frame is drawn into the scene's window surface and only its damaged
// rectangle is presented. Between frames one window message is handled
// (PumpOneMessage); a quit, restart or reset request ends the transition at
// once with the new picture shown. Frame levels and step times follow the
// time elapsed since the transition began, so a transition lasts its
// duration on any machine and under the headless virtual clock.
//
// [SECTION] Waiting between frames
// [SECTION] Transitions
// [SECTION] ShowWithEffect and the effect operands
// [SECTION] Commands
#include "graphics/effects.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/engine.h"
#include "interaction/waiting.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "graphics/effect_kernels.h"
#include "graphics/picture_loader.h"
#include "graphics/scene.h"
#include "platform/platform.h"
#include "plugins/host_functions.h"
#include "plugins/plugins.h"
#include "text/waits.h"
#include "resources/library_cache.h"
#include "script/operands.h"

namespace velmarin {

void ResetEffectTable(EffectState &fx) {
	for (EffectEntry &entry : fx.table) entry = EffectEntry{};
	fx.table[0] = EffectEntry{0, 0, {}};
	fx.table[1] = EffectEntry{1, 0, {}};
}

void ResetEffectSettings(EffectState &fx) {
	fx.windowEffect = EffectEntry{1, 0, {}};
	fx.speed = 0;
	fx.cut = false;
	fx.blankMs = 30;
}

void SeedShakeRandom(EffectState &fx, uint32_t seed) { fx.shakeRandom = 0x9E3779B97F4A7C15ull ^ seed; }

// [SECTION] Waiting between frames

bool WaitUntil(Engine &e, uint32_t start, int64_t offsetMs) {
	bool looked = false;
	for (;;) {
		int64_t elapsed = static_cast<uint32_t>(platform::NowMs() - start);
		if (elapsed >= offsetMs && looked) break;
		int64_t rest = offsetMs - elapsed;
		if (rest >= 2) {
			PumpOneMessage(e, 2);
		} else {
			if (rest == 1) platform::SleepMs(1);
			PumpOneMessage(e, 0);
		}
		looked = true;
		if (WaitMustEnd(e)) return false;
	}
	return true;
}

namespace {

// One message between frames of a transition paced by its own levels.
bool NextFrame(Engine &e) {
	PumpOneMessage(e, 2);
	return !WaitMustEnd(e);
}

uint32_t Elapsed(uint32_t start) { return platform::NowMs() - start; }


// [SECTION] Transitions

void CopyColumn(Surface &dst, const Surface &src, int x, int y1, int y2) {
	for (int y = y1; y <= y2; ++y) std::memcpy(dst.Row(y) + 3 * x, src.Row(y) + 3 * x, 3);
}

// Types 2-5: sixteen steps of columns (or rows) sixteen apart.
void Blinds(Engine &e, const PixelRect &r, int32_t d, bool rows, bool reverse) {
	Scene &s = e.scene;
	int64_t stepWait = d / 16;
	uint32_t start = platform::NowMs();
	for (int step = 0; step < 16; ++step) {
		int k = reverse ? 15 - step : step;
		if (rows) {
			for (int y = r.y1 + k; y <= r.y2; y += 16) CopyRect(s.window, s.composition.surface, {r.x1, y, r.x2, y});
		} else {
			for (int x = r.x1 + k; x <= r.x2; x += 16) CopyColumn(s.window, s.composition.surface, x, r.y1, r.y2);
		}
		PresentWindow(e, r);
		if (!WaitUntil(e, start, (step + 1) * stepWait)) return;
	}
}

// Types 6-9: a comb of 24 columns (or rows) 23 apart sweeping across.
void Comb(Engine &e, const PixelRect &r, int32_t d, bool rows, bool reverse) {
	Scene &s = e.scene;
	int w = e.app.screenWidth, h = e.app.screenHeight;
	// Kept: the sweep's length and step wait both grow with the screen, so
	// the duration grows with the square of the screen size.
	int limit = rows ? h * 1010 / 480 - 1 : w * 1170 / 640 - 1;
	int64_t stepWait = rows ? (static_cast<int64_t>(h) * d / 480) / 42 : (static_cast<int64_t>(w) * d / 640) / 48;
	uint32_t start = platform::NowMs();
	int steps = limit / 24 + 1;
	for (int step = 0; step < steps; ++step) {
		int p = reverse ? limit - 24 * step : 24 * step;
		for (int j = 0; j < 24; ++j) {
			int c = p - 23 * j;
			if (rows) {
				if (c >= r.y1 && c <= r.y2) CopyRect(s.window, s.composition.surface, {r.x1, c, r.x2, c});
			} else if (c >= r.x1 && c <= r.x2) {
				CopyColumn(s.window, s.composition.surface, c, r.y1, r.y2);
			}
		}
		PresentWindow(e, r);
		if (!WaitUntil(e, start, (step + 1) * stepWait)) return;
	}
}

// Types 11-14: the whole window slides, the new picture entering in strips.
void Push(Engine &e, int32_t d, int type) {
	Scene &s = e.scene;
	Surface &win = s.window;
	const Surface &comp = s.composition.surface;
	int w = e.app.screenWidth, h = e.app.screenHeight;
	bool horizontal = type == 11 || type == 12;
	int extent = horizontal ? w : h;
	int strip = horizontal ? 8 : 6;
	// Kept: the step wait grows with the screen, as the number of steps does.
	int64_t stepWait = horizontal ? static_cast<int64_t>(d) * w / 51200 : static_cast<int64_t>(d) * h / 38400;
	uint32_t start = platform::NowMs();
	int shown = 0;
	for (int step = 1; shown < extent; ++step) {
		int n = std::min(strip, extent - shown);
		if (type == 11) {
			for (int y = 0; y < h; ++y) {
				uint8_t *row = win.Row(y);
				std::memmove(row + 3 * n, row, 3 * static_cast<size_t>(w - n));
				std::memcpy(row, comp.Row(y) + 3 * (w - shown - n), 3 * static_cast<size_t>(n));
			}
		} else if (type == 12) {
			for (int y = 0; y < h; ++y) {
				uint8_t *row = win.Row(y);
				std::memmove(row, row + 3 * n, 3 * static_cast<size_t>(w - n));
				std::memcpy(row + 3 * (w - n), comp.Row(y) + 3 * shown, 3 * static_cast<size_t>(n));
			}
		} else if (type == 13) {
			for (int y = h - 1; y >= n; --y) std::memcpy(win.Row(y), win.Row(y - n), 3 * static_cast<size_t>(w));
			for (int y = 0; y < n; ++y) std::memcpy(win.Row(y), comp.Row(h - shown - n + y), 3 * static_cast<size_t>(w));
		} else {
			for (int y = 0; y < h - n; ++y) std::memcpy(win.Row(y), win.Row(y + n), 3 * static_cast<size_t>(w));
			for (int y = 0; y < n; ++y) std::memcpy(win.Row(h - n + y), comp.Row(shown + y), 3 * static_cast<size_t>(w));
		}
		shown += n;
		PresentWindow(e, WholeScreen(e));
		if (!WaitUntil(e, start, step * stepWait)) return;
	}
}

// The level of a frame at `elapsed` ms of a transition of d ms that runs
// from 1 to `top`; it reaches `top` when d ms have passed.
int LevelAt(uint32_t elapsed, int32_t d, int top) {
	if (static_cast<int64_t>(elapsed) >= d) return top;
	return static_cast<int>(1 + static_cast<int64_t>(elapsed) * (top - 1) / d);
}

// Type 10. The old picture is the display picture; the work picture is the
// frame, half of whose bytes (even and odd ones in turn) each frame renews.
void CrossFade(Engine &e, const PixelRect &r, int32_t d) {
	Scene &s = e.scene;
	Surface &work = s.work.surface;
	CopyRect(work, s.display, r);
	int bytes = 3 * (r.x2 - r.x1 + 1);
	uint32_t start = platform::NowMs();
	for (int phase = 0;; phase ^= 1) {
		int level = LevelAt(Elapsed(start), d, 255);
		for (int y = r.y2; y >= r.y1; --y)  // the order rows lie in memory
			kernels::FadeAlternate(work.Row(y) + 3 * r.x1, s.composition.surface.Row(y) + 3 * r.x1,
			                       s.display.Row(y) + 3 * r.x1, level, phase, bytes);
		CopyRect(s.window, work, r);
		PresentWindow(e, r);
		if (level == 255 || !NextFrame(e)) return;
	}
}

// Lays the mask picture's current cell over the whole work picture, from
// the top-left, as an opaque copy whatever the tag's transparency mode.
void TileMask(Engine &e, const std::string &tag) {
	EffectState &fx = e.effects;
	Surface &work = e.scene.work.surface;
	LoadPictureOrJpeg(e, fx.mask, tag);
	FillRect(work, {0, 0, work.width - 1, work.height - 1}, 0, 0, 0);
	Picture &m = fx.mask;
	if (!m.HasSurface()) return;
	int32_t mode = m.mode, alpha = m.alpha;
	m.mode = kModeCopy;
	m.alpha = -1;
	DrawPicture(m, work, nullptr, 0, 0);
	int cw = m.CellWidth(), ch = m.surface.height;
	m.mode = mode;
	m.alpha = alpha;
	if (cw <= 0 || ch <= 0) return;
	for (int y = 0; y < std::min(ch, work.height); ++y) {
		uint8_t *row = work.Row(y);
		for (int x = cw; x < work.width; ++x) std::memcpy(row + 3 * x, row + 3 * (x - cw), 3);
	}
	for (int y = ch; y < work.height; ++y) std::memcpy(work.Row(y), work.Row(y - ch), static_cast<size_t>(work.stride));
}

// Type 15: the pixels whose mask value has been reached take the new picture.
void MaskWipe(Engine &e, const PixelRect &r, int32_t d, const std::string &mask) {
	Scene &s = e.scene;
	TileMask(e, mask);
	const Surface &work = s.work.surface, &comp = s.composition.surface;
	uint32_t start = platform::NowMs();
	int done = -1;
	for (;;) {
		int t = LevelAt(Elapsed(start), d, 255);
		for (int y = r.y1; y <= r.y2; ++y) {
			const uint8_t *m = work.Row(y), *n = comp.Row(y);
			uint8_t *out = s.display.Row(y);
			for (int x = r.x1; x <= r.x2; ++x) {
				int v = m[3 * x];
				if (v > done && v <= t) std::memcpy(out + 3 * x, n + 3 * x, 3);
			}
		}
		done = t;
		PaintWindow(e, r);
		if (t >= 255 || !NextFrame(e)) return;
	}
}

// Type 18: each pixel fades from old to new as the level passes its mask value.
void SoftMaskWipe(Engine &e, const PixelRect &r, int32_t d, const std::string &mask) {
	Scene &s = e.scene;
	TileMask(e, mask);
	Surface old = s.display;
	const Surface &work = s.work.surface, &comp = s.composition.surface;
	uint32_t start = platform::NowMs();
	for (;;) {
		int q = LevelAt(Elapsed(start), d, 511) + (static_cast<int64_t>(Elapsed(start)) >= d ? 1 : 0);
		for (int y = r.y1; y <= r.y2; ++y) {
			const uint8_t *m = work.Row(y), *n = comp.Row(y), *o = old.Row(y);
			uint8_t *out = s.display.Row(y);
			for (int x = r.x1; x <= r.x2; ++x) {
				int diff = q - m[3 * x];
				for (int c = 3 * x; c < 3 * x + 3; ++c) {
					if (diff < 0) out[c] = o[c];
					else if (diff <= 254) out[c] = static_cast<uint8_t>(Product(diff, n[c]) + Product(255 - diff, o[c]));
					else out[c] = n[c];
				}
			}
		}
		PaintWindow(e, r);
		if (q > 511 || !NextFrame(e)) return;
	}
}

// Each block of `size` pixels (from the rectangle's corner) takes the colour
// of its top-left pixel.
void Pixelate(Surface &dst, const Surface &src, const PixelRect &r, int size) {
	for (int by = r.y1; by <= r.y2; by += size) {
		for (int bx = r.x1; bx <= r.x2; bx += size) {
			const uint8_t *c = src.Row(by) + 3 * bx;
			FillRect(dst, {bx, by, std::min(bx + size - 1, r.x2), std::min(by + size - 1, r.y2)}, c[0], c[1], c[2]);
		}
	}
}

// Types 16 and 17. Returns false when the transition was cut short.
bool Mosaic(Engine &e, const PixelRect &r, int32_t d, bool out) {
	Scene &s = e.scene;
	bool narrow = e.app.screenWidth < 640;
	int largest = narrow ? 80 : 160;
	int64_t frameWait = narrow ? d / 5 : d / 10;
	if (out) CopyRect(s.work.surface, s.display, r);
	const Surface &source = out ? s.work.surface : s.composition.surface;
	uint32_t start = platform::NowMs();
	int frame = 0;
	for (int size = out ? 5 : largest; size >= 5 && size <= largest; size = out ? size * 2 : size / 2) {
		Pixelate(s.display, source, r, size);
		PaintWindow(e, r);
		if (!WaitUntil(e, start, ++frame * frameWait)) return false;
	}
	return true;
}

// Type 90: the window keeps what it shows for the duration.
void Hold(Engine &e, int32_t d) {
	uint32_t start = platform::NowMs();
	for (int i = 1; i <= 10; ++i) {
		PaintWindow(e, WholeScreen(e));
		if (!WaitUntil(e, start, i * static_cast<int64_t>(d / 10))) return;
	}
}

void Pause(const Engine &e) {
	if (e.effects.blankMs > 0) platform::SleepMs(static_cast<uint32_t>(e.effects.blankMs));
}

bool Hurried(const Engine &e) { return IsSkipping(e) || CtrlHeld(e); }

PixelRect Clamped(const Engine &e, const PixelRect *rect) {
	PixelRect r = rect ? *rect : WholeScreen(e);
	r.x1 = std::max(r.x1, 0);
	r.y1 = std::max(r.y1, 0);
	r.x2 = std::min(r.x2, e.app.screenWidth - 1);
	r.y2 = std::min(r.y2, e.app.screenHeight - 1);
	return r;
}

// Type 99: an effect plug-in animates the change itself.
void RunEffectPlugin(Engine &e, int32_t d, const std::string &text, const PixelRect *rect) {
	Scene &s = e.scene;
	PixelRect r = Clamped(e, rect);
	if (e.effects.speed == 1) d /= 2;
	if (Hurried(e) && !e.effects.cut) d /= 8;
	std::string path, parameters;
	SplitPluginText(text, path, parameters);
	const OpenedPlugin plugin = OpenPlugin(e, path);
	const std::string message = Sj("エフェクトに指定したDLLが不正です");
	if (!plugin.reason.empty()) ReportFatal(Sj("エラー"), message + "\n" + plugin.reason);
	auto proc = reinterpret_cast<EffectProc>(PluginEntry(plugin, "Effect"));
	if (!proc) ReportFatal(Sj("エラー"), message + "\n" + MissingEntryReason(plugin, "Effect"));
	VelmDC *window = WindowDC(e), *display = DisplayDC(e), *composition = CompositionDC(e);
	int32_t bounds[4] = {r.x1, r.y1, r.x2, r.y2};
	proc(window, display, composition, display->bits, composition->bits, bounds, parameters.c_str(), d);
	// What the plug-in drew in the window picture is shown.
	PresentWindow(e, WholeScreen(e));
	EndIfClosedInsidePlugin(e);
	if (r.x1 <= r.x2 && r.y1 <= r.y2) {
		CopyRect(s.display, s.composition.surface, r);
		PaintWindow(e, r);
	}
	s.game.dirty = DirtyRect{};
	Pause(e);
}

bool KnownType(int32_t type) { return (type >= 1 && type <= 18) || type == 90; }

}  // namespace

// [SECTION] ShowWithEffect and the effect operands

void ShowWithEffect(Engine &e, int32_t type, int32_t duration, const std::string &mask, const PixelRect *rect) {
	EffectState &fx = e.effects;
	Scene &s = e.scene;
	bool hurried = Hurried(e);
	if (type == 99 && fx.speed != 2 && !(fx.cut && hurried)) {
		RunEffectPlugin(e, duration, mask, rect);
		return;
	}
	if (type == kEffectUndefined) ReportFatalU8("エラー", "未定義のエフェクトを使いました");
	if (type == 0) return;
	PixelRect r = Clamped(e, rect);
	s.game.dirty = DirtyRect{};
	int32_t d = duration;
	if (fx.speed == 1) d /= 2;
	if (fx.speed == 2) type = 1;
	if (hurried) {
		if (fx.cut) type = 1;
		else d /= 8;
	}
	if (type == 99) type = 1;
	// Our choice: a type with no transition is a fatal error (the report
	// ends the run, so it cannot also be shown as type 1).
	if (!KnownType(type))
		ReportFatalU8("エラー", "不正なエフェクト番号です。EFFECT命令をチェックしてください。");
	// Our choice: a transition of no time shows the new picture at once, and
	// nothing below divides by the duration.
	if (d <= 0) type = 1;
	if (r.x1 > r.x2 || r.y1 > r.y2) return;

	switch (type) {
	case 2: case 3: case 4: case 5: Blinds(e, r, d, type >= 4, type == 3 || type == 5); break;
	case 6: case 7: case 8: case 9: Comb(e, r, d, type >= 8, type == 7 || type == 9); break;
	case 10: CrossFade(e, r, d); break;
	case 11: case 12: case 13: case 14: Push(e, d, type); break;
	case 15: MaskWipe(e, r, d, mask); break;
	case 16:
		if (Mosaic(e, WholeScreen(e), d, true)) Pause(e);
		MarkWholeScreen(e);
		return;
	case 17: Mosaic(e, r, d, false); break;
	case 18: SoftMaskWipe(e, r, d, mask); break;
	case 90:
		Hold(e, d);
		Pause(e);
		MarkWholeScreen(e);
		return;
	default: break;
	}
	if (type == 1) return ShowComposedNow(e, r);
	CopyRect(s.display, s.composition.surface, r);
	PaintWindow(e, type >= 11 && type <= 14 ? WholeScreen(e) : r);
	Pause(e);
}

namespace {

void ShowDirty(Engine &e, int32_t type, int32_t duration, const std::string &mask) {
	if (type == 0) return;  // the dirty rectangle waits for a later display
	DirtyRect &d = e.scene.game.dirty;
	PixelRect r = d.r;
	if (!d.composed) ComposeScene(e, &r);
	ShowWithEffect(e, type, duration, mask, &r);
}

}  // namespace

void RunEffectOperands(Engine &e) {
	ScriptText &sc = e.script;
	int32_t n = ReadExpression(e);
	SkipBlanks(sc);
	if (sc.Peek() != ',') {
		// Our choice: a number outside the table is an undefined effect.
		if (n < 0 || n >= kEffectCount) ReportFatalU8("エラー", "未定義のエフェクトを使いました");
		EffectEntry entry = e.effects.table[static_cast<size_t>(n)];
		ShowDirty(e, entry.type, entry.duration, entry.mask);
		return;
	}
	++sc.pos;
	int32_t duration = ReadExpression(e);
	std::string mask;
	SkipBlanks(sc);
	if (sc.Peek() == ',') {
		++sc.pos;
		mask = ReadStringExpr(e);
	}
	ShowDirty(e, n, duration, mask);
}

void RunEffectAfterComma(Engine &e) {
	ExpectComma(e.script);
	RunEffectOperands(e);
}

// [SECTION] Commands

namespace {

EffectEntry ReadEffectDefinition(Engine &e) {
	EffectEntry entry;
	entry.type = ReadExpression(e);
	if (entry.type != 1) {
		ExpectComma(e.script);
		entry.duration = ReadExpression(e);
	}
	// Mended: the plug-in effect 99 takes its library and parameters as the
	// mask text, so it is read for 99 as for the mask wipes.
	if (entry.type == 15 || entry.type == 18 || entry.type == 99) {
		ExpectComma(e.script);
		entry.mask = ReadStringExpr(e);
	}
	return entry;
}

}  // namespace

void CmdEffect(Engine &e) {
	int32_t n = ReadExpression(e);
	if (n < 2 || n >= kEffectCount) ReportFatalU8("パラメータエラー", "effect命令の第一パラメータは2～255です。");
	ExpectComma(e.script);
	e.effects.table[static_cast<size_t>(n)] = ReadEffectDefinition(e);
}

void CmdWindoweffect(Engine &e) { e.effects.windowEffect = ReadEffectDefinition(e); }

void CmdSeteffectspeed(Engine &e) { e.effects.speed = ReadExpression(e); }

void CmdGeteffectspeed(Engine &e) {
	int32_t var = ReadNumericVarRef(e);
	if (var < 0) ReportFatalU8("構文エラー", "geteffectspeedの第一引数は数字変数です。");
	SetNumericLimited(e.vars, var, e.effects.speed);
}

void CmdEffectcut(Engine &e) { e.effects.cut = true; }

void CmdEffectblank(Engine &e) { e.effects.blankMs = ReadExpression(e); }

}  // namespace velmarin
