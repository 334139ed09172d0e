// script/random.h: the engine's own pseudo-random generator.
//
// One 32-bit state in Engine::random, seeded with the millisecond clock at
// start and again at every re-initialisation. rnd, rnd2 and the random
// effects draw from it; the sequence for a seed is fixed, so headless runs on
// the virtual clock repeat exactly.
#pragma once
#include <cstdint>

namespace velmarin {

inline constexpr int32_t kRandomMax = 32767;

struct RandomState {
	uint32_t state = 0;
	bool operator==(const RandomState &) const = default;
};

void SeedRandom(RandomState &r, uint32_t seed);

// state = state * 214013 + 2531011 (mod 2^32); the result is bits 16..30 of
// the new state, 0 .. 32767.
int32_t NextRandom(RandomState &r);

}  // namespace velmarin
