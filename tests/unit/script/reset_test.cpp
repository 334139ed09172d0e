// The engine reset brings every per-game state back: a field that a reset
// forgets shows here as a difference between a used engine after its reset
// and a fresh engine after its first one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/engine.h"
#include "app/lifecycle.h"
#include "app/shell.h"
#include "common/sjis.h"

namespace fs = std::filesystem;

namespace velmarin {
namespace {

const char kScript[] =
	"*define\n"
	"game\n"
	"*start\n"
	"mov %1,5 : mov $2,\"local\" : mov %300,7\n"
	"gosub *deeper\n"
	"*deeper\n"
	"for %3=1 to 10\n"
	"bg #336699,1\n"
	"ld c,\":c;pic.bmp\",1\n"
	"setwindow 8,8,10,3,16,16,0,2,0,0,0,#ff0000,0,0,200,80\n"
	"lr_trap_value %4\n"
	"autoclick 100\n"
	"monocro #ff8000\n"
	"csvopen \"out.csv\",\"w\"\n"
	"nega 1\n"
	"lsp 7,\":c;pic.bmp\",3,4,100\n"
	"bar 3,50,0,0,100,10,100,#ff0000\n"
	"prnum 4,7,0,0,10,10,#ffffff\n"
	"btndef clear : btn 5,1,1,10,10,0,0 : maskbtn 3 : btntime 100 : getcursor\n"
	"trap *deeper : lr_trap2 stop : timertrap *deeper,1000\n"
	"waveloop \"snd.wav\"\n"
	"dwaveloop 3,\"snd.wav\"\n"
	"saveoff\n"
	"rmode 0\n"
	"テキスト\n"
	"textcommit\n"
	"ページ\n"
	"lookbackoff\n"
	"end\n";

std::unique_ptr<Engine> StartedEngine(const fs::path &folder) {
	auto e = std::make_unique<Engine>();
	fs::current_path(folder);
	Reinitialise(*e);
	EngineReset(*e);
	return e;
}

TEST(EngineReset, LeavesNoPerGameStateBehind) {
	fs::path here = fs::current_path();
	fs::path folder = fs::temp_directory_path() / ("velmarin-reset-" + std::to_string(::getpid()));
	fs::create_directories(folder);
	std::ofstream(folder / "0.txt", std::ios::binary) << Sj(kScript);
	// A 2x2 24-bit picture for ld.
	const unsigned char bmp[] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0,
	                             0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
	                             0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
	std::ofstream(folder / "pic.bmp", std::ios::binary).write(reinterpret_cast<const char *>(bmp), sizeof bmp);

	// A short 16-bit stereo WAV for the sound channels.
	const unsigned char wav[] = {'R', 'I', 'F', 'F', 44, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
	                             1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 2, 0, 4, 0, 16, 0,
	                             'd', 'a', 't', 'a', 8, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0};
	std::ofstream(folder / "snd.wav", std::ios::binary).write(reinterpret_cast<const char *>(wav), sizeof wav);

	auto used = StartedEngine(folder);
	try {
		RunStatements(*used, false);
	} catch (const ProcessExit &) {
	}
	ASSERT_EQ(used->vars.numeric[1], 5);
	ASSERT_GT(used->calls.game.depth, 0);
	ASSERT_FALSE(used->sound.game.waveName.empty());
	ASSERT_EQ(used->text.game.log.pages.size(), 1u);
	ASSERT_FALSE(used->text.game.log.currentPage.empty());
	ASSERT_FALSE(used->text.game.log.loggingOn);
	ASSERT_EQ(used->sysmenu.game.rightEnabled, 0);
	EngineReset(*used);
	auto fresh = StartedEngine(folder);

	// The cursors are loaded anew at each reset; only their load time differs.
	for (auto *e : {used.get(), fresh.get()}) {
		for (ClickCursor &c : e->waits.game.cursors) c.picture.cellStartTime = 0;
		for (Picture &p : e->text.backlog.buttons) p.cellStartTime = 0;
	}
	// Every record's per-game part, and the records a reset must leave as a
	// fresh start leaves them.
	EXPECT_TRUE(used->calls.game == fresh->calls.game);
	EXPECT_TRUE(used->waits.game == fresh->waits.game);
	EXPECT_TRUE(used->text.window.game == fresh->text.window.game);
	EXPECT_TRUE(used->text.game == fresh->text.game);
	EXPECT_TRUE(used->text.game.log == fresh->text.game.log);
	EXPECT_TRUE(used->text.backlog == fresh->text.backlog);
	EXPECT_TRUE(used->text.backlogLayer == fresh->text.backlogLayer);
	EXPECT_TRUE(used->scene.game == fresh->scene.game);
	EXPECT_TRUE(used->sound.game == fresh->sound.game);
	EXPECT_TRUE(used->persist.game == fresh->persist.game);
	EXPECT_TRUE(used->sysmenu.game == fresh->sysmenu.game);
	EXPECT_TRUE(used->sysmenu == fresh->sysmenu);
	EXPECT_TRUE(used->text == fresh->text);
	EXPECT_TRUE(used->scene == fresh->scene);
	EXPECT_TRUE(used->input == fresh->input);
	EXPECT_TRUE(used->buttons.game == fresh->buttons.game);
	EXPECT_TRUE(used->traps.game == fresh->traps.game);
	EXPECT_EQ(used->traps.armed, fresh->traps.armed);
	EXPECT_TRUE(used->csv == CsvFile{});
	EXPECT_TRUE(used->archives == fresh->archives);
	// The generator of quake is seeded from the clock at start-up.
	used->effects.shakeRandom = fresh->effects.shakeRandom;
	EXPECT_TRUE(used->effects == fresh->effects);
	EXPECT_EQ(used->exec.userCommands, fresh->exec.userCommands);
	EXPECT_EQ(used->exec.rgosubLabel, fresh->exec.rgosubLabel);
	EXPECT_EQ(used->exec.rightClickMode, fresh->exec.rightClickMode);
	for (int i = 0; i < used->vars.globalBorder; ++i) {
		SCOPED_TRACE(i);
		ASSERT_EQ(used->vars.numeric[i], 0);
		ASSERT_TRUE(used->vars.string[i].empty());
	}
	EXPECT_EQ(used->vars.numeric[300], 7);  // globals stay
	fs::current_path(here);
	fs::remove_all(folder);
}

}  // namespace
}  // namespace velmarin
