// common/clamped.h: arithmetic on numbers a script gives for the screen.
//
// Positions, sizes and pitches come from the script as any 32-bit value.
// Sums and products of them are taken in 64 bits and brought back into the
// int range by ClampToInt before they are stored or passed on, so a value at
// the 32-bit limits can never overflow (the script's own variables keep their
// 32-bit wrapping; this is only for what is drawn and where).
#pragma once
#include <cstdint>
#include <limits>

namespace velmarin {

inline constexpr int ClampToInt(int64_t v) {
	return v < std::numeric_limits<int>::min()   ? std::numeric_limits<int>::min()
	       : v > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
	                                             : static_cast<int>(v);
}

}  // namespace velmarin
