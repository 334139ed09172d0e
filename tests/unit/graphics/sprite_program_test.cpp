// The sprite-program parser: a program read wrongly would hide or move the
// wrong sprites from every extended button, and a malformed one must be
// refused rather than half run.
#include <gtest/gtest.h>

#include "graphics/sprite_program.h"

namespace velmarin {
namespace {

SpriteAction Hide(int32_t first, int32_t last) {
	SpriteAction a;
	a.kind = 'C';
	a.first = first;
	a.last = last;
	return a;
}
SpriteAction Move(int32_t n, int32_t x, int32_t y) {
	SpriteAction a;
	a.kind = 'M';
	a.sprite = n;
	a.x = x;
	a.y = y;
	return a;
}
SpriteAction Cell(int32_t n, int32_t c) {
	SpriteAction a;
	a.kind = 'P';
	a.sprite = n;
	a.cell = c;
	return a;
}
SpriteAction Sound(int32_t channel, std::string file) {
	SpriteAction a;
	a.kind = 'S';
	a.sprite = channel;
	a.file = std::move(file);
	return a;
}

TEST(SpriteProgram, ParsesEachAction) {
	struct Row {
		const char *text;
		std::vector<SpriteAction> want;
	} rows[] = {
		{"", {}},
		{"C10-12M3,100,50", {Hide(10, 12), Move(3, 100, 50)}},
		{" c 5 \t m 1 , -20 , 30 ", {Hide(5, 5), Move(1, -20, 30)}},
		{"C990-2000", {Hide(990, 999)}},
		{"C99999999999", {Hide(999, 999)}},
		{"P4P5,2p6,0", {Cell(4, 0), Cell(5, 2), Cell(6, 0)}},
		{"S3,(se.wav)S51,()", {Sound(3, "se.wav"), Sound(51, "")}},
		{"M1001,5,5", {Move(1001, 5, 5)}},  // parsed; names no sprite when run
		{"M1,99999999999,0", {Move(1, 2147483647, 0)}},
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(r.text);
		std::vector<SpriteAction> got;
		ASSERT_TRUE(ParseSpriteProgram(r.text, got));
		EXPECT_EQ(got, r.want);
	}
}

TEST(SpriteProgram, RefusesMalformedPrograms) {
	for (const char *text : {"X1", "C", "C-1", "C1-", "M1,2", "M1,2,", "M,1,2", "P", "P1,", "S1(a)", "S1,a)", "S1,(a",
	                         "S52,(a)", "S,(a)", "C1;C2", "1"}) {
		SCOPED_TRACE(text);
		std::vector<SpriteAction> got;
		EXPECT_FALSE(ParseSpriteProgram(text, got));
	}
}

}  // namespace
}  // namespace velmarin
