// The window back end's game controllers with no pad at hand: SDL's virtual
// joystick on SDL's dummy video driver, made a game controller by a mapping
// in SDL_GAMECONTROLLERCONFIG (deliberately not in SDL's button order, so the
// mapping is what names the buttons), plugged in and out while the back end
// runs. Each mapped button, the d-pad (a hat), the stick and the triggers are
// moved, and the messages the platform queues are the ones the headless `pad`
// and `padaxis` events give.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace velmarin::platform {
namespace {

// Raw buttons 0..9, axes 0..5, one hat.
constexpr int kButtons = 10, kAxes = 6;
// Raw button numbers as the mapping names them.
constexpr int kRawA = 3, kRawB = 2, kRawX = 1, kRawY = 0, kRawBack = 4, kRawStart = 6, kRawRb = 7, kRawLb = 8;
constexpr int kRawLeftX = 0, kRawLeftY = 1, kRawRt = 4, kRawLt = 5;
constexpr const char *kPadName = "Velmarin test pad";

SDL_VirtualJoystickDesc Desc() {
	SDL_VirtualJoystickDesc d{};
	d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
	d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
	d.naxes = kAxes;
	d.nbuttons = kButtons;
	d.nhats = 1;
	d.vendor_id = 0x1209;
	d.product_id = 0x7e57;
	d.name = "velmarin virtual joystick";
	return d;
}

// The virtual joystick's GUID, read from one attached and detached again.
std::string VirtualGuid() {
	if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return "";
	SDL_VirtualJoystickDesc d = Desc();
	int index = SDL_JoystickAttachVirtualEx(&d);
	std::string out;
	if (index >= 0) {
		char text[33];
		SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), text, sizeof text);
		out = text;
		SDL_JoystickDetachVirtual(index);
	}
	SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
	return out;
}

std::string Describe(const Message &m) {
	static const char *const kNames[] = {"KeyDown",   "KeyUp",     "Char",       "LButtonDown", "LButtonUp", "RButtonDown",
	                                     "RButtonUp", "MouseMove", "MouseWheel", "Command",     "Close",     "Timer"};
	size_t t = static_cast<size_t>(m.type);
	std::string name = t < std::size(kNames) ? kNames[t] : "type " + std::to_string(t);
	bool at = m.type >= MsgType::LButtonDown && m.type <= MsgType::MouseMove;
	return name + (at ? " " + std::to_string(m.x) + "," + std::to_string(m.y) : " " + std::to_string(m.param));
}

class SdlPad : public testing::Test {
protected:
	void SetUp() override {
		// SDL_VIDEODRIVER=x11 under a display server tries the same with a real window.
		setenv("SDL_VIDEODRIVER", "dummy", 0);
		setenv("SDL_AUDIODRIVER", "dummy", 1);
		// The dummy driver's window never has the keyboard focus, without which SDL drops a pad's input.
		setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
		std::string guid = VirtualGuid();
		ASSERT_EQ(guid.size(), 32u) << SDL_GetError();
		std::string mapping = guid + "," + kPadName +
		                      ",a:b3,b:b2,x:b1,y:b0,back:b4,guide:b5,start:b6,rightshoulder:b7,leftshoulder:b8,"
		                      "dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a2,righty:a3,"
		                      "righttrigger:+a4,lefttrigger:+a5,";
		setenv("SDL_GAMECONTROLLERCONFIG", mapping.c_str(), 1);
		if (plugInFirst_) {
			PlugIn();
			testing::internal::CaptureStderr();
		}
		Options options;
		std::string error;
		bool started = Start(options, error);
		if (started) {
			started_ = true;
			CreateMainWindow(320, 240);
			ShowMainWindow();
			Drain();
		}
		if (plugInFirst_) saidAtStart_ = testing::internal::GetCapturedStderr();
		ASSERT_TRUE(started) << error;
	}
	void TearDown() override {
		// Unplugged and seen so, nothing stays held for the next test.
		if (index_ >= 0) {
			testing::internal::CaptureStderr();
			Unplug();
			Drain();
			testing::internal::GetCapturedStderr();
		}
		if (started_) Stop();
		for (; joystickInits_ > 0; --joystickInits_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
		unsetenv("SDL_GAMECONTROLLERCONFIG");
	}

	// Plugs the pad in (while the back end runs, or before it starts).
	void PlugIn() {
		SDL_VirtualJoystickDesc d = Desc();
		if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) FAIL() << SDL_GetError();
		++joystickInits_;
		index_ = SDL_JoystickAttachVirtualEx(&d);
		ASSERT_GE(index_, 0) << SDL_GetError();
		joystick_ = SDL_JoystickOpen(index_);
		ASSERT_NE(joystick_, nullptr) << SDL_GetError();
		if (started_) Drain();
	}
	void Unplug() {
		SDL_JoystickClose(joystick_);
		joystick_ = nullptr;
		SDL_JoystickDetachVirtual(index_);
		index_ = -1;
	}

	// Every message the platform queues from the host's events now.
	std::vector<std::string> Drain() {
		std::vector<std::string> out;
		Message m;
		while (TakeMessage(m)) out.push_back(Describe(m));
		return out;
	}
	std::vector<std::string> Press(int raw) {
		SDL_JoystickSetVirtualButton(joystick_, raw, SDL_PRESSED);
		std::vector<std::string> out = Drain();
		SDL_JoystickSetVirtualButton(joystick_, raw, SDL_RELEASED);
		for (const std::string &s : Drain()) out.push_back(s);
		return out;
	}
	std::vector<std::string> Axis(int raw, int16_t value) {
		SDL_JoystickSetVirtualAxis(joystick_, raw, value);
		return Drain();
	}

	bool plugInFirst_ = false;  // plugged in before the back end starts
	bool started_ = false;
	std::string saidAtStart_;
	int index_ = -1;
	int joystickInits_ = 0;
	SDL_Joystick *joystick_ = nullptr;
};

using Lines = std::vector<std::string>;

Lines Sorted(Lines lines) {
	std::sort(lines.begin(), lines.end());
	return lines;
}

TEST_F(SdlPad, PluggedInWhilePlayingItBecomesAControllerByTheMappingItsName) {
	testing::internal::CaptureStderr();
	PlugIn();
	std::string said = testing::internal::GetCapturedStderr();
	EXPECT_EQ(said, std::string("velmarin: game controller connected: ") + kPadName + "\n");
	EXPECT_EQ(SDL_NumJoysticks(), 1);
	EXPECT_TRUE(SDL_IsGameController(index_));
}

class SdlPadAtStart : public SdlPad {
protected:
	SdlPadAtStart() { plugInFirst_ = true; }
};

TEST_F(SdlPadAtStart, PluggedInBeforeTheWindowOpensItIsOpenedOnceAndWorks) {
	EXPECT_EQ(saidAtStart_, std::string("velmarin: game controller connected: ") + kPadName + "\n");
	EXPECT_EQ(Press(kRawStart), (Lines{"KeyDown 121", "KeyUp 121"}));
	EXPECT_EQ(Axis(kRawRt, 32767), Lines{"KeyDown 17"});
}

TEST_F(SdlPad, EachMappedButtonQueuesTheHeadlessPadMessages) {
	PlugIn();
	WarpMouse(100, 80);
	// The d-pad used last: A is Enter, not a click.
	SDL_JoystickSetVirtualHat(joystick_, 0, SDL_HAT_UP);
	Drain();
	SDL_JoystickSetVirtualHat(joystick_, 0, SDL_HAT_CENTERED);
	Drain();
	Point p = MousePosition();
	std::string at = std::to_string(p.x) + "," + std::to_string(p.y);
	struct Row {
		const char *name;
		int raw;
		Lines expected;
	} rows[] = {
	    {"A", kRawA, {"KeyDown 13", "Char 13", "KeyUp 13"}},
	    {"B", kRawB, {"RButtonDown " + at, "RButtonUp " + at}},
	    {"Start", kRawStart, {"KeyDown 121", "KeyUp 121"}},
	    {"LB", kRawLb, {"KeyDown 33", "KeyUp 33"}},
	    {"RB", kRawRb, {"KeyDown 34", "KeyUp 34"}},
	    {"X", kRawX, {}},
	    {"Y", kRawY, {}},
	    {"Back", kRawBack, {}},
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(r.name);
		EXPECT_EQ(Press(r.raw), r.expected);
	}
}

TEST_F(SdlPad, TheDpadIsTheArrowKeys) {
	PlugIn();
	struct Row {
		uint8_t hat;
		Lines expected;
	} rows[] = {
	    {SDL_HAT_UP, {"KeyDown 38", "KeyUp 38"}},
	    {SDL_HAT_DOWN, {"KeyDown 40", "KeyUp 40"}},
	    {SDL_HAT_LEFT, {"KeyDown 37", "KeyUp 37"}},
	    {SDL_HAT_RIGHT, {"KeyDown 39", "KeyUp 39"}},
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(static_cast<int>(r.hat));
		SDL_JoystickSetVirtualHat(joystick_, 0, r.hat);
		Lines got = Drain();
		SDL_JoystickSetVirtualHat(joystick_, 0, SDL_HAT_CENTERED);
		for (const std::string &s : Drain()) got.push_back(s);
		EXPECT_EQ(got, r.expected);
	}
}

TEST_F(SdlPad, TheRightTriggerHeldPastHalfWayIsCtrlAndTheLeftOneNothing) {
	PlugIn();
	EXPECT_EQ(Axis(kRawRt, 10000), Lines{});
	EXPECT_EQ(Axis(kRawRt, 20000), Lines{"KeyDown 17"});
	EXPECT_TRUE(KeyIsDown(kVkControl));
	EXPECT_EQ(Axis(kRawRt, 32767), Lines{});
	EXPECT_EQ(Axis(kRawRt, 0), Lines{"KeyUp 17"});
	EXPECT_FALSE(KeyIsDown(kVkControl));
	EXPECT_EQ(Axis(kRawLt, 32767), Lines{});
	EXPECT_EQ(Axis(kRawLt, 0), Lines{});
}

TEST_F(SdlPad, TheLeftStickMovesThePointerAndAThenClicksWhereItIs) {
	PlugIn();
	WarpMouse(100, 80);
	Drain();
	ASSERT_EQ(MousePosition().x, 100);
	ASSERT_EQ(MousePosition().y, 80);
	SDL_JoystickSetVirtualAxis(joystick_, kRawLeftX, 32767);
	SDL_JoystickSetVirtualAxis(joystick_, kRawLeftY, -32768);
	for (int i = 0; i < 10; ++i) {
		Drain();
		SDL_Delay(10);
	}
	SDL_JoystickSetVirtualAxis(joystick_, kRawLeftX, 0);
	SDL_JoystickSetVirtualAxis(joystick_, kRawLeftY, 0);
	Lines moved = Drain();
	Point p = MousePosition();
	// 0.6 logical pixels a millisecond at full deflection: right and up.
	EXPECT_GT(p.x, 130);
	EXPECT_LT(p.y, 50);
	EXPECT_GE(p.y, 0);
	// The window saw the pointer go there.
	ASSERT_FALSE(moved.empty());
	std::string at = std::to_string(p.x) + "," + std::to_string(p.y);
	EXPECT_EQ(moved.back(), "MouseMove " + at);
	EXPECT_EQ(Press(kRawA), (Lines{"LButtonDown " + at, "LButtonUp " + at}));
	// A d-pad press makes A Enter again.
	SDL_JoystickSetVirtualHat(joystick_, 0, SDL_HAT_DOWN);
	Drain();
	SDL_JoystickSetVirtualHat(joystick_, 0, SDL_HAT_CENTERED);
	Drain();
	EXPECT_EQ(Press(kRawA), (Lines{"KeyDown 13", "Char 13", "KeyUp 13"}));
}

TEST_F(SdlPad, UnpluggedWhileHeldEverythingIsLetGoAndPluggedInAgainItWorks) {
	PlugIn();
	SDL_JoystickSetVirtualButton(joystick_, kRawLb, SDL_PRESSED);
	SDL_JoystickSetVirtualAxis(joystick_, kRawRt, 32767);
	EXPECT_EQ(Sorted(Drain()), (Lines{"KeyDown 17", "KeyDown 33"}));
	testing::internal::CaptureStderr();
	Unplug();
	Lines released = Drain();
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "velmarin: game controller disconnected\n");
	// SDL lets the unplugged pad's axes and buttons go itself (axes first), the
	// engine then whatever is still held: each is let go once.
	EXPECT_EQ(Sorted(released), (Lines{"KeyUp 17", "KeyUp 33"}));
	EXPECT_FALSE(KeyIsDown(kVkControl));
	EXPECT_FALSE(KeyIsDown(kVkPrior));
	PlugIn();
	EXPECT_EQ(Press(kRawRb), (Lines{"KeyDown 34", "KeyUp 34"}));
	EXPECT_EQ(Axis(kRawRt, 32767), Lines{"KeyDown 17"});
	EXPECT_EQ(Axis(kRawRt, 0), Lines{"KeyUp 17"});
}

}  // namespace
}  // namespace velmarin::platform
