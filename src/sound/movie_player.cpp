// sound/movie_player.cpp: the movie player on libavformat, libavcodec,
// libswscale and libswresample.
//
// [SECTION] Input
// [SECTION] Opening
// [SECTION] Decoding
// [SECTION] The player
#include "sound/movie_player.h"

#include <algorithm>
#include <cstring>
#include <deque>

#include "sound/movie_convert.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace velmarin {

// Plays a movie by pulling packets on demand. Advance drives the work: it has ReadOnePacket feed
// the decoders until the picture after the due one is queued and enough sound is ready, then moves
// the due picture from the queue to the shown slot. Conversion to blue-green-red waits until Frame
// or DrawInto asks for it, so dropped pictures cost no conversion. Sound is resampled as it is
// decoded and gathers until TakeSound empties the buffer. Everything belongs to one Impl, which
// Open and Rewind replace as a whole, so no clock, queue or end flag survives from an earlier run.
struct TimedFrame {
	AVFrame *frame;
	int64_t time;
};

struct MoviePlayer::Impl {
	MemberStream source;
	std::string demuxers;
	bool exactColours = false;
	AVIOContext *io = nullptr;
	AVFormatContext *format = nullptr;
	AVCodecContext *video = nullptr;
	AVCodecContext *audio = nullptr;
	int videoIndex = -1, audioIndex = -1;
	AVPacket *packet = nullptr;
	AVFrame *scratch = nullptr;
	SwsContext *sws = nullptr;
	int swsWidth = 0, swsHeight = 0;
	AVPixelFormat swsFormat = AV_PIX_FMT_NONE;
	SwrContext *swr = nullptr;
	bool swrReady = false;
	int swrInFormat = -1, swrInRate = 0, swrInChannels = 0;  // the form it was set up for
	bool monoSound = false;

	FrameClock clock;
	int64_t frameDurationMs = 40;
	// The queue owns its frames: whoever pops an entry must free it or pass it on.
	std::deque<TimedFrame> queue;  // decoded, not yet shown, in time order
	int64_t lastFrameEnd = 0;      // the last decoded frame's time plus its duration
	int64_t shownTime = -1;
	AVFrame *shown = nullptr;  // the frame shown, as decoded
	// False as soon as another frame is shown; ConvertShown then refills bgr at the next request.
	bool bgrValid = false;
	std::vector<uint8_t> bgr;  // the frame shown, converted (when asked for)
	int bgrWidth = 0, bgrHeight = 0;

	std::vector<int16_t> sound;  // not yet taken
	// Not reduced by TakeSound, so SoundMs measures how far decoding has come and not how much
	// sound is waiting.
	int64_t soundFrames = 0;     // stereo sample frames decoded in all
	// Set at the end and also after a failed read; either way no further packet is read.
	bool demuxEnded = false;
	bool readFailed = false;

	~Impl() { Close(); }
	void Close();
	bool OpenStreams(std::string &reason);
	void ReadOnePacket();
	void ReceiveFrames(AVCodecContext *c, bool isVideo);
	void TakeVideoFrame(AVFrame *f);
	void TakeSoundFrame(AVFrame *f);
	bool OwnConverter(const AVFrame *f) const;
	bool Converter(const AVFrame *f);
	void Convert(const AVFrame *f, uint8_t *top, int stride);
	void ConvertShown();
	int64_t SoundMs() const { return soundFrames * 1000 / kMovieSampleRate; }
};

// [SECTION] Input

namespace {

constexpr int kIoBuffer = 64 * 1024;
constexpr size_t kMaxQueuedFrames = 32;

// Read callback for libavformat. The end is told from the position, so a read that yields nothing
// before the end counts as a failure and sets readFailed, which OpenStreams and ReadFailed report.
int ReadSource(void *opaque, uint8_t *buf, int size) {
	auto *impl = static_cast<MoviePlayer::Impl *>(opaque);
	MemberStream &s = impl->source;
	if (size <= 0) return 0;
	if (s.position >= s.size) return AVERROR_EOF;
	size_t got = s.Read(buf, static_cast<size_t>(size));
	if (got == 0) {
		impl->readFailed = true;
		return AVERROR(EIO);
	}
	return static_cast<int>(got);
}

int64_t SeekSource(void *opaque, int64_t offset, int whence) {
	MemberStream &s = static_cast<MoviePlayer::Impl *>(opaque)->source;
	if (whence & AVSEEK_SIZE) return static_cast<int64_t>(s.size);
	whence &= ~AVSEEK_FORCE;
	int64_t base = whence == SEEK_SET   ? 0
	               : whence == SEEK_CUR ? static_cast<int64_t>(s.position)
	               : whence == SEEK_END ? static_cast<int64_t>(s.size)
	                                    : -1;
	if (base < 0) return AVERROR(EINVAL);
	int64_t to = base + offset;
	if (to < 0 || !s.Seek(static_cast<uint64_t>(to))) return AVERROR(EINVAL);
	return to;
}

// Our choice: a movie never opens another file (playlists, references,
// concatenation lists): every nested open fails.
int RefuseNestedOpen(AVFormatContext *, AVIOContext **, const char *, int, AVDictionary **) { return AVERROR(EPERM); }

// The log level is global to the process, so setting it once serves every player.
void QuietLog() {
	static bool done = false;
	if (!done) {
		av_log_set_level(AV_LOG_QUIET);
		done = true;
	}
}

bool TooLarge(int w, int h) { return w <= 0 || h <= 0 || w > kMovieMaxSide || h > kMovieMaxSide; }

// Returns an opened decoder that the caller owns, or null when no decoder exists or it refuses the
// stream. The stream's parameters must be copied in before avcodec_open2, since decoders read
// their size, format and extra data while opening.
AVCodecContext *OpenDecoder(const AVStream *st) {
	const AVCodec *codec = avcodec_find_decoder(st->codecpar->codec_id);
	if (!codec) return nullptr;
	AVCodecContext *c = avcodec_alloc_context3(codec);
	if (!c) return nullptr;
	c->thread_count = 1;
	if (avcodec_parameters_to_context(c, st->codecpar) < 0 || avcodec_open2(c, codec, nullptr) < 0) {
		avcodec_free_context(&c);
		return nullptr;
	}
	return c;
}

}  // namespace

// [SECTION] Opening

void MoviePlayer::Impl::Close() {
	for (TimedFrame &t : queue) av_frame_free(&t.frame);
	queue.clear();
	avcodec_free_context(&video);
	avcodec_free_context(&audio);
	// The format context goes before io, which it still uses. With custom I/O,
	// avformat_close_input leaves io to its owner, so it is freed separately below.
	if (format) avformat_close_input(&format);
	if (io) {
		// libavformat may have replaced the buffer passed in at opening, so the one io holds now
		// is freed; avio_context_free does not free it.
		av_freep(&io->buffer);
		avio_context_free(&io);
	}
	av_packet_free(&packet);
	av_frame_free(&scratch);
	av_frame_free(&shown);
	bgrValid = false;
	sws_freeContext(sws);
	sws = nullptr;
	swsWidth = swsHeight = 0;
	swr_free(&swr);
	swrReady = false;
	videoIndex = audioIndex = -1;
}

// Opens the input, picks the streams and prepares the working packet and frame. On failure it sets
// the reason and returns with parts still open; Open and Rewind then call Close.
bool MoviePlayer::Impl::OpenStreams(std::string &reason) {
	QuietLog();
	uint8_t *buffer = static_cast<uint8_t *>(av_malloc(kIoBuffer));
	if (!buffer) return reason = "out of memory", false;
	io = avio_alloc_context(buffer, kIoBuffer, 0, this, ReadSource, nullptr, SeekSource);
	if (!io) {
		// Without a context nothing owns the buffer yet, so Close could not find it.
		av_free(buffer);
		return reason = "out of memory", false;
	}
	format = avformat_alloc_context();
	if (!format) return reason = "out of memory", false;
	format->pb = io;
	format->flags |= AVFMT_FLAG_CUSTOM_IO;
	// The format context frees its option strings itself, so it must be given allocated copies and
	// not pointers into demuxers.
	format->format_whitelist = av_strdup(demuxers.c_str());
	format->protocol_whitelist = av_strdup("none");
	format->io_open = RefuseNestedOpen;
	if (source.size == 0) return reason = "the file is empty", false;
	if (avformat_open_input(&format, nullptr, nullptr, nullptr) < 0) {
		// avformat_open_input frees the context on failure.
		format = nullptr;
		return reason = readFailed ? "the file cannot be read" : "no movie format takes the file", false;
	}
	if (avformat_find_stream_info(format, nullptr) < 0) return reason = "the streams cannot be read", false;
	for (unsigned i = 0; i < format->nb_streams; ++i) {
		const AVStream *st = format->streams[i];
		AVMediaType type = st->codecpar->codec_type;
		// Attached pictures, such as cover art, are passed over, so a music file with a cover does
		// not count as having video.
		if (type == AVMEDIA_TYPE_VIDEO && videoIndex < 0 && !(st->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
			if (TooLarge(st->codecpar->width, st->codecpar->height)) return reason = "the frames are too large", false;
			// The index is set before the decoder is tried, so only the first stream of each kind
			// gets a chance: if its decoder does not open, later ones are not tried and the index
			// goes back to -1 after the loop.
			videoIndex = static_cast<int>(i);
			video = OpenDecoder(st);
		} else if (type == AVMEDIA_TYPE_AUDIO && audioIndex < 0) {
			audioIndex = static_cast<int>(i);
			audio = OpenDecoder(st);
		}
	}
	if (!video) videoIndex = -1;
	if (!audio) audioIndex = -1;
	if (!video && !audio) return reason = "no stream decodes", false;
	if (video) {
		const AVStream *st = format->streams[videoIndex];
		// The average rate is preferred, with the stream's base rate as fallback. At 30000/1001
		// frames a second the duration is 1000 * 1001 / 30000, rounded to 33 ms. Without a usable
		// rate the default of 40 ms stays.
		AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
		if (rate.num > 0 && rate.den > 0)
			frameDurationMs = std::clamp<int64_t>(av_rescale(1000, rate.den, rate.num), 1, 10000);
	}
	packet = av_packet_alloc();
	scratch = av_frame_alloc();
	if (!packet || !scratch) return reason = "out of memory", false;
	return true;
}

// [SECTION] Decoding

// The window's own converter takes 4:2:0 frames; headless runs (exact
// colours) and every other form go through libswscale.
bool MoviePlayer::Impl::OwnConverter(const AVFrame *f) const {
	return !exactColours && (f->format == AV_PIX_FMT_YUV420P || f->format == AV_PIX_FMT_YUVJ420P);
}

bool MoviePlayer::Impl::Converter(const AVFrame *f) {
	if (OwnConverter(f)) return true;
	int w = f->width, h = f->height;
	AVPixelFormat format = static_cast<AVPixelFormat>(f->format);
	if (sws && w == swsWidth && h == swsHeight && format == swsFormat) return true;
	sws_freeContext(sws);
	swsWidth = w;
	swsHeight = h;
	swsFormat = format;
	// No scaling here (the stretch is ours), so FFmpeg's fast unscaled
	// converters do the colour conversion.
	sws = sws_getContext(w, h, format, w, h, AV_PIX_FMT_BGR24, SWS_BILINEAR | (exactColours ? SWS_ACCURATE_RND : 0), nullptr,
	                     nullptr, nullptr);
	return sws != nullptr;
}

void MoviePlayer::Impl::Convert(const AVFrame *f, uint8_t *top, int stride) {
	if (OwnConverter(f)) {
		YuvPlanes planes{f->data[0],     f->data[1],     f->data[2], f->linesize[0],
		                 f->linesize[1], f->linesize[2], f->width,   f->height};
		static const YuvCoefficients studio = Bt601Coefficients(false), full = Bt601Coefficients(true);
		ConvertYuv420(planes, f->format == AV_PIX_FMT_YUVJ420P ? full : studio, top, stride);
		return;
	}
	uint8_t *planes[4] = {top, nullptr, nullptr, nullptr};
	int strides[4] = {stride, 0, 0, 0};
	sws_scale(sws, f->data, f->linesize, 0, f->height, planes, strides);
}

void MoviePlayer::Impl::ConvertShown() {
	if (bgrValid || !shown) return;
	AVFrame *f = shown;
	int w = f->width, h = f->height;
	if (!Converter(f)) return;
	int stride = (w * 3 + 31) / 32 * 32;
	// Reused from frame to frame: the converter writes every byte shown.
	size_t bytes = static_cast<size_t>(stride) * h + 64;
	if (bgr.size() != bytes) bgr.assign(bytes, 0);
	Convert(f, bgr.data(), stride);
	bgrWidth = w;
	bgrHeight = h;
	bgrValid = true;
}

void MoviePlayer::Impl::TakeVideoFrame(AVFrame *f) {
	// Returning before the clock is asked leaves the frame times untouched by the skipped frame.
	if (TooLarge(f->width, f->height)) return;  // a frame that cannot be shown is skipped
	const AVStream *st = format->streams[videoIndex];
	std::optional<int64_t> pts;
	// Stamps count in the stream's time base; FrameClock wants milliseconds. A frame without a
	// stamp leaves pts empty and is timed by its duration.
	if (f->best_effort_timestamp != AV_NOPTS_VALUE)
		pts = av_rescale_q(f->best_effort_timestamp, st->time_base, AVRational{1, 1000});
	int64_t t = clock.Next(pts, frameDurationMs);
	lastFrameEnd = std::max(lastFrameEnd, t + frameDurationMs);
	AVFrame *copy = av_frame_alloc();
	if (!copy) return;
	// Moves the picture's buffers without copying pixels and leaves f blank, ready for the decoder
	// again.
	av_frame_move_ref(copy, f);
	queue.push_back(TimedFrame{copy, t});
	// A file whose sound lies far from its pictures could fill memory with
	// decoded frames: past a bound the oldest waiting frame is dropped.
	if (queue.size() > kMaxQueuedFrames) {
		av_frame_free(&queue.front().frame);
		queue.pop_front();
	}
}

void MoviePlayer::Impl::TakeSoundFrame(AVFrame *f) {
	if (f && f->sample_rate <= 0) return;  // a frame that cannot be resampled is skipped
	if (f && swrReady &&
	    (f->format != swrInFormat || f->sample_rate != swrInRate || f->ch_layout.nb_channels != swrInChannels)) {
		// The sound changed its form mid-stream (channels, rate or sample
		// format): the resampler starts again for the new form, since one set
		// up for fewer channels would read planes the frame does not have.
		swr_free(&swr);
		swrReady = false;
	}
	if (!swrReady) {
		AVChannelLayout in;
		if (f->ch_layout.nb_channels > 0 && f->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC)
			av_channel_layout_copy(&in, &f->ch_layout);
		else av_channel_layout_default(&in, std::max(f->ch_layout.nb_channels, 1));
		// Kept: a mono track sounds on both sides at full level (not a -3 dB
		// centre mix), so it is resampled as mono and doubled.
		monoSound = in.nb_channels == 1;
		AVChannelLayout out = monoSound ? AVChannelLayout AV_CHANNEL_LAYOUT_MONO : AVChannelLayout AV_CHANNEL_LAYOUT_STEREO;
		int rc = swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_S16, kMovieSampleRate, &in,
		                             static_cast<AVSampleFormat>(f->format), f->sample_rate, 0, nullptr);
		av_channel_layout_uninit(&in);
		if (rc < 0 || swr_init(swr) < 0) {
			swr_free(&swr);
			return;
		}
		swrReady = true;
		swrInFormat = f->format;
		swrInRate = f->sample_rate;
		swrInChannels = f->ch_layout.nb_channels;
	}
	int room = swr_get_out_samples(swr, f ? f->nb_samples : 0);
	if (room <= 0) return;
	std::vector<int16_t> out(static_cast<size_t>(room) * (monoSound ? 1 : 2));
	uint8_t *outPlanes[1] = {reinterpret_cast<uint8_t *>(out.data())};
	int got = swr_convert(swr, outPlanes, room, f ? const_cast<const uint8_t **>(f->extended_data) : nullptr,
	                      f ? f->nb_samples : 0);
	if (got <= 0) return;
	for (int i = 0; i < got; ++i) {
		if (monoSound) {
			sound.push_back(out[static_cast<size_t>(i)]);
			sound.push_back(out[static_cast<size_t>(i)]);
		} else {
			sound.push_back(out[static_cast<size_t>(2 * i)]);
			sound.push_back(out[static_cast<size_t>(2 * i + 1)]);
		}
	}
	soundFrames += got;
}

// One packet may yield no frame or several, so this runs until the decoder has nothing more to
// give.
void MoviePlayer::Impl::ReceiveFrames(AVCodecContext *c, bool isVideo) {
	while (avcodec_receive_frame(c, scratch) == 0) {
		if (isVideo) TakeVideoFrame(scratch);
		else TakeSoundFrame(scratch);
		av_frame_unref(scratch);
	}
}

void MoviePlayer::Impl::ReadOnePacket() {
	// The decoders are drained once only; later calls do nothing.
	if (demuxEnded) return;
	int rc = av_read_frame(format, packet);
	if (rc < 0) {
		// The end (or a read that failed): what the decoders hold comes out.
		demuxEnded = true;
		// A null packet tells the decoder that no more input comes, which releases the frames it
		// held back for reordering.
		if (video && avcodec_send_packet(video, nullptr) >= 0) ReceiveFrames(video, true);
		if (audio && avcodec_send_packet(audio, nullptr) >= 0) ReceiveFrames(audio, false);
		// After the audio decoder's last frames, so that the resampler's tail follows them.
		if (swrReady) TakeSoundFrame(nullptr);
		return;
	}
	// Packets of other streams match neither index and are dropped. An index of -1 matches no
	// packet.
	AVCodecContext *c = packet->stream_index == videoIndex ? video : packet->stream_index == audioIndex ? audio : nullptr;
	if (c) {
		// A packet that does not decode is skipped.
		if (avcodec_send_packet(c, packet) == AVERROR(EAGAIN)) {
			// The decoder takes no input until its output is collected, so its frames are taken
			// first and the same packet is sent again.
			ReceiveFrames(c, c == video);
			avcodec_send_packet(c, packet);
		}
		ReceiveFrames(c, c == video);
	}
	av_packet_unref(packet);
}

// [SECTION] The player

MoviePlayer::MoviePlayer() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
MoviePlayer::~MoviePlayer() = default;

bool MoviePlayer::Open(MemberStream source, const char *demuxers, std::string &reason) {
	// The colour setting is carried over, so SetExactColours may be called before Open.
	bool exact = impl_->exactColours;
	impl_ = std::make_unique<Impl>();
	impl_->exactColours = exact;
	impl_->source = std::move(source);
	impl_->demuxers = demuxers;
	if (!impl_->OpenStreams(reason)) {
		impl_->Close();
		return false;
	}
	return true;
}

void MoviePlayer::SetExactColours(bool exact) {
	impl_->exactColours = exact;
	// Dropping the converter makes the next conversion build one with the new setting. A frame
	// already converted keeps its pixels.
	sws_freeContext(impl_->sws);
	impl_->sws = nullptr;
}

// Starts over with a fresh Impl on the same source, which resets the clock, the decoders and the
// end flags; sound not yet taken is lost. If it fails, the player is left closed.
bool MoviePlayer::Rewind() {
	auto fresh = std::make_unique<Impl>();
	fresh->exactColours = impl_->exactColours;
	fresh->source = std::move(impl_->source);
	fresh->demuxers = impl_->demuxers;
	impl_.reset();
	impl_ = std::move(fresh);
	std::string reason;
	if (!impl_->source.Seek(0) || !impl_->OpenStreams(reason)) {
		impl_->Close();
		return false;
	}
	return true;
}

bool MoviePlayer::Advance(int64_t ms) {
	Impl &m = *impl_;
	if (!m.format) return false;
	// Sound is decoded a little ahead of the clock, video until the frame
	// after the one due is known.
	while (!m.demuxEnded &&
	       ((m.video && (m.queue.empty() || m.queue.back().time <= ms)) || (m.audio && m.SoundMs() < ms + 250)))
		m.ReadOnePacket();
	AVFrame *due = nullptr;
	int64_t dueTime = -1;
	while (!m.queue.empty() && m.queue.front().time <= ms) {
		// Late frames are dropped unconverted.
		if (due) av_frame_free(&due);
		due = m.queue.front().frame;
		dueTime = m.queue.front().time;
		m.queue.pop_front();
	}
	if (!due) return false;
	av_frame_free(&m.shown);
	m.shown = due;
	m.bgrValid = false;
	m.shownTime = dueTime;
	return true;
}

bool MoviePlayer::Ended(int64_t ms) const {
	const Impl &m = *impl_;
	if (!m.format) return true;
	// Without a sound stream SoundMs is 0 and the pictures alone decide.
	return m.demuxEnded && m.queue.empty() && ms >= m.lastFrameEnd && ms >= m.SoundMs();
}

bool MoviePlayer::ReadFailed() const { return impl_->readFailed; }
bool MoviePlayer::HasVideo() const { return impl_->video != nullptr; }
bool MoviePlayer::HasSound() const { return impl_->audio != nullptr; }

// The pixels belong to the player and stay valid only until another frame is converted or the
// movie is reopened or rewound.
FrameImage MoviePlayer::Frame() {
	Impl &m = *impl_;
	m.ConvertShown();
	if (!m.bgrValid) return FrameImage{};
	return FrameImage{m.bgr.data(), m.bgrWidth, m.bgrHeight, (m.bgrWidth * 3 + 31) / 32 * 32};
}

bool MoviePlayer::DrawInto(Surface &dst, const MovieRect &rect) {
	Impl &m = *impl_;
	if (!m.shown) return false;
	const AVFrame *f = m.shown;
	MovieClip c = ClipMovieRect(rect, dst.width, dst.height);
	bool whole = c.x1 == rect.x && c.y1 == rect.y && c.x2 - c.x1 == rect.width && c.y2 - c.y1 == rect.height;
	if (whole && rect.width == f->width && rect.height == f->height && dst.depth == 24 && !m.bgrValid && m.OwnConverter(f)) {
		// One pass: the window's converter writes the picture's rows,
		// bottom-up, by a negative stride from the rectangle's top row (a copy
		// at the same size is the stretch exactly). Not libswscale: it writes
		// up to 16 pixels past a row's width, over the scene beside the
		// rectangle (and past the picture's end at its top right corner).
		if (!m.Converter(f)) return false;
		m.Convert(f, dst.Row(c.y1) + static_cast<size_t>(c.x1) * 3, -dst.stride);
		return true;
	}
	FrameImage image = Frame();
	if (!image.pixels) return false;
	StretchFrame(image, rect, dst);
	return true;
}

bool MoviePlayer::DecodeMoreSound() {
	Impl &m = *impl_;
	if (!m.format || !m.audio) return false;
	while (!m.demuxEnded && m.sound.empty()) m.ReadOnePacket();
	return !m.sound.empty();
}

bool MoviePlayer::SoundExhausted() const {
	const Impl &m = *impl_;
	return !m.format || !m.audio || (m.demuxEnded && m.sound.empty());
}

std::vector<int16_t> MoviePlayer::TakeSound() {
	std::vector<int16_t> out;
	out.swap(impl_->sound);
	return out;
}

}  // namespace velmarin
