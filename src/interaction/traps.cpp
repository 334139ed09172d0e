// interaction/traps.cpp: click and timer traps.
#include "interaction/traps.h"

#include "app/engine.h"
#include "common/fatal.h"
#include "platform/platform.h"
#include "script/operands.h"

namespace velmarin {

void UpdateTrapsArmed(Engine &e) {
	const TrapState::Game &g = e.traps.game;
	e.traps.armed = g.timerTrapActive || !g.trapLabel.empty();
	// Scripted clicks reach a trap also in loops that never wait; while the
	// timer trap is on the click trap is suspended.
	platform::SetInputArmed(!g.timerTrapActive && !g.trapLabel.empty());
}

void ResetTraps(Engine &e) {
	e.traps.game = TrapState::Game{};
	UpdateTrapsArmed(e);
}

void ClearClickTrap(Engine &e) {
	e.traps.game.trapLabel.clear();
	UpdateTrapsArmed(e);
}

namespace {

inline bool Reached(uint32_t now, uint32_t deadline) { return static_cast<int32_t>(now - deadline) >= 0; }

void Jump(Engine &e, std::string &label) {
	std::string target = std::move(label);
	label.clear();
	UpdateTrapsArmed(e);
	GotoLabel(e.script, target);
}

}  // namespace

void CheckTraps(Engine &e) {
	TrapState &t = e.traps;
	TrapState::Game &g = t.game;
	// The queue is looked at every 16th statement, the click flags and the
	// timer at every one: an armed click trap costs the loop little.
	const bool look = (t.checks & 15) == 0;
	if (g.timerTrapActive) {
		const uint32_t now = platform::NowMs();
		// Kept: the click trap stays suspended while the timer trap is on,
		// also after it fired or went off, until a new click-trap label.
		if (g.timerTrapLabel.empty() || !Reached(now, g.timerTrapDeadline)) return;
		if (g.timerTrapState == kTrapStopped) g.timerTrapState = kTrapFired;
		else if (g.timerTrapState == kTrapArmed) Jump(e, g.timerTrapLabel);
		return;
	}
	if (g.trapLabel.empty()) return;
	bool queued = false;
	if (look) {
		// The host's events are pulled at most once a millisecond; between,
		// only our queue is looked at.
		const uint32_t now = platform::NowMs();
		const bool pull = now != t.lastQueueLookMs;
		t.lastQueueLookMs = now;
		queued = platform::RemoveMessage(platform::MsgType::LButtonUp, pull);
	}
	bool trigger = queued || e.input.leftClicked || (g.trapRight && e.input.rightClicked) ||
	               (g.trapSkip && e.waits.game.skipMode);
	if (!trigger) return;
	if (g.trapState == kTrapFired) return;
	if (g.trapState == kTrapStopped) {
		g.trapState = kTrapFired;
		e.input.leftClicked = e.input.rightClicked = false;
		return;
	}
	if (!queued) e.input.leftClicked = e.input.rightClicked = false;
	Jump(e, g.trapLabel);
}

namespace {

// The argument of every click-trap command: a label, off, stop or resume.
void TrapArgument(Engine &e) {
	TrapState::Game &g = e.traps.game;
	ScriptText &s = e.script;
	SkipBlanks(s);
	if (s.Peek() == '*' || s.Peek() == '"' || s.Peek() == '$') {
		std::string label = ReadLabelName(e);
		g.timerTrapActive = false;
		g.trapLabel = std::move(label);
		g.trapState = kTrapArmed;
		while (platform::RemoveMessage(platform::MsgType::LButtonUp)) {
		}
		while (platform::RemoveMessage(platform::MsgType::Char)) {
		}
		UpdateTrapsArmed(e);
		return;
	}
	Token word;
	ReadToken(s, word);
	if (word.View() == "off") {
		ClearClickTrap(e);
	} else if (word.View() == "stop") {
		g.trapState = kTrapStopped;
	} else if (word.View() == "resume") {
		bool fired = g.trapState == kTrapFired;
		g.trapState = kTrapArmed;
		if (fired && !g.trapLabel.empty()) Jump(e, g.trapLabel);
	} else {
		ReportFatalU8("エラー", "trap命令のパラメータは、offもしくは*ラベル名もしくはstopもしくはresumeです。");
	}
}

}  // namespace

void CmdTrap(Engine &e) {
	e.traps.game.trapSkip = e.traps.game.trapRight = false;
	TrapArgument(e);
}

void CmdLrTrap(Engine &e) {
	e.traps.game.trapRight = true;
	TrapArgument(e);
}

void CmdLrTrap2(Engine &e) {
	e.traps.game.trapRight = e.traps.game.trapSkip = true;
	TrapArgument(e);
}

void CmdTrap2(Engine &e) {
	e.traps.game.trapSkip = true;
	TrapArgument(e);
}

void CmdRTrap(Engine &e) { CmdLrTrap(e); }

void CmdTimertrap(Engine &e) {
	TrapState::Game &g = e.traps.game;
	ScriptText &s = e.script;
	SkipBlanks(s);
	if (s.Peek() == '*' || s.Peek() == '"' || s.Peek() == '$') {
		std::string label = ReadLabelName(e);
		ExpectComma(s);
		int32_t ms = ReadExpression(e);
		g.timerTrapActive = true;
		g.timerTrapLabel = std::move(label);
		g.timerTrapState = kTrapArmed;
		g.timerTrapDeadline = platform::NowMs() + static_cast<uint32_t>(ms);
		UpdateTrapsArmed(e);
		return;
	}
	Token word;
	ReadToken(s, word);
	if (word.View() == "off") {
		g.timerTrapLabel.clear();
	} else if (word.View() == "stop") {
		g.timerTrapState = kTrapStopped;
	} else if (word.View() == "resume") {
		bool fired = g.timerTrapState == kTrapFired;
		g.timerTrapState = kTrapArmed;
		if (fired && !g.timerTrapLabel.empty()) Jump(e, g.timerTrapLabel);
	} else {
		ReportFatalU8("エラー",
		              "timertrap命令の第一パラメータは、offもしくは*ラベル名もしくはstopもしくはresumeです。");
	}
}

}  // namespace velmarin
