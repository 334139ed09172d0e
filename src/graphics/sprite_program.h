// graphics/sprite_program.h: sprite programs (spstr and the extended buttons).
//
// A program is a short text of actions on sprites: C n[-m] hides, M n,x,y
// shows and moves, P n[,c] shows a cell, S n,(file) plays a sound once.
// Letters may be either case; blanks and tabs are skipped.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmarin {

struct Engine;

struct SpriteAction {
	char kind = 0;  // 'C', 'M', 'P' or 'S'
	int32_t first = 0, last = 0;  // C: the sprites first ... last (clamped to 0-999)
	int32_t sprite = 0, x = 0, y = 0, cell = 0;  // M, P; S: `sprite` is the channel
	std::string file;  // S
	bool operator==(const SpriteAction &) const = default;
};

// Parses a program; false when it is malformed (any other character, an S
// channel outside 0-51, a number without digits, a missing ',' '(' or ')').
// Numbers too large for 32 bits saturate.
bool ParseSpriteProgram(std::string_view text, std::vector<SpriteAction> &out);

// Runs a program; a malformed one is the fatal "extended button" error.
// Sprite numbers outside 0-999 and sprites without a tag are skipped.
void RunSpriteProgram(Engine &e, std::string_view text);

void CmdSpstr(Engine &e);

}  // namespace velmarin
