// sound/sources.h: what the worker's streams play.
#pragma once
#include <memory>
#include <vector>

#include "sound/pcm.h"
#include "sound/worker.h"

namespace velmarin {

// A music file by its content: RIFF (ours), OggS, fLaC, MThd (fluidsynth),
// ID3 or an MPEG frame sync (libmpg123); anything else, or a file that does
// not decode: nullptr (silence).
std::unique_ptr<StreamSource> MakeMusicSource(const std::vector<uint8_t> &bytes, bool loop);

// The wave channel's file: a RIFF WAVE file, else nullptr (silence).
std::unique_ptr<StreamSource> MakeWaveSource(const std::vector<uint8_t> &bytes, bool loop);

// A decoded sound played from memory.
std::unique_ptr<StreamSource> MakePcmSource(PcmSound sound);

// A MIDI file through fluidsynth (no audio driver; the worker renders it).
// The sound font is loaded at the first MIDI play; without one, nullptr and
// one warning on stderr.
std::unique_ptr<StreamSource> MakeMidiSource(const std::vector<uint8_t> &bytes, bool loop);

}  // namespace velmarin
