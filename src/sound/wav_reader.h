// sound/wav_reader.h: RIFF WAVE files, read by our own code.
//
// PCM of 8 (unsigned), 16, 24 and 32 bits, 32-bit float, mu-law, A-law,
// IMA ADPCM and MS ADPCM, 1 or 2 channels; MPEG layer 3 data through
// libmpg123. The result is 16-bit; other rates are converted to 44,100 Hz.
//
// The chunks are found as the engine always found them: "fmt " by a search
// from the start of the file (every match counts), its size and contents,
// then "data" by a search on from there. A "fmt " under 16 bytes fails; past
// 144 bytes the rest is skipped; data is cut to the bytes present.
#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "sound/pcm.h"

namespace velmarin {

inline constexpr uint16_t kWavPcm = 1, kWavMsAdpcm = 2, kWavFloat = 3, kWavALaw = 6, kWavMuLaw = 7,
                          kWavImaAdpcm = 0x11, kWavMp3 = 0x55;

// The samples at the file's own rate (no conversion), or nothing when the
// bytes are no WAV file we read.
struct WavData {
	int channels = 0;
	int32_t rate = 0;
	std::vector<int16_t> samples;
};
std::optional<WavData> DecodeWav(std::span<const uint8_t> file);

// The file as the mixer plays it (44,100 Hz).
std::optional<PcmSound> ReadWav(std::span<const uint8_t> file);

// G.711 and the ADPCM codings, exposed for the tests.
int16_t MuLawToLinear(uint8_t code);
int16_t ALawToLinear(uint8_t code);

}  // namespace velmarin
