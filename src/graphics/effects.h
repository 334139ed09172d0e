// graphics/effects.h: showing the composed screen, at once or through a transition.
//
// The effect table holds the numbered effects the define section defines;
// most scene commands end with effect operands, which compose the dirty
// rectangle and show it with ShowWithEffect. Transitions draw their frames
// into the window surface of the scene and end with the display picture
// equal to the composition picture in the shown rectangle.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "graphics/draw_picture.h"
#include "graphics/picture.h"

namespace velmarin {

struct Engine;

inline constexpr int kEffectCount = 256;
inline constexpr int32_t kEffectUndefined = -1;

struct EffectEntry {
	int32_t type = kEffectUndefined;
	int32_t duration = 0;
	std::string mask;  // mask image tag (types 15, 18) or "dll path/parameters" (99)
	bool operator==(const EffectEntry &) const = default;
};

// Handles window messages until `offsetMs` after `start` (at least one
// message look). False when a quit, restart or reset request came.
bool WaitUntil(Engine &e, uint32_t start, int64_t offsetMs);

struct EffectState {
	std::array<EffectEntry, kEffectCount> table;
	EffectEntry windowEffect{1, 0, {}};  // used when the text window is shown or erased
	int32_t speed = 0;       // 0 normal, 1 half duration, 2 every effect instant
	bool cut = false;        // effectcut: instant while skipping or while Ctrl is held
	int32_t blankMs = 30;    // effectblank: pause after an effect
	Picture mask;            // the mask picture of the last mask wipe
	uint64_t shakeRandom = 0;  // state of the generator of quake
	bool operator==(const EffectState &) const = default;
};

// Type 99 calls the entry "Effect" of an effect plug-in (the plug-in
// interface, include/velmarin/plugin.h) with the window, the display picture
// (the old screen) and the composition picture (the new one), the pixel rows
// of the last two, the rectangle (left, top, right, bottom, inclusive), the
// parameter text after the library path, and the duration in ms. Its result
// is ignored.

// Initialisation: entry 0 type 0, entry 1 type 1, all others undefined.
void ResetEffectTable(EffectState &fx);
// Initialisation: the window effect, speed, cut and pause at their start values.
void ResetEffectSettings(EffectState &fx);
// Seeds the generator of quake (from engine time, so headless runs repeat).
void SeedShakeRandom(EffectState &fx, uint32_t seed);

// Shows the rectangle (nullptr: the whole screen) of the composition picture
// with transition `type` and clears the dirty rectangle. Type 0 does nothing.
void ShowWithEffect(Engine &e, int32_t type, int32_t duration, const std::string &mask, const PixelRect *rect);

// Reads the effect operands (n [, duration [, mask]]) at scriptPos, composes
// the dirty rectangle unless already composed and shows it.
void RunEffectOperands(Engine &e);
// The same after a required comma.
void RunEffectAfterComma(Engine &e);

void CmdEffect(Engine &e);
void CmdWindoweffect(Engine &e);
void CmdSeteffectspeed(Engine &e);
void CmdGeteffectspeed(Engine &e);
void CmdEffectcut(Engine &e);
void CmdEffectblank(Engine &e);

}  // namespace velmarin
