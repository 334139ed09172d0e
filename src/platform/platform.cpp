// platform/platform.cpp: the shared half of the platform: the message queue,
// key state, timer 1, the window image, screenshots and JSON lines.
#include <png.h>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "common/sjis.h"
#include "platform/backend.h"

namespace velmarin::platform {

PlatformState &State() {
	// Built on the first call, so code that runs before Start, even while globals are being
	// constructed, finds a valid state.
	static PlatformState state;
	return state;
}

namespace {
// Code that runs without Start (unit tests) gets the headless back end.
const Backend *B() {
	PlatformState &s = State();
	if (!s.backend) {
		// Set together with the back end, so that IsHeadless() and the calls made through this
		// pointer agree. Stop leaves the pointer null as well, so a later call through here also
		// ends up headless.
		s.options.headless = true;
		s.backend = HeadlessBackend();
	}
	return s.backend;
}
}  // namespace

bool Start(const Options &options, std::string &error) {
	PlatformState &s = State();
	// Stored before a back end is chosen, so whatever its start-up calls sees these options, and
	// StartupError still knows the mode when the start fails.
	s.options = options;
	detail::timeLimitSet = options.timeoutMs != 0;
	s.backend = options.headless ? HeadlessBackend() : SdlBackend(error);
	return s.backend != nullptr;
}

void Stop() {
	PlatformState &s = State();
	// A second Stop, or one after a failed Start, does nothing.
	if (!s.backend) return;
	// Must come before the back end goes. A failed screenshot is ignored and does not hold up the
	// shutdown.
	if (!s.options.screenshotFile.empty()) WriteScreenshot(s.options.screenshotFile);
	s.backend->stop();
	s.backend = nullptr;
}

bool IsHeadless() { return State().options.headless; }
const Options &CurrentOptions() { return State().options; }

LocalTime Now() {
	if (IsHeadless()) return LocalTime{2001, 2, 3, 4, 5, 6, 6};
	return HostLocalTime();
}

uint32_t NowMs() { return B()->nowMs(); }
void detail::CheckTimeLimit() {
	// Looked at first and without regard to the time limit: CountStatement also comes here when
	// only a signal is pending. With both due, the signal decides how the run ends.
	CheckEndingSignal();
	if (timeLimitSet) B()->checkTimeout();
}
void SleepMs(uint32_t ms) {
	B()->sleepMs(ms);
	// Runs after the clock has moved, so the frames covering the sleep are rendered before the
	// caller can change what plays.
	AudioCatchUp();
}

// [SECTION] Messages

void QueueHostMessage(const Message &m) {
	PlatformState &s = State();
	if (m.type == MsgType::KeyDown || m.type == MsgType::KeyUp)
		s.keyDown[m.param & 0xFF] = m.type == MsgType::KeyDown;
	// Keys change state when they are queued, but the left button is only set here and is cleared
	// in NoteTaken. A quick click whose down and up are both still queued therefore reads as held
	// until the up is taken.
	if (m.type == MsgType::LButtonDown) s.keyDown[kVkLButton] = true;
	// Consecutive mouse moves make one: only the last position matters.
	if (m.type == MsgType::MouseMove && !s.queue.empty() && s.queue.back().type == MsgType::MouseMove) {
		// Only the last entry is looked at, so a move is never merged across a click. Moves to
		// (10,10) and (12,11) leave one message at (12,11); with a button-down between them both
		// stay, in order.
		s.queue.back() = m;
		return;
	}
	s.queue.push_back(m);
}

namespace {
// The left button comes up when its button-up is handled (or taken away).
void NoteTaken(const Message &m) {
	if (m.type == MsgType::LButtonUp) State().keyDown[kVkLButton] = false;
}
}  // namespace

bool TakeMessage(Message &out) {
	PlatformState &s = State();
	// The host is pumped before the queue is looked at, so input that has already arrived goes
	// ahead of a due timer.
	B()->pumpHost();
	if (!s.queue.empty()) {
		out = s.queue.front();
		s.queue.pop_front();
		NoteTaken(out);
		return true;
	}
	if (s.timerRunning) {
		uint32_t now = NowMs();
		// The signed difference survives the wrap of the clock: with timerLast 0xFFFFFFF0 and now
		// 0x10 it is 32 ms, so a period of 30 is due.
		if (static_cast<int32_t>(now - s.timerLast) >= static_cast<int32_t>(s.timerPeriod)) {
			// Counts on from now rather than from the moment the tick was due, so missed ticks are
			// not made up. With a period of 50 and a look after 175 ms there is one Timer message,
			// and the next comes 50 ms later.
			s.timerLast = now;
			out = Message{MsgType::Timer, 1};
			return true;
		}
	}
	return false;
}

// Goes straight into the queue: unlike QueueHostMessage it changes no key state and does not merge
// a mouse move with the one before it.
void PostMessage(const Message &m) { State().queue.push_back(m); }

bool RemoveMessage(MsgType type, bool pullHost) {
	PlatformState &s = State();
	if (pullHost) B()->pumpHost();
	for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
		if (it->type == type) {
			// Must come before the erase, which ends the life of the message the iterator points
			// to. Removing a button-up this way releases the button just as taking it would.
			NoteTaken(*it);
			s.queue.erase(it);
			return true;
		}
	}
	return false;
}

// The same mask as in QueueHostMessage, so a code is looked up in the slot where it was stored.
bool KeyIsDown(int vk) { return State().keyDown[vk & 0xFF]; }

void StartTimer(uint32_t periodMs) {
	PlatformState &s = State();
	s.timerRunning = true;
	s.timerPeriod = periodMs;
	// Starting a running timer again restarts its period, so the next tick is a full period away.
	s.timerLast = NowMs();
}

// No tick needs removing from the queue, because TakeMessage makes Timer messages only at the
// moment it returns them.
void StopTimer() { State().timerRunning = false; }

void SetAwaitingInput(bool awaiting, bool autoClickAnswers) {
	PlatformState &s = State();
	// Only the step from not waiting to waiting begins a new wait. Repeating the call during a
	// wait keeps its start time, so the auto-click count is not put off.
	if (awaiting && !s.awaitingInput) {
		++s.awaitGeneration;
		s.awaitStartMs = NowMs();
	}
	s.awaitingInput = awaiting;
	// Outside a wait this goes back to true, whatever was passed, which is also the default in
	// AwaitingState.
	s.autoClickAnswers = !awaiting || autoClickAnswers;
}

AwaitingState CurrentAwaiting() {
	const PlatformState &s = State();
	return AwaitingState{s.awaitingInput, s.autoClickAnswers};
}

void SetPacingText(bool pacing) {
	PlatformState &s = State();
	// pacingText stays false here, so the matching SetPacingText(false) returns at the next check
	// and leaves the outer wait running.
	if (pacing && s.awaitingInput) return;  // inside a wait for input already
	if (!pacing && !s.pacingText) return;
	SetAwaitingInput(pacing);
	s.pacingText = pacing;
}
void SetInputArmed(bool armed) { State().inputArmed = armed; }

Point MousePosition() { return B()->mousePosition(); }
void WarpMouse(int x, int y) { B()->warpMouse(x, y); }
bool SetCustomCursor(const uint8_t *rgba, int width, int height, int hotX, int hotY) {
	// Empty pictures are refused here because a null picture is how SetArrowCursor asks the back
	// end for the arrow.
	return rgba && width > 0 && height > 0 && B()->setCursor(rgba, width, height, hotX, hotY);
}
void SetArrowCursor() { B()->setCursor(nullptr, 0, 0, 0, 0); }

void InputNotTaken() {
	PlatformState &s = State();
	if (!s.awaitingInput) return;
	// A new generation and start time make the running wait count as a fresh one, while
	// awaitingInput itself stays set.
	++s.awaitGeneration;
	s.awaitStartMs = NowMs();
}

// [SECTION] Window

void CreateMainWindow(int width, int height) {
	PlatformState &s = State();
	s.window.width = width;
	s.window.height = height;
	// Red-green-blue, rows from the top with no padding, all black: 800 x 600 takes 1,440,000
	// bytes. The cast comes first so that the product is worked out in size_t.
	s.window.rgb.assign(static_cast<size_t>(width) * height * 3, 0);
	B()->createWindow(width, height);
}

void ResizeMainWindow(int width, int height) {
	PlatformState &s = State();
	s.window.width = width;
	s.window.height = height;
	// The old picture is dropped, not scaled; the window image is black until the next Present.
	s.window.rgb.assign(static_cast<size_t>(width) * height * 3, 0);
	B()->resizeWindow(width, height);
}

void ShowMainWindow() { B()->showWindow(); }
void MinimizeMainWindow() { B()->minimizeWindow(); }
void SetWindowTitle(std::string_view titleSjis) { B()->setTitle(ToUtf8(titleSjis)); }
void SetFullScreen(bool on) { B()->setFullScreen(on); }

namespace {

// Blue-green-red pixels to red-green-blue.
void SwapRow(uint8_t *dst, const uint8_t *src, int pixels) {
	// The two rows must not overlap: swapping in place would overwrite the first byte before it is
	// read for the third.
	for (int x = 0; x < pixels; ++x, src += 3, dst += 3) {
		dst[0] = src[2];
		dst[1] = src[1];
		dst[2] = src[0];
	}
}

#if defined(__x86_64__)
// Five pixels a step with one byte shuffle; a 16-byte load and store need
// a sixth pixel after them, so the last ones take the plain loop.
__attribute__((target("ssse3"))) void SwapRowShuffled(uint8_t *dst, const uint8_t *src, int pixels) {
	// Byte 15 belongs to the sixth pixel and is stored unswapped. The next step or the plain loop
	// writes over it.
	const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
	int x = 0;
	for (; x + 6 <= pixels; x += 5, src += 15, dst += 15)
		_mm_storeu_si128(reinterpret_cast<__m128i *>(dst),
		                 _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(src)), order));
	// One to five pixels are left after the steps. For 8 pixels one step does 5 and this does 3;
	// rows shorter than 6 are done here entirely.
	SwapRow(dst, src, pixels - x);
}
#endif

}  // namespace

void Present(const FrameView &frame, Rect r) {
	WindowImage &w = State().window;
	r.left = std::max(r.left, 0);
	r.top = std::max(r.top, 0);
	// Clipped to the frame as well as the window, since the two can differ in size and the copy
	// reads one and writes the other.
	r.right = std::min({r.right, w.width, frame.width});
	r.bottom = std::min({r.bottom, w.height, frame.height});
	if (r.left >= r.right || r.top >= r.bottom) return;
#if defined(__x86_64__)
	// Chosen at run time, because the shuffled version would fault on a processor without SSSE3.
	void (*swap)(uint8_t *, const uint8_t *, int) = __builtin_cpu_supports("ssse3") ? SwapRowShuffled : SwapRow;
#else
	void (*swap)(uint8_t *, const uint8_t *, int) = SwapRow;
#endif
	for (int y = r.top; y < r.bottom; ++y) {
		// The frame is stored bottom-up: with a height of 600, screen row 0 is stored row 599. Its
		// stride may include padding, which the window image does not have.
		const uint8_t *src = frame.pixels + static_cast<size_t>(frame.height - 1 - y) * frame.stride + r.left * 3;
		uint8_t *dst = w.rgb.data() + (static_cast<size_t>(y) * w.width + r.left) * 3;
		swap(dst, src, r.right - r.left);
	}
	B()->present(r);
}

// The window image with the overlays drawn over it (headless keeps them here).
bool WriteScreenshot(const std::string &hostPath) {
	const PlatformState &s = State();
	if (s.overlays.empty()) return WritePng(hostPath, s.window);
	// Drawn on a copy, so the overlays never become part of the window image. Later overlays cover
	// earlier ones.
	WindowImage shown = s.window;
	for (const PlatformState::HeldOverlay &o : s.overlays) {
		for (int y = std::max(0, o.y); y < std::min(shown.height, o.y + o.height); ++y) {
			// The row is counted from the overlay's own bottom. An overlay 30 high at y -5 starts
			// with screen row 0, its sixth row from the top, which is stored row 24.
			const uint8_t *src = o.pixels.data() + static_cast<size_t>(o.height - 1 - (y - o.y)) * o.stride;
			for (int x = std::max(0, o.x); x < std::min(shown.width, o.x + o.width); ++x) {
				const uint8_t *p = src + static_cast<size_t>(x - o.x) * 3;
				uint8_t *d = shown.rgb.data() + (static_cast<size_t>(y) * shown.width + x) * 3;
				d[0] = p[2], d[1] = p[1], d[2] = p[0];
			}
		}
	}
	return WritePng(hostPath, shown);
}

void SetScriptReadsFunctionKeys(bool reads) { State().scriptReadsFunctionKeys = reads; }
bool ScriptReadsFunctionKeys() { return State().scriptReadsFunctionKeys; }

bool WritePng(const std::string &hostPath, const WindowImage &image) {
	if (image.width <= 0 || image.height <= 0) return false;
	std::string tempPath;
	FILE *f = CreateFileBeside(hostPath, tempPath);
	if (!f) return false;
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop info = png ? png_create_info_struct(png) : nullptr;
	// Changed after setjmp and read after a possible longjmp; without volatile its value would
	// then be indeterminate.
	volatile bool written = false;
	// A libpng error jumps back here with a nonzero result, which skips the block and leaves
	// written false. The clean-up below therefore runs on both paths.
	if (png && info && setjmp(png_jmpbuf(png)) == 0) {
		png_init_io(png, f);
		png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
		             PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
		png_write_info(png, info);
		for (int y = 0; y < image.height; ++y)
			png_write_row(png, const_cast<png_bytep>(image.rgb.data() + static_cast<size_t>(y) * image.width * 3));
		png_write_end(png, info);
		written = true;
	}
	png_destroy_write_struct(&png, &info);
	// fclose stands first so that the file is closed even when the encoding failed. Its result
	// counts too, because buffered bytes may only fail to reach the disk at this point.
	bool ok = std::fclose(f) == 0 && written;
	if (!ok) {
		DiscardFileBeside(tempPath);
		return false;
	}
	return ReplaceWithFile(tempPath, hostPath);
}

// [SECTION] Dialogs and JSON

BoxAnswer MessageBox(BoxKind kind, std::string_view jsonType, std::string_view titleSjis,
                     std::string_view textSjis) {
	return B()->messageBox(kind, jsonType, ToUtf8(titleSjis), ToUtf8(textSjis));
}

void ShowSaveLoadDialog(std::string_view titleSjis, std::string_view buttonSjis, std::string_view textSjis) {
	if (IsHeadless()) {
		EmitJsonRaw("dialog", {{"name", "\"saveload\""},
		                       {"title", JsonString(titleSjis)},
		                       {"button", JsonString(buttonSjis)},
		                       {"text", JsonString(textSjis)},
		                       {"value", "\"\""}});
		return;
	}
	MessageBox(BoxKind::Ok, "dialog", titleSjis, textSjis);
}

void SetMenuStrip(const FrameView *strip, bool fullScreenOverlay) {
	if (!IsHeadless()) SdlSetMenuStrip(strip, fullScreenOverlay);
}

void SetOverlays(const std::vector<Overlay> &overlays) {
	if (!IsHeadless()) {
		SdlSetOverlays(overlays);
		return;
	}
	std::vector<PlatformState::HeldOverlay> &held = State().overlays;
	held.clear();
	for (const Overlay &o : overlays) {
		const FrameView &f = o.frame;
		PlatformState::HeldOverlay h;
		// Copies the pixels, because a FrameView only points at them and WriteScreenshot may read
		// them long after this call.
		h.pixels.assign(f.pixels, f.pixels + static_cast<size_t>(f.stride) * f.height);
		h.width = f.width, h.height = f.height, h.stride = f.stride, h.x = o.x, h.y = o.y;
		held.push_back(std::move(h));
	}
}

std::vector<std::string> CdDrives() {
	std::vector<std::string> out;
	for (const std::string &name : ListFolder("/dev"))
		if (name.rfind("sr", 0) == 0 || name == "cdrom") out.push_back("/dev/" + name);
	return out;
}

void StartTextInput(Rect caret) {
	if (!IsHeadless()) SdlStartTextInput(caret);
}
void StopTextInput() {
	if (!IsHeadless()) SdlStopTextInput();
}
std::string TextComposition() { return IsHeadless() ? std::string() : SdlTextComposition(); }
std::string ClipboardText() { return IsHeadless() ? std::string() : SdlClipboardText(); }

DialogReply AskInputDialog(std::string_view titleSjis, std::string_view promptSjis,
                           std::string_view editLineSjis) {
	(void)titleSjis, (void)promptSjis, (void)editLineSjis;
	// In a window the engine draws the dialog itself (its input comes as messages).
	if (IsHeadless()) return HeadlessDialogReply();
	// In a window this means that nothing was asked here, not that the player gave up.
	return DialogReply{DialogPress::NoneLeft, false, ""};
}

bool DialogReplyWaits(bool typedOnly) { return IsHeadless() && HeadlessDialogWaits(typedOnly); }

std::optional<std::string> NextTypedText() {
	if (!IsHeadless()) return std::nullopt;
	std::optional<std::string> t = TakeTypedText();
	if (t) return Sj(*t);
	return std::nullopt;
}

void ShowStepBox(std::string_view titleSjis, std::string_view textSjis) {
	if (IsHeadless()) {
		EmitJsonUtf8("mesbox", {{"title", ToUtf8(titleSjis)}, {"text", ToUtf8(textSjis)}});
		// Not set in a window, where the box is already closed when MessageBox returns.
		State().stepBoxOpen = true;
		return;
	}
	MessageBox(BoxKind::Ok, "mesbox", titleSjis, textSjis);
}

bool StepBoxOpen() { return State().stepBoxOpen; }

void OpenToolWindow(std::string_view titleSjis, int width, int height, int below) {
	// While one is open, a further call is ignored along with its title and size.
	if (IsHeadless() || State().toolWindowOpen) return;
	SdlOpenToolWindow(ToUtf8(titleSjis), width, height, below);
	State().toolWindowOpen = true;
}

bool ToolWindowOpen() { return State().toolWindowOpen; }

void PresentToolWindow(const FrameView &frame) {
	if (State().toolWindowOpen) SdlPresentToolWindow(frame);
}

void CloseToolWindow() {
	if (!State().toolWindowOpen) return;
	SdlCloseToolWindow();
	State().toolWindowOpen = false;
}

void StartupError(std::string_view messageUtf8) {
	// The view need not end in a zero byte, so its length is passed along.
	std::fprintf(stderr, "velmarin: %.*s\n", static_cast<int>(messageUtf8.size()), messageUtf8.data());
	// Reads the option directly instead of going through B(), which would bring up a headless back
	// end after a failed start.
	if (State().options.headless) EmitJsonUtf8("error", {{"text", std::string(messageUtf8)}});
}

void EmitJson(std::string_view type, const std::vector<std::pair<std::string, std::string>> &fields) {
	std::vector<std::pair<std::string, std::string>> utf8;
	utf8.reserve(fields.size());
	// Only the values are converted; keys and the type must already be UTF-8.
	for (const auto &[k, v] : fields) utf8.emplace_back(k, ToUtf8(v));
	EmitJsonUtf8(type, utf8);
}

namespace {
void AppendJsonString(std::string &out, std::string_view s) {
	out += '"';
	// Unsigned, because bytes of multi-byte characters would be negative as signed char and fall
	// into the control-character case.
	for (unsigned char c : s) {
		switch (c) {
		case '"': out += "\\\""; break;
		case '\\': out += "\\\\"; break;
		case '\n': out += "\\n"; break;
		case '\r': out += "\\r"; break;
		case '\t': out += "\\t"; break;
		default:
			if (c < 0x20) {
				char buf[8];
				std::snprintf(buf, sizeof buf, "\\u%04x", c);
				out += buf;
			} else {
				// Bytes from 0x80 up pass unchanged, so the text must be UTF-8 by now. In
				// Shift-JIS a second byte can equal a backslash and would be escaped by mistake.
				out += static_cast<char>(c);
			}
		}
	}
	out += '"';
}
}  // namespace

namespace {
void WriteJsonLine(std::string_view type, const std::vector<std::pair<std::string, std::string>> &fields, bool raw) {
	std::string line = "{\"type\":";
	AppendJsonString(line, type);
	for (const auto &[k, v] : fields) {
		line += ',';
		AppendJsonString(line, k);
		line += ':';
		// Raw values are copied unchecked, so the caller must pass valid JSON: a raw 5 gives 5,
		// while the same text not raw gives "5".
		if (raw) line += v;
		else AppendJsonString(line, v);
	}
	line += "}\n";
	std::fwrite(line.data(), 1, line.size(), stdout);
	// Flushed line by line, so a program reading the output through a pipe sees each event as it
	// happens.
	std::fflush(stdout);
}
}  // namespace

void EmitJsonUtf8(std::string_view type, const std::vector<std::pair<std::string, std::string>> &fields) {
	WriteJsonLine(type, fields, false);
}

void EmitJsonRaw(std::string_view type, const std::vector<std::pair<std::string, std::string>> &fields) {
	WriteJsonLine(type, fields, true);
}

std::string JsonString(std::string_view sjis) {
	std::string out;
	AppendJsonString(out, ToUtf8(sjis));
	return out;
}

void EmitAutomationJson(std::string_view type, const std::vector<std::pair<std::string, std::string>> &rawFields) {
	if (State().options.headless) EmitJsonRaw(type, rawFields);
}

void EmitJsonFields(std::string_view type, const std::vector<JsonField> &fields) {
	std::vector<std::pair<std::string, std::string>> raw;
	raw.reserve(fields.size());
	// Strings are quoted here so that all fields can go out through the raw path, whatever their
	// mix.
	for (const JsonField &f : fields) raw.emplace_back(f.key, f.raw ? f.value : JsonString(f.value));
	EmitJsonRaw(type, raw);
}

}  // namespace velmarin::platform
