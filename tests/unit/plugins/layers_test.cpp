// Unit tests of the layer table, setlayer, layermessage and exec_dll with
// the test plug-ins of tests/plugins/ (layer_plugin.c).
#include <dlfcn.h>

#include <filesystem>

#include "app/hooks.h"
#include "graphics/effects.h"
#include "graphics/scene.h"
#include "plugins/plugins.h"
#include "support/game_folder.h"

namespace fs = std::filesystem;

namespace velmarin {
namespace {

// Drives the layer table through script statements and engine calls, then checks engine state and
// the log the test plug-in keeps. SetUp puts one working library and two unusable ones into the
// test's folder. Run and FatalOfStatement execute statements that name them, and Log reads back
// what the plug-in was asked to do. Each logged call ends in a semicolon, so one comparison checks
// the number, order and arguments of the calls.
class Layers : public test::GameFolderTest {
protected:
	void SetUp() override {
		GameFolderTest::SetUp();
		CreateScreenPictures(e);
		fs::create_directories(dir_ / "plug");
		// Scripts write layer.dll or LAYER.DLL for this file: the extension is exchanged for .so
		// and case is ignored.
		fs::copy_file(TEST_LAYER_PLUGIN, dir_ / "plug" / "Layer.so");
		fs::copy_file(TEST_NOABI_PLUGIN, dir_ / "noabi.so");
		fs::copy_file(TEST_ABI2_PLUGIN, dir_ / "abi2.so");
	}
	// The log the plug-in copy in this test's folder kept.
	std::string Log(const char *file = "plug/Layer.so") {
		// RTLD_NOLOAD gives a handle only if the library is already loaded, so reading the log
		// can't itself load the plug-in and hide a missing load.
		void *h = dlopen((dir_ / file).c_str(), RTLD_NOW | RTLD_NOLOAD);
		if (!h) return "(not loaded)";
		auto log = reinterpret_cast<const char *(*)(void)>(dlsym(h, "TestLog"));
		// The text is copied into s before dlclose, because the pointer belongs to the library.
		std::string s = log ? log() : "(no log)";
		dlclose(h);  // only the reference NOLOAD took
		return s;
	}
	void ShowLayerSprite(int sprite, const std::string &tag) {
		Sprite &sp = e.scene.game.sprites[static_cast<size_t>(sprite)];
		sp.tag = tag;
		sp.visible = true;
	}
};

TEST_F(Layers, SetlayerSplitsTheTextAndResolvesTheEntries) {
	// The first slash after the library name starts the parameters; later ones belong to them, so
	// "ab/cd" stays whole.
	Run("setlayer", "3,100,\"plug\\layer.dll/ab/cd\"");
	const LayerRecord &l = e.plugins.layers[3];
	EXPECT_EQ(l.parameters, "ab/cd");
	EXPECT_EQ(l.interval, 100u);
	EXPECT_NE(l.initialize, nullptr);
	EXPECT_NE(l.finalize, nullptr);
	EXPECT_NE(l.draw, nullptr);
	EXPECT_NE(l.timer, nullptr);
	EXPECT_NE(l.message, nullptr);
	EXPECT_EQ(Log(), "A;");  // the version asked once, Initialize not yet
	Run("setlayer", "4,0,\"plug\\LAYER.DLL\"");
	EXPECT_EQ(e.plugins.layers[4].parameters, "");
	// Another spelling of the same file reaches the library already loaded, and its version is not
	// asked again.
	EXPECT_EQ(Log(), "A;");
	InitializeLayers(e);
	EXPECT_EQ(Log(), "A;Iab/cd;I;");  // in layer order
}

TEST_F(Layers, LayerNumbersOutsideTheTableAreFatal) {
	EXPECT_EQ(FatalOfStatement("setlayer", "32,0,\"plug\\layer.dll\""), "レイヤ番号が不正です");
	EXPECT_EQ(FatalOfStatement("setlayer", "-1,0,\"plug\\layer.dll\""), "レイヤ番号が不正です");
	EXPECT_EQ(FatalOfStatement("layermessage", "32,\"x\"", false), "レイヤ番号が不正です");
}

TEST_F(Layers, UnusableLibrariesAreSilentUntilLayermessage) {
	// setlayer itself raises nothing. The reason is kept with the layer and appears as the second
	// line of the later layermessage error.
	Run("setlayer", "0,0,\"missing.dll\"");
	EXPECT_EQ(FatalOfStatement("layermessage", "0,\"x\"", false),
	          "そのレイヤにはメッセージ関数がありません。\nmissing.soが見つかりません。");
	test::WriteFile("win.dll", "MZ");
	Run("setlayer", "1,0,\"win.dll\"");
	EXPECT_EQ(FatalOfStatement("layermessage", "1,\"x\"", false),
	          "そのレイヤにはメッセージ関数がありません。\nwin.soが見つかりません（win.dllはWindows用で使えません）。");
	test::WriteFile("bad.so", "not an elf");
	Run("setlayer", "2,0,\"bad.dll\"");
	const std::string bad = FatalOfStatement("layermessage", "2,\"x\"", false);
	// Only the beginning is compared, since the text after the colon comes from the system's
	// loader.
	EXPECT_EQ(bad.rfind("そのレイヤにはメッセージ関数がありません。\nbad.soを読み込めません：", 0), 0u) << bad;
	Run("setlayer", "3,0,\"noabi.dll\"");
	EXPECT_EQ(FatalOfStatement("layermessage", "3,\"x\"", false),
	          "そのレイヤにはメッセージ関数がありません。\nnoabi.soはこのエンジンのプラグインではありません（VelmPlugInAbiがありません）。");
	Run("setlayer", "4,0,\"abi2.dll\"");
	EXPECT_EQ(FatalOfStatement("layermessage", "4,\"x\"", false),
	          "そのレイヤにはメッセージ関数がありません。\nabi2.soのプラグインABIは版2です（このエンジンは版1）。");
	EXPECT_EQ(e.plugins.layers[4].initialize, nullptr);  // nothing of it is used
	// Layer 5 was never set, so there is no reason to add and the first line stands alone.
	EXPECT_EQ(FatalOfStatement("layermessage", "5,\"x\"", false), "そのレイヤにはメッセージ関数がありません。");
}

TEST_F(Layers, MessageRoundTripsTheResultAndMarksTheScreen) {
	Run("setlayer", "0,0,\"plug\\layer.dll\"");
	e.calls.resultText = "old";
	// Cleared so that only the coming message can mark the screen; cleared again below for
	// "quiet", which must leave it empty.
	e.scene.game.dirty = DirtyRect{};
	Run("layermessage", "0,\"hello\"", false);
	EXPECT_EQ(e.calls.resultValue, 5);
	EXPECT_EQ(e.calls.resultText, "got:hello");
	EXPECT_FALSE(e.scene.game.dirty.Empty());
	e.scene.game.dirty = DirtyRect{};
	Run("layermessage", "0,\"quiet\"", false);
	EXPECT_TRUE(e.scene.game.dirty.Empty());
}

TEST_F(Layers, TimerFiresOncePerIntervalAndTickForVisibleSprites) {
	Run("setlayer", "2,100,\"plug\\layer.dll\"");
	Run("setlayer", "5,0,\"plug\\layer.dll\"");
	// The timer fires when last + interval < now, strictly. Firing at 101 stores 101, so 201 is
	// still too early (101 + 100 = 201) and 202 fires.
	EXPECT_FALSE(TickLayer(e, 5, 1000));  // interval 0: never
	EXPECT_FALSE(TickLayer(e, 2, 100));   // 0 + 100 is not below 100
	EXPECT_TRUE(TickLayer(e, 2, 101));
	EXPECT_FALSE(TickLayer(e, 2, 101));  // a second sprite of the layer in the same tick
	EXPECT_FALSE(TickLayer(e, 2, 201));
	EXPECT_TRUE(TickLayer(e, 2, 202));
	EXPECT_FALSE(TickLayer(e, 40, 1000));
	// The logged time is the platform clock's, not the tick passed in; the comparison needs that
	// clock to stand still during the test.
	EXPECT_EQ(Log(), "A;T" + std::to_string(platform::NowMs()) + ";T" + std::to_string(platform::NowMs()) + ";");
}

TEST_F(Layers, DrawGetsTheCompositionAndTheRectangleOpenAtRightAndBottom) {
	Run("setlayer", "0,0,\"plug\\layer.dll\"");
	ShowLayerSprite(10, "*0");
	// A blank and a plus sign before the number are accepted, so sprites 10 and 11 both draw layer
	// 0 and the log holds two D entries.
	ShowLayerSprite(11, "* +0");
	ShowLayerSprite(12, "*33");  // outside the table: nothing
	// This rectangle includes its last pixel, 19 and 29; the plug-in is given 20 and 30, one past
	// it.
	const PixelRect r{10, 20, 19, 29};
	ComposeScene(e, &r);
	EXPECT_EQ(Log(), "A;D10,20,20,30;D10,20,20,30;");
	const uint8_t *p = e.scene.composition.surface.Row(20) + 3 * 10;
	EXPECT_EQ(p[0], 200);
	EXPECT_EQ(p[1], 100);
	EXPECT_EQ(p[2], 50);
	EXPECT_EQ(e.scene.composition.surface.Row(19)[3 * 10], 0);
	// No digits give 0, and reading stops at the first character that is not a digit.
	EXPECT_EQ(LayerNumberOfTag("*"), 0);
	EXPECT_EQ(LayerNumberOfTag("*-3x"), -3);
	EXPECT_EQ(LayerNumberOfTag("*12a"), 12);
}

TEST_F(Layers, FinalizeRunsOncePerLayerPerRun) {
	Run("setlayer", "1,0,\"plug\\layer.dll\"");
	Run("setlayer", "0,0,\"plug\\layer.dll\"");
	FinaliseLayerPlugins(e);
	FinaliseLayerPlugins(e);
	// Both layers share one library, yet each gets its own F; the second call adds none.
	EXPECT_EQ(Log(), "A;F;F;");
}

TEST_F(Layers, ExecDllRunsItsEntryAndReportsEveryReason) {
	e.calls.resultText = "kept";
	Run("exec_dll", "\"plug\\layer.dll/2\"", false);
	EXPECT_EQ(e.calls.resultValue, 7);
	// exec_dll sets the result value but leaves the result text alone.
	EXPECT_EQ(e.calls.resultText, "kept");
	EXPECT_FALSE(e.movies.videoBusy);
	EXPECT_EQ(Log(), "A;P-found;");
	const uint8_t *w = e.scene.window.Row(0);
	EXPECT_EQ(w[2], 255);
	EXPECT_EQ(FatalOfStatement("exec_dll", "\"gone.dll\"", false),
	          "exec_dllへのDLL指定が不正です\ngone.soが見つかりません。");
	EXPECT_EQ(FatalOfStatement("exec_dll", "\"noabi.dll\"", false),
	          "exec_dllへのDLL指定が不正です\nnoabi.soはこのエンジンのプラグインではありません（VelmPlugInAbiがありません）。");
}

}  // namespace
}  // namespace velmarin

namespace velmarin {
namespace {

TEST_F(Layers, EffectNinetyNineRunsThePluginsEffectOnThisInterface) {
	e.effects.speed = 0;
	DrawFill(255, 255, 255);  // the old screen white, the new one black
	// Here the plug-in gets the rectangle as given, 1,2,3,4, without the one added for layer
	// drawing. Pixel (1, 2) lies inside and turns black; (0, 0) lies outside and stays white.
	const PixelRect r{1, 2, 3, 4};
	ShowWithEffect(e, 99, 300, "plug\\layer.dll/p", &r);
	EXPECT_EQ(Log(), "A;Ep,300,1,2,3,4,bits;");
	EXPECT_EQ(e.scene.display.Row(2)[3 * 1], 0);  // the composition copied into the display
	EXPECT_EQ(e.scene.display.Row(0)[0], 255);
	EXPECT_EQ(FatalOf([&] { ShowWithEffect(e, 99, 300, "noabi.dll", nullptr); }),
	          "エフェクトに指定したDLLが不正です\nnoabi.soはこのエンジンのプラグインではありません（VelmPlugInAbiがありません）。");
}

}  // namespace
}  // namespace velmarin
