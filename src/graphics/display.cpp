// graphics/display.cpp: the dirty rectangle, the screen pictures and the window.
#include "graphics/display.h"

#include <algorithm>

#include "app/engine.h"
#include "graphics/effects.h"
#include "graphics/scene.h"
#include "platform/platform.h"

namespace velmarin {

// Scene changes gather in one dirty rectangle, which is composed if needed and then shown through
// an effect. Pictures pass from composition to display to window, and the window is what gets
// presented. Rectangles here include their right and bottom pixels.
void MarkDirty(Engine &e, int x1, int y1, int x2, int y2) {
	DirtyRect &d = e.scene.game.dirty;
	// Kept: the rectangle (0, 0, 0, 0) stands for "empty", so a dirty area
	// that is exactly the top-left pixel is lost.
	if (d.Empty()) {
		d.r = PixelRect{x1, y1, x2, y2};
	} else {
		d.r.x1 = std::min(d.r.x1, x1);
		d.r.y1 = std::min(d.r.y1, y1);
		d.r.x2 = std::max(d.r.x2, x2);
		d.r.y2 = std::max(d.r.y2, y2);
	}
	// An area wholly outside collapses onto the nearest edge: on a 640-wide screen, x 700 to 800
	// becomes 639 to 639.
	d.r.x1 = std::clamp(d.r.x1, 0, e.app.screenWidth - 1);
	d.r.y1 = std::clamp(d.r.y1, 0, e.app.screenHeight - 1);
	d.r.x2 = std::clamp(d.r.x2, 0, e.app.screenWidth - 1);
	d.r.y2 = std::clamp(d.r.y2, 0, e.app.screenHeight - 1);
	// Any earlier composition lacks this change, so ShowDirtyNow must compose again.
	d.composed = false;
}

void ShowDirtyNow(Engine &e) {
	DirtyRect &d = e.scene.game.dirty;
	if (d.Empty()) return;
	PixelRect r = d.r;
	if (!d.composed) ComposeScene(e, &r);
	ShowWithEffect(e, 1, 0, {}, &r);
}

void PresentWindow(Engine &e, PixelRect r) {
	const Surface &w = e.scene.window;
	if (w.Empty()) return;
	OverlayMovie(e, r);
	// The platform's right and bottom are exclusive: columns 0 to 639 go out as 0 to 640.
	platform::Present(platform::FrameView{w.pixels.data(), w.width, w.height, w.stride},
	                  platform::Rect{r.x1, r.y1, r.x2 + 1, r.y2 + 1});
}

void PaintWindow(Engine &e, PixelRect r) {
	if (MovieBlocksPaint(e)) return;
	CopyRect(e.scene.window, e.scene.display, r);
	PresentWindow(e, r);
}

void ShowComposedNow(Engine &e, PixelRect r) {
	Scene &s = e.scene;
	// Display is still updated while a movie blocks painting, so a later PaintWindow copies the
	// new picture.
	if (MovieBlocksPaint(e)) return CopyRect(s.display, s.composition.surface, r);
	CopyRectTwice(s.display, s.window, s.composition.surface, r);
	PresentWindow(e, r);
}

void SetDefaultStandingPositions(Engine &e) {
	int w = e.app.screenWidth;
	// Quarter points of the width: 640 gives 160, 320 and 480.
	e.scene.slotCentreX = {w / 4, w / 2, w * 3 / 4};
	e.scene.standBaseline = e.app.screenHeight;
	// The other settings of the define section start again with it.
	e.scene.humanZ = 499;
	e.scene.placement = BackgroundPlacement{};
}

void CreateScreenPictures(Engine &e) {
	Scene &s = e.scene;
	int w = e.app.screenWidth, h = e.app.screenHeight;
	ResetPicture(s.composition);
	s.composition.surface = CreateSurface(w, h);
	s.display = CreateSurface(w, h);
	ResetPicture(s.work);
	s.work.surface = CreateSurface(w, h);
	s.window = CreateSurface(w, h);
}

void ResetSceneForGame(Engine &e) {
	Scene &s = e.scene;
	s.game = Scene::Game{};
	// Checking one picture is enough because CreateScreenPictures sizes all four together.
	if (s.composition.surface.width != e.app.screenWidth || s.composition.surface.height != e.app.screenHeight)
		CreateScreenPictures(e);
	PixelRect all = WholeScreen(e);
	// Surfaces of unchanged size are reused, so the old picture must be blacked out.
	FillRect(s.composition.surface, all, 0, 0, 0);
	FillRect(s.display, all, 0, 0, 0);
	PaintWindow(e, all);
}

}  // namespace velmarin
