// diagnostics/debug_dialog.cpp: drawing the debug window.
#include "diagnostics/debug_dialog.h"

#include "app/engine.h"
#include "common/sjis.h"
#include "interaction/panel_paint.h"
#include "platform/platform.h"
#include "text/font.h"

namespace velmarin {

namespace {

constexpr int kBoxX = 11, kBoxY = 11, kBoxW = 368, kBoxH = 86;
constexpr int kCheckX = 11, kCheckY = 104, kCheckW = 87, kCheckH = 29;
constexpr int kGlyph = 12;  // full-width glyphs are 12 x 12, half-width 6 x 12
constexpr int kLineHeight = 14;

// Black text into the surface, coverage blended over what is there.
void DrawCell(Surface &s, const CellCoverage &cell, int x, int y) {
	for (int j = 0; j < cell.height; ++j) {
		int sy = y + j;
		if (sy < 0 || sy >= s.height) continue;
		uint8_t *row = s.pixels.data() + static_cast<size_t>(s.height - 1 - sy) * s.stride;
		for (int i = 0; i < cell.width; ++i) {
			int sx = x + i;
			uint8_t k = cell.k[static_cast<size_t>(j) * cell.width + i];
			if (sx < 0 || sx >= s.width || !k) continue;
			for (int c = 0; c < 3; ++c) row[3 * sx + c] = Product(row[3 * sx + c], 255 - k);
		}
	}
}

// Writes `text` from (x, y), wrapping at `right` and at line feeds, to the
// `bottom`; a CR is skipped.
void DrawText(Engine &e, Surface &s, std::string_view text, int x, int y, int right, int bottom) {
	const std::string face = Sj("ＭＳ Ｐゴシック");
	int cx = x, cy = y;
	for (size_t i = 0; i < text.size() && cy + kGlyph <= bottom;) {
		uint8_t b = static_cast<uint8_t>(text[i]);
		if (b == '\r') {
			++i;
			continue;
		}
		if (b == '\n') {
			cx = x, cy += kLineHeight, ++i;
			continue;
		}
		bool wide = IsSjisLead(b) && i + 1 < text.size();
		int w = wide ? kGlyph : kGlyph / 2;
		if (cx + w > right) {
			cx = x, cy += kLineHeight;
			if (cy + kGlyph > bottom) break;
		}
		uint8_t b2 = wide ? static_cast<uint8_t>(text[i + 1]) : ' ';
		const CellCoverage &cell = RenderCell(e.fonts, face, kGlyph, kGlyph, GlyphStyle{}, b, b2);
		// A half-width character is the left half of its pair's cell.
		CellCoverage half;
		const CellCoverage *use = &cell;
		if (!wide) {
			half.width = kGlyph / 2, half.height = cell.height;
			half.k.resize(static_cast<size_t>(half.width) * half.height);
			for (int j = 0; j < cell.height; ++j)
				for (int k = 0; k < half.width; ++k)
					half.k[static_cast<size_t>(j) * half.width + k] = cell.k[static_cast<size_t>(j) * cell.width + k];
			use = &half;
		}
		DrawCell(s, *use, cx, cy);
		cx += w;
		i += wide ? 2 : 1;
	}
}

}  // namespace

Surface RenderDebugDialog(Engine &e) {
	Surface s = CreateSurface(kDebugDialogWidth, kDebugDialogHeight);
	PanelFill(s, 0, 0, s.width, s.height, 0xF0);
	PanelFill(s, kBoxX, kBoxY, kBoxX + kBoxW, kBoxY + kBoxH, 0xFF);
	PanelFrame(s, kBoxX, kBoxY, kBoxW, kBoxH, 0x80);
	DrawText(e, s, e.debug.boxText, kBoxX + 3, kBoxY + 3, kBoxX + kBoxW - 3, kBoxY + kBoxH - 2);
	// The check box: a 13 x 13 square, ticked with a filled centre.
	int bx = kCheckX, by = kCheckY + (kCheckH - 13) / 2;
	PanelFill(s, bx, by, bx + 13, by + 13, 0xFF);
	PanelFrame(s, bx, by, 13, 13, 0x40);
	if (e.debug.stepTicked) PanelFill(s, bx + 3, by + 3, bx + 10, by + 10, 0x00);
	// The label may run past the box's area; only the area takes clicks.
	DrawText(e, s, Sj("ステップ実行"), bx + 17, kCheckY + (kCheckH - kGlyph) / 2, s.width - 3, kCheckY + kCheckH);
	return s;
}

void OpenDebugDialog(Engine &e) {
	platform::OpenToolWindow(Sj("デバッグウィンドウ"), kDebugDialogWidth, kDebugDialogHeight, e.app.screenHeight + 40);
	DrawDebugDialog(e);
}

void CloseDebugDialog(Engine &) { platform::CloseToolWindow(); }

void DrawDebugDialog(Engine &e) {
	if (!platform::ToolWindowOpen()) return;
	Surface s = RenderDebugDialog(e);
	platform::PresentToolWindow(platform::FrameView{s.pixels.data(), s.width, s.height, s.stride});
}

bool DebugDialogStepBoxHit(int x, int y) {
	return x >= kCheckX && x < kCheckX + kCheckW && y >= kCheckY && y < kCheckY + kCheckH;
}

}  // namespace velmarin
