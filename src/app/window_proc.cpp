// app/window_proc.cpp: the window procedure and the window menu's commands.
#include "app/window_proc.h"

#include "app/engine.h"
#include "app/hooks.h"
#include "common/sjis.h"
#include "graphics/scene.h"
#include "interaction/input_dialog.h"
#include "interaction/menu_bar.h"
#include "interaction/system_dialogs.h"
#include "interaction/window_menu_commands.h"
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
	CloseMovie(e, "close");
	FinaliseLayerPlugins(e);
	StopSkipAndAuto(e);
	throw ProcessExit{0};
}

namespace {

// 40005: the About box; with trace.927 the variable setter.
void ShowVersionOrSetter(Engine &e) {
	if (e.app.debugFlag) {
		RunVariableSetter(e);
		return;
	}
	platform::MessageBox(platform::BoxKind::Ok, "mesbox", Sj("バージョン情報"),
	                     e.app.versionLine1 + "\n" + e.app.versionLine2);
}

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
		// In full screen the strip shows only while the mouse is at the top.
		e.menu.hidden = e.app.fullScreen;
		SetMenuMark(e, command);
		ShowMenuStrip(e);
		break;
	case kCmdToggleFullScreen:
		platform::PostMessage(platform::Message{platform::MsgType::Command, e.app.fullScreen ? kCmdWindowed : kCmdFullScreen});
		break;
	case kCmdSkip:
		if (SkipAllowedHere(e)) e.waits.game.skipMode = true;
		break;
	case kCmdOnePage:
	case kCmdDefaultDisplay:
		e.waits.pageAtOnce = command == kCmdOnePage;
		SetMenuMark(e, command);
		break;
	case kMenuDefaultFont:
		e.text.window.selectedFont = Sj("ＭＳ ゴシック");
		SetMenuMark(e, command);
		break;
	case kMenuVersion:
		ShowVersionOrSetter(e);
		break;
	case kMenuTextSlow:
	case kMenuTextMiddle:
	case kMenuTextFast:
		e.text.window.speedPreset = command - kMenuTextSlow;
		SetMenuMark(e, command);
		break;
	case kMenuWaveOn:
	case kMenuWaveOff:
		// The sound channels read the flag (effects and voices on or off).
		e.menu.soundOn = command == kMenuWaveOn;
		SetMenuMark(e, command);
		SoundMenuCommand(e, command);
		break;
	case kMenuCdOn:
	case kMenuCdOff:
		// The CD player reads the flag (and restarts the current track on).
		e.menu.cdOn = command == kMenuCdOn;
		SetMenuMark(e, command);
		SoundMenuCommand(e, command);
		break;
	case kMenuVolume:
		RunVolumeDialog(e);
		break;
	case kMenuTextSpeed:
		RunTextSpeedDialog(e);
		break;
	case kMenuAutoSpeed:
		RunAutoSpeedDialog(e);
		break;
	case kMenuCdDrive:
		RunCdDriveDialog(e);
		break;
	case kMenuKidokuOn:
	case kMenuKidokuOff:
		e.waits.readSkipOnly = command == kMenuKidokuOn;
		SetMenuMark(e, command);
		break;
	case kCmdAuto:
		e.waits.game.autoMode = true;
		break;
	case kCmdReset:
		if (platform::MessageBox(platform::BoxKind::YesNo, "yesnobox", Sj("リセット確認"), Sj("リセットしますか？")) ==
		    platform::BoxAnswer::Yes)
			e.app.restartRequest = true;
		break;
	default:
		if (command >= kMenuFirstFace && static_cast<size_t>(command - kMenuFirstFace) < e.menu.faces.size()) {
			e.text.window.selectedFont = e.menu.faces[command - kMenuFirstFace];
			SetMenuMark(e, command);
		}
		break;
	}
}

}  // namespace

void HandleMessage(Engine &e, const platform::Message &m) {
	using platform::MsgType;
	InputState &in = e.input;
	in.lastMessage = static_cast<int32_t>(m.type);
	if (MenuTakesMessage(e, m)) return;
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
		// Nothing is copied while a movie or an exec_dll plug-in owns the window.
		PaintWindow(e, WholeScreen(e));
		break;
	case MsgType::Timer:
		ServiceTick(e);
		DebugWindowTick(e);
		MovieTick(e);
		break;
	case MsgType::TextInput:
		break;  // only edit lines take typed text
	case MsgType::DebugWindow:
		HandleDebugWindowMessage(e, m.param, m.x, m.y);
		break;
	case MsgType::Restored:
		// Restored from minimised in full screen: full screen is entered again
		// through its command (the flag cleared first). Our choice: always, as
		// full screen never changes the display's own mode here.
		if (e.app.fullScreen) {
			e.app.fullScreen = false;
			platform::PostMessage(platform::Message{MsgType::Command, kCmdFullScreen});
		}
		break;
	}
}

}  // namespace velmarin
