// Unit tests of the functions the engine exports to plug-ins, called as a
// plug-in calls them.
#include <velmarin/plugin.h>

#include <cstring>
#include <thread>

#include "graphics/picture.h"
#include "graphics/scene.h"
#include "plugins/host_functions.h"
#include "support/game_folder.h"

namespace velmarin {
namespace {

// Calls the functions exported to plug-ins directly and checks what they do to the sprite table
// and the screen pictures. They take no engine argument, yet their effects show up in the
// fixture's e. SetUp creates the screen pictures first, since the tests draw into them or compare
// pointers with them. MakeSprite fills a sprite with cells of known red values, and Display reads
// the result back; tests on the composition read its rows themselves.
class HostFunctions : public test::GameFolderTest {
protected:
	void SetUp() override {
		GameFolderTest::SetUp();
		CreateScreenPictures(e);
	}
	// Pixel (x, y) of the display picture as blue, green, red.
	std::array<uint8_t, 3> Display(int x, int y) {
		const uint8_t *p = e.scene.display.Row(y) + 3 * x;
		return {p[0], p[1], p[2]};
	}
	// A 24-bit sprite picture of `cells` cells of w x h, each cell one colour (red = 10 * cell).
	void MakeSprite(int n, int cells, int w, int h) {
		Picture &p = e.scene.game.sprites[n].picture;
		p.surface = CreateSurface(cells * w, h);
		// Integer division numbers the cells from 1: with w = 10, x = 25 gives 25 / 10 + 1 = 3 and
		// red 30. The first cell is 10, not 0, so it differs from untouched black. Above 25 cells
		// the byte would wrap.
		for (int y = 0; y < h; ++y)
			for (int x = 0; x < cells * w; ++x) p.surface.Row(y)[3 * x + 2] = static_cast<uint8_t>(10 * (x / w + 1));
		p.cellCount = cells;
		p.mode = kModeCopy;
		p.tag = "sprite";
	}
};

TEST_F(HostFunctions, DrawFillUsesTheLowByteOfEachComponent) {
	// The arguments are red, green, blue: 0x1FF keeps 255 and 0x107 keeps 7. Display returns blue
	// first, hence {3, 7, 255}.
	DrawFill(0x1FF, 0x100 + 7, 3);
	EXPECT_EQ(Display(0, 0), (std::array<uint8_t, 3>{3, 7, 255}));
	EXPECT_EQ(Display(e.app.screenWidth - 1, e.app.screenHeight - 1), (std::array<uint8_t, 3>{3, 7, 255}));
	DrawClear();
	EXPECT_EQ(Display(5, 5), (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST_F(HostFunctions, DrawSpClampsAndStoresCellAndAlpha) {
	MakeSprite(4, 3, 10, 5);
	// Cell 99 becomes the last one, 3 - 1 = 2, and alpha 300 becomes 255; the sprite keeps the
	// clamped values.
	DrawSP(4, 99, 300, 20, 30);
	EXPECT_EQ(e.scene.game.sprites[4].picture.currentCell, 2);
	EXPECT_EQ(e.scene.game.sprites[4].picture.alpha, 255);
	EXPECT_EQ(Display(20, 30)[2], 30);  // the third cell
	EXPECT_EQ(Display(29, 34)[2], 30);
	EXPECT_EQ(Display(30, 34)[2], 0);
	DrawSP(4, -4, -5, 0, 0);
	EXPECT_EQ(e.scene.game.sprites[4].picture.currentCell, 0);
	EXPECT_EQ(e.scene.game.sprites[4].picture.alpha, 0);
}

TEST_F(HostFunctions, RenderSpriteStoresAsGivenAndDrawsIntoTheComposition) {
	MakeSprite(7, 2, 4, 4);
	RenderSprite(7, 1, 2, 3, 255);
	const Picture &p = e.scene.game.sprites[7].picture;
	EXPECT_EQ(p.currentCell, 1);
	EXPECT_EQ(p.alpha, 255);
	EXPECT_EQ(e.scene.composition.surface.Row(3)[3 * 2 + 2], 20);
	EXPECT_EQ(e.scene.composition.surface.Row(6)[3 * 5 + 2], 20);
	EXPECT_EQ(e.scene.composition.surface.Row(3)[3 * 6 + 2], 0);  // one cell only
	// Unlike DrawSP nothing is clamped here: cell 5 of a two-cell sprite is stored as 5.
	RenderSprite(7, 5, 0, 0, 300);
	EXPECT_EQ(p.currentCell, 5);
	EXPECT_EQ(p.alpha, 300);
}

TEST_F(HostFunctions, SpriteNumbersOutsideTheTableDoNothing) {
	MakeSprite(0, 2, 100, 50);
	// Starting at -1 shows that a refused number still sets all three outputs to 0.
	int32_t w = -1, h = -1, n = -1;
	EXPECT_EQ(GetSpriteData(1000, &w, &h, &n), 0);
	EXPECT_EQ(w, 0);
	EXPECT_EQ(h, 0);
	EXPECT_EQ(n, 0);
	EXPECT_EQ(GetSpriteData(-1, &w, &h, &n), 0);
	DrawSP(-1, 0, 255, 0, 0);
	RenderSprite(1000, 0, 0, 0, 255);
	VelmDC *dc = VelmGetDestDC();
	EXPECT_EQ(BltSpriteTo(dc, 1000), 0);
	EXPECT_EQ(GetSpriteData(0, &w, &h, &n), 2);
	EXPECT_EQ(w, 100);
	EXPECT_EQ(h, 50);
	// The surface is 200 wide, so a cell is 200 / 2 = 100; in mask mode the reported width is half
	// of that, 50.
	e.scene.game.sprites[0].picture.mode = kModeMask;
	EXPECT_EQ(GetSpriteData(0, &w, nullptr, nullptr), 2);
	EXPECT_EQ(w, 50);
}

TEST_F(HostFunctions, BltCopiesTheWholeSurfaceAndRefusesMissingTargets) {
	MakeSprite(3, 2, 4, 2);
	EXPECT_EQ(BltSpriteTo(nullptr, 3), 0);
	VelmDC empty{};
	EXPECT_EQ(BltSpriteTo(&empty, 3), 0);
	EXPECT_EQ(BltSpriteTo(&empty, 5), 0);
	uint8_t bits[4 * 8 * 3] = {};  // 8 x 4, stride 24
	VelmDC dc{bits, 8, 4, 24};
	EXPECT_EQ(BltSpriteTo(&dc, 3), 1);
	// Top row (y 0) is the last row in memory.
	EXPECT_EQ(bits[3 * 24 + 2], 10);
	// Both cells are copied whatever the current cell is; the second starts at column 4.
	EXPECT_EQ(bits[3 * 24 + 3 * 4 + 2], 20);
	EXPECT_EQ(bits[1 * 24 + 2], 0);  // below the picture
	EXPECT_EQ(BltBGTo(&dc), 0);      // no background surface
}

TEST_F(HostFunctions, DeviceContextsDescribeTheScreenPictures) {
	VelmDC *d = VelmGetDestDC(), *s = VelmGetSrcDC(), *w = VelmGetWindow();
	ASSERT_NE(d, nullptr);
	// The record points at the picture's own pixels, not at a copy, so a plug-in's writes land in
	// the display directly.
	EXPECT_EQ(d->bits, e.scene.display.pixels.data());
	EXPECT_EQ(s->bits, e.scene.composition.surface.pixels.data());
	EXPECT_EQ(w->bits, e.scene.window.pixels.data());
	EXPECT_EQ(d->width, e.app.screenWidth);
	EXPECT_EQ(d->stride % 4, 0);
	EXPECT_EQ(VelmGetDestDC(), d);  // one record for the run
	int32_t width = 0, height = 0;
	VelmGetWindowSize(&width, &height);
	EXPECT_EQ(width, e.app.screenWidth);
	EXPECT_EQ(height, e.app.screenHeight);
}

TEST_F(HostFunctions, FontTypeCopiesAtMost255BytesOnACharacterBoundary) {
	// 255 bytes and the ending zero fill this buffer exactly.
	char face[256];
	int32_t index = 77;
	e.text.window.selectedFont = Sj("ＭＳ ゴシック");
	VelmGetFontType(face, &index);
	EXPECT_EQ(std::string(face), e.text.window.selectedFont);
	EXPECT_EQ(index, 77);
	e.text.window.selectedFont = "a" + std::string(300, '\x82');  // 'a' then two-byte characters
	VelmGetFontType(face, &index);
	EXPECT_EQ(std::strlen(face), 255u);  // 'a' and 127 characters; the 128th would pass 255
}

TEST_F(HostFunctions, CallsFromAnotherThreadDoNothing) {
	DrawFill(1, 2, 3);
	// A non-null start value, never dereferenced, so the null found later must come from the call.
	VelmDC *dc = reinterpret_cast<VelmDC *>(1);
	std::thread t([&] {
		DrawFill(200, 200, 200);
		dc = VelmGetDestDC();
	});
	// Join before dc and the display are read, or the two threads would race.
	t.join();
	EXPECT_EQ(dc, nullptr);
	EXPECT_EQ(Display(0, 0), (std::array<uint8_t, 3>{3, 2, 1}));
}

TEST_F(HostFunctions, FreeDibFreesItsBlockOnce) {
	// With a null last member the call leaves the record as it is.
	PluginDib dib{1, 2, 3, 4, nullptr};
	FreeDIB(&dib);  // nothing to free
	EXPECT_EQ(dib.width, 1);
	FreeDIB(nullptr);
}

}  // namespace
}  // namespace velmarin
