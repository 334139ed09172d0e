// interaction/slider_panel.cpp: drawing and running a slider dialog.
#include "interaction/slider_panel.h"

#include <algorithm>

#include "app/engine.h"
#include "common/sjis.h"
#include "interaction/panel_paint.h"
#include "platform/platform.h"

namespace velmarin {
namespace {

// All sizes count in panel pixels. A level slider's row has its label at x = 8, the track from 90
// to 240 and the value's text from 250, which leaves 50 for the number.
constexpr int kWidth = 300, kCaption = 18, kRow = 34, kTrackX = 90, kTrackW = 150, kButtonW = 60, kButtonH = 20;
// Upright sliders (the volume dialog): columns side by side, the track
// kTrackH high from kTrackTop, its top the slider's maximum.
constexpr int kTrackTop = kCaption + 26, kTrackH = 100;

// x and y place the panel on the screen, while buttonX, buttonY and the track constants count from
// the panel's own corner. A mouse position needs x and y subtracted before it is compared with
// them.
struct Layout {
	int x, y, w, h;
	int buttonX, buttonY;
	bool upright = false;
	int columnW = 0;
};

// The centre of column i. Three sliders on a panel 300 wide: columnW is 280 / 3 = 93, the centres
// are 56, 149 and 242.
int ColumnX(const Layout &l, size_t i) { return 10 + static_cast<int>(i) * l.columnW + l.columnW / 2; }

// The maximum lies at the top: a slider from 0 to 100 at value 30 gives 44 + 70 * 100 / 100 = 114.
// An empty range stays at the top instead of dividing by zero.
int KnobY(const Slider &s) {
	if (s.max <= s.min) return kTrackTop;
	return kTrackTop + static_cast<int>(static_cast<int64_t>(s.max - s.value) * kTrackH / (int64_t{s.max} - s.min));
}

int RowTop(size_t i) { return kCaption + 8 + static_cast<int>(i) * kRow; }

// One level row ends at RowTop(1) = 60, so the panel is 90 high with its button at 62; an upright
// panel is 202 high with the button at 174. A smaller screen cuts both sizes to its own, and no
// rows at all give columnW 0 instead of a division by zero.
Layout MakeLayout(const Engine &e, size_t rows, bool upright) {
	Layout l{};
	l.upright = upright;
	l.w = std::min(kWidth, e.app.screenWidth);
	l.h = std::min(upright ? kTrackTop + kTrackH + 30 + kButtonH + 8 : RowTop(rows) + kButtonH + 10, e.app.screenHeight);
	l.columnW = rows ? (l.w - 20) / static_cast<int>(rows) : 0;
	l.x = (e.app.screenWidth - l.w) / 2;
	l.y = (e.app.screenHeight - l.h) / 2;
	l.buttonX = (l.w - kButtonW) / 2;
	l.buttonY = l.h - kButtonH - 8;
	return l;
}

// The minimum lies at the left end: a slider from 0 to 100 at value 50 gives 90 + 50 * 150 / 100 =
// 165.
int KnobX(const Slider &s) {
	if (s.max <= s.min) return kTrackX;
	return kTrackX + static_cast<int>(static_cast<int64_t>(s.value - s.min) * kTrackW / (int64_t{s.max} - s.min));
}

Surface Draw(Engine &e, const Layout &l, const std::string &title, const std::vector<std::string> &labels,
             const std::vector<Slider> &sliders, size_t focus) {
	Surface s = CreateSurface(l.w, l.h);
	PanelFill(s, 0, 0, l.w, l.h, 0xF0);
	PanelFrame(s, 0, 0, l.w, l.h, 0x40);
	PanelFill(s, 1, 1, l.w - 1, kCaption, 0xC8);
	PanelText(e, s, title, 6, (kCaption - kPanelGlyph) / 2 + 1);
	// The direction is part of both loop conditions, so just one of the two loops draws anything.
	for (size_t i = 0; l.upright && i < sliders.size(); ++i) {
		// The label above, the track, the knob 15 x 7 at the value, the
		// distance from the top (the attenuation of a volume) below.
		const Slider &sl = sliders[i];
		int cx = ColumnX(l, i), ky = KnobY(sl);
		if (i < labels.size()) PanelText(e, s, labels[i], cx - PanelTextWidth(labels[i]) / 2, kCaption + 6);
		PanelFill(s, cx - 1, kTrackTop, cx + 2, kTrackTop + kTrackH + 1, sl.disabled ? 0xA0 : 0x40);
		// The focused knob is the darkest, but the disabled shade wins over the focus. With no
		// slider enabled, focus equals sliders.size() and no knob is marked.
		PanelFill(s, cx - 7, ky - 3, cx + 8, ky + 4, sl.disabled ? 0xC8 : (i == focus ? 0x30 : 0x70));
		std::string shown = std::to_string(sl.max - sl.value);
		PanelText(e, s, shown, cx - PanelTextWidth(shown) / 2, kTrackTop + kTrackH + 10);
	}
	for (size_t i = 0; !l.upright && i < sliders.size(); ++i) {
		const Slider &sl = sliders[i];
		int top = RowTop(i), mid = top + kRow / 2 - 4;
		if (i < labels.size()) PanelText(e, s, labels[i], 8, mid - kPanelGlyph / 2);
		uint8_t ink = sl.disabled ? 0xA0 : 0x40;
		PanelFill(s, kTrackX, mid - 1, kTrackX + kTrackW, mid + 2, ink);
		int kx = KnobX(sl);
		PanelFill(s, kx - 3, mid - 7, kx + 4, mid + 8, sl.disabled ? 0xC8 : (i == focus ? 0x30 : 0x70));
		PanelText(e, s, std::to_string(sl.value), kTrackX + kTrackW + 10, mid - kPanelGlyph / 2);
	}
	// PanelFill takes the far corner, PanelFrame a width and a height.
	PanelFill(s, l.buttonX, l.buttonY, l.buttonX + kButtonW, l.buttonY + kButtonH, 0xE0);
	PanelFrame(s, l.buttonX, l.buttonY, kButtonW, kButtonH, 0x40);
	std::string close = Sj("閉じる");
	PanelText(e, s, close, l.buttonX + (kButtonW - PanelTextWidth(close)) / 2, l.buttonY + (kButtonH - kPanelGlyph) / 2);
	return s;
}

// The slider row under a panel position, or -1.
int RowAt(size_t rows, int y) {
	// The rows touch, so row 0 covers y 26 to 59 and row 1 starts at 60. Only y is tested here;
	// the caller checks x against the track.
	for (size_t i = 0; i < rows; ++i)
		if (y >= RowTop(i) && y < RowTop(i) + kRow) return static_cast<int>(i);
	return -1;
}

// The upright slider column under a panel position, or -1.
int ColumnAt(const Layout &l, size_t columns, int x, int y) {
	// The 8 pixels of slack at both ends make the maximum and minimum easy to hit; ValueAtY clamps
	// what lies beyond the track.
	if (y < kTrackTop - 8 || y > kTrackTop + kTrackH + 8) return -1;
	for (size_t i = 0; i < columns; ++i)
		if (x >= ColumnX(l, i) - 10 && x <= ColumnX(l, i) + 10) return static_cast<int>(i);
	return -1;
}

// The inverse of KnobY: y = 94 on a slider from 0 to 100 gives 100 - 50 * 100 / 100 = 50.
// std::clamp needs min <= max, so ask only for enabled sliders.
int ValueAtY(const Slider &s, int y) {
	int64_t v = s.max - (int64_t{y} - kTrackTop) * (int64_t{s.max} - s.min) / kTrackH;
	return static_cast<int>(std::clamp<int64_t>(v, s.min, s.max));
}

int ValueAt(const Slider &s, int x) {
	int64_t v = s.min + (int64_t{x} - kTrackX) * (int64_t{s.max} - s.min) / kTrackW;
	return static_cast<int>(std::clamp<int64_t>(v, s.min, s.max));
}

}  // namespace

void ShowSliderPanel(Engine &e, const std::string &title, const std::vector<std::string> &labels,
                     const std::vector<Slider> &sliders, bool upright) {
	Layout l = MakeLayout(e, sliders.size(), upright);
	size_t focus = 0;
	while (focus < sliders.size() && sliders[focus].disabled) ++focus;
	Surface s = Draw(e, l, title, labels, sliders, focus);
	platform::SetOverlays({{platform::FrameView{s.pixels.data(), s.width, s.height, s.stride}, l.x, l.y}});
}

void RunSliderPanel(Engine &e, const std::string &title, const std::vector<std::string> &labels,
                    std::vector<Slider> &sliders, const std::function<void(const std::vector<Slider> &)> &moved,
                    bool upright) {
	using platform::MsgType;
	Layout l = MakeLayout(e, sliders.size(), upright);
	// The first enabled slider gets the focus. If there is none, focus ends past the last one and
	// the keys can only close the panel.
	size_t focus = 0;
	while (focus < sliders.size() && sliders[focus].disabled) ++focus;
	int dragging = -1;
	auto show = [&] {
		Surface s = Draw(e, l, title, labels, sliders, focus);
		platform::SetOverlays({{platform::FrameView{s.pixels.data(), s.width, s.height, s.stride}, l.x, l.y}});
	};
	// Takes 64 bits so that a step from the edge of the int32_t range cannot overflow before the
	// clamp: 95 + 10 becomes 100 on a slider up to 100. A disabled slider or an unchanged value
	// returns before `moved` is called.
	auto set = [&](size_t i, int64_t v) {
		Slider &s = sliders[i];
		if (s.disabled) return;
		int32_t nv = static_cast<int32_t>(std::clamp<int64_t>(v, s.min, s.max));
		if (nv == s.value) return;
		s.value = nv;
		moved(sliders);
	};
	show();
	for (bool done = false; !done;) {
		platform::Message m;
		if (!platform::TakeMessage(m)) {
			platform::SleepMs(5);
			continue;
		}
		int px = m.x - l.x, py = m.y - l.y;
		switch (m.type) {
		case MsgType::KeyDown:
			if (m.param == platform::kVkReturn || m.param == platform::kVkEscape) done = true;
			else if (focus < sliders.size() && upright) {
				// Left and Right pick a slider; Up moves towards the top.
				if (m.param == platform::kVkLeft && focus > 0) --focus;
				else if (m.param == platform::kVkRight && focus + 1 < sliders.size()) ++focus;
				else if (m.param == platform::kVkUp) set(focus, int64_t{sliders[focus].value} + 1);
				else if (m.param == platform::kVkDown) set(focus, int64_t{sliders[focus].value} - 1);
				else if (m.param == platform::kVkPrior) set(focus, int64_t{sliders[focus].value} + 10);
				else if (m.param == platform::kVkNext) set(focus, int64_t{sliders[focus].value} - 10);
			} else if (focus < sliders.size()) {
				// The focus may land on a disabled slider; `set` then ignores the value keys.
				if (m.param == platform::kVkUp && focus > 0) --focus;
				else if (m.param == platform::kVkDown && focus + 1 < sliders.size()) ++focus;
				else if (m.param == platform::kVkLeft) set(focus, int64_t{sliders[focus].value} - 1);
				else if (m.param == platform::kVkRight) set(focus, int64_t{sliders[focus].value} + 1);
				else if (m.param == platform::kVkPrior) set(focus, int64_t{sliders[focus].value} + 10);
				else if (m.param == platform::kVkNext) set(focus, int64_t{sliders[focus].value} - 10);
			}
			break;
		case MsgType::LButtonDown: {
			if (upright) {
				int column = ColumnAt(l, sliders.size(), px, py);
				// A press on a disabled slider neither moves the focus nor starts a drag.
				if (column >= 0 && !sliders[column].disabled) {
					focus = static_cast<size_t>(column);
					dragging = column;
					set(focus, ValueAtY(sliders[focus], py));
				}
				break;
			}
			int row = RowAt(sliders.size(), py);
			if (row >= 0 && px >= kTrackX - 6 && px <= kTrackX + kTrackW + 6 && !sliders[row].disabled) {
				focus = static_cast<size_t>(row);
				dragging = row;
				set(focus, ValueAt(sliders[focus], px));
			}
			break;
		}
		// A drag follows the pointer outside the track too, since both conversions clamp to the
		// slider's range.
		case MsgType::MouseMove:
			if (dragging >= 0)
				set(static_cast<size_t>(dragging),
				    upright ? ValueAtY(sliders[dragging], py) : ValueAt(sliders[dragging], px));
			break;
		case MsgType::LButtonUp:
			// The button acts on release, and only when no drag is under way, so letting go of a
			// knob over the button does not close the panel.
			if (dragging < 0 && px >= l.buttonX && px < l.buttonX + kButtonW && py >= l.buttonY &&
			    py < l.buttonY + kButtonH)
				done = true;
			dragging = -1;
			break;
		case MsgType::Timer:
		case MsgType::Paint:
		case MsgType::DebugWindow:
			HandleMessage(e, m);
			break;
		default:
			break;  // modal: no closing, nothing for the game
		}
		// Every message taken redraws the panel, which is how a new focus or value becomes
		// visible.
		if (!done) show();
	}
	platform::SetOverlays({});
}

}  // namespace velmarin
