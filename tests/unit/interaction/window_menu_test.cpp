// The window menu's model: the default menu, mark groups, menu words and the
// one-line form of --print-menu.
#include "interaction/window_menu.h"

#include <gtest/gtest.h>

#include "common/sjis.h"

namespace velmarin {
namespace {

// MenuLine gives Shift-JIS; converting it lets the expected text stand here as plain UTF-8.
std::string Line(const WindowMenu &m) { return ToUtf8(MenuLine(m)); }

// In the line a submenu's items stand in brackets, =n is the command and a star is the mark. Faces
// are numbered from 41000 by their index, ahead of the default font item.
TEST(WindowMenu, DefaultMenuHasItsOrderAndMarks) {
	WindowMenu m;
	BuildDefaultMenu(m, {Sj("等幅"), Sj("明朝")});
	EXPECT_EQ(Line(m),
	          "終了=40001,画面[フルスクリーン=40002,ウィンドウ=40003*],フォント[等幅=41000,明朝=41001,デフォルト=40004*],"
	          "バージョン情報=40005,選択肢まで進む=40006,表示形式[一ページごと=40007,デフォルト=40008*],"
	          "文字速度[低速=40014,普通=40015*,高速=40016],ボリューム[オン=40017*,オフ=40018,ボリューム=40024],"
	          "オートモード=40019,CD-DA[演奏ドライブ選択=40020,CD-DA再生[オン=40021*,オフ=40022]]");
	EXPECT_FALSE(m.rebuilt);
}

// Face commands run from kMenuFirstFace by index, so with 180 faces kept the last one is
// kMenuFirstFace + 179.
TEST(WindowMenu, FacesAreCutAt180) {
	WindowMenu m;
	BuildDefaultMenu(m, std::vector<std::string>(200, "f"));
	EXPECT_EQ(m.faces.size(), 180u);
	EXPECT_NE(FindCommand(m, kMenuFirstFace + 179), nullptr);
	EXPECT_EQ(FindCommand(m, kMenuFirstFace + 180), nullptr);
}

// In each row, unmarked is the command that the default menu marks in the same group, so choosing
// the other one must clear it. MarkCommand returns true only if the mark moved, hence false for
// the second call.
TEST(WindowMenu, EachGroupKeepsOneMark) {
	struct Row { int32_t choose, unmarked; };
	const Row rows[] = {{kMenuFull, kMenuWindow},       {kMenuClickPage, kMenuClickDef}, {kMenuTextSlow, kMenuTextMiddle},
	                    {kMenuTextFast, kMenuTextMiddle}, {kMenuWaveOff, kMenuWaveOn},   {kMenuCdOff, kMenuCdOn},
	                    {kMenuFirstFace + 1, kMenuDefaultFont}};
	for (const Row &r : rows) {
		SCOPED_TRACE(r.choose);
		WindowMenu m;
		BuildDefaultMenu(m, {"a", "b"});
		EXPECT_TRUE(MarkCommand(m, r.choose));
		EXPECT_TRUE(FindCommand(m, r.choose)->marked);
		EXPECT_FALSE(FindCommand(m, r.unmarked)->marked);
		EXPECT_FALSE(MarkCommand(m, r.choose)) << "the mark did not move again";
	}
	// kMenuEnd belongs to no mark group, so nothing moves. Choosing a face also records its
	// command in currentFontItem.
	WindowMenu m;
	BuildDefaultMenu(m, {"a"});
	EXPECT_FALSE(MarkCommand(m, kMenuEnd));
	MarkCommand(m, kMenuFirstFace);
	EXPECT_EQ(m.currentFontItem, kMenuFirstFace);
	EXPECT_FALSE(FindCommand(m, kMenuDefaultFont)->marked);
}

// 0 means that the word has no command; "font" and "sub" give it just as an unknown word does.
TEST(WindowMenu, MenuWordsInAnyCase) {
	EXPECT_EQ(MenuWordCommand("end"), kMenuEnd);
	EXPECT_EQ(MenuWordCommand("DWAVEVOLUME"), kMenuVolume);
	EXPECT_EQ(MenuWordCommand("textspeed"), kMenuTextSpeed);
	EXPECT_EQ(MenuWordCommand("AutoSpeed"), kMenuAutoSpeed);
	EXPECT_EQ(MenuWordCommand("reset"), kMenuReset);
	EXPECT_EQ(MenuWordCommand("font"), 0);
	EXPECT_EQ(MenuWordCommand("sub"), 0);
	EXPECT_EQ(MenuWordCommand("nothing"), 0);
}

TEST(WindowMenu, LineEscapesMarksButNotTrailBytes) {
	WindowMenu m;
	MenuItem a;
	a.caption = "a,b=c[d]e*f\\g";
	a.command = 1;
	MenuItem sub;
	// An escape pass that went byte by byte would double this trail byte and break the character,
	// so the expected caption has it once.
	sub.caption = Sj("表");  // 0x95 0x5C: the trail byte is a '\'
	sub.isSubmenu = true;
	sub.items.push_back(a);
	// The same item stands inside the submenu and on the bar, so escaping is checked at both
	// depths.
	m.bar = {sub, a};
	EXPECT_EQ(MenuLine(m), Sj("表") + "[a\\,b\\=c\\[d\\]e\\*f\\\\g=1],a\\,b\\=c\\[d\\]e\\*f\\\\g=1");
	m.bar.clear();
	EXPECT_EQ(MenuLine(m), "");
}

TEST(WindowMenu, RemoveCommandEverywhere) {
	WindowMenu m;
	BuildDefaultMenu(m, {});
	// kMenuAuto sits on the bar itself and kMenuVolume inside a submenu, so removal has to
	// descend; its neighbour kMenuWaveOn must survive.
	RemoveCommand(m, kMenuAuto);
	RemoveCommand(m, kMenuVolume);
	EXPECT_EQ(FindCommand(m, kMenuAuto), nullptr);
	EXPECT_EQ(FindCommand(m, kMenuVolume), nullptr);
	EXPECT_NE(FindCommand(m, kMenuWaveOn), nullptr);
	// With no faces the font submenu still holds the default font, and that item carries the mark.
	MenuItem font = FontSubmenu(m, "F");
	EXPECT_TRUE(font.isSubmenu);
	ASSERT_EQ(font.items.size(), 1u);
	EXPECT_EQ(font.items[0].command, kMenuDefaultFont);
	EXPECT_TRUE(font.items[0].marked);
}

}  // namespace
}  // namespace velmarin
