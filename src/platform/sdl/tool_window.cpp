// platform/sdl/tool_window.cpp: the tool window (the debug window) of the SDL
// back end: a second, fixed-size window under the main one. Its close box
// and clicks become DebugWindow messages; its keys never reach the game.
#include <SDL.h>

#include "platform/backend.h"

namespace velmarin::platform {
namespace {

// Keeps one extra SDL window with its own software renderer and a streaming texture, all held in a
// single shared record. Opening fills the record, presenting copies a finished frame through the
// texture, and closing empties it so that the window can be opened again. The event function picks
// out the events carrying this window's id and queues messages for the close box and left clicks.
struct ToolWindow {
	SDL_Window *window = nullptr;
	SDL_Renderer *renderer = nullptr;
	SDL_Texture *texture = nullptr;
	int width = 0, height = 0;
};

ToolWindow &T() {
	static ToolWindow t;
	return t;
}

}  // namespace

void SdlOpenToolWindow(const std::string &titleUtf8, int width, int height, int below) {
	ToolWindow &t = T();
	if (t.window) return;
	int x = SDL_WINDOWPOS_UNDEFINED, y = SDL_WINDOWPOS_UNDEFINED;
	SdlMainWindowPosition(x, y);
	y += below;
	// Moved onto the display when it would lie outside it.
	SDL_Rect bounds;
	if (SDL_GetDisplayUsableBounds(0, &bounds) == 0) {
		if (x + width > bounds.x + bounds.w) x = bounds.x + bounds.w - width;
		if (y + height > bounds.y + bounds.h) y = bounds.y + bounds.h - height;
		// The left and top edges are checked last, so they win when the window is larger than the
		// display: width 1400 on 1280 gives x = -120, then 0.
		if (x < bounds.x) x = bounds.x;
		if (y < bounds.y) y = bounds.y;
	}
	t.window = SDL_CreateWindow(titleUtf8.c_str(), x, y, width, height, SDL_WINDOW_SHOWN | SDL_WINDOW_UTILITY);
	if (!t.window) return;
	t.renderer = SDL_CreateRenderer(t.window, -1, SDL_RENDERER_SOFTWARE);
	// Without a renderer or texture the window stays open, and SdlPresentToolWindow draws nothing.
	if (t.renderer)
		t.texture = SDL_CreateTexture(t.renderer, SDL_PIXELFORMAT_BGR24, SDL_TEXTUREACCESS_STREAMING, width, height);
	t.width = width, t.height = height;
}

void SdlPresentToolWindow(const FrameView &frame) {
	ToolWindow &t = T();
	// The copy below uses the texture's size, so a frame of another size is dropped.
	if (!t.texture || frame.width != t.width || frame.height != t.height) return;
	// The frame's rows are bottom-up: upload them top-down.
	void *pixels = nullptr;
	int pitch = 0;
	if (SDL_LockTexture(t.texture, nullptr, &pixels, &pitch) != 0) return;
	// Row 0 of the texture takes the frame's row height - 1. Rows are copied singly because pitch
	// and stride may differ.
	for (int y = 0; y < t.height; ++y)
		SDL_memcpy(static_cast<uint8_t *>(pixels) + static_cast<size_t>(y) * pitch,
		           frame.pixels + static_cast<size_t>(t.height - 1 - y) * frame.stride, static_cast<size_t>(t.width) * 3);
	SDL_UnlockTexture(t.texture);
	SDL_RenderCopy(t.renderer, t.texture, nullptr, nullptr);
	SDL_RenderPresent(t.renderer);
}

void SdlCloseToolWindow() {
	ToolWindow &t = T();
	// Released in reverse order of creation, since the texture belongs to the renderer and the
	// renderer to the window.
	if (t.texture) SDL_DestroyTexture(t.texture);
	if (t.renderer) SDL_DestroyRenderer(t.renderer);
	if (t.window) SDL_DestroyWindow(t.window);
	t = ToolWindow{};
}

// True means the event was this window's and is used up, even when no message was queued for it.
bool SdlToolWindowEvent(const SDL_Event &ev) {
	ToolWindow &t = T();
	if (!t.window) return false;
	uint32_t id = SDL_GetWindowID(t.window);
	switch (ev.type) {
	case SDL_WINDOWEVENT:
		if (ev.window.windowID != id) return false;
		// The window itself stays until SdlCloseToolWindow is called.
		if (ev.window.event == SDL_WINDOWEVENT_CLOSE) QueueHostMessage(Message{MsgType::DebugWindow, kDebugWindowClosed});
		return true;
	case SDL_MOUSEBUTTONDOWN:
		if (ev.button.windowID != id) return false;
		if (ev.button.button == SDL_BUTTON_LEFT)
			QueueHostMessage(Message{MsgType::DebugWindow, kDebugWindowClick, ev.button.x, ev.button.y});
		return true;
	case SDL_MOUSEBUTTONUP: return ev.button.windowID == id;
	case SDL_MOUSEMOTION: return ev.motion.windowID == id;
	case SDL_KEYDOWN:
	case SDL_KEYUP: return ev.key.windowID == id;
	case SDL_TEXTINPUT: return ev.text.windowID == id;
	default: return false;
	}
}

}  // namespace velmarin::platform
