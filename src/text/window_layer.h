// text/window_layer.h: the text window as a layer of the composed screen.
//
// The scene composer draws the text window over the other layers (or behind
// the sprites, when the script asks) by calling DrawWindow with the rectangle
// it composes.
#pragma once

namespace velmarin {

struct Engine;
struct Surface;

// Draws the window's background and text into `target` inside the
// rectangle (screen pixels, x2 and y2 inclusive); nothing while the text
// window is hidden.
void DrawWindow(Engine &e, Surface &target, int x1, int y1, int x2, int y2);
// True when the script composes the text window behind the sprites.
bool WindowComposedBehindSprites(const Engine &e);

}  // namespace velmarin
