// graphics/compose.cpp: composing the scene and advancing its animations.
//
// [SECTION] Composition
// [SECTION] Animation
#include <algorithm>

#include "app/engine.h"
#include "app/hooks.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "graphics/display.h"
#include "graphics/effect_kernels.h"
#include "graphics/effects.h"
#include "graphics/overlays.h"
#include "graphics/scene.h"
#include "platform/platform.h"
#include "text/window_layer.h"

namespace velmarin {

// Paints the scene back to front into the composition surface and moves its animated pictures on.
// ComposeScene clips the asked rectangle, then draws background, sprites from the highest number
// down, standing pictures, the remaining sprites, bars and text window, with the colour filters
// run in between. AnimationTick advances cells by the clock, marks what changed through
// MarkAffected or MarkWholeScreen, and calls ShowDirtyNow, which comes back to ComposeScene. Both
// work on e.scene, whose dirty rectangle and composed flag link marking, composing and showing.
Sprite &SpriteAt(Engine &e, int32_t number) {
	if (number < 0 || number >= kSpriteCount)
		ReportFatal(Sj("エラー"), SjFormat("スプライト番号%dは範囲外です。", static_cast<int>(number)));
	return e.scene.game.sprites[static_cast<size_t>(number)];
}

// PixelRect ends are inclusive, so this reaches past the picture: 100 pixels drawn at x = 10 end
// at 109, the area at 111. MarkDirty clamps the excess to the screen.
PixelRect AffectedArea(const Picture &p, int x, int y) {
	return PixelRect{x, y, x + p.VisibleCellWidth() + 1, y + p.surface.height + 1};
}

void MarkAffected(Engine &e, const Picture &p, int x, int y) {
	PixelRect r = AffectedArea(p, x, y);
	MarkDirty(e, r.x1, r.y1, r.x2, r.y2);
}

PixelRect WholeScreen(const Engine &e) { return PixelRect{0, 0, e.app.screenWidth - 1, e.app.screenHeight - 1}; }

void MarkWholeScreen(Engine &e) {
	PixelRect r = WholeScreen(e);
	MarkDirty(e, r.x1, r.y1, r.x2, r.y2);
}

// [SECTION] Composition

namespace {

// Only an opaque plain copy counts, because a key, a mask or a partial alpha could let the
// background show through.
bool CoversScreen(const Picture &p, int x, int y, int w, int h) {
	if (!p.HasSurface() || p.mode != kModeCopy || (p.alpha != -1 && p.alpha != 255)) return false;
	return x <= 0 && y <= 0 && x + p.VisibleCellWidth() >= w && y + p.surface.height >= h;
}

bool StandingShown(const Scene &s) { return !s.game.allHidden || s.standingSurviveAllHide; }

// The slots in drawing order (the last one on top).
int SlotOrder(const Scene &s, int out[3]) {
	if (s.game.slotOrder.empty()) {
		out[0] = kSlotLeft;
		out[1] = kSlotCentre;
		out[2] = kSlotRight;
		return 3;
	}
	int n = 0;
	// The letters are taken from the third to the first, so the first is on top.
	for (int i = std::min<int>(3, static_cast<int>(s.game.slotOrder.size())) - 1; i >= 0; --i) {
		// Setting bit 0x20 folds 'L' to 'l'. Other characters are skipped, so fewer than three
		// slots may come back, and a repeated letter repeats its slot. "lcr" yields right, centre,
		// left.
		char c = static_cast<char>(s.game.slotOrder[static_cast<size_t>(i)] | 0x20);
		if (c == 'l') out[n++] = kSlotLeft;
		else if (c == 'c') out[n++] = kSlotCentre;
		else if (c == 'r') out[n++] = kSlotRight;
	}
	return n;
}

// Tests against the whole screen, not the rectangle being composed. Sprites tagged '*' are passed
// over because their plug-in draws them, not their picture.
bool AnythingCoversScreen(const Scene &s, int w, int h) {
	if (!s.game.allHidden) {
		for (const Sprite &sp : s.game.sprites)
			if (!sp.tag.empty() && sp.tag[0] != '*' && sp.visible && CoversScreen(sp.picture, sp.x, sp.y, w, h))
				return true;
	}
	if (StandingShown(s)) {
		int order[3];
		int n = SlotOrder(s, order);
		for (int i = 0; i < n; ++i) {
			const StandingSlot &slot = s.game.slots[static_cast<size_t>(order[i])];
			if (!slot.tag.empty() && CoversScreen(slot.picture, slot.x, slot.y, w, h)) return true;
		}
	}
	return false;
}

void DrawBackground(Scene &s, const PixelRect &r, int w, int h) {
	Surface &comp = s.composition.surface;
	Picture &bg = s.game.background;
	// An x of -1 means no placement: the picture goes to the top-left corner, and black is needed
	// first only where it may not reach.
	if (s.placement.x == -1) {
		bool covers = bg.HasSurface() && bg.VisibleCellWidth() >= w && bg.surface.height >= h;
		if (!covers) FillRect(comp, r, 0, 0, 0);
		DrawPicture(bg, comp, &r, 0, 0);
		return;
	}
	FillRect(comp, r, 0, 0, 0);
	const BackgroundPlacement &pl = s.placement;
	// The placement's far edges in 64 bits: bgalia takes any value.
	PixelRect area{std::max(r.x1, pl.x), std::max(r.y1, pl.y),
	               static_cast<int>(std::min<int64_t>(r.x2, int64_t{pl.x} + pl.width - 1)),
	               static_cast<int>(std::min<int64_t>(r.y2, int64_t{pl.y} + pl.height - 1))};
	// The area is only a clip, while the origin stays at the placement's corner; a picture larger
	// than the placement is cut, not scaled.
	if (area.x1 <= area.x2 && area.y1 <= area.y2) DrawPicture(bg, comp, &area, pl.x, pl.y);
}

void DrawSprite(Engine &e, Sprite &sp, const PixelRect &r) {
	if (sp.tag.empty() || !sp.visible) return;
	// Layer plug-in sprites ("*n") are drawn by their plug-in's Draw entry.
	if (sp.tag[0] == '*') return DrawLayerSprite(e, LayerNumberOfTag(sp.tag), r);
	DrawPicture(sp.picture, e.scene.composition.surface, &r, sp.x, sp.y);
}

// Changes the pixels in place, so the rectangle must have been freshly drawn: a second inversion
// would undo the first. Negative 1 inverts before the tint, negative 2 inverts the tinted result.
void ApplyFilters(Scene &s, const PixelRect &r) {
	const SceneFilters &f = s.game.filters;
	if (!f.monochrome && f.negative != 1 && f.negative != 2) return;
	Surface &comp = s.composition.surface;
	int pixels = r.x2 - r.x1 + 1;
	for (int y = r.y2; y >= r.y1; --y) {  // the order rows lie in memory
		uint8_t *row = comp.Row(y) + 3 * r.x1;
		if (f.negative == 1) kernels::Invert(row, pixels * 3);
		if (f.monochrome) kernels::Monochrome(row, pixels, f.tintBlue, f.tintGreen, f.tintRed);
		if (f.negative == 2) kernels::Invert(row, pixels * 3);
	}
}

}  // namespace

void ComposeScene(Engine &e, const PixelRect *rect) {
	Scene &s = e.scene;
	int w = std::min(e.app.screenWidth, s.composition.surface.width);
	int h = std::min(e.app.screenHeight, s.composition.surface.height);
	PixelRect r = rect ? *rect : PixelRect{0, 0, w - 1, h - 1};
	r.x1 = std::max(r.x1, 0);
	r.y1 = std::max(r.y1, 0);
	r.x2 = std::min(r.x2, w - 1);
	r.y2 = std::min(r.y2, h - 1);
	// Leaving here, with nothing on the screen to draw, does not set the composed flag.
	if (r.x1 > r.x2 || r.y1 > r.y2) return;

	if (!AnythingCoversScreen(s, w, h)) DrawBackground(s, r, w, h);
	// humanZ splits the sprites around the standing pictures: with 25, number 26 and up are drawn
	// behind them, 25 down to 0 in front.
	int z = std::clamp(s.humanZ, 0, kSpriteCount - 1);
	if (!s.game.allHidden)
		for (int n = kSpriteCount - 1; n > z; --n) DrawSprite(e, s.game.sprites[static_cast<size_t>(n)], r);
	if (StandingShown(s)) {
		int order[3];
		int count = SlotOrder(s, order);
		for (int i = 0; i < count; ++i) {
			StandingSlot &slot = s.game.slots[static_cast<size_t>(order[i])];
			if (!slot.tag.empty()) DrawPicture(slot.picture, s.composition.surface, &r, slot.x, slot.y);
		}
	}
	// With the window behind, filters and window come before the front sprites, which therefore
	// stay unfiltered and cover the text. Otherwise the filters run after all sprites, but before
	// the bars and the window.
	bool windowBehind = WindowComposedBehindSprites(e);
	if (windowBehind) {
		ApplyFilters(s, r);
		DrawWindow(e, s.composition.surface, r.x1, r.y1, r.x2, r.y2);
	}
	if (!s.game.allHidden)
		for (int n = z; n >= (MizuHidesOverlays(e) ? 10 : 0); --n) DrawSprite(e, s.game.sprites[static_cast<size_t>(n)], r);
	if (!windowBehind) ApplyFilters(s, r);
	// Step 7; left out while the player hid the window under mode_mizu.
	if (!MizuHidesOverlays(e)) DrawBarsAndNumbers(e, r);
	if (!windowBehind) DrawWindow(e, s.composition.surface, r.x1, r.y1, r.x2, r.y2);
	// Only a request for exactly the dirty rectangle sets the flag, which lets ShowDirtyNow skip a
	// second composition. MarkDirty clears it again.
	if (rect && *rect == s.game.dirty.r) s.game.dirty.composed = true;
}

// [SECTION] Animation

bool AdvanceCell(Picture &p, uint32_t now) {
	if (p.cellCount <= 1 || !p.HasSurface() || p.loopMode == kLoopManual || p.cellTime == kCellTimeNever) return false;
	int32_t time = p.cellTime;
	// Each cell has its own time here; a cell past the end of the list gets 0.
	if (time == kCellTimeList) {
		size_t i = static_cast<size_t>(std::clamp(p.currentCell, 0, p.cellCount - 1));
		time = i < p.cellTimes.size() ? p.cellTimes[i] : 0;
	}
	// The unsigned difference survives the wrap of the millisecond counter: from 0xFFFFFFF0 to
	// 0x10 is 32.
	if (static_cast<int32_t>(now - p.cellStartTime) <= time) return false;
	int32_t next = p.currentCell + p.cellStep;
	if (next < 0 || next >= p.cellCount) {
		switch (p.loopMode) {
		case kLoopWrap: next = 0; break;
		case kLoopStay: return false;
		case kLoopPingPong:
			// Turns back without showing the end cell twice: with 4 cells, at cell 3 and step 1,
			// next goes from 4 to 2 and the step becomes -1.
			next -= 2 * p.cellStep;
			p.cellStep = -p.cellStep;
			break;
		default: return false;
		}
	}
	p.currentCell = next;
	// Counting restarts from now, so a late tick moves one cell on and does not catch up.
	p.cellStartTime = now;
	return true;
}

void AnimationTick(Engine &e) {
	Scene &s = e.scene;
	uint32_t now = platform::NowMs();
	bool changed = false;
	for (Sprite &sp : s.game.sprites) {
		if (sp.tag.empty() || !sp.visible) continue;
		if (sp.tag[0] == '*') {
			// The layer plug-in's timer; a change redraws the whole screen.
			if (TickLayerSprite(e, LayerNumberOfTag(sp.tag), now)) {
				MarkWholeScreen(e);
				changed = true;
			}
			continue;
		}
		if (AdvanceCell(sp.picture, now)) {
			MarkAffected(e, sp.picture, sp.x, sp.y);
			changed = true;
		}
	}
	for (StandingSlot &slot : s.game.slots) {
		if (slot.tag.empty()) continue;
		if (AdvanceCell(slot.picture, now)) {
			MarkAffected(e, slot.picture, slot.x, slot.y);
			changed = true;
		}
	}
	// Shown once after both loops, so all changes of this pass share one composition.
	if (changed) ShowDirtyNow(e);
}

}  // namespace velmarin
