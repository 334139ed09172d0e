// Files written for the player: a whole write replaces the old file only
// when every byte is on the disk (a failed write leaves the old file and no
// temporary); the temporaries a killed write leaves are removed at start;
// with a data folder every written file lands there and reads look there
// first; a game folder that cannot be written sends saves to the XDG data
// folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/platform.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace velmarin {
namespace {

std::string Slurp(const fs::path &p) {
	std::ifstream in(p, std::ios::binary);
	std::stringstream ss;
	ss << in.rdbuf();
	return ss.str();
}

class SaveRootTest : public test::InTempFolder {
protected:
	void TearDown() override {
		std::string error;
		platform::ChooseSaveRoot("", error);  // back to the game folder for later tests
		test::InTempFolder::TearDown();
	}
	size_t CountEntries(const fs::path &dir) {
		size_t n = 0;
		for ([[maybe_unused]] const auto &entry : fs::directory_iterator(dir)) ++n;
		return n;
	}
};

TEST_F(SaveRootTest, WholeWriteReplacesTheFileAndLeavesNoTemporary) {
	std::ofstream("save1.dat") << "old";
	std::string bytes("new\0bytes", 9);
	ASSERT_TRUE(platform::WriteWholeFile("save1.dat", bytes));
	EXPECT_EQ(Slurp("save1.dat"), bytes);
	EXPECT_EQ(CountEntries("."), 1u);
}

TEST_F(SaveRootTest, FailedWriteKeepsTheOldFile) {
	std::ofstream("save1.dat") << "old";
	fs::create_directory("sub");
	// The target is a folder: the rename fails, the temporary goes.
	EXPECT_FALSE(platform::WriteWholeFile("sub", "x"));
	EXPECT_FALSE(platform::WriteWholeFile("missing/save2.dat", "x"));
	EXPECT_EQ(Slurp("save1.dat"), "old");
	EXPECT_EQ(CountEntries("."), 2u);
}

TEST_F(SaveRootTest, LeftoverTemporariesAreRemoved) {
	std::ofstream("save1.dat.velmarin-AbC123") << "half";
	std::ofstream("envdata.velmarin-zzzzzz") << "half";
	std::ofstream("keep.velmarin-short") << "x";  // not our pattern
	std::ofstream("save1.dat") << "whole";
	platform::RemoveLeftoverTemporaries("");
	EXPECT_FALSE(fs::exists("save1.dat.velmarin-AbC123"));
	EXPECT_FALSE(fs::exists("envdata.velmarin-zzzzzz"));
	EXPECT_TRUE(fs::exists("keep.velmarin-short"));
	EXPECT_TRUE(fs::exists("save1.dat"));
}

TEST_F(SaveRootTest, DataFolderTakesEveryWriteAndIsReadFirst) {
	std::string error;
	fs::path data = fs::current_path() / "data" / "deep";
	ASSERT_TRUE(platform::ChooseSaveRoot(data.string(), error)) << error;
	EXPECT_TRUE(fs::is_directory(data));
	EXPECT_EQ(platform::SaveRoot(), data.string() + "/");
	std::string path = platform::GamePathForWrite("sv\\save1.dat");
	EXPECT_EQ(path, data.string() + "/sv/save1.dat");
	ASSERT_TRUE(platform::EnsureFolderFor(path));
	ASSERT_TRUE(platform::WriteWholeFile(path, "in data"));
	std::ofstream("game.txt") << "game";
	std::ofstream(data / "Game.TXT") << "written";
	auto found = platform::ResolveGameFile("GAME.txt");
	ASSERT_TRUE(found.has_value());
	EXPECT_EQ(Slurp(*found), "written");
	auto only = platform::ResolveGameFile("sv/SAVE1.DAT");
	ASSERT_TRUE(only.has_value());
	EXPECT_EQ(Slurp(*only), "in data");
}

TEST_F(SaveRootTest, ReadOnlyGameFolderSavesUnderXdgData) {
	if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
	fs::create_directory("MyGame");
	fs::path xdg = fs::current_path() / "xdg";
	fs::current_path("MyGame");
	::chmod(".", 0555);
	const char *old = std::getenv("XDG_DATA_HOME");
	std::string saved = old ? old : "";
	::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
	std::string error;
	bool ok = platform::ChooseSaveRoot("", error);
	std::string path = platform::GamePathForWrite("save1.dat");
	if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
	else ::unsetenv("XDG_DATA_HOME");
	::chmod(".", 0755);
	ASSERT_TRUE(ok) << error;
	EXPECT_EQ(path, (xdg / "velmarin" / "MyGame" / "save1.dat").string());
	struct stat st;
	ASSERT_EQ(::stat((xdg / "velmarin" / "MyGame").c_str(), &st), 0);
	EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(SaveRootTest, FileTimeIsTheModificationTimeInLocalTime) {
	std::ofstream("a") << "x";
	struct timespec times[2] = {{0, 0}, {0, 0}};
	struct tm tm {};
	tm.tm_year = 105;
	tm.tm_mon = 6;
	tm.tm_mday = 14;
	tm.tm_hour = 9;
	tm.tm_min = 41;
	tm.tm_isdst = -1;
	times[0].tv_sec = times[1].tv_sec = ::mktime(&tm);
	ASSERT_EQ(::utimensat(AT_FDCWD, "a", times, 0), 0);
	platform::LocalTime t{};
	ASSERT_TRUE(platform::FileTime("a", t));
	EXPECT_EQ(t.year, 2005);
	EXPECT_EQ(t.month, 7);
	EXPECT_EQ(t.day, 14);
	EXPECT_EQ(t.hour, 9);
	EXPECT_EQ(t.minute, 41);
	EXPECT_FALSE(platform::FileTime("missing", t));
}

}  // namespace
}  // namespace velmarin
