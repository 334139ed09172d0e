// The global files' bytes, written by hand from their layouts: a fault that
// the writer and the reader share (byte order, a missing terminator, the
// scrambling key, a field out of order) shows here, not in a round trip.
// Damaged files are read as far as they go and say so.
#include <gtest/gtest.h>

#include <memory>

#include "app/engine.h"
#include "common/sjis.h"
#include "persistence/global_files.h"
#include "persistence/name_logs.h"
#include "persistence/read_history.h"
#include "persistence/serial_stream.h"

namespace velmarin {
namespace {

// The cast to unsigned makes the shifts work on the two's complement bits: -2 becomes FE FF FF FF.
std::string Le(int32_t v) {
	uint32_t u = static_cast<uint32_t>(v);
	return std::string{static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF), static_cast<char>((u >> 16) & 0xFF),
	                   static_cast<char>(u >> 24)};
}
// The zero byte is added by count, since appending the literal "\0" would add nothing.
std::string Z(const std::string &s) { return s + std::string(1, '\0'); }

TEST(SerialStream, WritesLittleEndianIntsAndZeroEndedStrings) {
	std::string out;
	SerialStream s = SerialStream::Writer(out);
	int32_t a = 1, b = -2, c = 0x12345678;
	// The explicit length keeps the inner zero byte in the string; without it the constructor
	// would stop at "ab" and the cut in Str would go untested.
	std::string text("ab\0cd", 5), empty;
	s.Int(a);
	s.Int(b);
	s.Int(c);
	s.Str(text);  // up to its first zero byte
	s.Str(empty);
	// The literal is split because \x12 would otherwise take the following 'a' and 'b' as more hex
	// digits. The length 16 is three ints, "ab" with its zero, and the lone zero of the empty
	// string.
	EXPECT_EQ(out, std::string("\x01\0\0\0\xFE\xFF\xFF\xFF\x78\x56\x34\x12"
	                           "ab\0\0",
	                           16));
}

// Running short is not raised as an error: the unended string is still delivered, Short() turns
// true, and a later Int overwrites the 7 with 0.
TEST(SerialStream, ReadsWhatIsThereAndSaysWhenItRanShort) {
	const std::string bytes = Le(7) + Z("name") + "tail";
	SerialStream s = SerialStream::Reader(bytes);
	int32_t v = -1;
	std::string a, b;
	s.Int(v);
	s.Str(a);
	EXPECT_FALSE(s.Short());
	s.Str(b);  // no zero byte: ends at the end of the bytes
	EXPECT_TRUE(s.Short());
	s.Int(v);
	EXPECT_EQ(v, 0);
	EXPECT_EQ(a, "name");
	EXPECT_EQ(b, "tail");
}

// Five bytes would end in the middle of い, so the result keeps four: "ab" and あ.
TEST(SerialStream, CapacityCutsOnACharacterBoundary) {
	std::string bytes = Z("ab" + Sj("あい"));  // 6 bytes
	SerialStream s = SerialStream::Reader(bytes);
	std::string got;
	s.Str(got, 5);
	EXPECT_EQ(got, "ab" + Sj("あ"));
}

// NameLogAdd stores names in upper case with '/' turned into '\', and it is this stored form that
// gets scrambled. Entries follow each other with no separator but their quotes.
TEST(NameLogFile, CountLineThenQuotedScrambledEntries) {
	NameLog log;
	NameLogAdd(log, "bg/a.bmp");
	NameLogAdd(log, "X");
	// "BG\A.BMP" and "X", each byte xor 0x84.
	std::string expected = "2\n\"";
	for (char c : std::string("BG\\A.BMP")) expected += static_cast<char>(static_cast<uint8_t>(c) ^ 0x84);
	expected += "\"\"";
	expected += static_cast<char>('X' ^ 0x84);
	expected += "\"";
	EXPECT_EQ(SerialiseNameLog(log), expected);
}

// The unwritable name stays in the log in memory, but the count line must leave it out: 1, not 2.
// Otherwise a reader would find fewer entries than promised and report damage.
TEST(NameLogFile, ANameThatWouldScrambleIntoAQuoteIsNotWritten) {
	NameLog log;
	NameLogAdd(log, "A");
	NameLogAdd(log, std::string("\xA6", 1));  // 0xA6 ^ 0x84 == '"'
	EXPECT_EQ(log.names.size(), 2u);
	std::string expected = "1\n\"";
	expected += static_cast<char>('A' ^ 0x84);
	expected += "\"";
	EXPECT_EQ(SerialiseNameLog(log), expected);
}

TEST(NameLogFile, ReadingAddsAfterTheNamesLoggedAndFlagsDamage) {
	// Builds one entry as the file holds it: scrambled bytes between plain quotes.
	auto q = [](const std::string &name) {
		std::string s = "\"";
		for (char c : name) s += static_cast<char>(static_cast<uint8_t>(c) ^ 0x84);
		return s + "\"";
	};
	struct Case {
		const char *why;
		std::string bytes;
		bool whole;
		std::vector<std::string> names;
	};
	// The count is a minimum, not a limit: extra entries are read and the file still counts as
	// whole. A negative count is flagged though its entries are read, while an unreadable count
	// yields no names. An entry without its closing quote is dropped.
	const Case cases[] = {
	    {"whole", "2\n" + q("A") + q("B"), true, {"DEFINE", "A", "B"}},
	    {"more entries than the count", "1\n" + q("A") + q("B"), true, {"DEFINE", "A", "B"}},
	    {"count above the entries", "3\n" + q("A"), false, {"DEFINE", "A"}},
	    {"count not a number", "x\n" + q("A"), false, {"DEFINE"}},
	    {"negative count", "-1\n" + q("A"), false, {"DEFINE", "A"}},
	    {"no closing quote", "2\n" + q("A") + "\"" + std::string(1, 'B' ^ 0x84), false, {"DEFINE", "A"}},
	    {"empty file", "", false, {"DEFINE"}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.why);
		NameLog log;
		// Logged before parsing, so it must stay first in each case.
		NameLogAdd(log, "define");
		EXPECT_EQ(ParseNameLog(c.bytes, log), c.whole);
		EXPECT_EQ(log.names, c.names);
	}
}

// The test framework makes a new fixture for each test, so variables and settings changed in one
// test do not reach the next.
class GlobalFileBytes : public ::testing::Test {
protected:
	std::unique_ptr<Engine> e = std::make_unique<Engine>();
};

// Each variable is written as its number followed by its string. From 4090 to the last, 4095, that
// makes six pairs, with 0 and an empty string for those never set.
TEST_F(GlobalFileBytes, GlobvalHoldsEveryVariableFromTheBorderUp) {
	e->vars.globalBorder = 4090;
	e->vars.numeric[4090] = 5;
	e->vars.string[4091] = "s";
	e->vars.numeric[4095] = -1;
	e->vars.numeric[4089] = 9;  // local: not written
	std::string expected = Le(5) + Z("") + Le(0) + Z("s") + Le(0) + Z("") + Le(0) + Z("") + Le(0) + Z("") + Le(-1) + Z("");
	EXPECT_EQ(SerialiseGlobals(*e), expected);
}

TEST_F(GlobalFileBytes, EnvdataFieldsInTheirOrder) {
	e->app.fullScreen = true;
	e->sound.soundOn = false;
	e->text.window.speedPreset = 2;
	e->waits.pageAtOnce = true;
	e->text.window.selectedFont = Sj("ＭＳ 明朝");
	e->sound.cdOn = true;
	e->menu.cdDrive = "D:\\";
	e->sound.voiceAttenuation = 10;
	e->sound.effectAttenuation = 20;
	e->sound.mixer->musicAttSetting = 30;
	e->sound.mixer->musicAttNow = 45;  // a fade's working copy: not written
	e->waits.readSkipOnly = false;
	e->sound.mixer->lowering = 1;
	e->persist.saveDir = "sv";
	e->waits.autoModeTime = 0;  // stored as 99999
	std::string expected = Le(1) + Le(0) + Le(2) + Le(1) + Z(Sj("ＭＳ 明朝")) + Le(1) + Z("D:\\") + Le(10) + Le(20) +
	                       Le(30) + Le(0) + Le(1) + Z("sv") + Le(99999);
	EXPECT_EQ(SerialiseEnvironment(*e), expected);
	e->waits.autoModeTime = 1500;
	EXPECT_EQ(SerialiseEnvironment(*e).substr(expected.size() - 4), Le(1500));
}

// Offset n is bit n % 8 of byte n / 8: offset 9 is bit 1 of byte 1, which gives the 0x02 below.
TEST_F(GlobalFileBytes, ReadHistoryMarksBitsAndStopsSkippingAtUnreadText) {
	e->persist.readHistory.assign(2, 0);  // offsets 0-15
	e->persist.readHistory[0] = 0x05;     // offsets 0 and 2 read
	EXPECT_TRUE(IsRead(*e, 0));
	EXPECT_FALSE(IsRead(*e, 1));
	EXPECT_TRUE(IsRead(*e, 2));
	EXPECT_FALSE(IsRead(*e, 16));  // beyond the bitmap
	e->waits.readSkipOnly = true;
	e->waits.game.skipMode = true;
	// With readSkipOnly set, MarkRead tests the bit before setting it: offset 2 was read already
	// and skipping goes on, offset 9 was not, so it stops skipping and is then marked.
	MarkRead(*e, 2);
	EXPECT_TRUE(e->waits.game.skipMode);
	MarkRead(*e, 9);
	EXPECT_FALSE(e->waits.game.skipMode);
	EXPECT_EQ(e->persist.readHistory[1], 0x02);
	e->waits.game.skipMode = true;
	MarkRead(*e, 9);  // read now: skipping goes on
	EXPECT_TRUE(e->waits.game.skipMode);
	MarkRead(*e, 100);  // no bit: skipping stops, nothing is marked
	EXPECT_FALSE(e->waits.game.skipMode);
}

}  // namespace
}  // namespace velmarin
