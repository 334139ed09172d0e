// sound/decoders.cpp: Ogg Vorbis, FLAC and MPEG audio from memory, and the
// rate converter.
//
// [SECTION] Ogg Vorbis
// [SECTION] FLAC
// [SECTION] MPEG audio
// [SECTION] Rate and content
#include "sound/decoders.h"

#include <FLAC/stream_decoder.h>
#include <mpg123.h>
#include <samplerate.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "sound/wav_reader.h"

namespace velmarin {
namespace {

// [SECTION] Ogg Vorbis

struct MemReader {
	// A view of the caller's buffer, which must outlive the decoder reading through it.
	std::span<const uint8_t> bytes;
	// Stays between 0 and bytes.size(), so the subtractions that compute the remaining bytes
	// cannot wrap.
	size_t pos = 0;
};

// Follows the fread contract: it advances by bytes but returns whole items. With 100 bytes left, a
// request for 1 * 8500 copies 100 and returns 100; the next one returns 0, which means the end.
size_t OggRead(void *dst, size_t size, size_t count, void *src) {
	auto *m = static_cast<MemReader *>(src);
	size_t want = size * count;
	size_t n = std::min(want, m->bytes.size() - m->pos);
	// An empty span may have a null data pointer, which memcpy must not be given.
	if (n) std::memcpy(dst, m->bytes.data() + m->pos, n);
	m->pos += n;
	return size ? n / size : 0;
}

int OggSeek(void *src, ogg_int64_t offset, int whence) {
	auto *m = static_cast<MemReader *>(src);
	int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<int64_t>(m->pos) : static_cast<int64_t>(m->bytes.size());
	int64_t to = base + offset;
	// The position just past the last byte is allowed, since vorbisfile seeks there to learn the
	// length. A refused seek leaves `pos` as it was.
	if (to < 0 || to > static_cast<int64_t>(m->bytes.size())) return -1;
	m->pos = static_cast<size_t>(to);
	return 0;
}

long OggTell(void *src) { return static_cast<long>(static_cast<MemReader *>(src)->pos); }

}  // namespace

std::optional<Decoded> DecodeOgg(std::span<const uint8_t> bytes) {
	MemReader m{bytes};
	OggVorbis_File vf;
	// No close callback, because the bytes belong to the caller.
	ov_callbacks cb{OggRead, OggSeek, nullptr, OggTell};
	if (ov_open_callbacks(&m, &vf, nullptr, 0, cb) != 0) return std::nullopt;
	vorbis_info *info = ov_info(&vf, -1);
	Decoded out;
	out.channels = info ? info->channels : 0;
	out.rate = info ? static_cast<int32_t>(info->rate) : 0;
	if (out.channels < 1 || out.channels > 2) {
		// Once the open has succeeded, each way out has to release the decoder.
		ov_clear(&vf);
		return std::nullopt;
	}
	// The total is negative when it cannot be determined; it only sizes the reservation, and the
	// loop below finds the real end.
	ogg_int64_t total = ov_pcm_total(&vf, -1);
	if (total > 0) out.samples.reserve(static_cast<size_t>(total) * out.channels);
	char buf[16384];
	int section = 0;
	for (;;) {
		// Asks for little-endian, 16-bit, signed samples, interleaved by channel, so the bytes can
		// be copied into int16_t on a little-endian host.
		long n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
		// A hole is a gap in the data and decoding goes on after it; other negative results end
		// the loop and keep the samples so far.
		if (n == OV_HOLE) continue;
		if (n <= 0) break;
		size_t old = out.samples.size();
		out.samples.resize(old + static_cast<size_t>(n) / 2);
		std::memcpy(out.samples.data() + old, buf, static_cast<size_t>(n) / 2 * 2);
	}
	ov_clear(&vf);
	// Drops an incomplete last frame: 5 stereo samples become 4.
	out.samples.resize(out.samples.size() / out.channels * out.channels);
	return out;
}

// [SECTION] FLAC

namespace {

// Passed as the user pointer to the three callbacks, which have no other way to share the input,
// the output and the error flag.
struct FlacJob {
	MemReader in;
	Decoded out;
	bool bad = false;
};

FLAC__StreamDecoderReadStatus FlacRead(const FLAC__StreamDecoder *, FLAC__byte buffer[], size_t *bytes, void *user) {
	auto *j = static_cast<FlacJob *>(user);
	// On entry `*bytes` is the room in the buffer; on return it must hold the number of bytes
	// delivered.
	size_t n = std::min(*bytes, j->in.bytes.size() - j->in.pos);
	if (n == 0) {
		*bytes = 0;
		return FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
	}
	std::memcpy(buffer, j->in.bytes.data() + j->in.pos, n);
	j->in.pos += n;
	*bytes = n;
	return FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

// Called once per decoded frame. libFLAC delivers one array per channel, and the loops interleave
// them into `samples`.
FLAC__StreamDecoderWriteStatus FlacWrite(const FLAC__StreamDecoder *, const FLAC__Frame *frame,
                                         const FLAC__int32 *const buffer[], void *user) {
	auto *j = static_cast<FlacJob *>(user);
	int ch = static_cast<int>(frame->header.channels);
	int bits = static_cast<int>(frame->header.bits_per_sample);
	// The first frame fixes the format, and a later frame with another channel count aborts the
	// decode.
	if (j->out.channels == 0) {
		j->out.channels = ch;
		j->out.rate = static_cast<int32_t>(frame->header.sample_rate);
	}
	if (ch != j->out.channels || ch > 2 || bits < 4 || bits > 32) {
		j->bad = true;
		return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
	}
	for (unsigned i = 0; i < frame->header.blocksize; ++i)
		for (int c = 0; c < ch; ++c) {
			// A 24-bit sample is shifted down by 8, so 0x123456 becomes 0x1234; an 8-bit -3 is
			// multiplied by 256 and becomes -768.
			int32_t v = buffer[c][i];
			// To 16 bits: the top bits, or shifted up.
			v = bits >= 16 ? v >> (bits - 16) : v * (1 << (16 - bits));
			j->out.samples.push_back(static_cast<int16_t>(v));
		}
	return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

// Only notes the error; libFLAC looks for the next frame and continues.
void FlacError(const FLAC__StreamDecoder *, FLAC__StreamDecoderErrorStatus, void *user) {
	static_cast<FlacJob *>(user)->bad = true;
}

}  // namespace

std::optional<Decoded> DecodeFlac(std::span<const uint8_t> bytes) {
	FLAC__StreamDecoder *d = FLAC__stream_decoder_new();
	if (!d) return std::nullopt;
	FlacJob job{MemReader{bytes}, {}, false};
	// The seek, tell, length and end-of-file callbacks may be null because the stream is read once
	// from front to back.
	bool ok = FLAC__stream_decoder_init_stream(d, FlacRead, nullptr, nullptr, nullptr, nullptr, FlacWrite, nullptr,
	                                           FlacError, &job) == FLAC__STREAM_DECODER_INIT_STATUS_OK &&
	          FLAC__stream_decoder_process_until_end_of_stream(d);
	FLAC__stream_decoder_delete(d);
	// An abort from FlacWrite makes `ok` false and loses the whole sound. Errors noted by
	// FlacError reject it only if no samples came out, so a damaged file still plays what could be
	// decoded.
	if (!ok || job.out.channels == 0 || (job.bad && job.out.samples.empty())) return std::nullopt;
	// `job.out` is a member, not a local, so without the move the samples would be copied.
	return std::move(job.out);
}

// [SECTION] MPEG audio

std::optional<Decoded> DecodeMp3(std::span<const uint8_t> bytes) {
	// The static runs mpg123_init once per process and remembers its result for later calls.
	static const bool initialised = mpg123_init() == MPG123_OK;
	if (!initialised) return std::nullopt;
	mpg123_handle *h = mpg123_new(nullptr, nullptr);
	if (!h) return std::nullopt;
	mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
	// Clears the default formats so that only signed 16-bit output remains possible, which the
	// copy into int16_t depends on.
	mpg123_format_none(h);
	for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
		mpg123_format(h, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
	Decoded out;
	// The whole file is fed at once, so a later request for more input means that the data is used
	// up.
	bool failed = mpg123_open_feed(h) != MPG123_OK || mpg123_feed(h, bytes.data(), bytes.size()) != MPG123_OK;
	unsigned char buf[16384];
	while (!failed) {
		size_t done = 0;
		int r = mpg123_read(h, buf, sizeof buf, &done);
		if (r == MPG123_NEW_FORMAT) {
			long rate;
			int ch, enc;
			mpg123_getformat(h, &rate, &ch, &enc);
			// The samples share one interleaving, so a change of channel count ends decoding and
			// keeps what came before it.
			if (out.channels && ch != out.channels) break;
			out.channels = ch;
			out.rate = static_cast<int32_t>(rate);
		}
		// Stored before the result is tested, because the read that runs out of input can still
		// deliver samples.
		if (done) {
			size_t old = out.samples.size();
			out.samples.resize(old + done / 2);
			std::memcpy(out.samples.data() + old, buf, done / 2 * 2);
		}
		if (r != MPG123_OK && r != MPG123_NEW_FORMAT) break;
	}
	mpg123_delete(h);
	if (failed || out.channels < 1 || out.channels > 2 || out.samples.empty()) return std::nullopt;
	out.samples.resize(out.samples.size() / out.channels * out.channels);
	return out;
}

// [SECTION] Rate and content

std::optional<PcmSound> ToMixRate(int channels, int32_t rate, std::vector<int16_t> samples) {
	if (channels < 1 || channels > 2 || rate <= 0) return std::nullopt;
	PcmSound s;
	s.channels = channels;
	// Nothing to resample, so the samples are handed over without a trip through float.
	if (rate == kMixRate || samples.empty()) {
		s.samples = std::move(samples);
		return s;
	}
	size_t frames = samples.size() / channels;
	double ratio = static_cast<double>(kMixRate) / rate;
	std::vector<float> in(samples.size());
	src_short_to_float_array(samples.data(), in.data(), static_cast<int>(in.size()));
	// Leaves 16 frames of room for rounding. At half of kMixRate the ratio is 2, and 1000 input
	// frames get space for 2016.
	size_t outFrames = static_cast<size_t>(frames * ratio) + 16;
	std::vector<float> out(outFrames * channels);
	SRC_DATA job{};
	job.data_in = in.data();
	job.input_frames = static_cast<long>(frames);
	job.data_out = out.data();
	job.output_frames = static_cast<long>(outFrames);
	job.src_ratio = ratio;
	if (src_simple(&job, SRC_SINC_MEDIUM_QUALITY, channels) != 0) return std::nullopt;
	// Keeps only the frames that the converter produced, not the spare room.
	s.samples.resize(static_cast<size_t>(job.output_frames_gen) * channels);
	// Clips values that the filter pushed beyond the 16-bit range.
	src_float_to_short_array(out.data(), s.samples.data(), static_cast<int>(s.samples.size()));
	return s;
}

// Chooses the decoder by the leading bytes alone, so a wrong file extension does no harm.
std::optional<PcmSound> DecodeByContent(std::span<const uint8_t> b) {
	auto starts = [&](const char *tag) { return b.size() >= 4 && std::memcmp(b.data(), tag, 4) == 0; };
	std::optional<Decoded> d;
	// Returns directly because ReadWav already gives a PcmSound, while the other decoders go
	// through ToMixRate.
	if (starts("RIFF")) return ReadWav(b);
	// The MPEG test comes last as the loosest one: without an ID3 tag it needs just 11 set bits,
	// as in 0xFF 0xFB, where 0xFB & 0xE0 is 0xE0.
	if (starts("OggS")) d = DecodeOgg(b);
	else if (starts("fLaC")) d = DecodeFlac(b);
	else if ((b.size() >= 3 && std::memcmp(b.data(), "ID3", 3) == 0) ||
	         (b.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0))
		d = DecodeMp3(b);
	// Unknown content and a failed decode look the same to the caller.
	if (!d) return std::nullopt;
	return ToMixRate(d->channels, d->rate, std::move(d->samples));
}

}  // namespace velmarin
