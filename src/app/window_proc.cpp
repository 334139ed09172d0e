// app/window_proc.cpp: the window procedure and the window menu's commands.
#include "app/window_proc.h"

#include "app/engine.h"
#include "app/hooks.h"
#include "common/sjis.h"
#include "graphics/scene.h"
#include "platform/platform.h"

namespace velmarin {

void ConfirmClose(Engine &e) {
	platform::StopTimer();
	if (platform::MessageBox(platform::BoxKind::YesNo, "yesnobox", Sj("終了確認"), Sj("終了しますか？")) !=
	    platform::BoxAnswer::Yes) {
		platform::StartTimer(30);
		return;
	}
	e.app.quit = true;
	FinaliseLayerPlugins(e);
	StopSkipAndAuto(e);
	throw ProcessExit{0};
}

namespace {

void HandleCommand(Engine &e, int command) {
	switch (command) {
	case kCmdEnd:
		platform::PostMessage(platform::Message{platform::MsgType::Close});
		break;
	case kCmdFullScreen:
	case kCmdWindowed:
		// Full screen is the desktop's own mode: the display is never switched.
		e.app.fullScreen = command == kCmdFullScreen;
		platform::SetFullScreen(e.app.fullScreen);
		break;
	case kCmdToggleFullScreen:
		platform::PostMessage(platform::Message{platform::MsgType::Command, e.app.fullScreen ? kCmdWindowed : kCmdFullScreen});
		break;
	case kCmdSkip:
		if (SkipAllowedHere(e)) e.waits.game.skipMode = true;
		break;
	case kCmdOnePage:
		e.waits.pageAtOnce = true;
		break;
	case kCmdDefaultDisplay:
		e.waits.pageAtOnce = false;
		break;
	case kCmdAuto:
		e.waits.game.autoMode = true;
		break;
	case kCmdTextSlow:
	case kCmdTextMiddle:
	case kCmdTextFast:
		e.text.window.speedPreset = command - kCmdTextSlow;
		break;
	case kCmdKidokuOn:
	case kCmdKidokuOff:
		e.waits.readSkipOnly = command == kCmdKidokuOn;
		break;
	case kCmdDefaultFont:
		e.text.window.selectedFont = Sj("ＭＳ ゴシック");
		break;
	case kCmdReset:
		if (platform::MessageBox(platform::BoxKind::YesNo, "yesnobox", Sj("リセット確認"), Sj("リセットしますか？")) ==
		    platform::BoxAnswer::Yes)
			e.app.restartRequest = true;
		break;
	case 40017:
	case 40018:
	case 40021:
	case 40022:
		SoundMenuCommand(e, command);
		break;
	default:
		break;
	}
}

}  // namespace

void HandleMessage(Engine &e, const platform::Message &m) {
	using platform::MsgType;
	InputState &in = e.input;
	in.lastMessage = static_cast<int32_t>(m.type);
	switch (m.type) {
	case MsgType::Char:
		e.waits.game.skipMode = false;
		in.mouseX = m.param;
		if (m.param == 'n') platform::PostMessage(platform::Message{MsgType::Command, 40006});
		// 'd' opens the debug window for a script of numbered files; it
		// answers no wait.
		if (m.param == 'd') {
			if (e.script.numberedFiles) OpenDebugWindow(e);
			platform::InputNotTaken();
		}
		if (m.param == ' ' || m.param == '\r') in.leftClicked = true;
		break;
	case MsgType::Command:
		HandleCommand(e, m.param);
		break;
	case MsgType::Close:
		ConfirmClose(e);
		break;
	case MsgType::MouseMove:
		in.mouseX = m.x;
		in.mouseY = m.y;
		break;
	case MsgType::LButtonDown:
	case MsgType::RButtonDown:
		in.mouseX = in.clickX = m.x;
		in.mouseY = in.clickY = m.y;
		break;
	case MsgType::LButtonUp:
	case MsgType::RButtonUp: {
		bool left = m.type == MsgType::LButtonUp;
		WaitState::Game &w = e.waits.game;
		if (w.skipMode || w.autoMode) {
			// A click while skipping or in the automatic mode only stops them.
			w.skipMode = w.autoMode = false;
			platform::InputNotTaken();
			break;
		}
		(left ? in.leftClicked : in.rightClicked) = true;
		StopClickVoice(e);
		if (w.clickValueOn) {
			NumericVar(e.vars, w.clickValueVar) = left ? 1 : -1;
			w.clickValueOn = false;
		}
		in.mouseX = in.clickX = m.x;
		in.mouseY = in.clickY = m.y;
		break;
	}
	case MsgType::MouseWheel:
		in.mouseX = m.param;
		break;
	case MsgType::KeyDown:
	case MsgType::KeyUp:
		// Keys are read from the key state where they matter; a key needs no repaint.
		break;
	case MsgType::Paint:
		// Not while an exec_dll plug-in draws on the window itself.
		if (!e.plugins.videoBusy) PaintWindow(e, WholeScreen(e));
		break;
	case MsgType::Timer:
		ServiceTick(e);
		DebugWindowTick(e);
		break;
	case MsgType::DebugWindow:
		HandleDebugWindowMessage(e, m.param, m.x, m.y);
		break;
	}
}

}  // namespace velmarin
