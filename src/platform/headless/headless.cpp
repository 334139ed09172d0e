// platform/headless/headless.cpp: the back end for tests and automation.
//
// No window and no sound device. Time is virtual: a sleep moves the clock on
// at once and every executed statement adds 10 us. Input comes from the
// events file, one event a line, each taken at a look at the queue (README,
// "The timeline of the events file"):
//   click | rclick | key NAME        delivered when the engine next waits for input
//                                    (after a wait, also while text is paced)
//                                    (or at once while a click trap is armed); a key
//                                    comes up 50 ms after it went down, and the next
//                                    click or key comes no sooner than 50 ms later
//   move X Y | command N | quit      delivered at the next look at the queue
//   keydown NAME | keyup NAME        likewise (hold or let go of a key)
//   wait MS                          engine time that passes before the next event
//   screenshot FILE.png              writes what the window shows
//   answer yes|no|ok|cancel          for the next box with those buttons
//   type TEXT                        for the next input dialog or text field
//   debugstep on|off | debugclose    the debug window's box and close box, at the next look
//   step                             closes the step box, once one is open
//   pad BUTTON                       a controller button pressed, as click and key (pad.h)
//   padaxis AXIS VALUE               a controller stick or trigger moved, at the next look
// Boxes and dialogs are written to stdout as JSON lines.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <filesystem>
#include <sstream>
#include <thread>

#include "common/sjis.h"
#include "platform/backend.h"
#include "platform/headless/events.h"
#include "platform/pad.h"

namespace velmarin::platform {
namespace {

struct HeadlessState {
	std::atomic<uint64_t> sleptUs{0};
	std::vector<ScriptedEvent> events;
	size_t next = 0;          // the next event to deliver
	uint32_t nextDueMs = 0;   // engine time before which it waits
	uint32_t lastInputGeneration = 0;  // the input wait that took the last scripted input
	// `answer` and `type` entries, one list in file order: type is "type"
	// or the answer word, text the typed text.
	struct Reply {
		std::string word, text;
		size_t before = 0;  // timeline events before it in the file
	};
	std::deque<Reply> replies;
	bool timedOut = false;
	int mouseX = 0, mouseY = 0;
	int keyUpVk = 0;              // a scripted key still down; 0: none
	int padUpButton = -1;         // a scripted pad button still down; -1: none
	uint32_t keyUpDueMs = 0;      // when it comes up
	uint32_t inputNotBeforeMs = 0;  // the next click or key waits for this
};

// Engine time at which the run stops; 0: no limit. Apart from the state, so
// that the statement loop's look at it never builds the state.
std::atomic<uint64_t> gDeadlineUs{0};
constexpr uint32_t kKeyHoldMs = 50;

HeadlessState &H() {
	static HeadlessState state;
	return state;
}

uint64_t NowUs() {
	return H().sleptUs.load(std::memory_order_relaxed) +
	       detail::statementCount.load(std::memory_order_relaxed) * 10;
}

void CheckTimeout() {
	uint64_t deadline = gDeadlineUs.load(std::memory_order_relaxed);
	if (deadline && NowUs() >= deadline) {
		gDeadlineUs.store(0, std::memory_order_relaxed);
		throw TimeoutExit{};
	}
}

}  // namespace


namespace {

uint32_t HNowMs() { return static_cast<uint32_t>(NowUs() / 1000); }

void HSleepMs(uint32_t ms) {
	H().sleptUs.fetch_add(static_cast<uint64_t>(ms) * 1000, std::memory_order_relaxed);
	CheckTimeout();
}

// A click where the mouse was last moved.
void PostClick(MsgType down, MsgType up) {
	HeadlessState &h = H();
	QueueHostMessage(Message{down, 0, h.mouseX, h.mouseY});
	QueueHostMessage(Message{up, 0, h.mouseX, h.mouseY});
}

// A key goes down (and types its character) now, and comes up 50 ms of
// engine time later, so waits that poll the key state see each press once.
void PostKey(int vk, int ch, uint32_t now) {
	HeadlessState &h = H();
	QueueHostMessage(Message{MsgType::KeyDown, vk});
	if (ch) QueueHostMessage(Message{MsgType::Char, ch});
	h.keyUpVk = vk;
	h.keyUpDueMs = now + kKeyHoldMs;
	h.inputNotBeforeMs = now + 2 * kKeyHoldMs;
}

// True while an input delivered earlier is still to be taken: an armed click
// trap takes scripted clicks one after another. (Keys and right clicks that a
// loop which never waits leaves in the queue hold nothing up.)
bool InputStillQueued() {
	if (H().keyUpVk || H().padUpButton >= 0) return true;
	for (const Message &m : State().queue)
		if (m.type == MsgType::LButtonUp) return true;
	return false;
}

// Delivers every event that is due, stopping at one that must wait, then
// gives --auto-click its turn.
void HPumpHost() {
	CheckTimeout();
	HeadlessState &h = H();
	PlatformState &s = State();
	uint32_t now = HNowMs();
	if (h.keyUpVk && static_cast<int32_t>(now - h.keyUpDueMs) >= 0) {
		QueueHostMessage(Message{MsgType::KeyUp, h.keyUpVk});
		h.keyUpVk = 0;
	}
	if (h.padUpButton >= 0 && static_cast<int32_t>(now - h.keyUpDueMs) >= 0) {
		PadButtonChanged(static_cast<PadButton>(h.padUpButton), false);
		h.padUpButton = -1;
	}
	PadTick(now);
	while (h.next < h.events.size()) {
		if (static_cast<int32_t>(now - h.nextDueMs) < 0) break;
		const ScriptedEvent &ev = h.events[h.next];
		// A held key is no answer to a wait: keydown and keyup come at the next
		// look at the queue, so a key held for skipping can be let go while
		// every wait ends at once.
		// Of the pad, A and B answer waits as a key or click does; the other
		// buttons come at the next look once the press before them is over.
		bool padAnswer =
		    ev.kind == EventKind::Pad && (ev.a == static_cast<int>(PadButton::A) || ev.a == static_cast<int>(PadButton::B));
		bool input = ev.kind == EventKind::Click || ev.kind == EventKind::RClick || ev.kind == EventKind::Key || padAnswer;
		if (ev.kind == EventKind::Pad && !padAnswer &&
		    (h.keyUpVk || h.padUpButton >= 0 || static_cast<int32_t>(now - h.inputNotBeforeMs) < 0))
			break;
		// `step` closes the step box: it waits for one to be open.
		if (ev.kind == EventKind::Step && !s.stepBoxOpen) break;
		if (input) {
			if (h.keyUpVk || h.padUpButton >= 0 || static_cast<int32_t>(now - h.inputNotBeforeMs) < 0) break;
			// The pacing of display text takes only input put at a time.
			bool waitTakes = s.awaitingInput && h.lastInputGeneration != s.awaitGeneration && !(s.pacingText && !ev.timed);
			bool trapTakes = s.inputArmed && !s.awaitingInput && !InputStillQueued();
			if (!waitTakes && !trapTakes) break;
			if (waitTakes) h.lastInputGeneration = s.awaitGeneration;
		}
		++h.next;
		switch (ev.kind) {
		case EventKind::Click: PostClick(MsgType::LButtonDown, MsgType::LButtonUp); break;
		case EventKind::RClick: PostClick(MsgType::RButtonDown, MsgType::RButtonUp); break;
		case EventKind::Key: PostKey(ev.a, ev.b, now); break;
		case EventKind::KeyDown: QueueHostMessage(Message{MsgType::KeyDown, ev.a}); break;
		case EventKind::KeyUp: QueueHostMessage(Message{MsgType::KeyUp, ev.a}); break;
		case EventKind::Move:
			h.mouseX = ev.a;
			h.mouseY = ev.b;
			QueueHostMessage(Message{MsgType::MouseMove, 0, ev.a, ev.b});
			break;
		case EventKind::Wheel: QueueHostMessage(Message{MsgType::MouseWheel, ev.a * 120}); break;
		case EventKind::Command: QueueHostMessage(Message{MsgType::Command, ev.a}); break;
		case EventKind::Quit: QueueHostMessage(Message{MsgType::Close}); break;
		case EventKind::Wait: h.nextDueMs = now + static_cast<uint32_t>(ev.a); break;
		case EventKind::Screenshot:
			if (!WriteScreenshot(ev.text))
				std::fprintf(stderr, "velmarin: cannot write the screenshot %s\n", ev.text.c_str());
			break;
		case EventKind::DebugStep:
			QueueHostMessage(Message{MsgType::DebugWindow, ev.a ? kDebugWindowStepOn : kDebugWindowStepOff});
			break;
		case EventKind::DebugClose: QueueHostMessage(Message{MsgType::DebugWindow, kDebugWindowClosed}); break;
		case EventKind::Step: s.stepBoxOpen = false; break;
		case EventKind::Pad:
			// Pressed now and let go 50 ms later, as a scripted key.
			PadButtonChanged(static_cast<PadButton>(ev.a), true);
			h.padUpButton = ev.a;
			h.keyUpDueMs = now + kKeyHoldMs;
			h.inputNotBeforeMs = now + 2 * kKeyHoldMs;
			break;
		case EventKind::PadAxis:
			PadAxisChanged(static_cast<PadAxis>(ev.a), ev.b);
			break;
		case EventKind::Answer:
		case EventKind::Type:
			break;  // taken by the boxes and dialogs that ask
		}
	}
	// --auto-click answers a wait for input that nothing else answered, also
	// while a later event is still to come.
	uint32_t autoMs = s.options.autoClickMs;
	if (autoMs && s.awaitingInput && !s.pacingText && s.autoClickAnswers && h.lastInputGeneration != s.awaitGeneration &&
	    static_cast<int32_t>(now - s.awaitStartMs) >= static_cast<int32_t>(autoMs)) {
		h.lastInputGeneration = s.awaitGeneration;
		PostClick(MsgType::LButtonDown, MsgType::LButtonUp);
	}
}

void HCreateWindow(int, int) {}
void HResizeWindow(int, int) {}
void HShowWindow() {}
void HMinimizeWindow() {}
void HSetTitle(const std::string &) {}
void HPresent(Rect) {}

BoxAnswer HMessageBox(BoxKind kind, std::string_view jsonType, const std::string &title, const std::string &text) {
	HeadlessState &h = H();
	std::vector<std::pair<std::string, std::string>> fields{{"title", title}, {"text", text}};
	BoxAnswer answer = BoxAnswer::Ok;
	if (kind != BoxKind::Ok) {
		// The box takes the first scripted answer that fits its buttons.
		bool yesNo = kind == BoxKind::YesNo;
		std::string word = yesNo ? "yes" : "ok";
		for (auto it = h.replies.begin(); it != h.replies.end(); ++it) {
			const std::string &w = it->word;
			bool fits = yesNo ? (w == "yes" || w == "no") : (w == "ok" || w == "cancel");
			if (!fits) continue;
			word = w;
			h.replies.erase(it);
			break;
		}
		if (yesNo) answer = word == "yes" ? BoxAnswer::Yes : BoxAnswer::No;
		else answer = word == "ok" ? BoxAnswer::Ok : BoxAnswer::Cancel;
		fields.emplace_back("answer", word);
	}
	EmitJsonUtf8(jsonType, fields);
	return answer;
}

// The last resort of the --timeout: a loop of statements that never waits
// meets the limit in the statement loop (CountStatement) and ends through the
// same shutdown as `end`. Only when the engine does not get there (engine
// time stood still for the whole --timeout in real time, or the limit passed
// and the run did not end within a grace period) does the process end here,
// removing the files left half written and the temporary folder first.
void Watchdog(uint32_t limitMs) {
	constexpr auto kGrace = std::chrono::seconds(2);
	uint64_t seen = NowUs();
	auto since = std::chrono::steady_clock::now();
	bool requested = false;
	auto requestedAt = since;
	for (;;) {
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
		uint64_t now = NowUs();
		auto real = std::chrono::steady_clock::now();
		if (now != seen) {
			seen = now;
			since = real;
		}
		bool pastLimit = now >= static_cast<uint64_t>(limitMs) * 1000;
		bool stalled = real - since >= std::chrono::milliseconds(limitMs);
		if (!requested && (pastLimit || stalled)) {
			requested = true;
			requestedAt = real;
		}
		if (requested && real - requestedAt >= kGrace) {
			std::fprintf(stderr, "velmarin: stopped after %u ms with engine time standing still\n", limitMs);
			std::fflush(stdout);
			RemoveLeftovers();
			::_exit(3);
		}
	}
}

void HStop() {}
void HSetFullScreen(bool) {}

Point HMousePosition() { return Point{H().mouseX, H().mouseY}; }

// A warp moves the virtual pointer; the next click is made there.
void HWarpMouse(int x, int y) {
	HeadlessState &h = H();
	h.mouseX = x;
	h.mouseY = y;
	QueueHostMessage(Message{MsgType::MouseMove, 0, x, y});
}

bool HSetCursor(const uint8_t *, int, int, int, int) { return true; }

const Backend kHeadless = {HNowMs,      HSleepMs,   HPumpHost, HCreateWindow, HResizeWindow, HShowWindow,
                           HMinimizeWindow, HSetTitle, HPresent,  HMessageBox,   HStop, HSetFullScreen,
                           CheckTimeout,    HMousePosition, HWarpMouse, HSetCursor,   NowUs,
                           nullptr,         nullptr};

}  // namespace

const Backend *HeadlessBackend() {
	HeadlessState &h = H();
	const Options &o = State().options;
	if (!o.eventsFile.empty()) {
		std::string error;
		if (!ReadEventsFile(o.eventsFile, h.events, error)) {
			std::fprintf(stderr, "velmarin: %s\n", error.c_str());
			return nullptr;
		}
		std::vector<ScriptedEvent> timed;
		bool waited = false;  // a `wait` since the last input event
		for (ScriptedEvent &e : h.events) {
			if (e.kind == EventKind::Answer) h.replies.push_back({e.text, "", timed.size()});
			else if (e.kind == EventKind::Type) h.replies.push_back({"type", e.text, timed.size()});
			else timed.push_back(std::move(e));
		}
		for (ScriptedEvent &e : timed) {
			if (e.kind == EventKind::Wait) waited = true;
			if (e.kind == EventKind::Click || e.kind == EventKind::RClick || e.kind == EventKind::Key) {
				e.timed = waited;
				waited = false;
			}
		}
		h.events = std::move(timed);
	}
	if (o.timeoutMs) {
		gDeadlineUs.store(static_cast<uint64_t>(o.timeoutMs) * 1000, std::memory_order_relaxed);
		std::thread(Watchdog, o.timeoutMs).detach();
	}
	return &kHeadless;
}

void SetEngineTimeLimit(uint32_t ms) {
	gDeadlineUs.store(ms ? NowUs() + static_cast<uint64_t>(ms) * 1000 : 0, std::memory_order_relaxed);
	// The statement loop looks at the limit only while one is set.
	detail::timeLimitSet = ms != 0;
}

std::optional<std::string> TakeTypedText() {
	HeadlessState &h = H();
	for (auto it = h.replies.begin(); it != h.replies.end(); ++it) {
		if (it->word != "type") continue;
		std::string t = it->text;
		h.replies.erase(it);
		return t;
	}
	return std::nullopt;
}

bool HeadlessDialogWaits(bool typedOnly) {
	HeadlessState &h = H();
	for (const HeadlessState::Reply &r : h.replies) {
		bool fits = r.word == "type" || (!typedOnly && (r.word == "ok" || r.word == "cancel"));
		if (!fits) continue;
		if (h.next >= r.before || h.next >= h.events.size()) return false;
		EventKind k = h.events[h.next].kind;
		// Input and the step box's `step` are no dialog's to wait for.
		return k != EventKind::Click && k != EventKind::RClick && k != EventKind::Key && k != EventKind::Step;
	}
	return false;
}

DialogReply HeadlessDialogReply() {
	HeadlessState &h = H();
	for (auto it = h.replies.begin(); it != h.replies.end(); ++it) {
		DialogReply r;
		if (it->word == "type") {
			r.press = DialogPress::Ok;
			r.typed = true;
			r.textSjis = Sj(it->text);
		} else if (it->word == "ok" || it->word == "cancel") {
			r.press = it->word == "ok" ? DialogPress::Ok : DialogPress::Cancel;
		} else {
			continue;
		}
		h.replies.erase(it);
		return r;
	}
	return DialogReply{DialogPress::NoneLeft, false, ""};
}


}  // namespace velmarin::platform
