// graphics/picture.h: the Picture record and the picture-loading settings.
//
// Every displayable picture (background, standing pictures, sprites, cursors,
// buttons, string sprites) is a Picture: a surface plus the image tag it came
// from, its cells (animation frames, side by side) and its transparency mode.
// The loading settings live in Engine::graphics.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "graphics/surface.h"

namespace velmarin {

struct Engine;

// Transparency modes.
enum : int32_t {
	kModeLeftTopKey = 0,   // `l`: the top-left pixel's colour is transparent
	kModeMask = 1,         // `a`: each cell's right half is its mask
	kModeColourKey = 2,    // `#rrggbb` or `!n`
	kModeCopy = 3,         // `c`: opaque
	kModeRightTopKey = 4,  // `r`: the top-right pixel's colour is transparent
};

// Loop modes: what follows the last cell.
enum : int32_t { kLoopWrap = 0, kLoopStay = 1, kLoopPingPong = 2, kLoopManual = 3 };

inline constexpr int32_t kCellTimeList = -1;        // the per-cell times apply
inline constexpr int32_t kCellTimeNever = 0xFFFFFF;  // the cell never advances

struct Picture {
	std::string tag;  // empty when the picture holds nothing
	uint32_t cellStartTime = 0;
	int32_t cellStep = 1;
	int32_t keyRed = 0, keyGreen = 0, keyBlue = 0;
	int32_t keyIndex = 0;
	Surface surface;
	bool stringFlag = false;  // a string sprite: colour parts pre-multiplied
	int32_t mode = kModeCopy;
	int32_t alpha = -1;  // opacity when drawn, or -1 for none
	int32_t currentCell = 0;
	int32_t cellCount = 1;
	int32_t cellTime = 0;
	std::vector<int32_t> cellTimes;
	int32_t loopMode = kLoopWrap;

	bool HasSurface() const { return !surface.Empty(); }
	// Width of one cell, mask half included in mode 1.
	int CellWidth() const { return cellCount > 0 ? surface.width / cellCount : 0; }
	// Width of a cell's visible (colour) part.
	int VisibleCellWidth() const { return mode == kModeMask ? CellWidth() / 2 : CellWidth(); }
	bool operator==(const Picture &) const = default;
};

// Settings of picture loading; they last for the whole run.
struct PictureSettings {
	int32_t defaultMode = kModeLeftTopKey;  // set by transmode
	bool jpegRetry = false;                 // set by jpegmode, never cleared
	std::vector<std::string> plugins;       // "dll path|extension", lower case, from spi
	// Set by noloaderror: missing and damaged pictures are not reported.
	bool quietLoading = false;
	// Set while the engine loads its own default pictures: a picture that is
	// not found becomes a blank 2 x 2 surface.
	bool optionalPicture = false;
};

struct GraphicsState {
	PictureSettings pictures;
};

// Frees the surface and the cell times and gives every field its empty value.
void ResetPicture(Picture &p);

}  // namespace velmarin
