// The load pipeline over a real game folder: which file is read, which
// message a failure gives, and what quiet loading, the JPEG retry, masks,
// filters and string sprites do to the picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <png.h>

#include "app/engine.h"
#include "bmp_fixture.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "graphics/picture_formats.h"
#include "graphics/picture_keywords.h"
#include "graphics/picture_loader.h"
#include "platform/platform.h"
#include "support/fatal_report.h"
#include "support/temp_folder.h"

namespace velmarin {
namespace {

namespace fs = std::filesystem;

// Every test starts with its own empty folder and a new Engine, so files and picture settings from
// one test never reach the next. Tests write files through Write, load them through FatalOf when a
// message matters, and compare pixels as 0xRRGGBB lists, top row first.
class PictureLoading : public test::InTempFolder {
protected:
	void SetUp() override {
		InTempFolder::SetUp();
		e = std::make_unique<Engine>();
	}

	void Write(const std::string &name, const std::vector<uint8_t> &bytes) {
		test::WriteFile(dir_ / name, std::string(bytes.begin(), bytes.end()));
	}
	// A 24-bit picture of w x h whose pixel (x, y) is 0xRRGGBB = fill(x, y).
	static std::vector<uint8_t> Bmp(int w, int h, uint32_t (*fill)(int, int)) {
		Surface s = CreateSurface(w, h);
		for (int y = 0; y < h; ++y)
			for (int x = 0; x < w; ++x) {
				uint32_t c = fill(x, y);
				uint8_t *p = s.Row(y) + 3 * x;
				// Pixels are stored blue first, so 0x123456 becomes the bytes 0x56, 0x34, 0x12.
				// The red byte is not masked, so fill must return no more than 24 bits.
				p[0] = c & 0xFF, p[1] = (c >> 8) & 0xFF, p[2] = c >> 16;
			}
		return EncodeBmp(s);
	}
	// Even columns carry the row in the red byte (0x100000 in row 0, 0x200000 in row 1) and odd
	// ones are grey, so a flipped or shifted picture gives another list. The value stays within 24
	// bits up to y = 14.
	static uint32_t Stripes(int x, int y) { return x % 2 ? 0x808080 : static_cast<uint32_t>(0x100000 * (y + 1)); }
	static uint32_t White(int, int) { return 0xFFFFFF; }

	// Runs a load and gives the fatal report it raised ("" when none).
	std::string FatalOf(Picture &p, const char *tag) {
		return test::FatalReportOf([&] { LoadPictureOrJpeg(*e, p, Sj(tag)); });
	}

	std::unique_ptr<Engine> e;
};

TEST_F(PictureLoading, PlainFilesAreFoundWithAnyCaseAndSeparator) {
	Write("BG/Sky.BMP", Bmp(4, 2, Stripes));
	Picture p;
	// The tag differs from the name on disk in letter case and in its separator, so on a
	// case-sensitive file system only a search that ignores both can find the file.
	EXPECT_EQ(FatalOf(p, ":c;bg\\sky.bmp"), "");
	ASSERT_TRUE(p.HasSurface());
	EXPECT_EQ(p.tag, ":c;bg\\sky.bmp");
	EXPECT_EQ(p.mode, kModeCopy);
	EXPECT_EQ(test::Colours(p.surface), (std::vector<uint32_t>{0x100000, 0x808080, 0x100000, 0x808080,
	                                                             0x200000, 0x808080, 0x200000, 0x808080}));
}

TEST_F(PictureLoading, AnIdenticalTagOnlyRestartsTheAnimation) {
	Write("a.bmp", Bmp(4, 2, Stripes));
	Picture p;
	LoadPictureOrJpeg(*e, p, ":l/2,100,0;a.bmp");
	// Both fields are changed by hand to show what the second load touches: the cell goes back to
	// 0, while the mode keeps the value set here.
	p.currentCell = 1;
	p.mode = kModeCopy;
	fs::remove(dir_ / "a.bmp");
	LoadPictureOrJpeg(*e, p, ":l/2,100,0;a.bmp");  // the file is gone: not read again
	EXPECT_EQ(p.currentCell, 0);
	EXPECT_EQ(p.mode, kModeCopy);
	EXPECT_TRUE(p.HasSurface());
}

TEST_F(PictureLoading, EachFormatIsReadByItsExtension) {
	Write("p.bmp", Bmp(2, 1, White));
	Write("p.spb", {0, 2, 0, 1});  // 2 x 1, all ones after the header
	// Only the first half of the eight-byte PNG signature, so the file opens but cannot be
	// decoded, which must give the load failure and not the message for a missing file.
	std::vector<uint8_t> png = {0x89, 'P', 'N', 'G'};
	Write("p.png", png);
	Picture bmp, spb;
	LoadPictureOrJpeg(*e, bmp, "p.bmp");
	LoadPictureOrJpeg(*e, spb, "P.SPB");
	EXPECT_EQ(test::Colours(bmp.surface), (std::vector<uint32_t>{0xFFFFFF, 0xFFFFFF}));
	EXPECT_EQ(test::Colours(spb.surface), (std::vector<uint32_t>{0xFFFFFF, 0x010101}));
	Picture broken;
	EXPECT_EQ(FatalOf(broken, "p.png"), "エラー: ロード失敗!");
}

TEST_F(PictureLoading, FailuresGiveTheirMessages) {
	Write("bad.bmp", {'B', 'M', 1, 2, 3});
	// A start marker followed by a frame header whose length of 3 covers only itself and one byte,
	// leaving no room for the picture's size.
	Write("bad.jpg", {0xFF, 0xD8, 0xFF, 0xC0, 0, 3, 1});
	Write("x.tga", {1, 2, 3});
	struct Case { const char *tag; const char *fatal; };
	// x.tga exists, yet without quiet loading an extension that has no reader is reported as a
	// file that cannot be opened. In the last row the file is damaged too, but the cell count of 0
	// makes the tag error the one reported.
	const Case cases[] = {
		{"missing.bmp", "ロードエラー: ファイルmissing.bmpを開けません。"},
		{":c;", "ロードエラー: ファイルを開けません。"},
		{"bad.bmp", "エラー: ロード失敗!"},
		{"bad.jpg", "エラー: JPEGがロード出来ません。OLEが使えません"},
		{"x.tga", "ロードエラー: ファイルx.tgaを開けません。"},
		{":l/0,1,0;bad.bmp", "タグエラー: タグの指定がおかしいです。"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.tag);
		Picture p;
		EXPECT_EQ(FatalOf(p, c.tag), c.fatal);
	}
}

TEST_F(PictureLoading, QuietLoadingHushesMissingAndDamagedPictures) {
	e->graphics.pictures.quietLoading = true;
	Write("bad.bmp", {'B', 'M', 1, 2, 3});
	Write("bad.jpg", {0xFF, 0xD8, 0xFF, 0xC0, 0, 3, 1});
	Write("x.tga", {1, 2, 3});
	for (const char *tag : {"missing.bmp", "bad.bmp", "bad.jpg"}) {
		SCOPED_TRACE(tag);
		Picture p;
		// No message is raised, so the caller can tell the failure only by the absent surface; the
		// tag is stored all the same.
		EXPECT_EQ(FatalOf(p, tag), "");
		EXPECT_FALSE(p.HasSurface());
		EXPECT_EQ(p.tag, tag);
	}
	// Kept: a file with no reader is still a load failure.
	Picture p;
	EXPECT_EQ(FatalOf(p, "x.tga"), "エラー: ロード失敗!");
}

TEST_F(PictureLoading, OptionalPicturesBecomeABlank) {
	e->graphics.pictures.optionalPicture = true;
	Picture p;
	EXPECT_EQ(FatalOf(p, "cursor.bmp"), "");
	// The missing file is replaced by a fresh 2 x 2 surface, so the picture can be used like a
	// loaded one.
	EXPECT_EQ(p.surface, CreateSurface(2, 2));
}

TEST_F(PictureLoading, TheJpegRetryChangesOnlyLowerCaseLetters) {
	Write("bg.jpg", Bmp(1, 1, White));  // a BMP under a .jpg name: the JPEG reader must refuse it
	e->graphics.pictures.jpegRetry = true;
	// The second argument is where the file name starts, here 3, just after ":c;". Dots before it
	// do not count, which is why ":a.b;x" with 5 comes back unchanged. Within the extension b, m
	// and p turn into j, p and g one by one, so "Bmp" becomes "Bpg".
	EXPECT_EQ(JpegRetryTag(":c;a.b/bg.bmp", 3), ":c;a.b/bg.jpg");
	EXPECT_EQ(JpegRetryTag("x.Bmp", 0), "x.Bpg");
	EXPECT_EQ(JpegRetryTag("x.BMP", 0), "x.BMP");
	EXPECT_EQ(JpegRetryTag(":a.b;x", 5), ":a.b;x");
	Picture upper;
	// The retry tag for BG.BMP is BG.BMP again, so bg.jpg is never tried and the JPEGMODE message
	// appears. The lower-case tag does become bg.jpg, and the failure then comes from the JPEG
	// reader.
	EXPECT_EQ(FatalOf(upper, "BG.BMP"), "ロードエラー(JPEGMODE): BG.BMP");
	Picture lower;
	EXPECT_EQ(FatalOf(lower, "bg.bmp"), "エラー: JPEGがロード出来ません。OLEが使えません");
}

TEST_F(PictureLoading, AnEmptyTagPictureIsOnePixel) {
	Picture p;
	LoadPictureOrJpeg(*e, p, "*");
	EXPECT_EQ(p.surface, CreateSurface(1, 1));
	// In this mode the top-left pixel is the key colour. A picture of one pixel is therefore all
	// key and draws nothing.
	EXPECT_EQ(p.mode, kModeLeftTopKey);
}

TEST_F(PictureLoading, AMaskOfAnotherSizeFillsOnlyTheOverlap) {
	Write("p.bmp", Bmp(2, 2, Stripes));
	Write("m.bmp", Bmp(1, 1, White));
	Picture p;
	LoadPictureOrJpeg(*e, p, ":mm.bmp;p.bmp");
	EXPECT_EQ(p.mode, kModeMask);
	// The mask is joined on the right, making the surface 4 x 2: two colour columns, then two mask
	// columns. The 1 x 1 mask sets only the first mask pixel and the rest stay 0.
	EXPECT_EQ(test::Colours(p.surface), (std::vector<uint32_t>{0x100000, 0x808080, 0xFFFFFF, 0,
	                                                             0x200000, 0x808080, 0, 0}));
	Picture cells;
	EXPECT_EQ(FatalOf(cells, ":mm.bmp/2,10,0;p.bmp"),
	          "エラー: 画像指定タグ:mファイル名のときは複数セル画像はサポートしていません。");
}

TEST_F(PictureLoading, FiltersTouchOnlyTheFirstCell) {
	Write("p.bmp", Bmp(4, 1, White));
	struct Case { const char *tag; std::vector<uint32_t> expected; };
	// With two cells in 4 pixels a filter reaches the first 2 pixels only. A level scales each
	// channel, so 128 turns 255 into 255 * 128 / 255 = 128, or 0x80. Levels out of range are held:
	// -5 acts as 0 and 999 as 255.
	const Case cases[] = {
		{"<b255>:c/2,0,0;p.bmp", {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
		{"<b0>:c/2,0,0;p.bmp", {0, 0, 0xFFFFFF, 0xFFFFFF}},
		{"<b128>:a;p.bmp", {0x808080, 0x808080, 0xFFFFFF, 0xFFFFFF}},  // mode 1: the colour half only
		{"<rgb255,128,0>:c;p.bmp", {0xFF8000, 0xFF8000, 0xFF8000, 0xFF8000}},
		{"<b-5>:c;p.bmp", {0, 0, 0, 0}},
		{"<b999>:c;p.bmp", {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.tag);
		Picture p;
		LoadPictureOrJpeg(*e, p, c.tag);
		EXPECT_EQ(test::Colours(p.surface), c.expected);
	}
	// One 8-bit pixel with its row padded to 4 bytes and a single palette entry. The picture
	// itself is valid, so the failure comes from the filter and not from the reader.
	test::BmpLayout paletted;
	paletted.width = 1, paletted.height = 1, paletted.depth = 8;
	paletted.palette = {0, 0, 0, 0};
	paletted.pixels = {0, 0, 0, 0};
	Write("i.bmp", test::MakeBmp(paletted));
	Picture p;
	EXPECT_EQ(FatalOf(p, "<rgb1,2,3>i.bmp"), "エラー: フルカラー画像以外ではフィルタはかけられません");
}

TEST_F(PictureLoading, CellsOfAnAlphaPictureAreHalvedForTheirMask) {
	Write("w.bmp", Bmp(200, 1, White));
	Picture p;
	LoadPictureOrJpeg(*e, p, ":a/2,100,3;w.bmp");
	// 200 pixels in two cells give 100 each, of which 50 are colour and 50 mask. The time of 100
	// in the tag is not kept when the last operand is 3.
	EXPECT_EQ(p.CellWidth(), 100);
	EXPECT_EQ(p.VisibleCellWidth(), 50);
	EXPECT_EQ(p.cellTime, kCellTimeNever);
}

TEST_F(PictureLoading, StringSpritesHaveACellPerColour) {
	StringVar(e->vars, 3) = "abcd";
	Picture p;
	LoadPictureOrJpeg(*e, p, ":s/20,22,2;#ffffff#ff0000$3");
	EXPECT_TRUE(p.stringFlag);
	EXPECT_EQ(p.mode, kModeMask);
	EXPECT_EQ(p.cellCount, 2);
	EXPECT_EQ(p.loopMode, kLoopManual);
	// Two pairs at pitch 22, plus one for the shadow: 45; colour and mask, twice.
	EXPECT_EQ(p.surface.width, 45 * 2 * 2);
	EXPECT_EQ(p.surface.height, 22);
	// Pixel 45 is the first mask column of the first cell. A mask byte of 255 leaves what lies
	// behind untouched.
	EXPECT_EQ(p.surface.Row(0)[3 * 45], 255);  // no glyph yet: the mask is clear
}

TEST_F(PictureLoading, DefineCommandsSetTheSettings) {
	auto run = [&](const char *operands, void (*handler)(Engine &)) {
		// The handlers read their operands from the script text at the current position, so the
		// text holds the operands alone and the position goes back to 0 before each call.
		e->script.text = std::string(operands) + '\0';
		e->script.pos = 0;
		handler(*e);
	};
	run("copy", CmdTransmode);
	EXPECT_EQ(e->graphics.pictures.defaultMode, kModeCopy);
	run("alpha", CmdTransmode);
	EXPECT_EQ(e->graphics.pictures.defaultMode, kModeMask);
	run("", CmdJpegmode);
	EXPECT_TRUE(e->graphics.pictures.jpegRetry);
	// The same line is given each time, so a repeated plug-in takes a slot of its own, and one
	// more line after the table is full is fatal.
	for (int i = 0; i < kMaxPicturePlugins; ++i) run("\"Plug\\IFPNG.SPI|PNG\"", CmdSpi);
	EXPECT_EQ(e->graphics.pictures.plugins[0], "plug\\ifpng.spi|png");
	EXPECT_EQ(test::FatalOf([&] { run("\"x.dll|gif\"", CmdSpi); }), "SPI設定が多すぎます。");
}

TEST_F(PictureLoading, PngPicturesNeedNoNativePlugin) {
	png_image image;
	std::memset(&image, 0, sizeof image);
	image.version = PNG_IMAGE_VERSION;
	image.width = 2;
	image.height = 1;
	image.format = PNG_FORMAT_RGB;
	const uint8_t rgb[] = {0x12, 0x34, 0x56, 255, 0, 0};
	png_alloc_size_t size = 0;
	// With a null buffer libpng only works out the size; the second call, with a buffer that
	// large, writes the image.
	ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgb, 0, nullptr));
	std::vector<uint8_t> png(size);
	ASSERT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, rgb, 0, nullptr));
	Write("a.png", png);
	Picture plain;
	LoadPictureOrJpeg(*e, plain, "a.png");
	EXPECT_EQ(test::Colours(plain.surface), (std::vector<uint32_t>{0x123456, 0xFF0000}));
	// An spi line for PNG whose library exists only for Windows.
	Write("ifpng.spi", {'M', 'Z'});
	e->script.text = std::string("\"ifpng.spi|png\"") + '\0';
	CmdSpi(*e);
	Picture viaPlugin;
	LoadPictureOrJpeg(*e, viaPlugin, "a.png");
	EXPECT_EQ(test::Colours(viaPlugin.surface), (std::vector<uint32_t>{0x123456, 0xFF0000}));
}

// A native plug-in named in the script as a Windows library is found as the
// shared object beside it and answers for its extension, from a plain file
// and from memory (a picture packed in an archive goes the same way).
TEST_F(PictureLoading, NativePicturePluginsReadTheirExtension) {
	fs::create_directories(dir_ / "plug");
	// The script will ask for plug\iftpic.dll, so the copy differs in letter case, separator and
	// ending. The folder must exist before the copy.
	fs::copy_file(TEST_PICTURE_PLUGIN, dir_ / "plug" / "IFTPIC.so", fs::copy_options::overwrite_existing);
	// The four signature letters, width 2, height 1, then red, green and blue for each pixel.
	Write("pics/a.tpc", {'T', 'P', 'I', 'C', 2, 1, 0x12, 0x34, 0x56, 0xFF, 0x00, 0x80});
	e->script.text = std::string("\"plug\\iftpic.dll|tpc\"") + '\0';
	e->script.pos = 0;
	CmdSpi(*e);
	Picture p;
	LoadPictureOrJpeg(*e, p, "pics\\A.TPC");
	EXPECT_EQ(test::Colours(p.surface), (std::vector<uint32_t>{0x123456, 0xFF0080}));
	Write("pics/bad.tpc", {'N', 'O', 'P', 'E'});
	Picture bad;
	EXPECT_EQ(FatalOf(bad, "pics/bad.tpc"), "エラー: ロード失敗!");
}

// Picture plug-ins share the one 256-slot library cache: once every slot
// holds another library, one not loaded yet cannot be, and its picture fails
// to load as a damaged one does; one loaded before keeps its slot and reads.
TEST_F(PictureLoading, PicturePluginsShareTheLibraryCacheSlots) {
	fs::create_directories(dir_ / "plug");
	fs::copy_file(TEST_PICTURE_PLUGIN, dir_ / "plug" / "IFTPIC.so", fs::copy_options::overwrite_existing);
	fs::copy_file(TEST_PICTURE_PLUGIN, dir_ / "plug" / "LATE.so", fs::copy_options::overwrite_existing);
	Write("a.tpc", {'T', 'P', 'I', 'C', 2, 1, 0x12, 0x34, 0x56, 0xFF, 0x00, 0x80});
	Write("b.tpl", {'T', 'P', 'I', 'C', 2, 1, 0x12, 0x34, 0x56, 0xFF, 0x00, 0x80});
	e->script.text = std::string("\"plug\\iftpic.dll|tpc\"") + '\0';
	e->script.pos = 0;
	CmdSpi(*e);
	e->script.text = std::string("\"plug\\late.dll|tpl\"") + '\0';
	e->script.pos = 0;
	CmdSpi(*e);
	Picture early;
	LoadPictureOrJpeg(*e, early, "a.tpc");
	ASSERT_EQ(test::Colours(early.surface), (std::vector<uint32_t>{0x123456, 0xFF0080}));
	for (int i = 0; i < kLibrarySlots; ++i) GetPluginProc(e->libraries, "other" + std::to_string(i) + ".dll", "GetPicture");
	EXPECT_EQ(e->libraries.used, kLibrarySlots);
	Picture again;
	LoadPictureOrJpeg(*e, again, "a.tpc");
	EXPECT_EQ(test::Colours(again.surface), (std::vector<uint32_t>{0x123456, 0xFF0080}));
	Picture late;
	EXPECT_EQ(FatalOf(late, "b.tpl"), "エラー: ロード失敗!");
}

}  // namespace
}  // namespace velmarin
