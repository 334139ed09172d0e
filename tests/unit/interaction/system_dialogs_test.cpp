// The slider dialogs' typed values: slider order, clamping, disabled sliders.
#include "interaction/system_dialogs.h"

#include <gtest/gtest.h>

namespace velmarin {
namespace {

// An empty or non-numeric field leaves its slider at 50 but still uses up its place, values are
// clamped to 0 and 100, and a fourth value is ignored.
TEST(SliderDialogs, TypedValuesInSliderOrder) {
	struct Row { const char *typed; const char *values; };
	const Row rows[] = {
		{"10,20,100", "10,20,100"}, {"-5,,300", "0,50,100"}, {"7", "7,50,50"},
		{"x,1,2,3", "50,1,2"},      {"", "50,50,50"},        {"99999999999,0", "100,0,50"},
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(r.typed);
		std::vector<Slider> s(3);
		for (Slider &x : s) x.value = 50;
		ApplyTypedSliders(s, r.typed);
		EXPECT_EQ(SliderValues(s), r.values);
	}
	// A disabled slider still consumes its field: the 3 is dropped and 40 stays.
	std::vector<Slider> s(3);
	s[2].disabled = true;
	s[2].value = 40;
	ApplyTypedSliders(s, "1,2,3");
	EXPECT_EQ(SliderValues(s), "1,2,40");
}

}  // namespace
}  // namespace velmarin
