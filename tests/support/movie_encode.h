// tests/support/movie_encode.h: writes small test movies with libavcodec's
// encoders, for the movie tests and cases (never a movie from elsewhere).
//
// Patterns: "redblue" (the first half of the frames red, the rest blue),
// "ladder" (frame k all grey at level GreyStep(k)), "blink" (black in even
// seconds, white in odd ones: frame k is white when k / fps is odd). Sound:
// "none", "tone" (a 441 Hz square tone, stereo, the right side at half),
// "mono" (the tone in one channel at 22,050 Hz), "mono44" (the tone in one
// channel at 44,100 Hz), "blink" (the stereo tone in odd seconds, silence in
// even ones: it sounds exactly while a "blink" picture is white).
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace velmarin::test {

inline int GreyStep(int k) { return std::min(255, 10 + 20 * k); }

struct MovieSpec {
	std::string container = "mpeg";     // FFmpeg muxer: mpeg, vob, avi, asf, mp4 ...
	std::string codec = "mpeg1video";   // mpeg1video, mpeg2video, msvideo1, mpeg4, mjpeg, wmv2
	int width = 64, height = 48;
	int fps = 10;
	int frames = 10;
	std::string pattern = "redblue";
	std::string sound = "none";
	int bitRate = 400000;
};

// The RGB colour of frame k.
inline void PatternColour(const MovieSpec &s, int k, int x, int y, uint8_t rgb[3]) {
	if (s.pattern == "blink") {
		rgb[0] = rgb[1] = rgb[2] = (k / s.fps) % 2 == 1 ? 255 : 0;
	} else if (s.pattern == "ladder") {
		rgb[0] = rgb[1] = rgb[2] = static_cast<uint8_t>(GreyStep(k));
	} else if (s.pattern == "moving") {
		rgb[0] = static_cast<uint8_t>(x * 2 + k * 3);
		rgb[1] = static_cast<uint8_t>(y * 2 + k);
		rgb[2] = static_cast<uint8_t>((x ^ y) + k * 5);
	} else {
		bool red = k < s.frames / 2;
		rgb[0] = red ? 255 : 0;
		rgb[1] = 0;
		rgb[2] = red ? 0 : 255;
	}
}

// The tone's sample n of channel c (0 left, 1 right) at its own rate.
inline int16_t ToneSample(int64_t n, int rate, int c) {
	int64_t period = rate / 441;
	int16_t v = (n % period) < period / 2 ? 8000 : -8000;
	return c == 0 ? v : static_cast<int16_t>(v / 2);
}

inline bool EncodeAll(AVFormatContext *oc, AVCodecContext *c, AVStream *st, AVFrame *f) {
	if (avcodec_send_frame(c, f) < 0) return false;
	AVPacket *p = av_packet_alloc();
	while (avcodec_receive_packet(c, p) == 0) {
		av_packet_rescale_ts(p, c->time_base, st->time_base);
		p->stream_index = st->index;
		if (av_interleaved_write_frame(oc, p) < 0) {
			av_packet_free(&p);
			return false;
		}
	}
	av_packet_free(&p);
	return true;
}

// Writes the movie; false with nothing usable on failure.
inline bool WriteTestMovie(const MovieSpec &s, const std::string &path) {
	av_log_set_level(AV_LOG_FATAL);  // the MPEG muxer warns of every buffer underflow
	AVFormatContext *oc = nullptr;
	if (avformat_alloc_output_context2(&oc, nullptr, s.container.c_str(), path.c_str()) < 0) return false;
	const AVCodec *vcodec = avcodec_find_encoder_by_name(s.codec.c_str());
	if (!vcodec) return false;
	AVStream *vs = avformat_new_stream(oc, nullptr);
	AVCodecContext *vc = avcodec_alloc_context3(vcodec);
	vc->width = s.width;
	vc->height = s.height;
	vc->time_base = AVRational{1, s.fps};
	vc->framerate = AVRational{s.fps, 1};
	vc->gop_size = 5;
	vc->max_b_frames = 0;
	vc->bit_rate = s.bitRate;
	vc->thread_count = 1;
	vc->pix_fmt = s.codec == "msvideo1" ? AV_PIX_FMT_RGB555LE : s.codec == "mjpeg" ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
	if (s.codec == "mjpeg") vc->color_range = AVCOL_RANGE_JPEG;
	// MPEG-1 and 2 at 10 or 12 frames/s use the unofficial rate codes.
	vc->strict_std_compliance = FF_COMPLIANCE_UNOFFICIAL;
	if (oc->oformat->flags & AVFMT_GLOBALHEADER) vc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
	if (avcodec_open2(vc, vcodec, nullptr) < 0) return false;
	avcodec_parameters_from_context(vs->codecpar, vc);
	vs->time_base = vc->time_base;

	AVCodecContext *ac = nullptr;
	AVStream *as = nullptr;
	int rate = s.sound == "mono" ? 22050 : 44100;
	bool blink = s.sound == "blink";
	bool mono = s.sound == "mono" || s.sound == "mono44";
	if (s.sound != "none") {
		const AVCodec *acodec = avcodec_find_encoder(s.container == "asf" ? AV_CODEC_ID_WMAV2
		                                             : (s.container == "mpeg" || s.container == "vob") ? AV_CODEC_ID_MP2
		                                                                                               : AV_CODEC_ID_PCM_S16LE);
		as = avformat_new_stream(oc, nullptr);
		ac = avcodec_alloc_context3(acodec);
		ac->sample_rate = rate;
		ac->sample_fmt = acodec->sample_fmts ? acodec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
		AVChannelLayout layout = mono ? AVChannelLayout AV_CHANNEL_LAYOUT_MONO : AVChannelLayout AV_CHANNEL_LAYOUT_STEREO;
		av_channel_layout_copy(&ac->ch_layout, &layout);
		ac->bit_rate = 128000;
		ac->time_base = AVRational{1, rate};
		if (oc->oformat->flags & AVFMT_GLOBALHEADER) ac->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
		if (avcodec_open2(ac, acodec, nullptr) < 0) return false;
		avcodec_parameters_from_context(as->codecpar, ac);
		as->time_base = ac->time_base;
	}
	if (!(oc->oformat->flags & AVFMT_NOFILE) && avio_open(&oc->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
	if (avformat_write_header(oc, nullptr) < 0) return false;

	SwsContext *sws = sws_getContext(s.width, s.height, AV_PIX_FMT_RGB24, s.width, s.height, vc->pix_fmt,
	                                 SWS_POINT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
	std::vector<uint8_t> rgb(static_cast<size_t>(s.width) * s.height * 3);
	AVFrame *vf = av_frame_alloc();
	vf->format = vc->pix_fmt;
	vf->width = s.width;
	vf->height = s.height;
	av_frame_get_buffer(vf, 0);
	AVFrame *af = nullptr;
	if (ac) {
		af = av_frame_alloc();
		af->format = ac->sample_fmt;
		av_channel_layout_copy(&af->ch_layout, &ac->ch_layout);
		af->sample_rate = rate;
		af->nb_samples = ac->frame_size > 0 ? ac->frame_size : 1024;
		av_frame_get_buffer(af, 0);
	}
	int64_t total = int64_t{s.frames} * rate / s.fps, written = 0;
	bool ok = true;
	for (int k = 0; k < s.frames && ok; ++k) {
		for (int y = 0; y < s.height; ++y)
			for (int x = 0; x < s.width; ++x) PatternColour(s, k, x, y, &rgb[(static_cast<size_t>(y) * s.width + x) * 3]);
		av_frame_make_writable(vf);
		const uint8_t *src[1] = {rgb.data()};
		int srcStride[1] = {s.width * 3};
		sws_scale(sws, src, srcStride, 0, s.height, vf->data, vf->linesize);
		vf->pts = k;
		ok = EncodeAll(oc, vc, vs, vf);
		// Sound up to the end of this frame.
		int64_t until = int64_t{k + 1} * rate / s.fps;
		while (ac && ok && written < until && written < total) {
			av_frame_make_writable(af);
			// The last frame is cut short where the encoder allows it.
			if (ac->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE)
				af->nb_samples = static_cast<int>(std::min<int64_t>(af->nb_samples, total - written));
			int n = af->nb_samples;
			int channels = ac->ch_layout.nb_channels;
			for (int i = 0; i < n; ++i) {
				for (int c = 0; c < channels; ++c) {
					int64_t n = written + i;
					bool on = n < total && (!blink || (n / rate) % 2 == 1);
					int16_t v = on ? ToneSample(n, rate, c) : 0;
					if (ac->sample_fmt == AV_SAMPLE_FMT_S16) reinterpret_cast<int16_t *>(af->data[0])[i * channels + c] = v;
					else if (ac->sample_fmt == AV_SAMPLE_FMT_FLTP) reinterpret_cast<float *>(af->data[c])[i] = v / 32768.0f;
					else if (ac->sample_fmt == AV_SAMPLE_FMT_S16P) reinterpret_cast<int16_t *>(af->data[c])[i] = v;
				}
			}
			af->pts = written;
			written += n;
			ok = EncodeAll(oc, ac, as, af);
		}
	}
	ok = ok && EncodeAll(oc, vc, vs, nullptr);
	if (ac) ok = ok && EncodeAll(oc, ac, as, nullptr);
	ok = av_write_trailer(oc) >= 0 && ok;
	if (!(oc->oformat->flags & AVFMT_NOFILE)) avio_closep(&oc->pb);
	av_frame_free(&vf);
	av_frame_free(&af);
	sws_freeContext(sws);
	avcodec_free_context(&vc);
	avcodec_free_context(&ac);
	avformat_free_context(oc);
	return ok;
}

}  // namespace velmarin::test
