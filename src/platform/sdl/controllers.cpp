// platform/sdl/controllers.cpp: SDL's game controllers, plugged in or out
// while playing, as the pad mapping's buttons and axes (platform/pad.h).
#include <cstdio>
#include <vector>

#include "platform/pad.h"
#include "platform/sdl/sdl_internal.h"

namespace velmarin::platform {
namespace {

// Holds the handles that OpenDevice opened; each must be closed once, on removal or in
// SdlCloseControllers.
std::vector<SDL_GameController *> &Open() {
	static std::vector<SDL_GameController *> open;
	return open;
}

// `index` is a place in SDL's current device list and can shift as devices come and go. The
// instance ID stays with a controller while it is connected, so duplicates are found by ID.
void OpenDevice(int index) {
	if (!SDL_IsGameController(index)) return;
	SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
	// SDL also queues an added event for controllers present at start, which SdlOpenControllers
	// has already opened. Without this check they would be listed twice.
	for (SDL_GameController *c : Open())
		if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return;
	SDL_GameController *c = SDL_GameControllerOpen(index);
	if (!c) return;
	Open().push_back(c);
	const char *name = SDL_GameControllerName(c);
	std::fprintf(stderr, "velmarin: game controller connected: %s\n", name ? name : "unnamed");
}

// Buttons with no pad counterpart, such as the guide button and the stick clicks, give nullopt,
// and SdlControllerEvent drops them.
std::optional<PadButton> ButtonOf(uint8_t b) {
	switch (b) {
	case SDL_CONTROLLER_BUTTON_A:
		return PadButton::A;
	case SDL_CONTROLLER_BUTTON_B:
		return PadButton::B;
	case SDL_CONTROLLER_BUTTON_X:
		return PadButton::X;
	case SDL_CONTROLLER_BUTTON_Y:
		return PadButton::Y;
	case SDL_CONTROLLER_BUTTON_BACK:
		return PadButton::Back;
	case SDL_CONTROLLER_BUTTON_START:
		return PadButton::Start;
	case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
		return PadButton::LeftShoulder;
	case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
		return PadButton::RightShoulder;
	case SDL_CONTROLLER_BUTTON_DPAD_UP:
		return PadButton::Up;
	case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
		return PadButton::Down;
	case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
		return PadButton::Left;
	case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
		return PadButton::Right;
	default:
		return std::nullopt;
	}
}

std::optional<PadAxis> AxisOf(uint8_t a) {
	switch (a) {
	case SDL_CONTROLLER_AXIS_LEFTX:
		return PadAxis::LeftX;
	case SDL_CONTROLLER_AXIS_LEFTY:
		return PadAxis::LeftY;
	case SDL_CONTROLLER_AXIS_RIGHTX:
		return PadAxis::RightX;
	case SDL_CONTROLLER_AXIS_RIGHTY:
		return PadAxis::RightY;
	case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
		return PadAxis::LeftTrigger;
	case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
		return PadAxis::RightTrigger;
	default:
		return std::nullopt;
	}
}

}  // namespace

void SdlOpenControllers() {
	// Without the controller subsystem the game plays with mouse and keyboard.
	if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
	for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenDevice(i);
}

// True means the event is consumed, even when its button or axis is not mapped, so SPumpHost goes
// on to the next one.
bool SdlControllerEvent(const SDL_Event &ev) {
	switch (ev.type) {
	case SDL_CONTROLLERDEVICEADDED:
		// For an added device `which` is a device index; in the removed event below it is an
		// instance ID.
		OpenDevice(ev.cdevice.which);
		return true;
	case SDL_CONTROLLERDEVICEREMOVED: {
		std::vector<SDL_GameController *> &open = Open();
		for (size_t i = 0; i < open.size(); ++i) {
			if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open[i])) != ev.cdevice.which) continue;
			SDL_GameControllerClose(open[i]);
			open.erase(open.begin() + static_cast<long>(i));
			std::fprintf(stderr, "velmarin: game controller disconnected\n");
			// Nothing stays held by a controller that is gone.
			PadReleaseAll();
			break;
		}
		return true;
	}
	case SDL_CONTROLLERBUTTONDOWN:
	case SDL_CONTROLLERBUTTONUP:
		if (std::optional<PadButton> b = ButtonOf(ev.cbutton.button))
			PadButtonChanged(*b, ev.type == SDL_CONTROLLERBUTTONDOWN);
		return true;
	case SDL_CONTROLLERAXISMOTION:
		// The raw SDL value is passed on: sticks run from -32768 to 32767, triggers from 0 to
		// 32767.
		if (std::optional<PadAxis> a = AxisOf(ev.caxis.axis)) PadAxisChanged(*a, ev.caxis.value);
		return true;
	default:
		return false;
	}
}

// SStop calls this before SDL_Quit, while the handles are still valid. Clearing the list makes a
// second call do nothing.
void SdlCloseControllers() {
	for (SDL_GameController *c : Open()) SDL_GameControllerClose(c);
	Open().clear();
}

}  // namespace velmarin::platform
