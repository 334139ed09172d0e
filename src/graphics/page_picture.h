// graphics/page_picture.h: a page of text rendered into a picture.
//
// strsp and the logsp family render text into a sprite with this renderer,
// and the backlog viewer reuses it to draw pages (without wrapping). The
// settings are passed in; the text window record is not changed.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/picture.h"

namespace velmarin {

struct Engine;

struct PageLayout {
	std::string face;
	int32_t columns = 1, lines = 1;
	int32_t glyphWidth = 26, glyphHeight = 26;
	int32_t pitchX = 26, pitchY = 28;
	bool bold = false, shadow = false;
	bool shadowDistanceSet = false;
	int32_t shadowDx = 0, shadowDy = 0;
	int32_t textColour = 0xFFFFFF;  // 0xRRGGBB, changed by #rrggbb and &n in the text
	bool wrap = true;  // a line ends after `columns` cells
};

// The text window's current layout: its grid, glyphs, pitches, bold,
// shadow, text colour and the face of spfont when one is set.
PageLayout WindowPageLayout(Engine &e);

// Lays the text out (a line ends after `columns` cells, at '\' or a line
// feed; lines from `lines` on are dropped; blanks skipped; #rrggbb and &n
// change the colour; ruby drawn above its base) and renders it into the
// picture, which becomes a string sprite of one cell (mode 1, loop mode 3).
// Empty text, glyphs below 1 pixel or an oversized picture give the 1 x 1
// transparent picture.
void RenderPagePicture(Engine &e, Picture &p, std::string_view text, const PageLayout &layout);

}  // namespace velmarin
