// app/window_proc.h: the window procedure's commands and the closing
// confirmation.
//
// The window procedure itself (HandleMessage, declared with the message pump
// in interaction/waiting.h) handles each message and sets the flags in
// InputState and AppContext that the waits and the executor read.
#pragma once
#include "interaction/waiting.h"

namespace velmarin {


// Window-menu commands.
inline constexpr int kCmdEnd = 40001;
inline constexpr int kCmdFullScreen = 40002;
inline constexpr int kCmdWindowed = 40003;
inline constexpr int kCmdDefaultFont = 40004;
inline constexpr int kCmdSkip = 40006;
inline constexpr int kCmdTextSlow = 40014, kCmdTextMiddle = 40015, kCmdTextFast = 40016;
inline constexpr int kCmdKidokuOn = 40025, kCmdKidokuOff = 40026;
inline constexpr int kCmdOnePage = 40007;
inline constexpr int kCmdDefaultDisplay = 40008;
inline constexpr int kCmdAuto = 40019;
inline constexpr int kCmdReset = 40028;
inline constexpr int kCmdToggleFullScreen = 40029;  // Alt+Enter

// The closing confirmation: on Yes the run ends (throws ProcessExit).
void ConfirmClose(Engine &e);

}  // namespace velmarin
