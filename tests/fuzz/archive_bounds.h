// tests/fuzz/archive_bounds.h: the bound the archive fuzzers put on picture-
// coded members.
//
// A picture-coded member declares its size in four bytes and always decodes
// in full (bits past its end read as ones), up to kMaxSpbPixels (64 Mi
// pixels, a 192 MiB picture) by design. Such an input only measures the
// machine (a timeout or the memory limit of the fuzzer), so the fuzzers skip
// archives holding a picture larger than kMaxFuzzPixels; the decoding is the
// same for small pictures.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "resources/archive_format.h"
#include "resources/spb.h"

namespace velmarin::fuzz {

// Each member is decoded up to four times (direct scan and index, read and
// stream), so the bound leaves a second to spare under the sanitizers.
inline constexpr uint64_t kMaxFuzzPixels = uint64_t{1} << 18;

inline bool HoldsLargePicture(const std::string &path, bool kro, uint32_t leading) {
	InputFile f;
	ArchiveHeader h;
	if (!kro || !f.Open(path) || !ReadArchiveHeader(f, leading, h)) return false;
	struct Picture {
		uint64_t at;
		uint32_t length;
	};
	std::vector<Picture> pictures;
	for (uint32_t i = 0; i < h.count; ++i) {
		KroEntry k;
		if (!ReadKroEntry(f, k)) break;
		if (k.method == kMethodSpb) pictures.push_back({uint64_t{leading} + h.dataStart + k.offset, k.compressedSize});
	}
	for (const Picture &p : pictures) {
		// The decoder sees the member's bytes only: a cut-short size reads as one-bits.
		uint8_t size[4];
		size_t n = p.length < 4 ? p.length : 4;
		if (!f.Seek(p.at) || !f.Read(size, n)) continue;
		std::optional<SpbSize> s = ReadSpbSize(std::span<const uint8_t>(size, n));
		if (s && uint64_t(s->width) * uint64_t(s->height) > kMaxFuzzPixels) return true;
	}
	return false;
}

}  // namespace velmarin::fuzz
