// sound/pcm.h: decoded sound as the mixer plays it.
#pragma once
#include <cstdint>
#include <vector>

namespace velmarin {

inline constexpr int kMixRate = 44100;

// 16-bit samples at 44,100 Hz, 1 or 2 channels interleaved.
struct PcmSound {
	int channels = 2;
	std::vector<int16_t> samples;
	int32_t Frames() const { return channels ? static_cast<int32_t>(samples.size() / channels) : 0; }
};

}  // namespace velmarin
