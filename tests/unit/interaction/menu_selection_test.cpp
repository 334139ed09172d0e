// The selection loop in menu mode, as the system menu calls it: items
// centred on the screen by the menu's pitch, the headless line giving their
// boxes, and a right click cancelling with -1. A layout off by the halving
// of the longest item or by the centring of the item count shows here.
#include <gtest/gtest.h>

#include <memory>

#include "app/engine.h"
#include "common/sjis.h"
#include "graphics/scene.h"
#include "interaction/selection.h"
#include "platform/backend.h"
#include "platform/platform.h"

namespace velmarin {
namespace {

TEST(MenuSelection, CentresTheItemsAndCancelsOnARightClick) {
	platform::NowMs();  // the headless back end, as unit tests get it
	auto e = std::make_unique<Engine>();
	CreateScreenPictures(*e);
	MenuLayout menu;
	menu.glyphWidth = menu.glyphHeight = 16;
	menu.pitchX = 18;
	menu.pitchY = 24;
	// Three items; the longest has 8 bytes: half its width is 18 * 8 / 4 = 36.
	const std::vector<std::string> items = {Sj("セーブ"), Sj("ロード"), Sj("タイトル")};
	platform::QueueHostMessage(platform::Message{platform::MsgType::RButtonDown, 0, 0, 0});
	platform::QueueHostMessage(platform::Message{platform::MsgType::RButtonUp, 0, 0, 0});
	testing::internal::CaptureStdout();
	int result = RunSelection(*e, items, 0, 0, "rmenu", &menu);
	std::string out = testing::internal::GetCapturedStdout();
	EXPECT_EQ(result, -1);
	// x from 320 - 36 to 320 + 36 - 1; item k from 240 - (3 / 2 - k) * 24.
	EXPECT_EQ(out,
	          "{\"type\":\"sysmenu\",\"options\":[\"セーブ\",\"ロード\",\"タイトル\"],"
	          "\"rects\":[[284,216,355,239],[284,240,355,263],[284,264,355,287]]}\n");
}

}  // namespace
}  // namespace velmarin
