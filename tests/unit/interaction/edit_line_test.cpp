// The edit line: whole characters, 255 bytes with two-byte characters.
#include "interaction/edit_line.h"

#include <gtest/gtest.h>

#include "common/sjis.h"

namespace velmarin {
namespace {

int32_t Code(const char *utf8) {
	std::string s = Sj(utf8);
	return s.size() == 2 ? (static_cast<uint8_t>(s[0]) << 8) | static_cast<uint8_t>(s[1]) : static_cast<uint8_t>(s[0]);
}

TEST(EditLine, FillsTo255BytesWithTwoByteCharacters) {
	EditLine l;
	l.Insert('a');
	for (int i = 0; i < 200; ++i) l.Insert(Code("あ"));
	EXPECT_EQ(l.text.size(), 255u);  // 'a' and 127 characters; the 128th would pass
	EditLine m;
	for (int i = 0; i < 200; ++i) m.Insert(Code("表"));
	EXPECT_EQ(m.text.size(), 254u);
	m.Insert('x');
	EXPECT_EQ(m.text.size(), 255u);
	m.Insert('y');
	EXPECT_EQ(m.text.size(), 255u);
}

TEST(EditLine, RemovesAndMovesByWholeCharacters) {
	EditLine l;
	l.Set(Sj("a表b"));  // 表 is 0x95 0x5C: its trail byte is a '\'
	EXPECT_EQ(l.caret, 4u);
	l.Left();
	EXPECT_EQ(l.caret, 3u);
	l.Left();
	EXPECT_EQ(l.caret, 1u);
	l.Delete();
	EXPECT_EQ(l.text, "ab");
	l.End();
	l.Backspace();
	l.Backspace();
	EXPECT_EQ(l.text, "");
	l.Backspace();
	l.InsertText(Sj("山田\r\nx"));
	EXPECT_EQ(l.text, Sj("山田"));
	l.Home();
	l.Right();
	EXPECT_EQ(l.caret, 2u);
}

TEST(EditLine, SetCutsOnACharacterBoundary) {
	std::string s = "a";
	for (int i = 0; i < 200; ++i) s += Sj("あ");
	EditLine l;
	l.Set(s);
	EXPECT_EQ(l.text.size(), 255u);
	l.Set(s.substr(1));
	EXPECT_EQ(l.text.size(), 254u);
}

}  // namespace
}  // namespace velmarin
