// platform/sdl/sdl.cpp: the window back end over SDL2.
//
// The window keeps the engine's logical screen size; the player may resize it
// and the picture is scaled with its aspect ratio kept (letterboxed), mouse
// positions mapped back to the logical screen by SDL.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>

#include "platform/backend.h"

namespace velmarin::platform {

bool SdlToolWindowEvent(const SDL_Event &ev);
bool SdlTextInputEvent(const SDL_Event &ev);

namespace {

struct SdlState {
	SDL_Window *window = nullptr;
	SDL_Renderer *renderer = nullptr;
	SDL_Texture *texture = nullptr;
	int width = 0, height = 0;
	bool timedOut = false;
	SDL_Cursor *cursor = nullptr;
};

SdlState &S() {
	static SdlState state;
	return state;
}

void CheckTimeout() {
	uint32_t limit = State().options.timeoutMs;
	if (limit && !S().timedOut && SDL_GetTicks() >= limit) {
		S().timedOut = true;
		throw TimeoutExit{};
	}
}

uint32_t SNowMs() { return SDL_GetTicks(); }
uint64_t SNowUs() { return static_cast<uint64_t>(SDL_GetTicks64()) * 1000; }

void SSleepMs(uint32_t ms) {
	SDL_Delay(ms);
	CheckTimeout();
}

int VirtualKey(SDL_Keycode k) {
	switch (k) {
	case SDLK_RETURN: case SDLK_KP_ENTER: return kVkReturn;
	case SDLK_SPACE: return kVkSpace;
	case SDLK_ESCAPE: return kVkEscape;
	case SDLK_TAB: return kVkTab;
	case SDLK_BACKSPACE: return kVkBack;
	case SDLK_UP: return kVkUp;
	case SDLK_DOWN: return kVkDown;
	case SDLK_LEFT: return kVkLeft;
	case SDLK_RIGHT: return kVkRight;
	case SDLK_PAGEUP: return kVkPrior;
	case SDLK_PAGEDOWN: return kVkNext;
	case SDLK_HOME: return kVkHome;
	case SDLK_END: return kVkEnd;
	case SDLK_INSERT: return kVkInsert;
	case SDLK_DELETE: return kVkDelete;
	case SDLK_LCTRL: case SDLK_RCTRL: return kVkControl;
	case SDLK_LSHIFT: case SDLK_RSHIFT: return kVkShift;
	case SDLK_LALT: case SDLK_RALT: return kVkMenu;
	default: break;
	}
	if (k >= SDLK_F1 && k <= SDLK_F12) return kVkF1 + (k - SDLK_F1);
	if (k >= 'a' && k <= 'z') return k - 32;
	if (k >= '0' && k <= '9') return k;
	return 0;
}

// The character a key press types, as the window's character message carries it.
int CharacterOf(SDL_Keycode k) {
	if (k == SDLK_RETURN || k == SDLK_KP_ENTER) return '\r';
	if (k == SDLK_SPACE) return ' ';
	if (k == SDLK_ESCAPE) return 0x1B;
	if (k == SDLK_TAB) return '\t';
	if ((k >= 'a' && k <= 'z') || (k >= '0' && k <= '9')) return static_cast<int>(k);
	return 0;
}

void Redraw() {
	SdlState &s = S();
	if (!s.renderer) return;
	SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
	SDL_RenderClear(s.renderer);
	// The menu strip's rows sit above the picture in a window.
	SDL_Rect picture{0, SdlStripRows(), s.width, s.height};
	if (s.texture) SDL_RenderCopy(s.renderer, s.texture, nullptr, &picture);
	SdlDrawMenuLayers(s.renderer);
	SDL_RenderPresent(s.renderer);
}

void SPumpHost() {
	CheckTimeout();
	SDL_Event ev;
	while (SDL_PollEvent(&ev)) {
		if (SdlToolWindowEvent(ev)) continue;
		if (SdlTextInputEvent(ev)) continue;
		switch (ev.type) {
		case SDL_QUIT: QueueHostMessage(Message{MsgType::Close}); break;
		case SDL_WINDOWEVENT:
			if (ev.window.event == SDL_WINDOWEVENT_CLOSE) QueueHostMessage(Message{MsgType::Close});
			else if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
				Redraw();
			break;
		case SDL_KEYDOWN:
		case SDL_KEYUP: {
			int vk = VirtualKey(ev.key.keysym.sym);
			if (!vk) break;
			bool down = ev.type == SDL_KEYDOWN;
			// Alt+Enter is the window's accelerator for switching full screen.
			if (down && vk == kVkReturn && (ev.key.keysym.mod & KMOD_ALT)) {
				QueueHostMessage(Message{MsgType::Command, 40029});
				break;
			}
			QueueHostMessage(Message{down ? MsgType::KeyDown : MsgType::KeyUp, vk});
			int ch = down ? CharacterOf(ev.key.keysym.sym) : 0;
			if (ch) QueueHostMessage(Message{MsgType::Char, ch});
			break;
		}
		case SDL_MOUSEBUTTONDOWN:
		case SDL_MOUSEBUTTONUP: {
			bool down = ev.type == SDL_MOUSEBUTTONDOWN;
			MsgType t;
			if (ev.button.button == SDL_BUTTON_LEFT) t = down ? MsgType::LButtonDown : MsgType::LButtonUp;
			else if (ev.button.button == SDL_BUTTON_RIGHT) t = down ? MsgType::RButtonDown : MsgType::RButtonUp;
			else break;
			QueueHostMessage(Message{t, 0, ev.button.x, ev.button.y - SdlStripRows()});
			break;
		}
		case SDL_MOUSEMOTION:
			QueueHostMessage(Message{MsgType::MouseMove, 0, ev.motion.x, ev.motion.y - SdlStripRows()});
			break;
		case SDL_MOUSEWHEEL: QueueHostMessage(Message{MsgType::MouseWheel, ev.wheel.y * 120}); break;
		default: break;
		}
	}
}

void MakeTexture(int width, int height) {
	SdlState &s = S();
	if (s.texture) SDL_DestroyTexture(s.texture);
	s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, width, height);
	SDL_RenderSetLogicalSize(s.renderer, width, height + SdlStripRows());
	SDL_RenderSetIntegerScale(s.renderer, State().options.integerScale ? SDL_TRUE : SDL_FALSE);
	s.width = width;
	s.height = height;
}

void SCreateWindow(int width, int height) {
	SdlState &s = S();
	s.window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
	                            SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
	if (!s.window) {
		std::fprintf(stderr, "velmarin: cannot create the window: %s\n", SDL_GetError());
		return;
	}
	SDL_SetWindowMinimumSize(s.window, width / 2, height / 2);
	// Text input only while an edit line has the focus: characters come from key presses.
	SDL_StopTextInput();
	s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_PRESENTVSYNC);
	if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
	MakeTexture(width, height);
}

void SResizeWindow(int width, int height) {
	SdlState &s = S();
	if (!s.window) return;
	SDL_SetWindowSize(s.window, width, height + SdlStripRows());
	SDL_SetWindowPosition(s.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
	MakeTexture(width, height);
	Redraw();
}

void SShowWindow() {
	if (S().window) SDL_ShowWindow(S().window);
	Redraw();
}

void SMinimizeWindow() {
	if (S().window) SDL_MinimizeWindow(S().window);
}

void SSetTitle(const std::string &title) {
	if (S().window) SDL_SetWindowTitle(S().window, title.c_str());
}

void SPresent(Rect r) {
	SdlState &s = S();
	const WindowImage &w = State().window;
	if (!s.texture || w.width != s.width || w.height != s.height) return;
	SDL_Rect rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
	SDL_UpdateTexture(s.texture, &rect, w.rgb.data() + (static_cast<size_t>(r.top) * w.width + r.left) * 3,
	                  w.width * 3);
	Redraw();
}

BoxAnswer SMessageBox(BoxKind kind, std::string_view, const std::string &title, const std::string &text) {
	SDL_MessageBoxButtonData buttons[2];
	int count = 1;
	if (kind == BoxKind::Ok) {
		buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
		              static_cast<int>(BoxAnswer::Ok), "OK"};
	} else {
		bool yesNo = kind == BoxKind::YesNo;
		// SDL lays the buttons out from the right on some systems; keep the usual order.
		buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, static_cast<int>(yesNo ? BoxAnswer::Yes : BoxAnswer::Ok),
		              yesNo ? "\xE3\x81\xAF\xE3\x81\x84" : "OK"};
		buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, static_cast<int>(yesNo ? BoxAnswer::No : BoxAnswer::Cancel),
		              yesNo ? "\xE3\x81\x84\xE3\x81\x84\xE3\x81\x88" : "\xE3\x82\xAD\xE3\x83\xA3\xE3\x83\xB3\xE3\x82\xBB\xE3\x83\xAB"};
		count = 2;
	}
	SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION, S().window, title.c_str(), text.c_str(), count, buttons, nullptr};
	int pressed = -1;
	if (SDL_ShowMessageBox(&data, &pressed) != 0) {
		std::fprintf(stderr, "velmarin: cannot show a message box (%s): %s: %s\n", SDL_GetError(), title.c_str(),
		             text.c_str());
		pressed = -1;
	}
	if (pressed < 0)
		return kind == BoxKind::Ok ? BoxAnswer::Ok : kind == BoxKind::YesNo ? BoxAnswer::No : BoxAnswer::Cancel;
	return static_cast<BoxAnswer>(pressed);
}

void SStop() {
	SdlState &s = S();
	if (s.cursor) SDL_FreeCursor(s.cursor);
	if (s.texture) SDL_DestroyTexture(s.texture);
	if (s.renderer) SDL_DestroyRenderer(s.renderer);
	if (s.window) SDL_DestroyWindow(s.window);
	s = SdlState{};
	SDL_Quit();
}

void SSetFullScreen(bool on) {
	if (!S().window) return;
	SDL_SetWindowFullscreen(S().window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
	SdlStripRowsChanged();
}

// The pointer through the letterbox scale: the desktop's pointer less the
// window's position, then window to logical coordinates.
Point SMousePosition() {
	SdlState &s = S();
	if (!s.window || !s.renderer) return Point{};
	int gx = 0, gy = 0, wx = 0, wy = 0;
	SDL_GetGlobalMouseState(&gx, &gy);
	SDL_GetWindowPosition(s.window, &wx, &wy);
	float lx = 0, ly = 0;
	SDL_RenderWindowToLogical(s.renderer, gx - wx, gy - wy, &lx, &ly);
	// The menu strip's rows above the picture are not the picture's.
	return Point{static_cast<int>(std::floor(lx)), static_cast<int>(std::floor(ly)) - SdlStripRows()};
}

// Aims at the logical pixel's centre, so the position reads back exactly.
void SWarpMouse(int x, int y) {
	SdlState &s = S();
	if (!s.window || !s.renderer) return;
	int wx = 0, wy = 0;
	y += SdlStripRows();  // the picture starts below the menu strip
	SDL_RenderLogicalToWindow(s.renderer, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, &wx, &wy);
	// The window pixel is whole: step it until it maps back into the logical pixel.
	for (int i = 0; i < 4; ++i) {
		float lx = 0, ly = 0;
		SDL_RenderWindowToLogical(s.renderer, wx, wy, &lx, &ly);
		int rx = static_cast<int>(std::floor(lx)), ry = static_cast<int>(std::floor(ly));
		if (rx == x && ry == y) break;
		wx += rx < x ? 1 : rx > x ? -1 : 0;
		wy += ry < y ? 1 : ry > y ? -1 : 0;
	}
	SDL_WarpMouseInWindow(s.window, wx, wy);
}

// The cursor scaled by the window's whole factor (nearest pixel).
bool SSetCursor(const uint8_t *rgba, int width, int height, int hotX, int hotY) {
	SdlState &s = S();
	if (!rgba) {
		SDL_SetCursor(SDL_GetDefaultCursor());
		if (s.cursor) SDL_FreeCursor(s.cursor);
		s.cursor = nullptr;
		return true;
	}
	int factor = 1;
	if (s.window && s.width > 0 && s.height > 0) {
		int ww = 0, wh = 0;
		SDL_GetWindowSize(s.window, &ww, &wh);
		factor = std::max(1, std::min(ww / s.width, wh / s.height));
	}
	SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormat(0, width * factor, height * factor, 32, SDL_PIXELFORMAT_RGBA32);
	if (!surface) return false;
	for (int y = 0; y < height * factor; ++y) {
		uint8_t *row = static_cast<uint8_t *>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
		for (int x = 0; x < width * factor; ++x)
			std::memcpy(row + 4 * x, rgba + (static_cast<size_t>(y / factor) * width + x / factor) * 4, 4);
	}
	SDL_Cursor *cursor = SDL_CreateColorCursor(surface, hotX * factor, hotY * factor);
	SDL_FreeSurface(surface);
	if (!cursor) return false;
	SDL_SetCursor(cursor);
	if (s.cursor) SDL_FreeCursor(s.cursor);
	s.cursor = cursor;
	return true;
}

const Backend kSdl = {SNowMs,          SSleepMs,  SPumpHost, SCreateWindow, SResizeWindow, SShowWindow,
                      SMinimizeWindow, SSetTitle, SPresent,  SMessageBox,   SStop,       SSetFullScreen,
                      CheckTimeout,    SMousePosition,  SWarpMouse, SSetCursor,   SNowUs,
                      SdlOpenAudio,    SdlCloseAudio};

}  // namespace

const Backend *SdlBackend(std::string &error) {
	if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
		error = std::string("cannot open a display: ") + SDL_GetError();
		return nullptr;
	}
	SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
	return &kSdl;
}

void SdlStripRowsChanged() {
	SdlState &s = S();
	if (!s.window) return;
	if (!(SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP))
		SDL_SetWindowSize(s.window, s.width, s.height + SdlStripRows());
	SDL_RenderSetLogicalSize(s.renderer, s.width, s.height + SdlStripRows());
	Redraw();
}

void SdlRedraw() { Redraw(); }

void SdlMainWindowPosition(int &x, int &y) {
	if (S().window) SDL_GetWindowPosition(S().window, &x, &y);
}

}  // namespace velmarin::platform
