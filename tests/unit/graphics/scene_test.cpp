// Drawing one picture in each transparency mode, the layer order of the
// composed scene, the filters, the dirty rectangle and the cell animation,
// against pixel values worked out by hand from the blend formulas.
#include <gtest/gtest.h>

#include <memory>

#include "app/engine.h"
#include "common/fatal.h"
#include "graphics/display.h"
#include "graphics/draw_picture.h"
#include "graphics/scene.h"
#include "platform/platform.h"

namespace velmarin {
namespace {

// Rounds down after each product, as the blend formulas do. Expected sums must round each half
// separately: M(10, 96) + M(100, 159) is 3 + 62 = 65, while dividing the whole sum once would give
// 66.
int M(int a, int b) { return a * b / 255; }

// Channels are in memory order, blue first, so {50, 0, 0} is a dark blue. They are ints so that
// sums of M can be written without narrowing.
struct Bgr {
	int b, g, r;
	bool operator==(const Bgr &) const = default;
};
// GoogleTest finds this through argument-dependent lookup and prints readable channels when a
// comparison fails.
std::ostream &operator<<(std::ostream &o, const Bgr &c) { return o << "(" << c.b << "," << c.g << "," << c.r << ")"; }

// For 24-bit surfaces only, since it steps three bytes a pixel; x and y must lie inside the
// surface.
Bgr At(const Surface &s, int x, int y) {
	const uint8_t *p = s.Row(y) + 3 * x;
	return {p[0], p[1], p[2]};
}
void Put(Surface &s, int x, int y, Bgr c) {
	uint8_t *p = s.Row(y) + 3 * x;
	p[0] = static_cast<uint8_t>(c.b);
	p[1] = static_cast<uint8_t>(c.g);
	p[2] = static_cast<uint8_t>(c.r);
}
Surface Filled(int w, int h, Bgr c) {
	Surface s = CreateSurface(w, h);
	for (int y = 0; y < h; ++y)
		for (int x = 0; x < w; ++x) Put(s, x, y, c);
	return s;
}
// The surface is taken by value, so a test that passes a named surface keeps its own copy and can
// change it for the next picture.
Picture PictureOf(Surface s, int32_t mode) {
	Picture p;
	p.tag = "t";
	p.surface = std::move(s);
	p.mode = mode;
	return p;
}

// [SECTION] DrawPicture

TEST(DrawPicture, EachModeBlendsAsItsFormulaSays) {
	const Bgr dest{100, 150, 200}, src{10, 250, 40}, key{1, 2, 3};
	struct Row {
		const char *name;
		int32_t mode;
		int32_t alpha;
		bool keyed;  // the source pixel is the key colour
		Bgr expected;
	};
	// Alpha 96 leaves 255 - 96 = 159 for the destination, which gives blue 65, green 94 + 93 = 187
	// and red 15 + 124 = 139. An alpha of -1 means none was given, and the source is drawn at full
	// strength.
	int a = 96;
	const Row rows[] = {
		{"copy", kModeCopy, -1, false, src},
		{"copy with alpha", kModeCopy, a, false,
		 {M(10, a) + M(100, 255 - a), M(250, a) + M(150, 255 - a), M(40, a) + M(200, 255 - a)}},
		{"copy, alpha 300 drawn as 255", kModeCopy, 300, false, src},
		{"colour key, keyed pixel", kModeColourKey, -1, true, dest},
		{"colour key, other pixel", kModeColourKey, -1, false, src},
		{"colour key with alpha, keyed pixel", kModeColourKey, a, true, dest},
		{"colour key with alpha, other pixel", kModeColourKey, a, false,
		 {M(10, a) + M(100, 255 - a), M(250, a) + M(150, 255 - a), M(40, a) + M(200, 255 - a)}},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		Surface d = Filled(4, 4, dest);
		Picture p = PictureOf(Filled(2, 2, row.keyed ? key : src), row.mode);
		p.keyBlue = key.b, p.keyGreen = key.g, p.keyRed = key.r;
		p.alpha = row.alpha;
		// The 2 x 2 picture covers (1,1) to (2,2), so the corners (0,0) and (3,3) show that
		// nothing is drawn outside it.
		DrawPicture(p, d, nullptr, 1, 1);
		EXPECT_EQ(At(d, 1, 1), row.expected);
		EXPECT_EQ(At(d, 0, 0), dest);
		EXPECT_EQ(At(d, 3, 3), dest);
	}
}

TEST(DrawPicture, CornerKeysComeFromTheWholePicture) {
	// Two cells of 2 x 1: the key of mode 0 is the picture's top-left pixel,
	// of mode 4 its top-right one, whichever cell is shown.
	const Bgr k0{5, 5, 5}, k4{9, 9, 9}, other{70, 80, 90}, dest{1, 1, 1};
	Surface s = CreateSurface(4, 1);
	Put(s, 0, 0, k0);
	Put(s, 1, 0, k4);
	Put(s, 2, 0, k0);
	Put(s, 3, 0, other);
	for (int32_t mode : {kModeLeftTopKey, kModeRightTopKey}) {
		SCOPED_TRACE(mode);
		// The last pixel is the picture's top-right corner and also part of the shown cell. In the
		// left-top mode cell 1 holds k0 and other, and k0 is skipped; in the right-top mode it
		// holds k0 and k4, and k4 is skipped while k0 is drawn.
		Put(s, 3, 0, mode == kModeLeftTopKey ? other : k4);
		Picture p = PictureOf(s, mode);
		p.cellCount = 2;
		p.currentCell = 1;
		Surface d = Filled(2, 1, dest);
		DrawPicture(p, d, nullptr, 0, 0);
		EXPECT_EQ(At(d, 0, 0), mode == kModeLeftTopKey ? dest : k0);
		EXPECT_EQ(At(d, 1, 0), mode == kModeLeftTopKey ? other : dest);
	}
}

// Colour {20, 40, 60} over {200, 100, 50} with the mask byte m = 100, worked out
// by hand (x * y / 255 rounded down), blue channel shown:
//   plain:  20 * (255 - m) / 255 + 200 * m / 255 = 12 + 78 = 90
//   plain, alpha 128: o = 155 * 128 / 255 = 77; 20 * 77 / 255 + 200 * 178 / 255 = 6 + 139 = 145
//   string: 200 * m / 255 + 20 = 78 + 20 = 98 (added, held at 255)
//   string, alpha 128: 200 * (255 - 77) / 255 + 20 * 128 / 255 = 139 + 10 = 149
//   alpha 0: what lies behind stays
TEST(DrawPicture, MasksBlendByTheirFirstByte) {
	const Bgr dest{200, 100, 50}, colour{20, 40, 60};
	struct Row {
		int alpha;
		bool string;
		// Green and red follow the same steps. Plain green is 40 * 155 / 255 + 100 * 100 / 255 =
		// 24 + 39 = 63, and string green with alpha 128 is 100 * 178 / 255 + 40 * 128 / 255 = 69 +
		// 20 = 89.
		Bgr want;
	} const rows[] = {
		{-1, false, {90, 63, 55}},   {-1, true, {98, 79, 79}},    {128, false, {145, 81, 52}},
		{128, true, {149, 89, 64}}, {0, false, {200, 100, 50}}, {0, true, {200, 100, 50}},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE("alpha " + std::to_string(row.alpha) + (row.string ? " string" : ""));
		// The left half is the colour and the right half its mask, so this picture shows a single
		// pixel. If the mask's green and red bytes of 255 were used, those two channels would keep
		// the destination's 100 and 50.
		Surface s = CreateSurface(2, 1);
		Put(s, 0, 0, colour);
		Put(s, 1, 0, {100, 255, 255});  // only the first byte counts
		Picture p = PictureOf(s, kModeMask);
		p.alpha = row.alpha;
		p.stringFlag = row.string;
		Surface d = Filled(1, 1, dest);
		DrawPicture(p, d, nullptr, 0, 0);
		EXPECT_EQ(At(d, 0, 0), row.want);
	}
}

TEST(DrawPicture, PalettePicturesDrawTheirColoursAndKeyIndices) {
	Surface s = CreateSurface8(2, 1);
	// Palette entries take four bytes, blue first, so index 7 starts at byte 28.
	s.palette[4 * 7 + 0] = 11, s.palette[4 * 7 + 1] = 22, s.palette[4 * 7 + 2] = 33;
	s.Row(0)[0] = 7;
	s.Row(0)[1] = 3;
	Picture p = PictureOf(s, kModeColourKey);
	// Palette pictures are keyed by index and not by colour: the second pixel is skipped because
	// its index is 3.
	p.keyIndex = 3;
	Surface d = Filled(2, 1, {9, 9, 9});
	DrawPicture(p, d, nullptr, 0, 0);
	EXPECT_EQ(At(d, 0, 0), (Bgr{11, 22, 33}));
	EXPECT_EQ(At(d, 1, 0), (Bgr{9, 9, 9}));
	p.mode = kModeMask;  // a palette picture has no mask: nothing is drawn
	Surface e = Filled(2, 1, {9, 9, 9});
	DrawPicture(p, e, nullptr, 0, 0);
	EXPECT_EQ(At(e, 0, 0), (Bgr{9, 9, 9}));
}

TEST(DrawPicture, ClipsAndKeepsTheLastCellWhenTheCellIsTooLarge) {
	// Three cells of 2 x 2, each filled with its own colour.
	Surface s = CreateSurface(6, 2);
	// Blue tells the cell and the column: x = 5 gives 5 / 2 * 10 + 1 = 21, the right column of
	// cell 2. Green tells the row.
	for (int x = 0; x < 6; ++x)
		for (int y = 0; y < 2; ++y) Put(s, x, y, {x / 2 * 10 + x % 2, y, 0});
	Picture p = PictureOf(s, kModeCopy);
	p.cellCount = 3;
	p.currentCell = 99;
	Surface d = Filled(4, 4, {255, 255, 255});
	// Cell 99 is drawn as cell 2, and that number is written back to the picture. Its left column
	// falls off the edge, so its right column, blue 21, lands at x = 0.
	DrawPicture(p, d, nullptr, -1, 3);  // one column off the left, one row left at the bottom
	EXPECT_EQ(p.currentCell, 2);
	EXPECT_EQ(At(d, 0, 3), (Bgr{21, 0, 0}));
	EXPECT_EQ(At(d, 1, 3), (Bgr{255, 255, 255}));
	// The clip includes its right and bottom edges. The cell covers x = 1 and 2 here, and only x =
	// 2 lies inside.
	PixelRect clip{2, 0, 3, 3};
	DrawPicture(p, d, &clip, 1, 0);
	EXPECT_EQ(At(d, 1, 0), (Bgr{255, 255, 255}));
	EXPECT_EQ(At(d, 2, 0), (Bgr{21, 0, 0}));
	p.currentCell = -5;  // drawn as cell 0, kept as given
	DrawPicture(p, d, nullptr, 0, 1);
	EXPECT_EQ(At(d, 0, 1), (Bgr{0, 0, 0}));
	EXPECT_EQ(p.currentCell, -5);
}

// [SECTION] The scene

class SceneTest : public ::testing::Test {
protected:
	// The background is set last, after the scene has been reset. Reading {1, 2, 3} in a test
	// therefore means that nothing lies in front of it at that pixel.
	void SetUp() override {
		e = std::make_unique<Engine>();
		e->app.screenWidth = 8;
		e->app.screenHeight = 6;
		SetDefaultStandingPositions(*e);
		CreateScreenPictures(*e);
		ResetSceneForGame(*e);
		e->scene.game.background = PictureOf(Filled(8, 6, {1, 2, 3}), kModeCopy);
	}
	// Composes the whole scene again on each call, so it sees every change made since the last
	// one.
	Bgr Composed(int x, int y) {
		ComposeScene(*e, nullptr);
		return At(e->scene.composition.surface, x, y);
	}
	// Writes straight into the sprite table without the range check of SpriteAt, so n must be a
	// valid number.
	void Show(int n, Bgr c, int x = 0, int y = 0) {
		Sprite &sp = e->scene.game.sprites[static_cast<size_t>(n)];
		sp.tag = "s";
		sp.picture = PictureOf(Filled(2, 2, c), kModeCopy);
		sp.x = x, sp.y = y;
		sp.visible = true;
	}
	// All slots are put at the corner, where Show also puts its sprites by default, so the pixel
	// at (0,0) tells which layer is on top.
	void Stand(int slot, Bgr c) {
		StandingSlot &s = e->scene.game.slots[static_cast<size_t>(slot)];
		s.tag = "h";
		s.picture = PictureOf(Filled(2, 2, c), kModeCopy);
		s.x = 0, s.y = 0;
	}
	std::unique_ptr<Engine> e;
};

// The boundary lies between 499 and 500: sprite 500 is covered by the standing picture, while 499
// covers it.
TEST_F(SceneTest, SpritesAboveTheBoundaryLieBehindTheStandingPictures) {
	Show(500, {50, 0, 0});
	Stand(kSlotLeft, {60, 0, 0});
	EXPECT_EQ(Composed(0, 0), (Bgr{60, 0, 0}));
	Show(499, {49, 0, 0});
	EXPECT_EQ(Composed(0, 0), (Bgr{49, 0, 0}));
	Show(0, {1, 0, 0});
	EXPECT_EQ(Composed(0, 0), (Bgr{1, 0, 0})) << "smaller numbers lie in front";
	e->scene.game.allHidden = true;
	EXPECT_EQ(Composed(0, 0), (Bgr{1, 2, 3})) << "all hidden takes the standing pictures too";
	EXPECT_EQ(Composed(7, 5), (Bgr{1, 2, 3}));
}

TEST_F(SceneTest, TheSlotOrderDrawsItsFirstLetterOnTop) {
	struct Row {
		const char *order;
		Bgr top;
	};
	// An empty order acts like "RLC". Letters count in either case, so "cR" puts the centre on
	// top, and a slot whose letter is absent is not drawn: "x" leaves only the background.
	const Row rows[] = {{"", {30, 0, 0}}, {"RLC", {30, 0, 0}}, {"LCR", {10, 0, 0}}, {"cR", {20, 0, 0}},
	                    {"x", {1, 2, 3}}};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.order);
		Stand(kSlotLeft, {10, 0, 0});
		Stand(kSlotCentre, {20, 0, 0});
		Stand(kSlotRight, {30, 0, 0});
		e->scene.game.slotOrder = row.order;
		EXPECT_EQ(Composed(1, 1), row.top);
	}
}

TEST_F(SceneTest, FiltersInvertBeforeOrAfterTheTint) {
	const Bgr bg{1, 2, 3};
	int grey = (1 + 2 + 3) / 3, invertedGrey = (254 + 253 + 252) / 3;
	struct Row {
		bool mono;
		int negative;
		Bgr expected;
	};
	// The background's grey is 2 and its inverse's is 253. Negative 1 inverts before the red tint
	// and gives {0, 0, 253}; negative 2 inverts after it and gives {255, 255, 253}. Only blue and
	// green tell the two apart.
	const Row rows[] = {
		{false, 1, {254, 253, 252}},
		{true, 0, {0, 0, M(grey, 255)}},
		{true, 1, {0, 0, M(invertedGrey, 255)}},
		{true, 2, {255, 255, 255 - M(grey, 255)}},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(std::to_string(row.mono) + " " + std::to_string(row.negative));
		e->scene.game.filters = SceneFilters{row.mono, 255, 0, 0, row.negative};
		EXPECT_EQ(Composed(4, 4), row.expected);
	}
	(void)bg;
}

TEST_F(SceneTest, OnlyTheGivenRectangleIsComposed) {
	ComposeScene(*e, nullptr);
	e->scene.game.background = PictureOf(Filled(8, 6, {9, 9, 9}), kModeCopy);
	// The edges are inclusive, so (3,3) gets the new background, while (4,3) and (1,2) keep what
	// the full composition left there.
	PixelRect r{2, 2, 3, 3};
	ComposeScene(*e, &r);
	EXPECT_EQ(At(e->scene.composition.surface, 2, 2), (Bgr{9, 9, 9}));
	EXPECT_EQ(At(e->scene.composition.surface, 3, 3), (Bgr{9, 9, 9}));
	EXPECT_EQ(At(e->scene.composition.surface, 4, 3), (Bgr{1, 2, 3}));
	EXPECT_EQ(At(e->scene.composition.surface, 1, 2), (Bgr{1, 2, 3}));
}

TEST_F(SceneTest, ASmallPlacedBackgroundLiesOnBlack) {
	// Position 2,1 and size 3 x 2, covering x from 2 to 4 and y from 1 to 2.
	e->scene.placement = BackgroundPlacement{2, 1, 3, 2};
	e->scene.game.background = PictureOf(Filled(3, 2, {7, 7, 7}), kModeCopy);
	EXPECT_EQ(Composed(2, 1), (Bgr{7, 7, 7}));
	EXPECT_EQ(Composed(4, 2), (Bgr{7, 7, 7}));
	EXPECT_EQ(Composed(5, 2), (Bgr{0, 0, 0}));
	EXPECT_EQ(Composed(1, 1), (Bgr{0, 0, 0}));
}

TEST_F(SceneTest, TheDirtyRectangleGrowsAndIsClampedAndTheCornerPixelCountsAsEmpty) {
	MarkDirty(*e, 0, 0, 0, 0);
	EXPECT_TRUE(e->scene.game.dirty.Empty());
	MarkDirty(*e, 3, 2, 4, 3);
	// The union with the first rectangle is cut to the 8 x 6 screen: left -5 becomes 0 and bottom
	// 100 becomes 5.
	MarkDirty(*e, -5, 1, 5, 100);
	EXPECT_EQ(e->scene.game.dirty.r, (PixelRect{0, 1, 5, 5}));
	MarkDirty(*e, -9, -9, -1, -1);  // clamped to the corner: the rectangle seems empty
	// The corner pixel is still merged into a rectangle that already has content, which moves the
	// top from 1 to 0.
	EXPECT_EQ(e->scene.game.dirty.r, (PixelRect{0, 0, 5, 5}));
	// Composes the dirty rectangle, brings it to the display and then empties it.
	ShowDirtyNow(*e);
	EXPECT_TRUE(e->scene.game.dirty.Empty());
	EXPECT_EQ(At(e->scene.display, 5, 5), (Bgr{1, 2, 3}));
	EXPECT_EQ(At(e->scene.display, 6, 5), (Bgr{0, 0, 0})) << "outside the dirty rectangle";
}

TEST_F(SceneTest, TheAffectedAreaHasOneMorePixelRightAndBelow) {
	Picture p = PictureOf(Filled(6, 4, {0, 0, 0}), kModeMask);
	p.cellCount = 3;  // cells 2 wide, visible part 1 wide
	// The right edge is 10 + 1 + 1 = 12 and the bottom 20 + 4 + 1 = 25. The width counts only the
	// visible half of a cell, not its mask.
	EXPECT_EQ(AffectedArea(p, 10, 20), (PixelRect{10, 20, 12, 25}));
}

TEST_F(SceneTest, SpriteNumbersOutsideTheTableAreFatal) {
	EXPECT_THROW(SpriteAt(*e, 1000), FatalError);
	EXPECT_THROW(SpriteAt(*e, -1), FatalError);
	EXPECT_NO_THROW(SpriteAt(*e, 999));
}

TEST(Animation, CellsAdvanceByTheirLoopMode) {
	struct Row {
		const char *name;
		int32_t loop;
		int32_t startCell, startStep;
		int32_t cell, step;
		bool changed;
	};
	// Cells run from 0 to 2. Ping-pong turns the step round at an end and moves in the same call,
	// so from cell 2 it goes to cell 1 with step -1 and the end cell is not shown twice.
	const Row rows[] = {
		{"wrap", kLoopWrap, 2, 1, 0, 1, true},
		{"stay", kLoopStay, 2, 1, 2, 1, false},
		{"ping-pong at the end", kLoopPingPong, 2, 1, 1, -1, true},
		{"ping-pong at the start", kLoopPingPong, 0, -1, 1, 1, true},
		{"middle", kLoopWrap, 1, 1, 2, 1, true},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		Picture p;
		p.surface = CreateSurface(3, 1);
		p.cellCount = 3;
		p.cellTime = 100;
		p.loopMode = row.loop;
		p.currentCell = row.startCell;
		p.cellStep = row.startStep;
		p.cellStartTime = 1000;
		// The elapsed time must exceed the cell time: 100 ms is not enough, 101 ms is.
		EXPECT_FALSE(AdvanceCell(p, 1100)) << "not longer than the cell time yet";
		EXPECT_EQ(AdvanceCell(p, 1101), row.changed);
		EXPECT_EQ(p.currentCell, row.cell);
		EXPECT_EQ(p.cellStep, row.step);
		if (row.changed) {
			// The new cell counts from the time passed in, not from 1000 + 100, so a late call
			// does not shorten the next cell.
			EXPECT_EQ(p.cellStartTime, 1101u);
		}
	}
	Picture manual;
	manual.surface = CreateSurface(3, 1);
	manual.cellCount = 3;
	manual.cellTime = 0;
	manual.loopMode = kLoopManual;
	// A manual picture does not advance by itself, however much time has passed.
	EXPECT_FALSE(AdvanceCell(manual, 5000));
	Picture list;
	list.surface = CreateSurface(2, 1);
	list.cellCount = 2;
	list.cellTime = kCellTimeList;
	list.cellTimes = {10, 500};
	// Cell 0 lasts 10 ms, so 11 ms is enough. Cell 1 then starts at 11, and at 500 only 489 ms of
	// its time have passed.
	EXPECT_TRUE(AdvanceCell(list, 11));
	EXPECT_FALSE(AdvanceCell(list, 500)) << "cell 1 lasts 500 ms";
}

}  // namespace
}  // namespace velmarin
