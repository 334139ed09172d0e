// platform/pad.cpp: game-controller input as mouse and keyboard messages.
#include "platform/pad.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/backend.h"

namespace velmarin::platform {

namespace {

constexpr int kDeadZone = 8000;        // stick values nearer the centre are no motion
constexpr int kTriggerHeld = 16384;    // a trigger past half way is held
constexpr double kPointerSpeed = 0.6;  // logical pixels per ms at full deflection

struct PadState {
	std::array<bool, 12> down{};
	std::array<int, 6> axis{};
	bool ctrlHeld = false;
	bool pointerMode = false;  // the stick moved the pointer since the last d-pad press
	bool aClicked = false;     // the A press now down was sent as a click
	uint32_t lastTickMs = 0;
	bool ticked = false;
	double px = 0, py = 0;  // the pointer with its fraction
	int lastX = 0, lastY = 0;
};

PadState &P() {
	static PadState state;
	return state;
}

std::string Upper(const std::string &s) {
	std::string out;
	for (char c : s) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
	return out;
}

void Key(int vk, bool down, int ch = 0) {
	QueueHostMessage(Message{down ? MsgType::KeyDown : MsgType::KeyUp, vk});
	if (down && ch) QueueHostMessage(Message{MsgType::Char, ch});
}

void Click(MsgType type) {
	Point p = State().backend ? State().backend->mousePosition() : Point{};
	QueueHostMessage(Message{type, 0, p.x, p.y});
}

}  // namespace

std::optional<PadButton> PadButtonByName(const std::string &name) {
	static const char *const kNames[] = {"A", "B", "X", "Y", "BACK", "START", "LB", "RB", "UP", "DOWN", "LEFT", "RIGHT"};
	std::string u = Upper(name);
	for (size_t i = 0; i < std::size(kNames); ++i)
		if (u == kNames[i]) return static_cast<PadButton>(i);
	return std::nullopt;
}

std::optional<PadAxis> PadAxisByName(const std::string &name) {
	static const char *const kNames[] = {"LEFTX", "LEFTY", "RIGHTX", "RIGHTY", "LT", "RT"};
	std::string u = Upper(name);
	for (size_t i = 0; i < std::size(kNames); ++i)
		if (u == kNames[i]) return static_cast<PadAxis>(i);
	return std::nullopt;
}

void PadButtonChanged(PadButton button, bool down) {
	PadState &p = P();
	size_t i = static_cast<size_t>(button);
	if (p.down[i] == down) return;
	p.down[i] = down;
	switch (button) {
	case PadButton::A:
		if (down) p.aClicked = p.pointerMode;
		if (p.aClicked) Click(down ? MsgType::LButtonDown : MsgType::LButtonUp);
		else Key(kVkReturn, down, '\r');
		break;
	case PadButton::B:
		Click(down ? MsgType::RButtonDown : MsgType::RButtonUp);
		break;
	case PadButton::Start:
		Key(kVkF10, down);
		break;
	case PadButton::LeftShoulder:
		Key(kVkPrior, down);
		break;
	case PadButton::RightShoulder:
		Key(kVkNext, down);
		break;
	case PadButton::Up:
	case PadButton::Down:
	case PadButton::Left:
	case PadButton::Right: {
		static const int kArrows[] = {kVkUp, kVkDown, kVkLeft, kVkRight};
		if (down) p.pointerMode = false;
		Key(kArrows[i - static_cast<size_t>(PadButton::Up)], down);
		break;
	}
	default:
		break;  // X, Y and Back have no meaning
	}
}

void PadAxisChanged(PadAxis axis, int value) {
	PadState &p = P();
	p.axis[static_cast<size_t>(axis)] = value;
	if (axis == PadAxis::RightTrigger) {
		bool held = value >= kTriggerHeld;
		if (held != p.ctrlHeld) {
			p.ctrlHeld = held;
			Key(kVkControl, held);
		}
	}
}

void PadTick(uint32_t nowMs) {
	PadState &p = P();
	uint32_t elapsed = p.ticked ? nowMs - p.lastTickMs : 0;
	p.ticked = true;
	p.lastTickMs = nowMs;
	int ax = p.axis[static_cast<size_t>(PadAxis::LeftX)], ay = p.axis[static_cast<size_t>(PadAxis::LeftY)];
	if (std::abs(ax) < kDeadZone) ax = 0;
	if (std::abs(ay) < kDeadZone) ay = 0;
	if ((!ax && !ay) || !elapsed || !State().backend) return;
	// At most 100 ms a step, so a long sleep does not throw the pointer across.
	double ms = std::min<uint32_t>(elapsed, 100);
	Point now = State().backend->mousePosition();
	// The player's mouse moved it since: start from there.
	if (now.x != p.lastX || now.y != p.lastY) p.px = now.x + 0.5, p.py = now.y + 0.5;
	const WindowImage &w = State().window;
	p.px = std::clamp(p.px + ax / 32767.0 * kPointerSpeed * ms, 0.0, std::max(0, w.width - 1) + 0.99);
	p.py = std::clamp(p.py + ay / 32767.0 * kPointerSpeed * ms, 0.0, std::max(0, w.height - 1) + 0.99);
	p.lastX = static_cast<int>(p.px);
	p.lastY = static_cast<int>(p.py);
	p.pointerMode = true;
	if (p.lastX != now.x || p.lastY != now.y) State().backend->warpMouse(p.lastX, p.lastY);
}

void PadReleaseAll() {
	for (size_t i = 0; i < P().down.size(); ++i)
		if (P().down[i]) PadButtonChanged(static_cast<PadButton>(i), false);
	for (size_t i = 0; i < P().axis.size(); ++i) PadAxisChanged(static_cast<PadAxis>(i), 0);
}

}  // namespace velmarin::platform
