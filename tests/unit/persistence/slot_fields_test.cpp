// The slot fields of the sound record, the bars, the number displays and the
// button picture (56-69), against bytes written here from the layout: a field
// taken from the wrong record member, in the wrong order, or the music's name
// written while it is not saved would move or change these bytes, and a
// reader out of step with them would put a bar's width into its height.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "app/engine.h"
#include "persistence/serial_stream.h"
#include "persistence/state_image.h"

namespace velmarin {
namespace {

std::string I32(int32_t v) {
	uint32_t u = static_cast<uint32_t>(v);
	return {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF), static_cast<char>((u >> 16) & 0xFF),
	        static_cast<char>(u >> 24)};
}
std::string Sz(const std::string &s) { return s + '\0'; }

// Every field before 56 at a value whose size is known: empty tags, the
// background "black", border 200 with empty strings, no call stack.
//   1-8 8 ints 32; 9-10 two empty tags 2; 11-12 8; 13 1; 14-21 32; 22-23 8;
//   24-27 16; 28 1; 29-34 24; 35 "black" 6; 36-38 3; 39-50 48;
//   51 1000 x (1 + 20) = 21000; 52 200 x (4 + 1) = 1000; 53 4; 54 16; 55 4.
constexpr size_t kField56 = 32 + 2 + 8 + 1 + 32 + 8 + 16 + 1 + 24 + 6 + 3 + 48 + 21000 + 1000 + 4 + 16 + 4;

std::unique_ptr<Engine> KnownEngine() {
	auto e = std::make_unique<Engine>();
	for (ClickCursor &c : e->waits.game.cursors) c.tag.clear();
	e->effects.windowEffect.mask.clear();
	e->text.window.game.windowPicture.tag.clear();
	e->scene.game.backgroundTag = "black";
	for (StandingSlot &s : e->scene.game.slots) s.tag.clear();
	e->vars.globalBorder = 200;
	// 58, 61-63, 66, 67, 69 at chosen values.
	e->text.eraseMode = 1;
	e->text.window.game.textVisible = 1;
	e->text.window.speedPreset = 1;
	e->scene.game.allHidden = false;
	e->text.game.log.loggingOn = true;
	e->effects.speed = 0;
	e->text.window.rubyOn = false;
	e->text.window.rubyWidth = e->text.window.rubyHeight = 0;
	e->text.window.rubyFont.clear();
	return e;
}

// The offset of the first byte that differs (or where one ends), -1 when equal:
// a short message instead of two 5 kB strings.
long FirstDifference(const std::string &a, const std::string &b) {
	for (size_t i = 0; i < a.size() && i < b.size(); ++i)
		if (a[i] != b[i]) return static_cast<long>(i);
	return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

std::string Captured(const Engine &e) {
	StateImage image = CaptureStateImage(e);
	std::string bytes;
	SerialStream s = SerialStream::Writer(bytes);
	TransferStateImage(s, image);
	return bytes;
}

struct Layout {
	std::string midi, wave;
	int32_t cd = -1, midiLoop = 0, waveLoop = 0, cdLoop = 0, musicLoop = 0, saved = 0;
	std::string music;
	int barAt = -1;     // the one defined bar: (7, 1, 2, 300, 4, 50, 0x123456)
	int numberAt = -1;  // the one defined display: (-5, 6, 7, 8, 9, 0xABCDEF)
	std::string btndef, intro, loop;
};

// Fields 56-69 as the table gives them.
std::string FieldsFrom56(const Layout &l) {
	std::string o =
	    Sz(l.midi) + Sz(l.wave) + I32(l.cd) + I32(l.midiLoop) + I32(l.waveLoop) + I32(l.cdLoop) + I32(l.musicLoop);  // 56
	o += I32(l.saved) + Sz(l.music);                                                                                 // 57
	o += I32(1) + I32(1);          // 58 erase mode, textVisible
	for (int n = 0; n < 100; ++n)  // 59 value, x, y, width, height, maximum, colour
		o += n == l.barAt ? I32(7) + I32(1) + I32(2) + I32(300) + I32(4) + I32(50) + I32(0x123456)
		                  : I32(0) + I32(-1) + I32(0) + I32(0) + I32(0) + I32(0) + I32(0);
	for (int n = 0; n < 100; ++n)  // 60 value, x, y, glyph width, glyph height, colour
		o += n == l.numberAt ? I32(-5) + I32(6) + I32(7) + I32(8) + I32(9) + I32(0xABCDEF)
		                     : I32(0) + I32(-1) + I32(0) + I32(0) + I32(0) + I32(0);
	o += I32(1) + I32(0) + I32(1);           // 61-63
	o += Sz(l.btndef);                       // 64; 65: no arrays
	o += I32(0) + I32(0);                    // 66, 67
	o += Sz(l.intro) + Sz(l.loop);           // 68
	o += I32(0) + I32(0) + I32(0) + Sz("");  // 69
	return o;
}

struct Row {
	const char *name;
	std::function<void(Engine &)> set;
	Layout want;
};

TEST(SlotFields, WrittenAsTheLayoutGives) {
	const Row rows[] = {
	    {"reset values", [](Engine &) {}, {}},
	    {"every channel",
	     [](Engine &e) {
		     SoundState::Game &g = e.sound.game;
		     g.midiName = "a.mid";
		     g.midiLoop = true;
		     g.waveName = "b.wav";
		     g.cdTrack = 3;
		     g.cdLoop = true;
		     g.musicName = "c.ogg";
		     g.musicLoop = true;
		     g.musicSaved = true;
		     g.loopIntro = "i.ogg";
		     g.loopPart = "l.ogg";
	     },
	     {"a.mid", "b.wav", 3, 1, 0, 1, 1, 1, "c.ogg", -1, -1, "", "i.ogg", "l.ogg"}},
	    {"music not saved: no name",
	     [](Engine &e) {
		     e.sound.game.musicName = "c.ogg";
		     e.sound.game.waveLoop = true;
	     },
	     {"", "", -1, 0, 1, 0, 0, 0, "", -1, -1, "", "", ""}},
	    {"a voice holds the music channel: no name",
	     [](Engine &e) {
		     e.sound.game.musicName = "voice\\a.mp3";
		     e.sound.game.musicSaved = true;
		     e.sound.game.voiceInMusic = true;
	     },
	     {"", "", -1, 0, 0, 0, 0, 1, "", -1, -1, "", "", ""}},
	    {"a bar, a number display, the button picture",
	     [](Engine &e) {
		     e.scene.game.bars[99] = Bar{7, 1, 2, 300, 4, 50, 0x123456};
		     e.scene.game.numbers[42] = NumberDisplay{-5, 6, 7, 8, 9, 0xABCDEF};
		     e.buttons.game.buttonPicture.tag = ":c;btn.bmp";
	     },
	     {"", "", -1, 0, 0, 0, 0, 0, "", 99, 42, ":c;btn.bmp", "", ""}},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		auto e = KnownEngine();
		row.set(*e);
		std::string bytes = Captured(*e);
		ASSERT_GT(bytes.size(), kField56);
		EXPECT_EQ(FirstDifference(bytes.substr(kField56), FieldsFrom56(row.want)), -1) << "offset from field 56";
	}
}

TEST(SlotFields, ReadBackFromTheLayout) {
	auto e = KnownEngine();
	Layout l{"m.mid", "w.wav", 2, 1, 1, 0, 0, 1, "x.ogg", 0, 99, "b.bmp", "i.wav", "l.wav"};
	std::string bytes = Captured(*e).substr(0, kField56) + FieldsFrom56(l);
	StateImage m = ShapedStateImage(*e);
	SerialStream s = SerialStream::Reader(bytes);
	TransferStateImage(s, m);
	ASSERT_FALSE(s.Short());
	EXPECT_TRUE(s.AtEnd());
	EXPECT_EQ(m.midiName, "m.mid");
	EXPECT_EQ(m.waveName, "w.wav");
	EXPECT_EQ(m.cdTrack, 2);
	EXPECT_EQ(m.midiLoop, 1);
	EXPECT_EQ(m.waveLoop, 1);
	EXPECT_EQ(m.cdLoop, 0);
	EXPECT_EQ(m.musicLoop, 0);
	EXPECT_EQ(m.musicSaved, 1);
	EXPECT_EQ(m.musicName, "x.ogg");
	ASSERT_EQ(m.bars.size(), 100u);
	EXPECT_EQ(m.bars[0], (std::array<int32_t, 7>{7, 1, 2, 300, 4, 50, 0x123456}));
	EXPECT_EQ(m.bars[1][1], -1);
	ASSERT_EQ(m.numbers.size(), 100u);
	EXPECT_EQ(m.numbers[99], (std::array<int32_t, 6>{-5, 6, 7, 8, 9, 0xABCDEF}));
	EXPECT_EQ(m.numbers[98][1], -1);
	EXPECT_EQ(m.buttonPicture, "b.bmp");
	EXPECT_EQ(m.loopIntro, "i.wav");
	EXPECT_EQ(m.loopMusic, "l.wav");
}

}  // namespace
}  // namespace velmarin
