// sound/decoders.h: the other codings, through Debian's libraries, and the
// rate converter.
//
// Ogg Vorbis (libvorbisfile), FLAC (libFLAC), MPEG audio (libmpg123) from
// bytes in memory; libsamplerate (SRC_SINC_MEDIUM_QUALITY) for any rate but
// 44,100 Hz, which is taken sample for sample.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sound/pcm.h"

namespace velmarin {

// 16-bit samples at the coding's rate.
struct Decoded {
	int channels = 0;
	int32_t rate = 0;
	std::vector<int16_t> samples;
};

std::optional<Decoded> DecodeOgg(std::span<const uint8_t> bytes);
std::optional<Decoded> DecodeFlac(std::span<const uint8_t> bytes);
std::optional<Decoded> DecodeMp3(std::span<const uint8_t> bytes);

// Converts to 44,100 Hz (unchanged at that rate). Mono stays mono; more than
// two channels fail.
std::optional<PcmSound> ToMixRate(int channels, int32_t rate, std::vector<int16_t> samples);

// By content: RIFF (ours), OggS, fLaC, ID3 or an MPEG frame sync. Nothing
// when the bytes are none of these or do not decode.
std::optional<PcmSound> DecodeByContent(std::span<const uint8_t> bytes);

}  // namespace velmarin
