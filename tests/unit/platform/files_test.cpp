// Game files are found the way a Windows game expects: '\' and '/' alike and
// case ignored in every component; a second run of the same game is refused
// while a run of another game is not.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/sjis.h"
#include "platform/platform.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace velmarin::platform {
namespace {

class GameFolder : public test::InTempFolder {
protected:
	void SetUp() override {
		InTempFolder::SetUp();
		fs::create_directories("Voice/Sub");
		std::ofstream("Voice/Sub/A01.WAV") << "x";
		std::ofstream("bg.bmp") << "x";
		std::ofstream(ToUtf8("\x83\x5C\x83\x74\x83\x67.txt")) << "x";  // ソフト.txt: 0x5C trail bytes
	}
};

TEST_F(GameFolder, ResolvesWithEitherSeparatorAndAnyCase) {
	struct Case { const char *name; const char *found; };
	const Case cases[] = {
		{"voice\\sub\\a01.wav", "Voice/Sub/A01.WAV"},
		{"VOICE/SUB/A01.wav", "Voice/Sub/A01.WAV"},
		{"voice\\\\sub//a01.wav", "Voice/Sub/A01.WAV"},
		{"BG.BMP", "bg.bmp"},
		{"\x83\x5C\x83\x74\x83\x67.TXT", nullptr},  // filled below: the trail byte 0x5C is no separator
		{"voice\\a01.wav", ""},
		{"", ""},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		std::optional<std::string> got = ResolveGameFile(c.name);
		if (c.found == nullptr) {
			ASSERT_TRUE(got.has_value());
			EXPECT_EQ(*got, ToUtf8("\x83\x5C\x83\x74\x83\x67.txt"));
		} else if (*c.found == '\0') {
			EXPECT_FALSE(got.has_value());
		} else {
			ASSERT_TRUE(got.has_value());
			EXPECT_EQ(*got, c.found);
		}
	}
}

TEST_F(GameFolder, PathsForWritingKeepExistingFolders) {
	EXPECT_EQ(GamePathForWrite("VOICE\\new.dat"), "Voice/new.dat");
	EXPECT_EQ(GamePathForWrite("save\\s1.dat"), "save/s1.dat");
}

TEST_F(GameFolder, SecondLockOnTheSameFolderFails) {
	ASSERT_TRUE(LockGameFolder());
	int fd = ::open(".", O_RDONLY | O_DIRECTORY);
	ASSERT_GE(fd, 0);
	EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);  // another run of this game is refused
	::close(fd);
	fs::create_directories(dir_ / "other");
	int other = ::open((dir_ / "other").c_str(), O_RDONLY | O_DIRECTORY);
	EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);  // another game is not
	::close(other);
}

}  // namespace
}  // namespace velmarin::platform
