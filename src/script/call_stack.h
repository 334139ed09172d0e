// script/call_stack.h: the call stack shared by subroutine calls and loops.
//
// 1000 entries. An entry is a return position (a script offset, positive) or
// one of the four entries of a `for` frame, from the bottom up: the loop
// variable's number, the end value, the step and the negated body position;
// the top entry of a for frame is never positive. Save slots keep the entries
// in this encoding.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace velmarin {

inline constexpr int kCallStackSize = 1000;
inline constexpr int kForFrameSize = 4;

struct CallStack {
	// Per game: emptied by every engine reset. Only the entries below the
	// depth count.
	struct Game {
		std::array<int32_t, kCallStackSize> entries{};
		int depth = 0;
		bool operator==(const Game &o) const {
			return depth == o.depth && std::equal(entries.begin(), entries.begin() + depth, o.entries.begin());
		}
	} game;
	// The result of the last command that reports one (read by getret).
	int32_t resultValue = 0;
	std::string resultText;
	bool operator==(const CallStack &) const = default;
};

// Pushes one entry; a full stack is the fatal stack error with the pusher's
// own message (UTF-8 source text, title "スタックエラー").
void PushCall(CallStack &calls, int32_t entry, const char *overflowMessageUtf8);

// Drops the for frames above the nearest return position. Returns false
// when no return position is left.
bool UnwindToReturn(CallStack &calls);

inline bool TopIsReturn(const CallStack &calls) { return calls.game.depth > 0 && calls.game.entries[calls.game.depth - 1] > 0; }

}  // namespace velmarin
