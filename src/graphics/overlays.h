// graphics/overlays.h: bars, number displays and the text colour palette.
//
// Bars and number displays are drawn over the scene in step 7 of
// ComposeScene (after the filters, before the text window); their records
// live in Scene::game (sprite_state.h).
#pragma once
#include <cstdint>

#include "graphics/draw_picture.h"

namespace velmarin {

struct Engine;

// Draws every defined bar and number display that meets the rectangle into
// the composition picture, clipped to the rectangle.
void DrawBarsAndNumbers(Engine &e, const PixelRect &r);

void CmdBar(Engine &e);
void CmdBarclear(Engine &e);
void CmdPrnum(Engine &e);
void CmdPrnumclear(Engine &e);
void CmdSetcolor(Engine &e);

}  // namespace velmarin
