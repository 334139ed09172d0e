// tests/support/game_folder.h: the shared fixture of the unit tests that run
// the engine in a game folder.
//
//   GameFolderTest   a fresh game folder (support/temp_folder.h) and an Engine
//                    that runs one statement at a time
//   FatalOf, FatalReportOf (support/fatal_report.h)
//                    the fatal report a piece of code raises, in UTF-8
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/engine.h"
#include "common/sjis.h"
#include "platform/platform.h"
#include "script/keywords.h"
#include "support/fatal_report.h"
#include "support/temp_folder.h"

namespace velmarin::test {

// The run's temporary folder (platform::TempFolder) that GameFolderTest makes
// goes when the test program ends.
class RemoveTempFolderAtEnd : public ::testing::Environment {
	void TearDown() override { platform::RemoveTempFolder(); }
};
inline ::testing::Environment *const kRemoveTempFolderAtEnd =
	::testing::AddGlobalTestEnvironment(new RemoveTempFolderAtEnd);

class GameFolderTest : public InTempFolder {
protected:
	void SetUp() override {
		InTempFolder::SetUp();
		std::string error;
		if (platform::TempFolder().empty()) {
			ASSERT_TRUE(platform::MakeTempFolder(error)) << error;
		}
		SetRunningEngine(&e);
	}
	void TearDown() override {
		SetRunningEngine(nullptr);
		InTempFolder::TearDown();
	}

	// Runs one statement: the keyword's handler on its operands (UTF-8,
	// converted to Shift-JIS), in the *define section unless inDefine is false.
	void Run(const char *keyword, const std::string &operandsUtf8 = "", bool inDefine = true) {
		const KeywordEntry *k = FindKeyword(keyword, inDefine);
		ASSERT_NE(k, nullptr) << keyword;
		e.script.text = Sj(operandsUtf8) + "\n";
		e.script.text.push_back('\0');
		e.script.pos = 0;
		k->handler(e);
	}

	static std::string FatalOf(const std::function<void()> &f) { return test::FatalOf(f); }

	// The fatal message (UTF-8) of one statement, or "(none)".
	std::string FatalOfStatement(const char *keyword, const std::string &operandsUtf8 = "", bool inDefine = true) {
		return FatalOf([&] { Run(keyword, operandsUtf8, inDefine); });
	}

	Engine e;
};

}  // namespace velmarin::test
