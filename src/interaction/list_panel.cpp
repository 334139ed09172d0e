// interaction/list_panel.cpp: drawing and running a list dialog.
#include "interaction/list_panel.h"

#include <algorithm>

#include "app/engine.h"
#include "interaction/panel_paint.h"
#include "platform/platform.h"

namespace velmarin {
namespace {

// A centred panel is painted afresh after each message handled and shown as an overlay, while a
// loop of its own takes the messages until a row is chosen or the dialog is left. The same
// geometry serves painting and hit testing, so a change to one measure must hold for both. The
// caller's `selected` is the only state carried between rounds.
constexpr int kWidth = 240, kCaption = 18, kRow = 18, kButtonW = 60, kButtonH = 20;

}  // namespace

int RunListPanel(Engine &e, const std::string &title, const std::vector<std::string> &entries, int selected) {
	using platform::MsgType;
	int rows = static_cast<int>(entries.size());
	int w = std::min(kWidth, e.app.screenWidth);
	int listTop = kCaption + 8, listH = rows * kRow + 4;
	// Five entries give listTop 26 and listH 94, so h is 26 + 94 + 20 + 16 = 156 and the button
	// starts at y 128; a small screen caps the height.
	int h = std::min(listTop + listH + kButtonH + 16, e.app.screenHeight);
	int x = (e.app.screenWidth - w) / 2, y = (e.app.screenHeight - h) / 2;
	int bx = w - kButtonW - 10, by = h - kButtonH - 8;
	auto show = [&] {
		Surface s = CreateSurface(w, h);
		PanelFill(s, 0, 0, w, h, 0xF0);
		PanelFrame(s, 0, 0, w, h, 0x40);
		PanelFill(s, 1, 1, w - 1, kCaption, 0xC8);
		PanelText(e, s, title, 6, (kCaption - kPanelGlyph) / 2 + 1);
		PanelFill(s, 10, listTop, w - 10, listTop + listH, 0xFF);
		PanelFrame(s, 10, listTop, w - 20, listH, 0x80);
		for (int i = 0; i < rows; ++i) {
			int ry = listTop + 2 + i * kRow;
			if (i == selected) PanelFill(s, 12, ry, w - 12, ry + kRow, 0xC0);
			PanelText(e, s, entries[i], 16, ry + (kRow - kPanelGlyph) / 2, 12, w - 12);
		}
		PanelFill(s, bx, by, bx + kButtonW, by + kButtonH, 0xE0);
		PanelFrame(s, bx, by, kButtonW, kButtonH, 0x40);
		PanelText(e, s, "OK", bx + (kButtonW - 12) / 2, by + (kButtonH - kPanelGlyph) / 2);
		platform::SetOverlays({{platform::FrameView{s.pixels.data(), s.width, s.height, s.stride}, x, y}});
	};
	show();
	// -2 means still running; it must differ from -1, the answer for Escape, and from any row.
	int result = -2;
	while (result == -2) {
		platform::Message m;
		if (!platform::TakeMessage(m)) {
			platform::SleepMs(5);
			continue;
		}
		int px = m.x - x, py = m.y - y;
		switch (m.type) {
		case MsgType::KeyDown:
			if (m.param == platform::kVkUp && selected > 0) --selected;
			else if (m.param == platform::kVkDown && selected + 1 < rows) ++selected;
			else if (m.param == platform::kVkReturn) result = selected;
			else if (m.param == platform::kVkEscape) result = -1;
			break;
		case MsgType::LButtonUp:
			// The range is tested before the division, since a point just above the first row
			// would otherwise round to row 0. With listTop 26, py 64 gives (64 - 28) / 18 = row 2.
			if (px >= 10 && px < w - 10 && py >= listTop + 2 && py < listTop + 2 + rows * kRow)
				selected = (py - listTop - 2) / kRow;
			else if (px >= bx && px < bx + kButtonW && py >= by && py < by + kButtonH)
				result = selected;
			break;
		// These go on to the engine so that time and painting continue behind the panel; other
		// types are dropped.
		case MsgType::Timer:
		case MsgType::Paint:
		case MsgType::DebugWindow:
			HandleMessage(e, m);
			break;
		default:
			break;
		}
		if (result == -2) show();
	}
	platform::SetOverlays({});
	return result;
}

}  // namespace velmarin
