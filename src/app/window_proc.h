// app/window_proc.h: the message pump and the window procedure.
//
// Every wait of the engine loops over PumpOneMessage; the window procedure
// handles the message and sets the flags in InputState and AppContext that
// the waits and the executor read.
#pragma once
#include <cstdint>

namespace velmarin {

struct Engine;
namespace platform {
struct Message;
}

struct InputState {
	int32_t lastMessage = -1;
	int32_t mouseX = 0, mouseY = 0;  // also the wheel delta and the character code
	int32_t clickX = 0, clickY = 0;
	bool leftClicked = false;
	bool rightClicked = false;
	bool operator==(const InputState &) const = default;
};

// True when a wait must end at once: the player closed the window, or a
// restart or reset was asked for.
bool WaitMustEnd(const Engine &e);

// Takes at most one waiting message and hands it to the window procedure.
// Sleeps sleepMs (0, 2 or 5) first, whether a message waits or not.
bool PumpOneMessage(Engine &e, int sleepMs);

void HandleMessage(Engine &e, const platform::Message &m);

// Window-menu commands.
inline constexpr int kCmdEnd = 40001;
inline constexpr int kCmdFullScreen = 40002;
inline constexpr int kCmdWindowed = 40003;
inline constexpr int kCmdSkip = 40006;
inline constexpr int kCmdOnePage = 40007;
inline constexpr int kCmdDefaultDisplay = 40008;
inline constexpr int kCmdAuto = 40019;
inline constexpr int kCmdReset = 40028;
inline constexpr int kCmdToggleFullScreen = 40029;  // Alt+Enter

// The closing confirmation: on Yes the run ends (throws ProcessExit).
void ConfirmClose(Engine &e);

}  // namespace velmarin
