// The extended-button action parser: a reader that dropped an action, read
// a range or an optional cell wrong, mis-took the case of a letter, lost a
// sound file name, or accepted a malformed string silently shows here.
#include <gtest/gtest.h>

#include "common/fatal.h"
#include "common/sjis.h"
#include "interaction/extended_spec.h"

namespace velmarin {
namespace {

ExtendedAction A(char kind, int64_t a, int64_t b = 0, int64_t c = 0, std::string file = {}) {
	ExtendedAction x;
	x.kind = kind;
	x.a = a;
	x.b = b;
	x.c = c;
	x.file = std::move(file);
	return x;
}

TEST(ExtendedSpec, ReadsEveryAction) {
	struct Row {
		const char *spec;
		std::vector<ExtendedAction> want;
	};
	const Row rows[] = {
		{"", {}},
		{"  \t ", {}},
		{"C5", {A('C', 5, 5)}},
		{"c 3 - 7", {A('C', 3, 7)}},
		{"M10,20,30", {A('M', 10, 20, 30)}},
		{"m 1 , 2 , 3", {A('M', 1, 2, 3)}},
		{"P4", {A('P', 4, 0)}},
		{"p4,2", {A('P', 4, 2)}},
		{"S1,(se\\click.wav)", {A('S', 1, 0, 0, "se\\click.wav")}},
		{"s0,()", {A('S', 0, 0, 0, "")}},
		{"C1P2,1M3,4,5S2,(a.wav)", {A('C', 1, 1), A('P', 2, 1), A('M', 3, 4, 5), A('S', 2, 0, 0, "a.wav")}},
		// Action numbers are read in 64 bits.
		{"C123456789012345678", {A('C', 123456789012345678, 123456789012345678)}},
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(r.spec);
		EXPECT_EQ(ParseExtendedSpec(r.spec), r.want);
	}
}

TEST(ExtendedSpec, RefusesMalformedStrings) {
	struct Row {
		const char *spec;
		const char *titleUtf8;
		const char *messageUtf8;
	};
	const Row rows[] = {
		{"X1", "エラー", "拡張ボタン指定が間違っています：X1"},
		{"C", "エラー", "拡張ボタン指定が間違っています：C"},
		{"M1,2", "エラー", "拡張ボタン指定が間違っています：M1,2"},
		{"S1(a.wav)", "エラー", "拡張ボタン指定が間違っています：S1(a.wav)"},
		{"S1,a.wav", "エラー", "拡張ボタン指定が間違っています：S1,a.wav"},
		{"S1,(a.wav", "エラー", "拡張ボタン指定が間違っています：S1,(a.wav"},
		{"P1,", "エラー", "拡張ボタン指定が間違っています：P1,"},
		{"C1234567890123456789", "構文エラー", "数字が長すぎます。:1234567890123456789"},
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(r.spec);
		try {
			ParseExtendedSpec(r.spec);
			ADD_FAILURE() << "accepted";
		} catch (const FatalError &f) {
			EXPECT_EQ(f.title, Sj(r.titleUtf8));
			EXPECT_EQ(f.message, Sj(r.messageUtf8));
		}
	}
}

}  // namespace
}  // namespace velmarin
