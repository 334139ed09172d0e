// graphics/sprite_state.h: the records of string-sprite fonts, bars and
// number displays.
//
// The string-sprite font (spfont) is a setting of the whole run and lives
// beside Scene::game; the 100 bars and 100 number displays are per game and
// live in it, so the engine reset undefines them.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace velmarin {

inline constexpr int kBarCount = 100;
inline constexpr int kNumberDisplayCount = 100;

// spfont: width -1 = not set (string sprites use the text window's font).
struct SpriteFont {
	std::string face;
	int32_t width = -1, height = 0;
	int32_t pitchX = 0, pitchY = 0;
	bool bold = false, shadow = false;
	bool operator==(const SpriteFont &) const = default;
};

// x = -1: undefined.
struct Bar {
	int32_t value = 0, x = -1, y = 0, width = 0, height = 0, maximum = 0;
	int32_t colour = 0;  // 0xRRGGBB
	bool operator==(const Bar &) const = default;
};

// x = -1: undefined.
struct NumberDisplay {
	int32_t value = 0, x = -1, y = 0, glyphWidth = 0, glyphHeight = 0;
	int32_t colour = 0;  // 0xRRGGBB
	bool operator==(const NumberDisplay &) const = default;
};

using BarTable = std::array<Bar, kBarCount>;
using NumberDisplayTable = std::array<NumberDisplay, kNumberDisplayCount>;

}  // namespace velmarin
