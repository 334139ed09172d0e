// Sprite and extended buttons against the scene's sprites (until the sprite
// commands exist to make them in a script): a button over the wrong cell
// size or place, a missing sprite taken for a button, spbtn2 adding where it
// must replace, the cell checks reversed, or an action that moves, hides or
// changes the wrong sprite shows here.
#include <gtest/gtest.h>

#include <memory>

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "graphics/scene.h"
#include "interaction/buttons.h"
#include "platform/platform.h"

namespace velmarin {
namespace {

std::unique_ptr<Engine> EngineWithSprites() {
	auto e = std::make_unique<Engine>();
	CreateScreenPictures(*e);
	auto put = [&](int n, int cells, int x, int y) {
		Sprite &s = e->scene.game.sprites[static_cast<size_t>(n)];
		s.tag = ":c;s.bmp";
		s.picture.surface = CreateSurface(30 * cells, 20);
		s.picture.cellCount = cells;
		s.picture.mode = kModeCopy;
		s.x = x;
		s.y = y;
		s.visible = true;
	};
	put(1, 2, 100, 50);  // two cells of 30 x 20
	put(2, 1, 10, 10);   // one cell
	return e;
}

void RunCommand(Engine &e, void (*command)(Engine &), const char *operandsUtf8) {
	e.script.text = Sj(operandsUtf8) + "\n" + '\0';
	e.script.pos = 0;
	command(e);
}

TEST(SpriteButtons, CoverTheSpriteAndItsCell) {
	auto e = EngineWithSprites();
	RunCommand(*e, CmdSpbtn, "1,7");
	RunCommand(*e, CmdSpbtn, "5,8");  // no sprite 5: no button
	RunCommand(*e, CmdExbtn, "2,9,\"C1\"");
	const auto &t = e->buttons.game.table;
	ASSERT_EQ(t.size(), 2u);
	EXPECT_EQ(t[0].value, 7);
	EXPECT_EQ(t[0].x1, 100);
	EXPECT_EQ(t[0].y1, 50);
	EXPECT_EQ(t[0].x2, 129);
	EXPECT_EQ(t[0].y2, 69);
	EXPECT_EQ(t[0].srcY, -2);
	EXPECT_EQ(t[1].value, 9);
	EXPECT_EQ(t[1].srcY, -1002);
	EXPECT_EQ(t[1].exSpec, "C1");
}

TEST(SpriteButtons, CellChecksAndReplacement) {
	auto e = EngineWithSprites();
	RunCommand(*e, CmdCellcheckspbtn, "2,1");  // one cell: no button
	RunCommand(*e, CmdCellcheckexbtn, "2,2,\"\"");  // fewer than two cells: none
	RunCommand(*e, CmdCellcheckspbtn, "1,3");
	RunCommand(*e, CmdCellcheckexbtn, "1,4,\"P1\"");
	auto &t = e->buttons.game.table;
	ASSERT_EQ(t.size(), 2u);
	EXPECT_EQ(t[0].value, 3);
	EXPECT_EQ(t[1].value, 4);
	RunCommand(*e, CmdSpbtn2, "2,3");  // replaces the button of value 3
	ASSERT_EQ(t.size(), 2u);
	EXPECT_EQ(t[0].x1, 10);
	EXPECT_EQ(t[0].srcY, -3);
	RunCommand(*e, CmdSpbtn2, "2,5");  // no button of value 5: added
	EXPECT_EQ(t.size(), 3u);
}

TEST(SpriteButtons, ASpriteNumberOutsideTheSceneIsItsRangeError) {
	auto e = EngineWithSprites();
	EXPECT_THROW(RunCommand(*e, CmdSpbtn, "1000,1"), FatalError);
	EXPECT_THROW(RunCommand(*e, CmdSpbtn, "-1,1"), FatalError);
}

TEST(ExtendedActions, HideMoveAndChangeCells) {
	auto e = EngineWithSprites();
	Sprite &one = e->scene.game.sprites[1];
	Sprite &two = e->scene.game.sprites[2];
	RunExtendedSpec(*e, "C1-2");
	EXPECT_FALSE(one.visible);
	EXPECT_FALSE(two.visible);
	RunExtendedSpec(*e, "M2,40,60 P1,1");
	EXPECT_TRUE(two.visible);
	EXPECT_EQ(two.x, 40);
	EXPECT_EQ(two.y, 60);
	EXPECT_TRUE(one.visible);
	EXPECT_EQ(one.picture.currentCell, 1);
	RunExtendedSpec(*e, "p1 C7 M5,1,1 C1000 P123456789012");  // no such sprites: nothing
	EXPECT_EQ(one.picture.currentCell, 0);
}

}  // namespace
}  // namespace velmarin

namespace velmarin {
namespace {

// The wait itself over sprite buttons: the pointer is put on a button, and
// getmouseover ends the wait as soon as the button lights up.
int32_t WaitPointingAt(Engine &e, int x, int y) {
	platform::WarpMouse(x, y);
	return ButtonWait(e, ButtonWaitMode::Plain, "btnwait");
}

TEST(SpriteButtonWait, LightsTheSpriteCellAndRunsTheActions) {
	auto e = EngineWithSprites();
	RunCommand(*e, CmdSpbtn, "1,7");
	RunCommand(*e, CmdGetmouseover, "7,9");
	EXPECT_EQ(WaitPointingAt(*e, 110, 55), 7);
	EXPECT_EQ(e->scene.game.sprites[1].picture.currentCell, 1);

	auto f = EngineWithSprites();
	RunCommand(*f, CmdExbtn, "2,8,\"P1,1\"");
	RunCommand(*f, CmdExbtnD, "\"P1,0\"");
	RunCommand(*f, CmdGetmouseover, "8,8");
	EXPECT_EQ(WaitPointingAt(*f, 15, 15), 8);
	// Sprite 2 has one cell: it stays on it; the action lit sprite 1.
	EXPECT_EQ(f->scene.game.sprites[2].picture.currentCell, 0);
	EXPECT_EQ(f->scene.game.sprites[1].picture.currentCell, 1);
}

TEST(SpriteButtonWait, TransbtnMissesTransparentPixels) {
	auto e = EngineWithSprites();
	Sprite &one = e->scene.game.sprites[1];
	one.picture.mode = kModeColourKey;  // key black: the black cell is all transparent
	// One opaque pixel at (5, 3) of cell 0.
	uint8_t *p = one.picture.surface.Row(3) + 3 * 5;
	p[0] = p[1] = p[2] = 200;
	RunCommand(*e, CmdSpbtn, "1,7");
	RunCommand(*e, CmdGetmouseover, "7,7");
	RunCommand(*e, CmdTransbtn, "");
	RunCommand(*e, CmdBtntime, "30");
	EXPECT_EQ(WaitPointingAt(*e, 110, 55), -2);  // transparent: no hit, the time-out
	EXPECT_EQ(WaitPointingAt(*e, 105, 53), 7);
}

}  // namespace
}  // namespace velmarin
