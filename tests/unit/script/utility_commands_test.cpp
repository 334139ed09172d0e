// The pieces of the arithmetic, string, system and CSV commands that no
// end-to-end case pins down exactly: the random sequence for a known seed,
// the trigonometry rounding at its edges, the bounds of mid and atoi, the
// order of the registry files, and the CSV file written whole at a reset.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/engine.h"
#include "script/arithmetic.h"
#include "support/temp_folder.h"
#include "script/file_commands.h"
#include "script/random.h"
#include "script/strings.h"
#include "script/system_commands.h"

namespace velmarin {
namespace {

TEST(Random, SeedOneGivesTheClassicSequence) {
	// The sequence the classic C library generator gives after seeding with 1.
	RandomState r;
	SeedRandom(r, 1);
	for (int32_t expected : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(NextRandom(r), expected);
}

TEST(Random, ResultsStayWithinFifteenBits) {
	RandomState r;
	SeedRandom(r, 0xFFFFFFFFu);
	for (int i = 0; i < 100000; ++i) {
		int32_t v = NextRandom(r);
		ASSERT_GE(v, 0);
		ASSERT_LE(v, kRandomMax);
	}
}

TEST(Trigonometry, RoundsHalfAwayFromZeroAndClampsTheTangent) {
	auto sine = [](double x) { return std::sin(x); };
	auto tangent = [](double x) { return std::tan(x); };
	struct Row {
		const char *name;
		double (*f)(double);
		int32_t degrees, expected;
	} rows[] = {
	    {"sin 30", sine, 30, 500},
	    {"sin -30", sine, -30, -500},
	    {"sin 1 (17.45)", sine, 1, 17},
	    {"sin -1 (-17.45)", sine, -1, -17},
	    {"sin 2 (34.9 rounds up)", sine, 2, 35},
	    {"sin -2 (-34.9 rounds down)", sine, -2, -35},
	    {"tan 45", tangent, 45, 1000},
	    {"tan 90 is far below the range", tangent, 90, INT32_MIN},
	    {"tan -90 is far above it", tangent, -90, INT32_MAX},
	    {"tan 89", tangent, 89, 57290},
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(r.name);
		EXPECT_EQ(ScaledTrigonometry(r.f, r.degrees), r.expected);
	}
}

TEST(Strings, MidTakesOnlyTheOverlap) {
	struct Row {
		int32_t start, length;
		const char *expected;
	} rows[] = {
	    {0, 3, "abc"},  {2, 2, "cd"}, {6, 1, ""}, {4, 100, "ef"}, {-2, 4, "ab"}, {-10, 3, ""},
	    {1, -1, ""},    {7, 1, ""},   {INT32_MAX, INT32_MAX, ""}, {INT32_MIN, INT32_MAX, ""},
	    {-1, INT32_MAX, "abcdef"},
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(std::to_string(r.start) + "," + std::to_string(r.length));
		EXPECT_EQ(MidOverlap("abcdef", r.start, r.length), r.expected);
	}
}

TEST(Strings, LeadingDecimalWrapsAndStopsAtTheFirstNonDigit) {
	struct Row {
		const char *text;
		int32_t expected;
	} rows[] = {
	    {"", 0},           {"abc", 0},         {"  42", 42},       {"\t\r\n-7x", -7},
	    {"+5", 5},         {"- 5", 0},         {"2147483647", INT32_MAX}, {"2147483648", INT32_MIN},
	    {"-2147483648", INT32_MIN}, {"4294967297", 1}, {"99999999999999999999", 1661992959},
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(r.text);
		EXPECT_EQ(ParseLeadingDecimal(r.text), r.expected);
	}
}

TEST(Strings, FullWidthNumberBytes) {
	EXPECT_EQ(FullWidthNumber(-12), "\x81\x7C\x82\x50\x82\x51");
	EXPECT_EQ(FullWidthNumber(0), "\x82\x4F");
	EXPECT_EQ(FullWidthNumber(INT32_MIN).size(), 2u + 10u * 2u);
}

TEST(Registry, TheFirstFileHoldingTheValueWins) {
	std::optional<std::string> files[3] = {
	    std::string("[Software\\A]\nx=game\n"),
	    std::nullopt,
	    std::string("[Software\\A]\nx=user\ny=user\n@=default\n"),
	};
	EXPECT_EQ(RegistryValue(files, 3, "Software\\A", "x"), "game");
	EXPECT_EQ(RegistryValue(files, 3, "software/a", "Y"), "user");
	EXPECT_EQ(RegistryValue(files, 3, "Software\\A", ""), "default");
	// A missing value is empty, never the key path the script passed.
	EXPECT_EQ(RegistryValue(files, 3, "Software\\A", "z"), "");
	EXPECT_EQ(RegistryValue(files, 3, "Software\\B", "x"), "");
	std::optional<std::string> longValue[1] = {"[k]\nv=" + std::string(300, 'a') + "\n"};
	EXPECT_EQ(RegistryValue(longValue, 1, "k", "v").size(), size_t{kMaxSettingLength});
}

// Runs a test in a fresh folder of its own, the game folder of the engine.
class InTempFolder : public test::InTempFolder {
protected:
	static std::string Contents(const char *name) {
		std::ifstream in(name, std::ios::binary);
		std::ostringstream s;
		s << in.rdbuf();
		return s.str();
	}
	static size_t Entries() {
		return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("."), {}));
	}
};

TEST_F(InTempFolder, EngineResetWritesTheOpenCsvFileWhole) {
	{
		std::ofstream("r.csv", std::ios::binary) << "old,contents";
	}
	auto e = std::make_unique<Engine>();
	e->script.text = std::string("\"r.csv\",\"w\"\n\"a\",1\n*start\n") + '\0';
	BuildLabelIndex(e->script);
	e->script.pos = 0;
	CmdCsvopen(*e);
	e->script.pos = static_cast<int32_t>(e->script.text.find('\n')) + 1;
	CmdCsvwrite(*e);
	// Until the file is closed the old one stays whole beside the new one.
	EXPECT_EQ(Contents("r.csv"), "old,contents");
	EXPECT_EQ(Entries(), 2u);
	EngineReset(*e);
	EXPECT_EQ(Contents("r.csv"), "a,1");
	EXPECT_EQ(Entries(), 1u);
	EXPECT_EQ(e->csv, CsvFile{});
}

}  // namespace
}  // namespace velmarin
