// platform/backend.h: what a back end provides, and the state both share.
// Internal to the platform.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/window_fit.h"

namespace velmarin::platform {

struct Backend {
	uint32_t (*nowMs)();
	void (*sleepMs)(uint32_t ms);
	void (*pumpHost)();  // moves waiting host events into the queue
	void (*createWindow)(int width, int height);
	void (*resizeWindow)(int width, int height);
	void (*showWindow)();
	void (*minimizeWindow)();
	void (*setTitle)(const std::string &titleUtf8);
	void (*present)(Rect rect);  // shows the window image's rectangle
	BoxAnswer (*messageBox)(BoxKind kind, std::string_view jsonType, const std::string &titleUtf8,
	                        const std::string &textUtf8);
	void (*stop)();
	void (*setFullScreen)(bool on);
	void (*checkTimeout)();  // throws TimeoutExit once the --timeout has passed
	Point (*mousePosition)();
	void (*warpMouse)(int x, int y);
	bool (*setCursor)(const uint8_t *rgba, int width, int height, int hotX, int hotY);  // nullptr rgba: the arrow
	uint64_t (*nowUs)() = nullptr;  // engine time in microseconds, for the audio clock
	// The sound device: opens it with the render function; false with a reason.
	bool (*openAudio)(AudioRenderFn render, void *user, std::string &reason) = nullptr;
	void (*closeAudio)() = nullptr;
};

// What the window shows: red-green-blue bytes, rows top-down, no padding.
struct WindowImage {
	int width = 0, height = 0;
	std::vector<uint8_t> rgb;
};

struct PlatformState {
	Options options;
	const Backend *backend = nullptr;
	std::deque<Message> queue;
	std::array<bool, 256> keyDown{};
	bool timerRunning = false;
	uint32_t timerPeriod = 30;
	uint32_t timerLast = 0;
	bool awaitingInput = false;
	bool pacingText = false;       // the input wait is the pacing of display text
	bool autoClickAnswers = true;  // the running input wait is one --auto-click answers
	bool inputArmed = false;       // a click trap is armed
	uint32_t awaitGeneration = 0;  // counts the starts of input waits
	uint32_t awaitStartMs = 0;
	WindowImage window;
	// Headless: the overlays a screenshot shows over the window image.
	struct HeldOverlay {
		std::vector<uint8_t> pixels;
		int width = 0, height = 0, stride = 0, x = 0, y = 0;
	};
	std::vector<HeldOverlay> overlays;
	bool stepBoxOpen = false;  // headless: until a scripted `step`
	bool toolWindowOpen = false;
	bool scriptReadsFunctionKeys = false;
};

PlatformState &State();

const Backend *HeadlessBackend();
const Backend *SdlBackend(std::string &error);  // nullptr when no display can be opened
bool SdlOpenAudio(AudioRenderFn render, void *user, std::string &reason);
void SdlCloseAudio();

// Queues a host event and keeps the key state.
void QueueHostMessage(const Message &message);
// Writes one JSON line to stdout; values are UTF-8.
void EmitJsonUtf8(std::string_view type, const std::vector<std::pair<std::string, std::string>> &fields);
// Written whole or not at all.
bool WritePng(const std::string &hostPath, const WindowImage &image);
// The screenshot key: writes what the window shows under the pictures
// folder and says where on stderr; the path, or empty when it could not.
std::string SaveScreenshotKeyPicture();
// The host's local date and time.
LocalTime HostLocalTime();
// The SDL back end's tool window (sdl/tool_window.cpp).
void SdlOpenToolWindow(const std::string &titleUtf8, int width, int height, int below);
void SdlPresentToolWindow(const FrameView &frame);
void SdlCloseToolWindow();
// The SDL back end's menu strip and overlays (sdl/menu_bar.cpp).
void SdlSetMenuStrip(const FrameView *strip, bool fullScreenOverlay);
void SdlSetOverlays(const std::vector<Overlay> &overlays);
// Draws the strip and the overlays with the renderer (an SDL_Renderer),
// scaled as the logical screen is placed in the output.
void SdlDrawMenuLayers(void *renderer, const Placement &place, bool nearest);
// The rows the strip adds above the picture in a window (0 or 20).
int SdlStripRows();
// sdl.cpp: the window takes the strip's rows (SdlStripRows) and redraws.
void SdlStripRowsChanged();
void SdlRedraw();
// sdl/text_input.cpp
void SdlStartTextInput(Rect caret);
void SdlStopTextInput();
std::string SdlTextComposition();
std::string SdlClipboardText();
// The main window's position (SDL back end).
void SdlMainWindowPosition(int &x, int &y);

// For an exit that cannot unwind (a signal, the watchdog): removes the files
// written beside their targets and the temporary folder, with
// async-signal-safe calls only.
void RemoveLeftovers();

// Before a path in the save root is handed out: the data folder is made and named once.
void NoteSaveRootWrite();
// Headless: the next `type` event's text (UTF-8), if any.
std::optional<std::string> TakeTypedText();
// Headless: the first `type`, `answer ok` or `answer cancel` left, in file order.
DialogReply HeadlessDialogReply();
// Headless: true while the reply a dialog would take (a `type`, or also
// `answer ok|cancel` unless typedOnly) comes after a timeline event still to
// come that is not an input event or `step`.
bool HeadlessDialogWaits(bool typedOnly);

}  // namespace velmarin::platform
