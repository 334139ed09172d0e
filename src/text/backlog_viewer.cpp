// text/backlog_viewer.cpp: the backlog viewer and its indicator pictures.
//
// While the viewer runs, the window shows the viewed page instead of the
// text layer: the page is written into the backlog layer (the same glyphs,
// colours and shadow as display text), which the composer draws in the
// window's place of the text layer. The indicators are pictures drawn over
// the window's right corners or two sprites.
//
// [SECTION] Default pictures
// [SECTION] Writing a page
// [SECTION] Indicators
// [SECTION] The viewer
#include <algorithm>

#include "app/engine.h"
#include "app/hooks.h"
#include "common/clamped.h"
#include "common/fatal.h"
#include "graphics/display.h"
#include "graphics/draw_picture.h"
#include "graphics/picture_loader.h"
#include "graphics/scene.h"
#include "graphics/sprite_commands.h"
#include "interaction/waiting.h"
#include "platform/platform.h"
#include "text/backlog.h"
#include "text/display_text.h"
#include "text/font.h"

namespace velmarin {

// [SECTION] Default pictures

void LoadDefaultBacklogButtons(Engine &e) {
	BacklogSettings &b = e.text.backlog;
	if (b.buttonsGiven) return;
	const char *names[4] = {"uoncur.bmp", "uoffcur.bmp", "doncur.bmp", "doffcur.bmp"};
	bool quiet = e.graphics.pictures.quietLoading;
	e.graphics.pictures.quietLoading = true;
	for (size_t i = 0; i < 4; ++i) {
		try {
			LoadPictureOrJpeg(e, b.buttons[i], names[i]);
		} catch (const FatalError &) {
			ResetPicture(b.buttons[i]);
		}
	}
	e.graphics.pictures.quietLoading = quiet;
}

// [SECTION] Writing a page

namespace {

struct Clip {
	int x1, y1, x2, y2;
};

// The window rectangle on the screen (corners inclusive); false when empty.
bool WindowClip(const Engine &e, Clip &c) { return ClippedWindowRect(e, c.x1, c.y1, c.x2, c.y2); }

void ClearLayer(Engine &e) {
	TextLayer &l = e.text.backlogLayer;
	const int w = e.app.screenWidth, h = e.app.screenHeight;
	const size_t n = static_cast<size_t>(w) * h;
	l.width = w;
	l.height = h;
	l.coverage.assign(n, 0);
	l.colour.assign(3 * n, 0);
}

// Blends a glyph's coverage into the backlog layer, inside the clip only.
void Blend(Engine &e, const CellCoverage &cell, int x, int y, const Clip &c) {
	TextLayer &l = e.text.backlogLayer;
	const std::array<uint8_t, 3> &rgb = e.text.backlog.colour;
	// The cell's columns inside the clip.
	const int64_t from = std::max<int64_t>(0, int64_t{c.x1} - x), to = std::min<int64_t>(cell.width, int64_t{c.x2} - x + 1);
	for (int j = 0; j < cell.height; ++j) {
		const int64_t sy = int64_t{y} + j;
		if (sy < c.y1 || sy > c.y2) continue;
		const size_t rowBase = static_cast<size_t>(l.height - 1 - sy) * l.width;
		const uint8_t *k = &cell.k[static_cast<size_t>(j) * cell.width];
		for (int64_t i = from; i < to; ++i) {
			if (!k[i]) continue;
			const size_t p = rowBase + static_cast<size_t>(x + i);  // x + i lies in the clip
			l.coverage[p] = k[i];
			l.colour[3 * p] = Product(rgb[2], k[i]);
			l.colour[3 * p + 1] = Product(rgb[1], k[i]);
			l.colour[3 * p + 2] = Product(rgb[0], k[i]);
		}
	}
}

class PageWriter {
public:
	PageWriter(Engine &e, const Clip &c) : e_(e), w_(e.text.window), clip_(c) { Home(); }

	void Write(std::string_view text) {
		for (size_t i = 0; i < text.size();) {
			const char b = text[i];
			if (b == '\n' || b == '\\') {
				NextLine();
				++i;
			} else if (b == '(') {
				i = Ruby(text, i);
			} else if (b == '/' || b == ')' || b == '\0') {
				++i;  // ruby syntax without its opening: nothing to draw
			} else {
				// Display text writes every cell as two bytes, so the page is
				// walked the same way: a '\' or line feed counts only where a
				// cell starts.
				size_t n = std::min<size_t>(2, text.size() - i);
				if (n == 2 && (text[i + 1] == '\n')) n = 1;
				if (n == 2) Cell(static_cast<uint8_t>(text[i]), static_cast<uint8_t>(text[i + 1]));
				i += n;
			}
		}
	}

private:
	void Home() {
		const auto &g = w_.game;
		const int64_t left = g.textLeft, top = g.textTop;
		if (!w_.vertical) {
			x_ = left;
			y_ = top + (w_.rubyOn ? int64_t{g.pitchY} - g.glyphHeight : 0);
		} else {
			x_ = left + int64_t{g.pitchX} * (int64_t{g.charsPerLine} - 1) +
			     (w_.rubyOn ? int64_t{g.glyphWidth} - g.pitchX : 0);
			y_ = top;
		}
	}
	void NextLine() {
		const auto &g = w_.game;
		if (!w_.vertical) {
			x_ = g.textLeft;
			y_ += g.pitchY;
		} else {
			x_ -= g.pitchX;
			y_ = g.textTop;
		}
	}
	void Advance() {
		if (w_.vertical) y_ += w_.game.pitchY;
		else x_ += w_.game.pitchX;
	}
	// Kept: a cell that does not lie wholly inside the window (and the
	// screen) is left out, as display text would refuse it.
	bool Fits() const {
		const auto &g = w_.game;
		const int64_t right = x_ + g.glyphWidth, bottom = y_ + g.glyphHeight;
		return x_ >= 0 && y_ >= 0 && right < e_.app.screenWidth && bottom < e_.app.screenHeight && x_ >= g.x1 &&
		       y_ >= g.y1 && right < g.x2 && bottom < g.y2;
	}
	void Cell(uint8_t b1, uint8_t b2) {
		const auto &g = w_.game;
		if (Fits() && g.glyphWidth > 0 && g.glyphHeight > 0) {
			GlyphStyle style{g.bold != 0, g.bold != 0, w_.vertical != 0};
			const CellCoverage &cell = RenderCell(e_.fonts, g.fontInEffect, g.glyphWidth, g.glyphHeight, style, b1, b2);
			Blend(e_, cell, static_cast<int>(x_), static_cast<int>(y_), clip_);
		}
		Advance();
	}
	// '(' base '/' reading ')': the base as cells, the reading above it as
	// display text spreads it (the width it adds with rubyon included).
	size_t Ruby(std::string_view t, size_t i) {
		const auto &g = w_.game;
		size_t slash, close;
		FindRubyParts(t, i, slash, close);
		const int64_t n = static_cast<int64_t>(slash - i - 1) / 2;
		const int64_t r = slash < close ? static_cast<int64_t>(close - slash - 1) / 2 : 0;
		int rw = w_.rubyWidth > 0 ? w_.rubyWidth : g.glyphWidth / 2;
		int rh = w_.rubyHeight > 0 ? w_.rubyHeight : g.glyphHeight / 2;
		const int64_t baseX = x_, baseY = y_;
		int64_t extra = 0;
		if (w_.rubyOn) {
			const int64_t base = n * (w_.vertical ? g.glyphHeight : g.glyphWidth), reading = r * (w_.vertical ? rh : rw);
			if (base < reading) extra = reading - base;
			(w_.vertical ? y_ : x_) += extra / 2;
		}
		for (size_t c = i + 1; c + 1 < slash; c += 2) Cell(static_cast<uint8_t>(t[c]), static_cast<uint8_t>(t[c + 1]));
		(w_.vertical ? y_ : x_) += extra / 2;
		const int64_t baseWidth = static_cast<int64_t>(slash - i) * g.pitchX / 2 + extra;
		if (r > 0 && rw > 0 && rh > 0) {
			const std::string &face = w_.rubyFont.empty() ? g.fontInEffect : w_.rubyFont;
			GlyphStyle style{true, false, w_.vertical != 0};
			for (int64_t c = 0; c < r; ++c) {
				int64_t x, y;
				if (!w_.vertical) {
					const int64_t l = (2 * baseWidth) / (2 * r + 1);
					x = baseX + c * l + (l > rw ? (l - rw) / 2 : 0);
					y = baseY - rh;
				} else {
					const int64_t step = std::max<int64_t>(rh, (baseWidth / r) / 2);
					x = baseX + g.glyphWidth;
					y = baseY + c * step;
				}
				const size_t at = slash + 1 + 2 * static_cast<size_t>(c);
				const CellCoverage &cell =
				    RenderCell(e_.fonts, face, rw, rh, style, static_cast<uint8_t>(t[at]), static_cast<uint8_t>(t[at + 1]));
				// The reading is clipped to the window.
				Blend(e_, cell, ClampToInt(x), ClampToInt(y), clip_);
			}
		}
		return close < t.size() ? close + 1 : close;
	}

	Engine &e_;
	const TextWindow &w_;
	Clip clip_;
	int64_t x_ = 0, y_ = 0;
};

}  // namespace

void WriteBacklogPage(Engine &e, std::string_view text) {
	ClearLayer(e);
	Clip c;
	if (WindowClip(e, c)) PageWriter(e, c).Write(text);
}

namespace {

// [SECTION] Indicators

enum Indicator : int { kNone = -1, kUp = 0, kDown = 1 };

struct Viewer {
	Engine &e;
	int page = 1;  // 1 the newest
	int pointed = kNone;
	int shownPage = 0;  // the page the last "backlog" line told of

	int Count() const { return static_cast<int>(e.text.game.log.pages.size()); }
	bool OlderExists() const { return page < Count(); }
	bool NewerExists() const { return page > 1; }
	bool Eligible(int which) const { return which == kUp ? OlderExists() : NewerExists(); }

	// Where an indicator lies (corners inclusive); false when it has none.
	bool Area(int which, PixelRect &r) const {
		const BacklogSettings &b = e.text.backlog;
		const Picture *p;
		int64_t x, y;
		if (b.useSprites) {
			const Sprite &sp = e.scene.game.sprites[static_cast<size_t>(which == kUp ? b.upSprite : b.downSprite)];
			if (!sp.visible) return false;
			p = &sp.picture;
			x = sp.x;
			y = sp.y;
		} else {
			p = &b.buttons[which == kUp ? kUpOff : kDownOff];
			const TextWindow::Game &g = e.text.window.game;
			x = int64_t{g.x2} - p->VisibleCellWidth() + 1;
			y = which == kUp ? int64_t{g.y1} : int64_t{g.y2} - p->surface.height + 1;
		}
		if (!p->HasSurface() || p->VisibleCellWidth() < 1) return false;
		r = PixelRect{ClampToInt(x), ClampToInt(y), ClampToInt(x + p->VisibleCellWidth() - 1),
		              ClampToInt(y + p->surface.height - 1)};
		return true;
	}
	int HitAt(int mx, int my) const {
		for (int which : {kUp, kDown}) {
			PixelRect r;
			if (Eligible(which) && Area(which, r) && r.x1 <= mx && mx <= r.x2 && r.y1 <= my && my <= r.y2) return which;
		}
		return kNone;
	}

	void SetSprite(int32_t number, bool visible, int cell) {
		Sprite &sp = SpriteAt(e, number);
		if (sp.visible) MarkSprite(e, sp);
		sp.visible = visible;
		if (sp.picture.HasSurface()) sp.picture.currentCell = std::clamp(cell, 0, std::max(sp.picture.cellCount - 1, 0));
		if (sp.visible) MarkSprite(e, sp);
	}

	// Draws the indicators as the page and the pointer ask.
	void ShowIndicators() {
		const BacklogSettings &b = e.text.backlog;
		if (b.useSprites) {
			SetSprite(b.upSprite, OlderExists(), pointed == kUp ? 1 : 0);
			SetSprite(b.downSprite, NewerExists(), pointed == kDown ? 1 : 0);
			ShowDirtyNow(e);
			return;
		}
		PixelRect areas[2];
		bool has[2];
		for (int which : {kUp, kDown}) {
			has[which] = Area(which, areas[which]);
			if (has[which]) MarkDirty(e, areas[which].x1, areas[which].y1, areas[which].x2, areas[which].y2);
		}
		ShowDirtyNow(e);  // what lies under them, for pictures with transparent parts
		for (int which : {kUp, kDown}) {
			if (!has[which]) continue;
			const bool on = pointed == which;
			Picture &p = e.text.backlog.buttons[which == kUp ? (on ? kUpOn : kUpOff) : (on ? kDownOn : kDownOff)];
			if (!p.HasSurface()) continue;
			DrawPicture(p, e.scene.display, nullptr, areas[which].x1, areas[which].y1);
			PaintWindow(e, areas[which]);
		}
	}
	void HideIndicatorSprites() {
		const BacklogSettings &b = e.text.backlog;
		if (!b.useSprites) return;
		SetSprite(b.upSprite, false, 0);
		SetSprite(b.downSprite, false, 0);
	}
	void Repoint() {
		platform::Point p = platform::MousePosition();
		pointed = HitAt(p.x, p.y);
	}

	void ShowPage(bool first) {
		TextWindow &w = e.text.window;
		if (first) {
			EraseWindow(e);
			ClearLayer(e);
			w.game.windowLayerOn = 1;
			ShowWindowWithEffect(e, 2);
		}
		const PageLog &log = e.text.game.log;
		const std::string &text = log.pages[log.pages.size() - static_cast<size_t>(page)];
		WriteBacklogPage(e, text);
		w.game.windowLayerOn = 1;
		ShowWindowRect(e, 2);
		Repoint();
		ShowIndicators();
		// The line tells of another page; the same page drawn again is none.
		if (page == shownPage) return;
		shownPage = page;
		platform::EmitAutomationJson(
		    "backlog",
		    {{"page", std::to_string(page)}, {"pages", std::to_string(Count())}, {"text", platform::JsonString(text)}});
	}
	void Turn(int to) {
		page = to;
		PlayUiSound(e, e.text.backlog.pageSound);
		ShowPage(false);
	}
};

bool IsInputMessage(int32_t type) {
	using platform::MsgType;
	return type == static_cast<int32_t>(MsgType::LButtonUp) || type == static_cast<int32_t>(MsgType::RButtonUp) ||
	       type == static_cast<int32_t>(MsgType::KeyUp) || type == static_cast<int32_t>(MsgType::MouseWheel);
}

// The wait for input the viewer opened inside another one ends with it: the
// outer wait gets its state back and may take the next scripted input.
struct NestedAwaiting {
	platform::AwaitingState outer = platform::CurrentAwaiting();
	NestedAwaiting() { platform::SetAwaitingInput(true, false); }
	~NestedAwaiting() {
		platform::SetAwaitingInput(outer.awaiting, outer.autoClickAnswers);
		if (outer.awaiting) platform::InputNotTaken();
	}
};

constexpr uint32_t kKeyRepeatMs = 125;

}  // namespace

// [SECTION] The viewer

int RunBacklogViewer(Engine &e) {
	PageLog &log = e.text.game.log;
	if (log.pages.empty()) {
		PlayUiSound(e, e.selection.menuSounds[4]);
		return 0;
	}
	NestedAwaiting awaiting;
	e.input.leftClicked = e.input.rightClicked = false;
	log.backlogActive = true;
	Viewer v{e};
	v.ShowPage(true);
	uint32_t keysFrom = platform::NowMs();
	bool reset = false;
	for (;;) {
		if (WaitMustEnd(e)) {
			reset = true;
			break;
		}
		const bool handled = PumpOneMessage(e, 5);
		const int32_t type = handled ? e.input.lastMessage : -1;
		if (WaitMustEnd(e)) {
			reset = true;
			break;
		}
		bool end = false;
		if (type == static_cast<int32_t>(platform::MsgType::MouseMove)) {
			int hit = v.HitAt(e.input.mouseX, e.input.mouseY);
			if (hit != v.pointed) {
				v.pointed = hit;
				v.ShowIndicators();
			}
		} else if (type == static_cast<int32_t>(platform::MsgType::MouseWheel)) {
			// Away from the player: older; towards: newer, and past the newest the viewer ends.
			if (e.input.mouseX > 0 && v.OlderExists()) v.Turn(v.page + 1);
			else if (e.input.mouseX < 0) {
				if (v.NewerExists()) v.Turn(v.page - 1);
				else end = true;
			}
		}
		const uint32_t now = platform::NowMs();
		const bool up = platform::KeyIsDown(platform::kVkPrior) || platform::KeyIsDown(platform::kVkUp);
		const bool down = platform::KeyIsDown(platform::kVkNext) || platform::KeyIsDown(platform::kVkDown);
		if (!end && (up || down) && static_cast<int32_t>(now - keysFrom) >= 0) {
			keysFrom = now + kKeyRepeatMs;
			if (up) {
				if (v.OlderExists()) v.Turn(v.page + 1);
				else v.ShowPage(false);  // redrawn all the same
			} else if (v.NewerExists()) {
				v.Turn(v.page - 1);
			} else {
				end = true;
			}
		}
		if (!end && e.input.leftClicked) {
			e.input.leftClicked = false;
			int hit = v.HitAt(e.input.clickX, e.input.clickY);
			if (hit == kUp) v.Turn(v.page + 1);
			else if (hit == kDown) v.Turn(v.page - 1);
			else end = true;
		}
		if (!end && e.input.rightClicked) {
			e.input.rightClicked = false;
			end = true;
		}
		if (!end && platform::KeyIsDown(platform::kVkEscape)) {
			while (platform::KeyIsDown(platform::kVkEscape) && !WaitMustEnd(e)) PumpOneMessage(e, 5);
			end = true;
		}
		if (end) break;
		if (handled && IsInputMessage(type)) platform::InputNotTaken();
	}
	log.backlogActive = false;
	e.text.backlogLayer = TextLayer{};
	v.HideIndicatorSprites();
	platform::EmitAutomationJson("backlogend", {});
	if (reset) return 0;
	TextWindow &w = e.text.window;
	EraseWindow(e);
	w.game.windowLayerOn = 1;
	MarkWholeScreen(e);
	ShowWindowWithEffect(e, 2);
	return 1;
}

}  // namespace velmarin
