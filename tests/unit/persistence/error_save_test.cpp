// The error save writes slot 999 once per run, and nothing before the run's
// first save point (an error in the define section): a fault here would
// leave a slot of another run, or of no state at all, for the player to load.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/engine.h"
#include "persistence/save_slots.h"
#include "support/temp_folder.h"

namespace velmarin {
namespace {

class ErrorSaveTest : public test::InTempFolder {};

TEST_F(ErrorSaveTest, OnlyAfterASavePointAndOnce) {
	auto e = std::make_unique<Engine>();
	e->script.text = std::string("*start\nmov %1,1\nend\n") + '\0';
	e->persist.errorSave = true;
	ErrorSave(*e);
	EXPECT_FALSE(std::filesystem::exists("save999.dat"));
	e->script.pos = 7;
	TakeSavePoint(*e, true);  // deferred: captured when the save comes
	e->vars.numeric[1] = 4;
	ErrorSave(*e);
	ASSERT_TRUE(std::filesystem::exists("save999.dat"));
	auto size = std::filesystem::file_size("save999.dat");
	std::filesystem::remove("save999.dat");
	ErrorSave(*e);  // once per run
	EXPECT_FALSE(std::filesystem::exists("save999.dat"));
	EXPECT_GT(size, 20000u);
}

}  // namespace
}  // namespace velmarin
