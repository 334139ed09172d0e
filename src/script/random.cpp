// script/random.cpp: the engine's own pseudo-random generator.
#include "script/random.h"

namespace velmarin {

void SeedRandom(RandomState &r, uint32_t seed) { r.state = seed; }

int32_t NextRandom(RandomState &r) {
	r.state = r.state * 214013u + 2531011u;
	return static_cast<int32_t>((r.state >> 16) & 0x7FFF);
}

}  // namespace velmarin
