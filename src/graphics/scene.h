// graphics/scene.h: the scene and its composition.
//
// One Scene lives in Engine::scene: the background, the three standing
// pictures, the 1000 sprites, the screen-wide filters, the dirty rectangle,
// and the screen-sized pictures the scene is composed into and shown from:
//   composition: every layer is drawn into it (ComposeScene);
//   display:     what the window shows; a paint copies it to the window;
//   work:        scratch for the effects (old images, tiled masks);
//   window:      the engine's copy of the window itself; transition frames
//                and shakes draw here, and only its damaged rectangles are
//                presented to the platform.
// Commands change the scene and mark a dirty rectangle; a display composes
// it and shows it (effects.h).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/draw_picture.h"
#include "graphics/picture.h"
#include "graphics/sprite_state.h"

namespace velmarin {

struct Engine;

inline constexpr int kSpriteCount = 1000;
inline constexpr int kSlotLeft = 0, kSlotCentre = 1, kSlotRight = 2;

struct Sprite {
	std::string tag;  // empty = free; "*n" shows layer plug-in n
	Picture picture;
	int32_t x = 0, y = 0;  // top-left of the shown cell
	bool visible = false;
	bool operator==(const Sprite &) const = default;
};

struct StandingSlot {
	std::string tag;  // empty = free
	Picture picture;
	int32_t x = 0, y = 0;
	bool operator==(const StandingSlot &) const = default;
};

// `bgalia`: where the background lies; x = -1 means off.
struct BackgroundPlacement {
	int32_t x = -1, y = 0, width = 0, height = 0;
	bool operator==(const BackgroundPlacement &) const = default;
};

struct SceneFilters {
	bool monochrome = false;
	uint8_t tintRed = 0, tintGreen = 0, tintBlue = 0;
	int32_t negative = 0;  // 0 off, 1 invert before the monochrome tint, 2 after it
	bool operator==(const SceneFilters &) const = default;
};

// The union of what changed since the last display; (0, 0, 0, 0) is empty.
struct DirtyRect {
	PixelRect r;
	bool composed = false;  // ComposeScene already ran over it
	bool Empty() const { return r == PixelRect{}; }
	bool operator==(const DirtyRect &) const = default;
};

struct Scene {
	// Settings: set at (re)initialisation and by the define section.
	int32_t humanZ = 499;  // sprites above it lie behind the standing pictures
	std::array<int32_t, 3> slotCentreX{160, 320, 480};
	// The standing pictures' common baseline (the screen height unless the
	// text window's `underline` moves it).
	int32_t standBaseline = 480;
	BackgroundPlacement placement;
	// Set by `noteraseman`: the standing pictures stay while all sprites are hidden.
	bool standingSurviveAllHide = false;
	SpriteFont spriteFont;  // spfont

	// Per game: brought back by every engine reset.
	struct Game {
		Picture background;
		std::string backgroundTag = "black";
		std::array<StandingSlot, 3> slots;
		std::string slotOrder;  // humanorder
		std::vector<Sprite> sprites = std::vector<Sprite>(kSpriteCount);
		bool allHidden = false;  // allsphide
		SceneFilters filters;
		DirtyRect dirty;
		BarTable bars;
		NumberDisplayTable numbers;
		bool operator==(const Game &) const = default;
	} game;

	// The screen pictures.
	Picture composition;
	Surface display;
	Picture work;
	Surface window;
	bool operator==(const Scene &) const = default;
};

// [SECTION] Life cycle

// Initialisation: the default standing positions and baseline from the
// screen size; the z boundary and the background placement at their start values.
void SetDefaultStandingPositions(Engine &e);
// Initialisation: the screen pictures at the screen size, all black.
void CreateScreenPictures(Engine &e);
// Engine reset: the scene's per-game part (no sprites, background or
// standing pictures, the background name "black", the filters off); the
// screen pictures black and the black screen shown.
void ResetSceneForGame(Engine &e);

// [SECTION] Composition

// Recomposes the rectangle (nullptr: the whole screen) of the composition
// picture from every layer.
void ComposeScene(Engine &e, const PixelRect *rect);
// The screen area a picture at (x, y) covers when drawn: one pixel more to
// the right and below than the picture itself.
PixelRect AffectedArea(const Picture &p, int x, int y);
void MarkAffected(Engine &e, const Picture &p, int x, int y);
// The rectangle of the whole screen (corners inclusive).
PixelRect WholeScreen(const Engine &e);
void MarkWholeScreen(Engine &e);
// Advances the cell animations and shows what changed; the waits call it.
void AnimationTick(Engine &e);
// Advances one picture's animation at `now`; true when its cell changed.
bool AdvanceCell(Picture &p, uint32_t now);

// [SECTION] The window

// Copies the rectangle of the display picture into the window and presents it.
void PaintWindow(Engine &e, PixelRect r);
// Copies the rectangle of the composition picture into the display picture
// and the window and presents it (a change shown at once, effect 1); the
// same as copying it to the display and painting the window from there.
void ShowComposedNow(Engine &e, PixelRect r);
// Presents a rectangle of the window surface as it stands.
void PresentWindow(Engine &e, PixelRect r);

// The sprite record; a number outside 0-999 is a fatal range error.
Sprite &SpriteAt(Engine &e, int32_t number);

}  // namespace velmarin
