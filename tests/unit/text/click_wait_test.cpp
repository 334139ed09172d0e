// A click wait answers only input that comes while it waits: a click or key
// made before it began is thrown away. Scripted clicks reach the engine only
// while a wait runs, so no end-to-end case can make one early; here the click
// is posted first and --auto-click (300 ms) is the answer the wait must take.
#include <gtest/gtest.h>

#include <string>

#include "app/engine.h"
#include "platform/platform.h"
#include "text/waits.h"

namespace velmarin {
namespace {

constexpr uint32_t kAutoClickMs = 300;

void StartHeadlessWithAutoClick() {
	platform::Options options;
	options.headless = true;
	options.autoClickMs = kAutoClickMs;
	std::string error;
	ASSERT_TRUE(platform::Start(options, error)) << error;
}

TEST(ClickWait, ThrowsAwayAClickMadeBeforeItBegan) {
	StartHeadlessWithAutoClick();
	struct Row {
		const char *what;
		platform::Message early;
		bool seenByTheWindow;  // the window procedure already took it
	} const rows[] = {
		{"a queued left-button release", {platform::MsgType::LButtonUp, 0, 10, 10}, false},
		{"a queued Enter", {platform::MsgType::Char, '\r'}, false},
		{"a queued Space", {platform::MsgType::Char, ' '}, false},
		{"a click already taken by the window", {platform::MsgType::LButtonUp, 0, 10, 10}, true},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.what);
		Engine e;
		if (row.seenByTheWindow) e.input.leftClicked = true;
		else platform::PostMessage(row.early);
		uint32_t start = platform::NowMs();
		ClickWait(e, kWaitNoCursor, 0, 0);
		EXPECT_GE(platform::NowMs() - start, kAutoClickMs);
		EXPECT_FALSE(e.input.leftClicked);  // the answering click was taken
	}
}

}  // namespace
}  // namespace velmarin
