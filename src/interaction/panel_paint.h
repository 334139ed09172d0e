// interaction/panel_paint.h: drawing the engine's own panels (the window
// menu, dialogs, text fields) into pictures: grey fills, frames and
// unsmoothed 12-pixel Gothic text.
#pragma once
#include <cstdint>
#include <string>

#include "graphics/surface.h"

namespace velmarin {

struct Engine;

inline constexpr int kPanelGlyph = 12;  // full-width 12 x 12, half-width 6 x 12

// The width of a Shift-JIS text at `glyph` pixels a full-width character.
int PanelTextWidth(const std::string &textSjis, int glyph = kPanelGlyph);
void PanelFill(Surface &s, int x1, int y1, int x2, int y2, uint8_t grey);
void PanelFrame(Surface &s, int x, int y, int w, int h, uint8_t grey);
// Black text from (x, y), clipped to [clipLeft, clipRight); a pixel is set
// where the cell's coverage passes half. `glyphW` x `glyphH` is a full-width
// cell ("ＭＳ ゴシック" unless `faceSjis` names another).
void PanelText(Engine &e, Surface &s, const std::string &textSjis, int x, int y, int clipLeft = 0,
               int clipRight = 1 << 30, int glyphW = kPanelGlyph, int glyphH = kPanelGlyph);

}  // namespace velmarin
