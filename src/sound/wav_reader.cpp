// sound/wav_reader.cpp: the chunk search, PCM forms, G.711 and both ADPCMs.
//
// [SECTION] Chunks
// [SECTION] PCM and G.711
// [SECTION] IMA ADPCM
// [SECTION] MS ADPCM
// [SECTION] ReadWav
#include "sound/wav_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "sound/decoders.h"

namespace velmarin {
namespace {

// [SECTION] Chunks

uint32_t Le32(const uint8_t *p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t Le16(const uint8_t *p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// The cast makes the upper half negative: bytes FE FF read as -2.
int16_t S16(const uint8_t *p) { return static_cast<int16_t>(Le16(p)); }

// The first match of the tag at or after `from`; npos when none.
size_t FindTag(std::span<const uint8_t> f, size_t from, const char *tag) {
	static constexpr size_t npos = static_cast<size_t>(-1);
	// Tested first, because an iterator past the end must not be formed. A start at exactly
	// f.size() is allowed and finds nothing.
	if (from > f.size()) return npos;
	auto it = std::search(f.begin() + from, f.end(), tag, tag + 4);
	return it == f.end() ? npos : static_cast<size_t>(it - f.begin());
}

// Caps Format::raw. MS ADPCM coefficient pairs start at byte 22 of it, so at most 30 are kept:
// (144 - 22) / 4.
constexpr size_t kFormatBytes = 144;

struct Format {
	uint16_t tag = 0, channels = 0, blockAlign = 0, bits = 0;
	uint32_t rate = 0;
	std::vector<uint8_t> raw;  // the first 144 bytes at most
};

// [SECTION] PCM and G.711

bool DecodePcm(const Format &fm, std::span<const uint8_t> d, std::vector<int16_t> &out) {
	int bytes = fm.bits / 8;
	if (fm.bits % 8 || bytes < 1 || bytes > 4) return false;
	if (fm.tag == kWavFloat && fm.bits != 32) return false;
	// Rounds down to whole frames: 10 bytes of 16-bit stereo hold 5 samples, of which 4 are kept.
	// DecodeWav has refused 0 channels before this divides by them.
	size_t count = d.size() / bytes / fm.channels * fm.channels;
	out.resize(count);
	for (size_t i = 0; i < count; ++i) {
		const uint8_t *p = d.data() + i * bytes;
		int32_t v;
		if (fm.tag == kWavFloat) {
			float x;
			uint32_t u = Le32(p);
			std::memcpy(&x, &u, 4);
			// NaN becomes 0, since casting it to an integer is undefined. The rest is rounded,
			// then clamped: 0.5 gives 16384, while 1.0 gives 32768 and is cut to 32767.
			double y = std::isnan(x) ? 0.0 : std::floor(static_cast<double>(x) * 32768.0 + 0.5);
			v = static_cast<int32_t>(std::clamp(y, -32768.0, 32767.0));
		} else if (bytes == 1) {
			// Unsigned bytes centre on 128: 0 gives -32768, 128 gives 0 and 255 gives 32512.
			v = (p[0] - 128) * 256;
		} else {
			// The top 16 bits of the sample.
			v = static_cast<int16_t>(Le16(p + bytes - 2));
		}
		out[i] = static_cast<int16_t>(v);
	}
	return true;
}

// [SECTION] IMA ADPCM

constexpr int16_t kImaSteps[89] = {
	7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
	31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
	130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
	544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
	2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
	9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int8_t kImaIndex[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

// One channel's decoder. Each nibble moves the state the next one depends on, so nibbles must pass
// through Next in file order. From the initial state, nibble 7 uses step 7: diff is 0 + 7 + 3 + 1
// = 11, the predictor becomes 11 and the index 8, so the next step is 16.
struct ImaState {
	int32_t predictor = 0;
	int index = 0;
	int16_t Next(int nibble) {
		int step = kImaSteps[index];
		int diff = step >> 3;
		if (nibble & 4) diff += step;
		if (nibble & 2) diff += step >> 1;
		if (nibble & 1) diff += step >> 2;
		predictor += (nibble & 8) ? -diff : diff;
		predictor = std::clamp(predictor, -32768, 32767);
		// The new index counts from the next nibble on; the clamp keeps it inside the 89 steps.
		index = std::clamp(index + kImaIndex[nibble], 0, 88);
		return static_cast<int16_t>(predictor);
	}
};

// Every block restarts from its own headers, so no state carries over between blocks. A mono block
// of 36 bytes gives the header's sample plus 8 groups of 8, 65 samples.
bool DecodeIma(const Format &fm, std::span<const uint8_t> d, std::vector<int16_t> &out) {
	int ch = fm.channels;
	size_t block = fm.blockAlign;
	// Refusing blocks smaller than their headers also stops a blockAlign of 0 from holding the
	// loop below in one place.
	if (block < static_cast<size_t>(4 * ch) || (block - 4 * ch) % (4 * ch)) return false;
	for (size_t at = 0; at + 4 * ch <= d.size(); at += block) {
		size_t end = std::min(d.size(), at + block);
		ImaState st[2];
		for (int c = 0; c < ch; ++c) {
			const uint8_t *h = d.data() + at + 4 * c;
			st[c].predictor = S16(h);
			// The byte can hold up to 255, but the step table ends at 88.
			st[c].index = std::min<int>(h[2], 88);
			out.push_back(static_cast<int16_t>(st[c].predictor));
		}
		// Then groups of 4 bytes per channel in turn, 8 samples each, low nibble first.
		size_t pos = at + 4 * ch;
		// The file stores four bytes of one channel in a row while the output interleaves
		// channels, so a group is decoded for each channel before any of it is written.
		int16_t group[2][8];
		while (pos + 4 * ch <= end) {
			for (int c = 0; c < ch; ++c)
				for (int b = 0; b < 4; ++b) {
					uint8_t byte = d[pos + 4 * c + b];
					group[c][2 * b] = st[c].Next(byte & 15);
					group[c][2 * b + 1] = st[c].Next(byte >> 4);
				}
			for (int i = 0; i < 8; ++i)
				for (int c = 0; c < ch; ++c) out.push_back(group[c][i]);
			pos += 4 * ch;
		}
	}
	return true;
}

// [SECTION] MS ADPCM

constexpr int kMsAdapt[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
constexpr int16_t kMsDefaultCoef[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};

struct MsState {
	int32_t c1 = 0, c2 = 0, delta = 0, s1 = 0, s2 = 0;
	int16_t Next(int nibble) {
		// The coefficients are in 256ths. With 512 and -256, s1 = 100 and s2 = 90, this is (51200
		// - 23040) >> 8 = 110, the line through both samples carried on.
		int32_t pred = (s1 * c1 + s2 * c2) >> 8;
		int32_t signedNib = nibble >= 8 ? nibble - 16 : nibble;
		pred = std::clamp(pred + signedNib * delta, -32768, 32767);
		s2 = s1;
		s1 = pred;
		// Sets the step for the next nibble: delta 16 after nibble 4 becomes 307 * 16 >> 8 = 19.
		// The floor of 16 keeps it from shrinking to 0, where nibbles would have no effect.
		delta = std::max(kMsAdapt[nibble] * delta >> 8, 16);
		return static_cast<int16_t>(pred);
	}
};

bool DecodeMsAdpcm(const Format &fm, std::span<const uint8_t> d, std::vector<int16_t> &out) {
	int ch = fm.channels;
	std::vector<std::array<int16_t, 2>> coefs;
	if (fm.raw.size() >= 22) {
		size_t count = Le16(fm.raw.data() + 20);
		// Bounded by the stated count and by the bytes kept in raw, whichever ends first.
		for (size_t i = 0; i < count && 22 + 4 * i + 4 <= fm.raw.size(); ++i)
			coefs.push_back({S16(fm.raw.data() + 22 + 4 * i), S16(fm.raw.data() + 24 + 4 * i)});
	}
	if (coefs.empty())
		for (auto &c : kMsDefaultCoef) coefs.push_back({c[0], c[1]});
	// The header is grouped by field, not by channel: one coefficient number per channel, then the
	// 16-bit deltas, then s1, then s2.
	size_t header = 7 * ch, block = fm.blockAlign;
	if (block < header) return false;
	for (size_t at = 0; at + header <= d.size(); at += block) {
		size_t end = std::min(d.size(), at + block);
		const uint8_t *h = d.data() + at;
		MsState st[2];
		for (int c = 0; c < ch; ++c) {
			size_t pi = h[c];
			// A coefficient number outside the table fails the whole file, not just this block.
			if (pi >= coefs.size()) return false;
			st[c].c1 = coefs[pi][0];
			st[c].c2 = coefs[pi][1];
			st[c].delta = S16(h + ch + 2 * c);
			st[c].s1 = S16(h + 3 * ch + 2 * c);
			st[c].s2 = S16(h + 5 * ch + 2 * c);
		}
		// s2 is the older sample, so it goes out before s1. A mono block of 256 bytes gives these
		// 2 plus 2 * 249, 500 samples.
		for (int c = 0; c < ch; ++c) out.push_back(static_cast<int16_t>(st[c].s2));
		for (int c = 0; c < ch; ++c) out.push_back(static_cast<int16_t>(st[c].s1));
		// Then nibbles, high first, taking the channels in turn.
		int c = 0;
		for (size_t pos = at + header; pos < end; ++pos) {
			out.push_back(st[c].Next(d[pos] >> 4));
			c = (c + 1) % ch;
			out.push_back(st[c].Next(d[pos] & 15));
			c = (c + 1) % ch;
		}
	}
	return true;
}

}  // namespace

// [SECTION] ReadWav

int16_t MuLawToLinear(uint8_t code) {
	// Mu-law bytes are stored inverted. Code 0xFF becomes 0 and decodes to 0; code 0x00 becomes
	// 0xFF, giving 252 << 7 = 32256 and, less the bias of 132, -32124.
	code = static_cast<uint8_t>(~code);
	int t = ((code & 0x0F) << 3) + 0x84;
	t <<= (code & 0x70) >> 4;
	return static_cast<int16_t>((code & 0x80) ? 0x84 - t : t - 0x84);
}

int16_t ALawToLinear(uint8_t code) {
	// Undoes the inversion of alternate bits. 0xD5 becomes 0x80 and decodes to 8, 0x55 becomes 0
	// and decodes to -8; no code gives exactly 0.
	code ^= 0x55;
	int t = (code & 0x0F) << 4;
	int seg = (code & 0x70) >> 4;
	if (seg == 0) t += 8;
	else if (seg == 1) t += 0x108;
	else t = (t + 0x108) << (seg - 1);
	return static_cast<int16_t>((code & 0x80) ? t : -t);
}

std::optional<WavData> DecodeWav(std::span<const uint8_t> f) {
	static constexpr size_t npos = static_cast<size_t>(-1);
	size_t at = FindTag(f, 0, "fmt ");
	if (at == npos || at + 8 > f.size()) return std::nullopt;
	uint32_t size = Le32(f.data() + at + 4);
	size_t body = at + 8;
	if (size < 16 || body + 16 > f.size()) return std::nullopt;
	Format fm;
	// The checks above leave at least 16 bytes here, enough for the fixed fields; only
	// DecodeMsAdpcm looks further into raw.
	size_t keep = std::min<size_t>({size, kFormatBytes, f.size() - body});
	fm.raw.assign(f.begin() + body, f.begin() + body + keep);
	fm.tag = Le16(f.data() + body);
	fm.channels = Le16(f.data() + body + 2);
	fm.rate = Le32(f.data() + body + 4);
	fm.blockAlign = Le16(f.data() + body + 12);
	fm.bits = Le16(f.data() + body + 14);
	size_t after = body + static_cast<size_t>(size);
	// A "fmt " size reaching past the file makes the search start at the end, find nothing and
	// fail.
	size_t d = FindTag(f, std::min(after, f.size()), "data");
	if (d == npos || d + 8 > f.size()) return std::nullopt;
	size_t dataStart = d + 8;
	size_t dataSize = std::min<size_t>(Le32(f.data() + d + 4), f.size() - dataStart);
	std::span<const uint8_t> data = f.subspan(dataStart, dataSize);
	// Must come before decoding: the decoders divide by the channel count and keep state for two
	// channels at most.
	if (fm.channels < 1 || fm.channels > 2 || fm.rate == 0 || fm.rate > 1000000) return std::nullopt;

	WavData out;
	out.channels = fm.channels;
	out.rate = static_cast<int32_t>(fm.rate);
	bool ok = false;
	switch (fm.tag) {
	case kWavPcm:
	case kWavFloat: ok = DecodePcm(fm, data, out.samples); break;
	case kWavMuLaw:
	case kWavALaw:
		// Leaves ok false, so the file is refused.
		if (fm.bits != 8) break;
		out.samples.resize(data.size() / fm.channels * fm.channels);
		for (size_t i = 0; i < out.samples.size(); ++i)
			out.samples[i] = fm.tag == kWavMuLaw ? MuLawToLinear(data[i]) : ALawToLinear(data[i]);
		ok = true;
		break;
	case kWavImaAdpcm: ok = fm.bits == 4 && DecodeIma(fm, data, out.samples); break;
	case kWavMsAdpcm: ok = fm.bits == 4 && DecodeMsAdpcm(fm, data, out.samples); break;
	case kWavMp3:
		// The channels and rate come from the decoded stream and replace those of the "fmt "
		// chunk.
		if (std::optional<Decoded> m = DecodeMp3(data)) {
			out.channels = m->channels;
			out.rate = m->rate;
			out.samples = std::move(m->samples);
			ok = true;
		}
		break;
	default: break;
	}
	if (!ok) return std::nullopt;
	return out;
}

// Decodes at the file's own rate first, then hands the samples to ToMixRate; a failed decode
// passes through as nothing.
std::optional<PcmSound> ReadWav(std::span<const uint8_t> file) {
	std::optional<WavData> w = DecodeWav(file);
	if (!w) return std::nullopt;
	return ToMixRate(w->channels, w->rate, std::move(w->samples));
}

}  // namespace velmarin
