// platform/sdl/sdl.cpp: the window back end over SDL2.
//
// The logical screen (the picture and the menu strip's rows) is scaled into
// the window with its aspect kept: at start by the largest whole factor that
// fits the desktop (or as asked, or as the player left it last time), then as
// the player resizes. The picture is drawn at the drawable's pixel density and
// mouse positions are mapped back through the same placement.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/backend.h"
#include "platform/pad.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/window_settings.h"

namespace velmarin::platform {

// Runs the game's window through the function table kSdl, which SdlBackend hands out once SDL has
// started. The functions share one state: window, renderer, picture texture and logical picture
// size. SPumpHost turns SDL events into queued engine messages, while SPresent copies changed
// pixels into the texture and Redraw composes picture and menu layers. The logical screen is the
// picture plus SdlStripRows() rows, so a change in that count must go through SdlStripRowsChanged.
// SdlBackend must succeed before SCreateWindow is called, and SStop ends it all.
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
	ScaleFilter filter = ScaleFilter::Auto;
	Placement place;             // where the logical screen was drawn last
	int factor = 1;              // the whole factor the window keeps while the strip comes and goes
	std::optional<Size> kept;    // a client size kept instead (--window, remembered, the player's)
	Size placed;                 // the client size the engine set last
	uint32_t placedAtMs = 0;     // when it placed the window last
	bool playerChanged = false;  // the player resized or moved the window
	std::string settingsPath;
	std::optional<WindowSettings> remembered;
};

SdlState &S() {
	static SdlState state;
	return state;
}

// Ends a run that has a time limit by throwing TimeoutExit; a limit of 0 means none. The mark is
// set before the throw, so sleeping or pumping again while the exit is handled does not throw a
// second time.
void CheckTimeout() {
	uint32_t limit = State().options.timeoutMs;
	if (limit && !S().timedOut && SDL_GetTicks() >= limit) {
		S().timedOut = true;
		throw TimeoutExit{};
	}
}

uint32_t SNowMs() { return SDL_GetTicks(); }
// Counts in whole milliseconds, so the result moves in steps of 1000.
uint64_t SNowUs() { return static_cast<uint64_t>(SDL_GetTicks64()) * 1000; }

// The delay is not cut short by the limit, which is tested only after the full sleep.
void SSleepMs(uint32_t ms) {
	SDL_Delay(ms);
	CheckTimeout();
}

// Returns 0 for a key without a code, and SPumpHost then drops the event.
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
	// SDL names letter keys by their lower-case character: 'a' (97) becomes 65, the code of 'A'.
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

Size LogicalScreen() { return Size{S().width, S().height + SdlStripRows()}; }

void Redraw() {
	SdlState &s = S();
	if (!s.renderer) return;
	SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
	SDL_RenderClear(s.renderer);
	Size out;
	if (SDL_GetRendererOutputSize(s.renderer, &out.w, &out.h) != 0) return;
	s.place = PlaceScreen(out, LogicalScreen(), s.filter);
	bool nearest = NearestSampling(s.place, s.filter);
	// The menu strip's rows sit above the picture in a window.
	SDL_FRect picture = SdlPlaceRect(s.place, 0, SdlStripRows(), s.width, s.height);
	if (s.texture) {
		SDL_SetTextureScaleMode(s.texture, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
		SDL_RenderCopyF(s.renderer, s.texture, nullptr, &picture);
	}
	SdlDrawMenuLayers(s.renderer, s.place, nearest);
	SDL_RenderPresent(s.renderer);
}

// Window points to output pixels: the drawable's density.
void PointsPerPixel(double &rx, double &ry) {
	SdlState &s = S();
	int ww = 0, wh = 0, ow = 0, oh = 0;
	SDL_GetWindowSize(s.window, &ww, &wh);
	SDL_GetRendererOutputSize(s.renderer, &ow, &oh);
	rx = ww > 0 && ow > 0 ? static_cast<double>(ow) / ww : 1.0;
	ry = wh > 0 && oh > 0 ? static_cast<double>(oh) / wh : 1.0;
}

// The logical client position under window point (wx, wy): the point's
// centre through the placement, less the strip's rows.
void WindowToClient(int wx, int wy, int &cx, int &cy) {
	SdlState &s = S();
	if (!s.window || !s.renderer) {
		cx = wx, cy = wy;
		return;
	}
	double rx, ry;
	PointsPerPixel(rx, ry);
	int lx, ly;
	OutputToLogical(s.place, (wx + 0.5) * rx, (wy + 0.5) * ry, lx, ly);
	cx = lx;
	cy = ly - SdlStripRows();
}

// The window's client size for a logical screen, as asked or remembered or fitted.
Size ChooseClientSize() {
	SdlState &s = S();
	const Options &o = State().options;
	Size logical = LogicalScreen();
	if (s.kept) return *s.kept;
	SDL_Rect usable{0, 0, 1024, 768};
	int display = s.window ? std::max(0, SDL_GetWindowDisplayIndex(s.window)) : 0;
	if (SDL_GetDisplayUsableBounds(display, &usable) != 0) SDL_GetDisplayBounds(display, &usable);
	SizeRequest request;
	request.window = Size{o.windowW, o.windowH};
	request.scale = o.scale;
	if (s.remembered && s.remembered->logical == Size{s.width, s.height}) request.remembered = s.remembered->size;
	// The menu bar's rows are always counted in the fit, whether shown yet or not.
	s.factor = request.scale > 0 ? request.scale
	                             : StartFactor(Size{s.width, s.height + kMenuStripHeight}, Size{usable.w, usable.h});
	Size fitted = StartWindowSize(Size{logical.w, logical.h}, Size{usable.w, usable.h}, request);
	if (request.scale <= 0 && !(request.window.w > 0) && !request.remembered)
		fitted = Size{logical.w * s.factor, logical.h * s.factor};
	if (request.window.w > 0 || request.remembered) s.kept = fitted;
	return fitted;
}

void PlaceWindow(bool centre) {
	SdlState &s = S();
	Size size = ChooseClientSize();
	SDL_SetWindowSize(s.window, size.w, size.h);
	s.placed = size;
	s.placedAtMs = SDL_GetTicks();
	if (s.remembered && s.kept && s.remembered->size == *s.kept) {
		// Back where the player left it, when that is still on a display.
		SDL_Rect b;
		for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i)
			if (SDL_GetDisplayBounds(i, &b) == 0 && s.remembered->x >= b.x && s.remembered->y >= b.y &&
			    s.remembered->x < b.x + b.w && s.remembered->y < b.y + b.h) {
				SDL_SetWindowPosition(s.window, s.remembered->x, s.remembered->y);
				return;
			}
	}
	if (centre) SDL_SetWindowPosition(s.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void NextFilter() {
	SdlState &s = S();
	// From the default, the filter the picture does not show now.
	if (s.filter == ScaleFilter::Auto) s.filter = s.place.whole ? ScaleFilter::Smooth : ScaleFilter::Sharp;
	else s.filter = s.filter == ScaleFilter::Sharp ? ScaleFilter::Smooth : ScaleFilter::Sharp;
	std::fprintf(stderr, "velmarin: scaling filter %s\n", FilterName(s.filter));
	Redraw();
}

// F9 and F12 are the window's unless the script reads the function keys now;
// Print Screen is always the window's. True when the key was taken.
bool WindowKey(const SDL_KeyboardEvent &key) {
	SDL_Keycode k = key.keysym.sym;
	bool functionKey = k == SDLK_F9 || k == SDLK_F12;
	if (k != SDLK_PRINTSCREEN && !(functionKey && !ScriptReadsFunctionKeys())) return false;
	if (key.type == SDL_KEYDOWN && !key.repeat) {
		if (k == SDLK_F9) NextFilter();
		else SaveScreenshotKeyPicture();
	}
	return true;
}

void SPumpHost() {
	CheckTimeout();
	CheckEndingSignal();
	SDL_Event ev;
	while (SDL_PollEvent(&ev)) {
		if (SdlToolWindowEvent(ev)) continue;
		if (SdlTextInputEvent(ev)) continue;
		if (SdlControllerEvent(ev)) continue;
		switch (ev.type) {
		case SDL_QUIT: QueueHostMessage(Message{MsgType::Close}); break;
		case SDL_WINDOWEVENT:
			if (ev.window.event == SDL_WINDOWEVENT_CLOSE) QueueHostMessage(Message{MsgType::Close});
			else if (ev.window.event == SDL_WINDOWEVENT_RESTORED) QueueHostMessage(Message{MsgType::Restored});
			else if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
				Redraw();
			if (ev.window.event == SDL_WINDOWEVENT_RESIZED &&
			    !(SDL_GetWindowFlags(S().window) & SDL_WINDOW_FULLSCREEN_DESKTOP) &&
			    Size{ev.window.data1, ev.window.data2} != S().placed) {
				// The player's size is kept from now on, also when the strip comes and goes.
				S().kept = Size{ev.window.data1, ev.window.data2};
				S().playerChanged = true;
			}
			// Our choice: a move a second after the engine placed the window is the player's.
			if (ev.window.event == SDL_WINDOWEVENT_MOVED && SDL_GetTicks() - S().placedAtMs > 1000) S().playerChanged = true;
			break;
		case SDL_KEYDOWN:
		case SDL_KEYUP: {
			if (WindowKey(ev.key)) break;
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
			int cx, cy;
			WindowToClient(ev.button.x, ev.button.y, cx, cy);
			QueueHostMessage(Message{t, 0, cx, cy});
			break;
		}
		case SDL_MOUSEMOTION: {
			int cx, cy;
			WindowToClient(ev.motion.x, ev.motion.y, cx, cy);
			QueueHostMessage(Message{MsgType::MouseMove, 0, cx, cy});
			break;
		}
		case SDL_MOUSEWHEEL: {
			// Away from the player is positive; a flipped (natural) wheel reports it negated.
			int notches = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
			QueueHostMessage(Message{MsgType::MouseWheel, notches * 120});
			break;
		}
		default: break;
		}
	}
	PadTick(SDL_GetTicks());
}

void MakeTexture(int width, int height) {
	SdlState &s = S();
	if (s.texture) SDL_DestroyTexture(s.texture);
	s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, width, height);
	s.width = width;
	s.height = height;
}

void SCreateWindow(int width, int height) {
	// A window's run ends on SIGTERM and its kin through its shutdown.
	EndRunOnSignals();
	SdlState &s = S();
	const Options &o = State().options;
	s.filter = o.integerScale ? ScaleFilter::Sharp : static_cast<ScaleFilter>(o.filter);
	if (!o.gameFolder.empty()) {
		std::string root = ConfigRoot();
		if (!root.empty()) s.settingsPath = WindowSettingsPath(root, o.gameFolder);
		if (!s.settingsPath.empty() && !o.scale && !o.windowW) s.remembered = LoadWindowSettings(s.settingsPath);
	}
	s.window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
	                            SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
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
	PlaceWindow(true);
	SdlOpenControllers();
}

void SResizeWindow(int width, int height) {
	SdlState &s = S();
	if (!s.window) return;
	MakeTexture(width, height);
	// A new screen size is fitted anew, unless a size was asked for.
	if (!State().options.windowW) s.kept.reset();
	PlaceWindow(true);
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
	// The offsets below hold only when the engine's picture and the texture have the same size, so
	// nothing is copied while they differ.
	if (!s.texture || w.width != s.width || w.height != s.height) return;
	SDL_Rect rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
	// Starts at the rectangle's first pixel and steps by whole picture rows. At width 640, left 10
	// and top 2 the start is (2 * 640 + 10) * 3 = 3870 bytes in, with 1920 bytes per row.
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
	int shown = SDL_ShowMessageBox(&data, &pressed);
	// A signal that came while the box was open ends the run now.
	CheckEndingSignal();
	if (shown != 0) {
		std::fprintf(stderr, "velmarin: cannot show a message box (%s): %s: %s\n", SDL_GetError(), title.c_str(),
		             text.c_str());
		pressed = -1;
	}
	if (pressed < 0)
		return kind == BoxKind::Ok ? BoxAnswer::Ok : kind == BoxKind::YesNo ? BoxAnswer::No : BoxAnswer::Cancel;
	return static_cast<BoxAnswer>(pressed);
}

// The player's size and position for next time, when the player chose them.
void RememberWindow() {
	SdlState &s = S();
	if (!s.window || s.settingsPath.empty() || (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP)) return;
	if (!s.playerChanged && !s.remembered) return;
	WindowSettings w;
	w.logical = Size{s.width, s.height};
	SDL_GetWindowSize(s.window, &w.size.w, &w.size.h);
	SDL_GetWindowPosition(s.window, &w.x, &w.y);
	if (s.remembered && *s.remembered == w) return;
	StoreWindowSettings(s.settingsPath, w);
}

void SStop() {
	SdlState &s = S();
	RememberWindow();
	SdlCloseControllers();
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
	// Switching modes can change the area available, so the logical size is set again and the
	// picture redrawn.
	SdlStripRowsChanged();
}

// Only some of SDL's video drivers know where the pointer is on the desktop;
// the others (Wayland, KMS, offscreen, dummy) answer a desktop query with the
// pointer in the window under it, which is no desktop position.
bool DesktopPointerKnown() {
	const char *driver = SDL_GetCurrentVideoDriver();
	if (!driver) return false;
	return !std::strcmp(driver, "x11") || !std::strcmp(driver, "windows") || !std::strcmp(driver, "cocoa");
}

// The pointer through the placement: the desktop's pointer less the
// window's position, then window to logical coordinates.
Point SMousePosition() {
	SdlState &s = S();
	if (!s.window || !s.renderer) return Point{};
	int gx = 0, gy = 0, wx = 0, wy = 0;
	if (DesktopPointerKnown()) {
		SDL_GetGlobalMouseState(&gx, &gy);
		SDL_GetWindowPosition(s.window, &wx, &wy);
	} else {
		SDL_GetMouseState(&gx, &gy);
		// Over another of our windows (the tool window): from its place to ours.
		SDL_Window *over = SDL_GetMouseFocus();
		if (over && over != s.window) {
			int ox = 0, oy = 0;
			SDL_GetWindowPosition(over, &ox, &oy);
			SDL_GetWindowPosition(s.window, &wx, &wy);
			gx += ox;
			gy += oy;
		}
	}
	Point p;
	WindowToClient(gx - wx, gy - wy, p.x, p.y);
	return p;
}

// Aims at the logical pixel's centre, so the position reads back exactly.
void SWarpMouse(int x, int y) {
	SdlState &s = S();
	if (!s.window || !s.renderer) return;
	double rx, ry, ox, oy;
	PointsPerPixel(rx, ry);
	LogicalToOutput(s.place, x, y + SdlStripRows(), ox, oy);
	int wx = static_cast<int>(std::floor(ox / rx)), wy = static_cast<int>(std::floor(oy / ry));
	// The window point is whole: step it until it maps back into the logical pixel.
	for (int i = 0; i < 4; ++i) {
		int cx, cy;
		WindowToClient(wx, wy, cx, cy);
		if (cx == x && cy == y) break;
		wx += cx < x ? 1 : cx > x ? -1 : 0;
		wy += cy < y ? 1 : cy > y ? -1 : 0;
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
	if (s.window && s.renderer && s.place.logical.w > 0) {
		double rx, ry;
		PointsPerPixel(rx, ry);
		factor = std::max(1, static_cast<int>(s.place.w / rx / s.place.logical.w));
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

// Filled by position, so the entries must keep the order of Backend's members.
const Backend kSdl = {SNowMs,          SSleepMs,  SPumpHost, SCreateWindow, SResizeWindow, SShowWindow,
                      SMinimizeWindow, SSetTitle, SPresent,  SMessageBox,   SStop,       SSetFullScreen,
                      CheckTimeout,    SMousePosition,  SWarpMouse, SSetCursor,   SNowUs,
                      SdlOpenAudio,    SdlCloseAudio};

}  // namespace

const Backend *SdlBackend(std::string &error) {
	// SIGINT and SIGTERM are the engine's (EndRunOnSignals), not a quit event.
	SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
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
	if (!(SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP)) {
		Size size = s.kept ? *s.kept : Size{s.width * s.factor, (s.height + SdlStripRows()) * s.factor};
		SDL_SetWindowSize(s.window, size.w, size.h);
		s.placed = size;
	}
	Redraw();
}

void SdlRedraw() { Redraw(); }

// Without a window x and y are left untouched, so the caller should set them beforehand.
void SdlMainWindowPosition(int &x, int &y) {
	if (S().window) SDL_GetWindowPosition(S().window, &x, &y);
}

}  // namespace velmarin::platform
