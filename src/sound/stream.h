// sound/stream.h: a stream the decoding worker fills ahead of the mixer.
//
// One writer (the worker) and one reader (the mixer): the counts of frames
// written and read are std::atomic<int32_t> that wrap; their difference is
// what waits to be played.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

namespace velmarin {

struct StreamRing {
	static constexpr int32_t kFrames = 1 << 16;  // about 1.5 s
	std::unique_ptr<int16_t[]> data{new int16_t[2 * kFrames]()};
	std::atomic<int32_t> written{0};
	std::atomic<int32_t> read{0};
	std::atomic<int32_t> finished{0};  // the decoder has given its last frame

	static int32_t Diff(int32_t a, int32_t b) {
		return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
	}
	static int32_t Add(int32_t a, int32_t n) {
		return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(n));
	}
	int32_t Available() const {
		return Diff(written.load(std::memory_order_acquire), read.load(std::memory_order_relaxed));
	}
	int32_t Space() const { return kFrames - Diff(written.load(std::memory_order_relaxed), read.load(std::memory_order_acquire)); }
	const int16_t *Frame(int32_t index) const { return data.get() + 2 * (static_cast<uint32_t>(index) % kFrames); }
	int16_t *Frame(int32_t index) { return data.get() + 2 * (static_cast<uint32_t>(index) % kFrames); }
};

}  // namespace velmarin
