// The mixer: gains, rounding, clipping, mono to both sides, loops, the
// intro-to-loop switch, the lowering step and the movie voice's stream.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sound/mixer.h"
#include "sound/stream.h"

namespace velmarin {
namespace {

// Short sample lists become sounds, Start arms a voice by writing its fields directly, and Render
// pulls a chosen number of frames, so each expected sample can be worked out by hand. Output is
// interleaved left and right, two samples a frame, even for a mono source. A voice holds only a
// pointer to its sound, so the PcmSound must outlive the renders that use it. Voice state carries
// over between renders of one Mixer.
PcmSound Sound(int channels, std::vector<int16_t> s) {
	PcmSound p;
	p.channels = channels;
	p.samples = std::move(s);
	return p;
}

std::vector<int16_t> Render(Mixer &m, int frames) {
	std::vector<int16_t> out(2 * frames);
	m.Render(out.data(), frames);
	return out;
}

// Leaves chain and ended as they were; a test that needs a chained voice sets that itself after
// this call.
void Start(Mixer &m, int v, const PcmSound *s, bool loop, int32_t att = 0) {
	MixVoice &x = m.voices[v];
	x.sound = s;
	x.pos = 0;
	x.loop = loop;
	x.active = true;
	x.attenuation = att;
}

// Silence from 100 on is a case of its own: the curve alone would still give 10^(-100/80), about
// 0.056, there.
TEST(Mixer, GainOfAttenuation) {
	EXPECT_EQ(GainOfAttenuation(0), 1.0);
	EXPECT_EQ(GainOfAttenuation(100), 0.0);
	EXPECT_EQ(GainOfAttenuation(120), 0.0);
	EXPECT_DOUBLE_EQ(GainOfAttenuation(50), std::pow(10.0, -50 / 80.0));
	// 12.5 dB down at level 50.
	EXPECT_NEAR(20 * std::log10(GainOfAttenuation(50)), -12.5, 1e-9);
}

TEST(Mixer, OneVoiceAtFullGainPassesBitForBit) {
	Mixer m;
	PcmSound s = Sound(2, {-32768, 32767, 1, -1, 12345, -54});
	Start(m, 1, &s, false);
	// Three frames of sound for four asked: the rest of the buffer is filled with zeros, and the
	// voice ends within the same render.
	EXPECT_EQ(Render(m, 4), (std::vector<int16_t>{-32768, 32767, 1, -1, 12345, -54, 0, 0}));
	EXPECT_EQ(m.voices[1].ended.load(), 1);
	EXPECT_FALSE(m.voices[1].active);
}

TEST(Mixer, SumsRoundsAndClips) {
	Mixer m;
	PcmSound a = Sound(2, {30000, -30000, 3, -3});
	PcmSound b = Sound(1, {10000, 0});
	Start(m, 1, &a, false);
	Start(m, 2, &b, false);
	// Left is 30000 + 10000 = 40000, clipped to 32767; right is -30000 + 10000 = -20000, since the
	// mono sample goes to both sides.
	EXPECT_EQ(Render(m, 2), (std::vector<int16_t>{32767, -20000, 3, -3}));
	Mixer h;
	PcmSound c = Sound(1, {3, -3});
	Start(h, 4, &c, false, 50);  // 3 x 0.2371 = 0.71 -> 1; -0.71 -> -1
	EXPECT_EQ(Render(h, 2), (std::vector<int16_t>{1, 1, -1, -1}));
}

TEST(Mixer, WaveAndMidiIgnoreAttenuationAndTheCdFollowsItsVolume) {
	Mixer m;
	PcmSound s = Sound(1, {10000});
	Start(m, kWaveVoice, &s, false, 100);
	EXPECT_EQ(Render(m, 1), (std::vector<int16_t>{10000, 10000}));
	Start(m, kCdVoice, &s, false, 0);
	m.cdVolume = 32767;
	std::vector<int16_t> cd = Render(m, 1);
	EXPECT_EQ(cd[0], static_cast<int16_t>(std::floor(10000 * (32767 / 65535.0) + 0.5)));
}

TEST(Mixer, LoopsWithoutAGapAndTheLoopPartFollowsTheIntro) {
	Mixer m;
	PcmSound loop = Sound(1, {1, 2, 3});
	Start(m, 5, &loop, true);
	std::vector<int16_t> out = Render(m, 7);
	std::vector<int16_t> left;
	for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
	EXPECT_EQ(left, (std::vector<int16_t>{1, 2, 3, 1, 2, 3, 1}));

	Mixer n;
	PcmSound intro = Sound(1, {7, 8});
	PcmSound part = Sound(1, {4, 5});
	Start(n, 50, &intro, false);
	// Voice 51 gets a sound but is not made active: the end of voice 50 starts it, in the middle
	// of a render, and it then repeats although its loop flag was not set here.
	n.voices[50].chain = 51;
	n.voices[51].sound = &part;
	n.loopState = 1;
	out = Render(n, 7);
	left.clear();
	for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
	EXPECT_EQ(left, (std::vector<int16_t>{7, 8, 4, 5, 4, 5, 4}));
	EXPECT_EQ(n.loopState.load(), 2);
}

TEST(Mixer, LoweringSinksToHalfWhileAVoicePlaysAndComesBack) {
	Mixer m;
	m.lowering = 1;
	m.musicAttSetting = 20;  // L = 80
	m.musicAttNow = 20;
	std::vector<int16_t> voice(2 * 441 * 40, 0);
	PcmSound v = Sound(2, voice);
	Start(m, 0, &v, false);
	Render(m, 441 * 10);
	EXPECT_EQ(m.musicAttNow.load(), 40);  // 10 steps of 2
	Render(m, 441 * 20);
	// C stops once it is no more than L / 2 = 40: N = 60.
	EXPECT_EQ(m.musicAttNow.load(), 60);
	EXPECT_EQ(m.voices[kMusicVoice].attenuation.load(), 60);
	EXPECT_EQ(m.voices[51].attenuation.load(), 60);
	// Ten of these 30 steps still belong to the voice; the other 20 give back 40 levels, just
	// enough to go from 60 to 20.
	Render(m, 441 * 30);  // the voice ends after 40 steps, then 2 a step back
	EXPECT_EQ(m.musicAttNow.load(), 20);
}

TEST(Mixer, LoweringRestsWhileAMovieIsOpen) {
	Mixer m;
	m.lowering = 1;
	m.musicAttSetting = 20;
	m.musicAttNow = 20;
	std::vector<int16_t> voice(2 * 441 * 40, 0);
	PcmSound v = Sound(2, voice);
	Start(m, 0, &v, false);
	m.movieOpen = 1;
	Render(m, 441 * 10);
	EXPECT_EQ(m.musicAttNow.load(), 20);  // no step while the movie is open
	m.movieOpen = 0;
	Render(m, 441 * 5);
	EXPECT_EQ(m.musicAttNow.load(), 30);  // 5 steps of 2 after it closed
}

// The feeder the movie voice asks on the engine clock: counts its calls and
// writes the next `frames` values 1, 2, 3 ... on both sides, up to `limit`.
struct Feeder {
	int calls = 0;
	int16_t next = 1;
	int16_t limit = 0;
};

void FeedRing(StreamRing &r, int32_t frames, void *user) {
	Feeder &f = *static_cast<Feeder *>(user);
	++f.calls;
	int32_t w = r.written.load();
	int32_t i = 0;
	for (; i < frames && f.next <= f.limit; ++i, ++f.next) {
		int16_t *p = r.Frame(StreamRing::Add(w, i));
		p[0] = p[1] = f.next;
	}
	r.written.store(StreamRing::Add(w, i));
	if (f.next > f.limit) r.finished.store(1);
}

void NeverTheWorker(StreamRing &, int32_t, void *) { FAIL() << "the movie stream waited on the worker"; }

TEST(Mixer, MovieVoiceAsksItsFeederAndEndsWithItsSound) {
	Mixer m;
	StreamRing ring;
	Feeder f;
	f.limit = 5;
	m.pullMovie = FeedRing;
	m.movieUser = &f;
	m.awaitStream = NeverTheWorker;
	MixVoice &x = m.voices[kMovieVoice];
	x.stream = &ring;
	x.attenuation = 0;
	x.active = true;
	EXPECT_EQ(Render(m, 3), (std::vector<int16_t>{1, 1, 2, 2, 3, 3}));
	EXPECT_EQ(f.calls, 1);
	// Two frames more, then the sound has run out: silence and the voice ends.
	EXPECT_EQ(Render(m, 3), (std::vector<int16_t>{4, 4, 5, 5, 0, 0}));
	EXPECT_EQ(x.ended.load(), 1);
	EXPECT_FALSE(x.active);
}

TEST(Mixer, MovieVoiceFollowsItsOwnAttenuation) {
	Mixer m;
	StreamRing ring;
	int16_t *p = ring.Frame(0);
	p[0] = 10000;
	p[1] = -10000;
	ring.written = 1;
	MixVoice &x = m.voices[kMovieVoice];
	x.stream = &ring;
	x.attenuation = 40;  // 10^(-0.5) = 0.316227...: 3162.28 rounds to 3162
	x.active = true;
	m.SetMusicAttenuation(100);  // fades and the lowering leave it alone
	EXPECT_EQ(Render(m, 1), (std::vector<int16_t>{3162, -3162}));
}

}  // namespace
}  // namespace velmarin
