// The right button's first steps in the system menu. A right click that
// calls the subroutine with a full stack and writes past it, a menu that
// opens under roff or rmode 0 or inside another menu, or an inMenu flag left
// set after a fatal error (no menu would open again) shows here.
#include <gtest/gtest.h>

#include "interaction/system_menu.h"
#include "script/call_stack.h"
#include "support/game_folder.h"

namespace velmarin {
namespace {

class RightButton : public test::GameFolderTest {
protected:
	void SetUp() override {
		GameFolderTest::SetUp();
		e.script.text = Sj("*right\nreturn\n");
		e.script.text.push_back('\0');
		BuildLabelIndex(e.script);
		e.exec.rgosubLabel = "right";
	}
};

TEST_F(RightButton, SubroutineWithAFullStackIsFatalAndLeavesTheMenuClosed) {
	e.exec.rightClickMode = kRightGosub;
	e.calls.game.depth = kCallStackSize;
	EXPECT_EQ(FatalOf([&] { SystemMenu(e, true); }), "rgosub処理のせいでスタックが溢れました。");
	EXPECT_EQ(e.calls.game.depth, kCallStackSize);
	EXPECT_FALSE(e.sysmenu.inMenu);
	// One entry free: the position is pushed and the wait marked as cut short.
	e.calls.game.depth = kCallStackSize - 1;
	e.script.pos = 3;
	SystemMenu(e, true);
	EXPECT_EQ(e.calls.game.depth, kCallStackSize);
	EXPECT_EQ(e.calls.game.entries[kCallStackSize - 1], 3);
	EXPECT_TRUE(e.waits.game.waitInterrupted);
	EXPECT_FALSE(e.sysmenu.inMenu);
}

TEST_F(RightButton, DoesNothingWhenOffDisabledOrInAMenu) {
	const struct {
		const char *what;
		int mode;
		int32_t enabled;
		bool inMenu;
	} rows[] = {
		{"roff", kRightOff, 1, false},
		{"rmode 0", kRightGosub, 0, false},
		{"inside a menu", kRightGosub, 1, true},
	};
	for (const auto &r : rows) {
		SCOPED_TRACE(r.what);
		e.exec.rightClickMode = r.mode;
		e.sysmenu.game.rightEnabled = r.enabled;
		e.sysmenu.inMenu = r.inMenu;
		e.calls.game.depth = 0;
		e.waits.game.waitInterrupted = false;
		SystemMenu(e, true);
		EXPECT_EQ(e.calls.game.depth, 0);
		EXPECT_FALSE(e.waits.game.waitInterrupted);
		EXPECT_EQ(e.sysmenu.inMenu, r.inMenu);
	}
}

}  // namespace
}  // namespace velmarin
