// The input dialog's rules: refusals in their order, numeric values, the
// edit line's 255 bytes cut on a character boundary.
#include "interaction/input_dialog.h"

#include <gtest/gtest.h>

#include "common/sjis.h"

namespace velmarin {
namespace {

// maxLength counts bytes of Shift-JIS, not characters: with a limit of 4, the four bytes of あい
// pass. A maxLength of -1 selects numeric entry, where empty text is accepted and one leading
// minus is allowed, but a full-width digit is refused.
TEST(InputDialog, RefusalsInTheirOrder) {
	struct Row { int32_t maxLength; bool fullWidth; const char *textUtf8; const char *why; };
	const Row rows[] = {
		{4, true, "", "文字列を入力してください。"},
		{4, true, "あいう", "文字列が長すぎます。"},     // 6 bytes
		{4, false, "ああa", "文字列が長すぎます。"},     // 5 bytes
		{4, true, "aあ", "全て全角文字で入力してください。"},
		{4, true, "あa", "全て全角文字で入力してください。"},
		{4, true, "あい", nullptr},
		{4, false, "ab", nullptr},
		{-1, false, "", nullptr},
		{-1, false, "-12", nullptr},
		{-1, false, "1-2", "数値を入力してください。"},
		{-1, false, "--1", "数値を入力してください。"},
		{-1, false, "１", "数値を入力してください。"},
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(r.textUtf8);
		InputRequest q;
		q.maxLength = r.maxLength;
		q.fullWidthOnly = r.fullWidth;
		// The text goes in as Shift-JIS, but the reason comes back as UTF-8, so it is compared
		// with the table unconverted.
		const char *why = InputRefusal(q, Sj(r.textUtf8));
		if (!r.why) EXPECT_EQ(why, nullptr);
		else EXPECT_STREQ(why, r.why);
	}
}

// Text without digits gives 0. The twenty-digit row is too long even for 64 bits, so the clamp
// must work while digits are read, not on a finished sum.
TEST(InputDialog, NumericValuesSaturate) {
	EXPECT_EQ(NumericEntryValue(""), 0);
	EXPECT_EQ(NumericEntryValue("-"), 0);
	EXPECT_EQ(NumericEntryValue("-12"), -12);
	EXPECT_EQ(NumericEntryValue("2147483647"), 2147483647);
	EXPECT_EQ(NumericEntryValue("2147483648"), 2147483647);
	EXPECT_EQ(NumericEntryValue("-2147483648"), INT32_MIN);
	EXPECT_EQ(NumericEntryValue("-99999999999999999999"), INT32_MIN);
	EXPECT_EQ(NumericEntryValue("00042"), 42);
}

TEST(InputDialog, EditLineKeeps255BytesOnACharacterBoundary) {
	std::string s = "a";
	for (int i = 0; i < 200; ++i) s += Sj("あ");
	CutToCapacity(s, kInputTextCapacity);
	EXPECT_EQ(s.size(), 255u);  // 'a' and 127 two-byte characters
	// Without the leading 'a' the boundaries fall on even sizes, so a cut at 255 would split a
	// character and 254 is kept.
	std::string t;
	for (int i = 0; i < 200; ++i) t += Sj("あ");
	CutToCapacity(t, kInputTextCapacity);
	EXPECT_EQ(t.size(), 254u);
	EXPECT_TRUE(AllFullWidth(t));
}

}  // namespace
}  // namespace velmarin
