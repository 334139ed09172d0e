// The remembered window per game: read back as written, a damaged file
// ignored (with one warning), written whole into a fresh folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/host_files.h"
#include "platform/window_settings.h"

namespace velmarin::platform {
namespace {

const WindowSettings kSample{{320, 240}, {1000, 790}, 12, -30};

TEST(WindowSettingsFile, ReadsBackWhatItWrites) {
	EXPECT_EQ(ParseWindowSettings(FormatWindowSettings(kSample)), kSample);
	EXPECT_EQ(FormatWindowSettings(kSample), "velmarin-window 1\nlogical 320 240\nsize 1000 790\nposition 12 -30\n");
}

TEST(WindowSettingsFile, DamagedTextsAreIgnored) {
	const std::string good = FormatWindowSettings(kSample);
	const char *damaged[] = {
	    "",
	    "velmarin-window 2\nlogical 320 240\nsize 1000 790\nposition 12 -30\n",             // another version
	    "velmarin-window 1\nlogical 320 240\nsize 1000 790\n",                              // cut short
	    "velmarin-window 1\nlogical 320 240\nsize 1000 790\nposition 12\n",                 // a number missing
	    "velmarin-window 1\nlogical 320 240\nsize 1000 790 5\nposition 12 -30\n",           // one too many
	    "velmarin-window 1\nlogical 320 240\nsize 0 790\nposition 12 -30\n",                // no size
	    "velmarin-window 1\nlogical 320 240\nsize 1000 x\nposition 12 -30\n",               // not a number
	    "velmarin-window 1\nlogical 320 240\nsize 1000 790\nsize 1 1\nposition 12 -30\n",   // twice
	    "velmarin-window 1\nlogical 320 240\nsize 1000 790\nposition 12 -30\nwidth 3 4\n",  // unknown key
	    "velmarin-window 1\nlogical 320 240\nsize 1000 999999999\nposition 12 -30\n",       // out of range
	    "\x89PNG\r\n\x1a\n",
	};
	for (const char *text : damaged) EXPECT_FALSE(ParseWindowSettings(text)) << text;
	// The good text with its lines in another order is still good.
	EXPECT_EQ(ParseWindowSettings("velmarin-window 1\nposition 12 -30\nsize 1000 790\nlogical 320 240\n"), kSample);
	EXPECT_TRUE(ParseWindowSettings(good));
}

TEST(WindowSettingsFile, PathsKeepGamesApart) {
	std::string a = WindowSettingsPath("/c/velmarin", "/games/My Game");
	std::string b = WindowSettingsPath("/c/velmarin", "/other/My Game");
	EXPECT_NE(a, b);
	EXPECT_EQ(a.rfind("/c/velmarin/My_Game-", 0), 0u) << a;
	EXPECT_EQ(a.substr(a.size() - 7), ".window");
	EXPECT_EQ(WindowSettingsPath("/c/velmarin", "/games/My Game/"), a);
}

TEST(WindowSettingsFile, StoresIntoAFreshFolderAndLoadsBack) {
	std::filesystem::path root =
	    std::filesystem::temp_directory_path() /
	    ("velmarin-window-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
	std::filesystem::remove_all(root);
	std::string path = WindowSettingsPath((root / "velmarin").string(), "/games/hello");
	EXPECT_FALSE(LoadWindowSettings(path));  // missing: nothing, no warning
	ASSERT_TRUE(StoreWindowSettings(path, kSample));
	EXPECT_EQ(LoadWindowSettings(path), kSample);
	// A damaged file is ignored with one warning line.
	ASSERT_TRUE(WriteWholeFile(path, "velmarin-window 1\nlogical 320"));
	::testing::internal::CaptureStderr();
	EXPECT_FALSE(LoadWindowSettings(path));
	std::string warning = ::testing::internal::GetCapturedStderr();
	EXPECT_EQ(warning, "velmarin: ignoring the damaged window settings file " + path + "\n");
	// The next store replaces it whole.
	ASSERT_TRUE(StoreWindowSettings(path, kSample));
	EXPECT_EQ(LoadWindowSettings(path), kSample);
	std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace velmarin::platform
