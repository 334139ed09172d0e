// A window restored from minimised while in full screen enters full screen
// again through the full-screen command; a windowed one stays as it is.
#include <gtest/gtest.h>

#include <string>

#include "app/engine.h"
#include "app/window_proc.h"
#include "platform/platform.h"

namespace velmarin {
namespace {

TEST(WindowRestore, FullScreenIsEnteredAgainAfterAMinimise) {
	platform::Options options;
	options.headless = true;
	std::string error;
	ASSERT_TRUE(platform::Start(options, error)) << error;
	platform::Message m;
	while (platform::TakeMessage(m)) {
	}
	struct Row {
		bool fullScreen;
		bool commandPosted;
	} const rows[] = {{true, true}, {false, false}};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.fullScreen);
		Engine e;
		e.app.fullScreen = row.fullScreen;
		HandleMessage(e, platform::Message{platform::MsgType::Restored});
		bool posted = false;
		while (platform::TakeMessage(m)) {
			if (m.type != platform::MsgType::Command) continue;
			EXPECT_EQ(m.param, 40002);
			EXPECT_FALSE(e.app.fullScreen);  // cleared, so the command enters it again
			posted = true;
			HandleMessage(e, m);
		}
		EXPECT_EQ(posted, row.commandPosted);
		EXPECT_EQ(e.app.fullScreen, row.fullScreen);
		EXPECT_EQ(e.menu.hidden, row.fullScreen);
	}
}

}  // namespace
}  // namespace velmarin
