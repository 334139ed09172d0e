// Programs started by winexec: started without a shell (a shell would read
// its metacharacters), a program in the game folder found with case ignored,
// and a program that cannot start reported at once so the wait ends.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/platform.h"
#include "support/temp_folder.h"

namespace velmarin {
namespace {

class ProgramsInTempFolder : public test::InTempFolder {
protected:
	// Waits for the program to end (it is short; no time is measured).
	static void WaitFor(int id) {
		while (platform::ProgramIsRunning(id)) ::usleep(1000);
	}
};

TEST_F(ProgramsInTempFolder, ArgumentsReachTheProgramWithoutAShell) {
	int id = platform::StartProgram("touch \"a b.txt\" c;d.txt $HOME");
	ASSERT_GT(id, 0);
	WaitFor(id);
	EXPECT_TRUE(std::filesystem::exists("a b.txt"));
	EXPECT_TRUE(std::filesystem::exists("c;d.txt"));
	EXPECT_TRUE(std::filesystem::exists("$HOME"));
	EXPECT_FALSE(platform::ProgramIsRunning(id));
}

TEST_F(ProgramsInTempFolder, AProgramInTheGameFolderIsFoundWithCaseIgnored) {
	{
		std::ofstream("Tool.sh") << "#!/bin/sh\ntouch ran\n";
	}
	::chmod("Tool.sh", 0755);
	int id = platform::StartProgram("TOOL.SH");
	ASSERT_GT(id, 0);
	WaitFor(id);
	EXPECT_TRUE(std::filesystem::exists("ran"));
}

TEST_F(ProgramsInTempFolder, AProgramThatCannotStartIsNotRunning) {
	EXPECT_EQ(platform::StartProgram("velmarin-no-such-program-here"), 0);
	EXPECT_EQ(platform::StartProgram("   "), 0);
	EXPECT_FALSE(platform::ProgramIsRunning(0));
}

}  // namespace
}  // namespace velmarin
