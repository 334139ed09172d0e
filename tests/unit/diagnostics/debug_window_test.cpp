// The debug window's box keeps its newest lines within 999 bytes. A bound
// that cuts inside a two-byte character leaves a broken lead byte that turns
// the next line into garbage; one that keeps the oldest lines shows a stale
// trace.
#include <gtest/gtest.h>

#include "common/sjis.h"
#include "diagnostics/debug_window.h"

namespace velmarin {
namespace {

TEST(DebugBox, KeepsTheNewestWholeLines) {
	const std::string line = Sj("数字変数%1へアクセス：値0");  // 26 bytes with its CR LF below
	std::string box;
	for (int i = 0; i < 100; ++i) box += line + "\r\n";
	box += Sj("最後");
	KeepNewestLines(box, kDebugBoxCapacity);
	ASSERT_LE(box.size(), kDebugBoxCapacity);
	// Whole lines only, the last one kept.
	EXPECT_EQ(box.rfind(Sj("最後")), box.size() - 4);
	EXPECT_EQ(box.compare(0, line.size(), line), 0);
}

TEST(DebugBox, CutsOneLongLineOnACharacterBoundary) {
	struct Case {
		std::string text;
		size_t capacity;
		size_t kept;
	};
	const Case cases[] = {
		{std::string(1000, 'a'), 999, 999},
		{Sj("あ") + std::string(997, 'b') + Sj("い"), 999, 999},  // the last character would straddle
		{std::string(998, 'c') + Sj("う"), 999, 998},
		{Sj("短い"), 999, 4},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.text.size());
		std::string box = c.text;
		KeepNewestLines(box, c.capacity);
		EXPECT_EQ(box.size(), c.kept);
		EXPECT_EQ(box, c.text.substr(0, c.kept));
	}
}

}  // namespace
}  // namespace velmarin
