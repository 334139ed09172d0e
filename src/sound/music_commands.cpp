// sound/music_commands.cpp: the commands of the music, the loop music,
// MIDI and the CD.
#include "app/engine.h"
#include "script/operands.h"
#include "sound/sound.h"
#include "sound/sound_keywords.h"

namespace velmarin {

// Turns script commands into calls on the music, loop music, CD and MIDI functions. Operands are
// read in script order, and an empty name makes PlayMusic and PlayLoopMusic just stop what plays.
// CmdStop ends CD, MIDI, wave and music, but not the loop music, which has its own stop command.
void CmdMp3(Engine &e) { PlayMusic(e, ReadStringExpr(e), false, false, false); }
void CmdMp3save(Engine &e) { PlayMusic(e, ReadStringExpr(e), false, true, false); }
void CmdMp3loop(Engine &e) { PlayMusic(e, ReadStringExpr(e), true, true, false); }
void CmdMp3stop(Engine &e) {
	StopMusic(e, true, true);
	// Cleared after StopMusic, which reads it to skip the fade for a voice.
	e.sound.game.voiceInMusic = false;
	e.sound.mixer->voiceInMusic.store(0);
}

void CmdLoopbgm(Engine &e) {
	std::string intro = ReadStringExpr(e);
	ExpectComma(e.script);
	std::string part = ReadStringExpr(e);
	PlayLoopMusic(e, intro, part);
	// Kept: loopbgm also marks the music as one a load restarts.
	if (!intro.empty()) e.sound.game.musicSaved = true;
}
void CmdLoopbgmstop(Engine &e) { StopLoopMusic(e, true, true); }

namespace {
void Play(Engine &e, bool loop) {
	std::string name = ReadStringExpr(e);
	// "*3" passes 3 to PlayCd; other names go to PlayMidi.
	if (!name.empty() && name[0] == '*') {
		PlayCd(e, std::atoi(name.c_str() + 1), loop, false);
		return;
	}
	PlayMidi(e, name, loop);
}
}  // namespace

void CmdPlay(Engine &e) { Play(e, true); }
void CmdPlayonce(Engine &e) { Play(e, false); }
void CmdPlaystop(Engine &e) {
	StopCd(e, true, true);
	StopMidi(e, true);
}
void CmdStop(Engine &e) {
	StopCd(e, true, true);
	StopMidi(e, true);
	StopWave(e, true);
	StopMusic(e, true, true);
}

}  // namespace velmarin
