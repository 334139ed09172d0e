// Shift-JIS conversion: the engine's own texts go out as CP932 and come back
// as UTF-8 at the boundary; a wrong table (SHIFT_JIS instead of CP932) turns
// '\' into a yen sign and maps the wave dash and minus differently.
#include <gtest/gtest.h>

#include "common/sjis.h"

namespace velmarin {
namespace {

TEST(Sjis, ConvertsBothWaysWithTheCp932Table) {
	struct Case { const char *utf8; const char *sjis; };
	const Case cases[] = {
		{"abc\\", "abc\\"},
		{"構文エラー", "\x8D\x5C\x95\xB6\x83\x47\x83\x89\x81\x5B"},
		{"～", "\x81\x60"},   // FULLWIDTH TILDE in CP932
		{"－", "\x81\x7C"},   // FULLWIDTH HYPHEN-MINUS in CP932
		{"ｱ", "\xB1"},       // half-width katakana is one byte
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.utf8);
		EXPECT_EQ(Sj(c.utf8), c.sjis);
		EXPECT_EQ(ToUtf8(c.sjis), c.utf8);
	}
}

TEST(Sjis, BytesThatDoNotConvertNeverFail) {
	// A lone lead byte at the end and an unmapped pair both become U+FFFD.
	EXPECT_EQ(ToUtf8("a\x81"), "a\xEF\xBF\xBD");
	EXPECT_EQ(ToUtf8(std::string("\x85\x40z")), "\xEF\xBF\xBDz");
}

TEST(Sjis, CaseFoldingStepsOverTrailBytes) {
	// "ア" is 0x83 0x41: its trail byte is 'A' and must not be lowered.
	EXPECT_EQ(LowerAscii("\x83\x41MOV"), "\x83\x41mov");
	EXPECT_EQ(UpperAscii("\x83\x61mov"), "\x83\x61MOV");
}

TEST(Sjis, FormatInsertsShiftJisArguments) {
	EXPECT_EQ(SjFormat("不正な命令\"%s\"です。", "xyz"), Sj("不正な命令\"xyz\"です。"));
}

// Lead bytes are 0x81-0x9F and 0xE0-0xFC; each edge is held from both sides.
TEST(Sjis, LeadBytesEndAtEachEdgeOfBothRanges) {
	struct Row {
		uint8_t byte;
		bool lead;
	} const rows[] = {{0x80, false}, {0x81, true}, {0x9F, true},  {0xA0, false}, {0xDF, false},
	                  {0xE0, true},  {0xEF, true}, {0xF0, true},  {0xFC, true},  {0xFD, false}};
	for (const Row &row : rows) EXPECT_EQ(IsSjisLead(row.byte), row.lead) << std::hex << int(row.byte);
}

}  // namespace
}  // namespace velmarin

namespace velmarin {
namespace {

// A file name ending in a lone lead byte must not take the first byte of the
// message after it as its second byte (the report read "ファイル≠Jけません。").
TEST(SjFormat, ATextCutInsideACharacterKeepsTheMessageAfterIt) {
	struct Case {
		std::string got, want;
	};
	const Case cases[] = {
		{SjFormat("ファイル%sを開けません。", "a\x82"), Sj("ファイルa?を開けません。")},
		{SjFormat("ファイル%sを開けません。", (Sj("あ") + "\x82").c_str()), Sj("ファイルあ?を開けません。")},
		{SjFormat("%s|%s", "\x82", "b"), "?|b"},
		// A trail byte equal to '\' or '|' stays with its character.
		{SjFormat("[%s]", Sj("表示").c_str()), "[" + Sj("表示") + "]"},
		// A precision cuts by characters.
		{SjFormat("%.3s|", Sj("あい").c_str()), Sj("あ") + "?|"},
		{SjFormat("%5s|%-3s|", "ab", "c"), "   ab|c  |"},
		{SjFormat("数字変数%%%dへ%d:%x %ld %zu %c", 5, -7, 255, 123456789012L, size_t{9}, 'z'),
		 Sj("数字変数%5へ-7:ff 123456789012 9 z")},
		{SjFormat("%*d|%.*s|", 4, 7, 2, "abc"), "   7|ab|"},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(ToUtf8(c.got), ToUtf8(c.want));
		EXPECT_EQ(c.got, c.want);
	}
}

}  // namespace
}  // namespace velmarin

namespace velmarin {
namespace {

// A script that writes "..\..\victim.txt" must be refused; names that stay
// inside (also through a folder and back) must not.
TEST(NameLeavesFolder, OnlyNamesThatClimbOutOfTheFolder) {
	struct Case {
		std::string name;
		bool leaves;
	};
	const Case cases[] = {
		{"a.txt", false},
		{"..\\..\\victim.txt", true},
		{"../made.csv", true},
		{"..", true},
		{"data\\..\\a.txt", false},
		{"data\\..\\..\\a.txt", true},
		{".\\.\\a.txt", false},
		{"\\a.txt", false},       // a leading '\' is dropped: still the game folder
		{"C:\\..\\a.txt", false},  // "C:" is a folder name here
		{"a\\b\\..\\..\\c", false},
		{"...\\a", false},        // "..." is a name
		{Sj("表") + "\\..\\x", false},  // 表 ends in the byte '\\': one component
		{Sj("表") + "..\\x", false},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(ToUtf8(c.name));
		EXPECT_EQ(NameLeavesFolder(c.name), c.leaves);
	}
}

}  // namespace
}  // namespace velmarin
