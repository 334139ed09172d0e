// How long a transition takes under the virtual clock with the speed
// settings, skipping and effect cut, and that every transition ends with the
// display picture equal to the composition in the shown rectangle.
#include <gtest/gtest.h>

#include <memory>

#include "app/engine.h"
#include "common/fatal.h"
#include "graphics/effects.h"
#include "graphics/scene.h"
#include "platform/platform.h"

namespace velmarin {
namespace {

class Effects : public ::testing::Test {
protected:
	void SetUp() override {
		e = std::make_unique<Engine>();
		e->app.screenWidth = 64;
		e->app.screenHeight = 48;
		CreateScreenPictures(*e);
		ResetEffectTable(e->effects);
		Surface &c = e->scene.composition.surface;
		for (auto &b : c.pixels) b = 200;
	}
	// Runs the transition and returns the engine time it took.
	uint32_t Run(int32_t type, int32_t duration) {
		uint32_t start = platform::NowMs();
		ShowWithEffect(*e, type, duration, {}, nullptr);
		return platform::NowMs() - start;
	}
	std::unique_ptr<Engine> e;
};

TEST_F(Effects, DurationsFollowSpeedSkipAndCut) {
	struct Row {
		const char *name;
		int32_t type, duration, speed;
		bool skip, cut;
		uint32_t took;
	};
	const Row rows[] = {
		{"cross-fade", 10, 1000, 0, false, false, 1000 + 30},
		{"half speed", 10, 1000, 1, false, false, 500 + 30},
		{"instant speed", 10, 1000, 2, false, false, 0},
		{"skipping shortens to an eighth", 10, 1000, 0, true, false, 125 + 30},
		{"skipping with effect cut", 10, 1000, 0, true, true, 0},
		{"cut without skipping changes nothing", 10, 1000, 0, false, true, 1000 + 30},
		{"a short effect divided by eight is instant", 10, 7, 0, true, false, 0},
		{"a negative duration is instant", 2, -5, 0, false, false, 0},
		{"blinds", 3, 160, 0, false, false, 160 + 30},
		{"mosaic in on a narrow screen", 17, 100, 0, false, false, 5 * 20 + 30},
		{"type 1", 1, 1000, 0, false, false, 0},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		e->effects.speed = row.speed;
		e->waits.game.skipMode = row.skip;
		e->effects.cut = row.cut;
		for (auto &b : e->scene.display.pixels) b = 0;
		// A frame ends on the next message look, up to 2 ms after the duration.
		uint32_t took = Run(row.type, row.duration);
		EXPECT_GE(took, row.took);
		EXPECT_LE(took, row.took + 2);
		EXPECT_EQ(e->scene.display, e->scene.composition.surface);
		EXPECT_EQ(e->scene.window, e->scene.composition.surface);
	}
}

TEST_F(Effects, UndefinedAndUnknownTypesAreFatal) {
	EXPECT_THROW(Run(kEffectUndefined, 0), FatalError);
	EXPECT_THROW(Run(50, 100), FatalError);
	EXPECT_EQ(Run(0, 1000), 0u);
}

TEST_F(Effects, TheTableStartsWithTwoEntries) {
	EXPECT_EQ(e->effects.table[0].type, 0);
	EXPECT_EQ(e->effects.table[1].type, 1);
	EXPECT_EQ(e->effects.table[2].type, kEffectUndefined);
	EXPECT_EQ(e->effects.table[255].type, kEffectUndefined);
}

}  // namespace
}  // namespace velmarin
