// resources/lzss.h: the LZSS coding of archive members (method 2).
//
// A stream is a run of items, read most significant bit first: a 1 bit and
// eight bits of a literal byte, or a 0 bit, eight bits of a window position p
// and four bits of a length code n, which copy n + 2 bytes from the 256-byte
// window starting at p. Every byte produced is also written to the window. The
// end of the compressed bytes ends the member; an item cut short by it gives
// nothing. Part of velmarin_resources_format: no engine state, no globals.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velmarin {

inline constexpr int kLzssWindowSize = 256;
inline constexpr int kLzssFirstWrite = 239;  // positions 0-238 start as spaces
inline constexpr int kLzssMinCopy = 2;
inline constexpr int kLzssMaxCopy = 17;

// The most bytes that a stream of this many compressed bytes can produce (a
// copy of 17 bytes for every 13 bits, a literal in what remains).
uint64_t LzssOutputBound(uint64_t compressedSize);

// Decodes `input` into out[0, capacity) and returns how many bytes it wrote.
// Bytes the stream produces beyond the capacity are dropped.
size_t DecodeLzss(std::span<const uint8_t> input, uint8_t *out, size_t capacity);

// Greedy encoder: the longest copy at each byte, else a literal. Never reads
// a window position before writing it except the initial spaces, so any
// decoder gives the input back exactly whatever it keeps at 239-255.
std::vector<uint8_t> EncodeLzss(std::span<const uint8_t> input);

}  // namespace velmarin
