// sound/sound_keywords.h: the keywords of the wave and sound channels, the
// volumes and the sound settings.
#pragma once
#include "script/keywords.h"

namespace velmarin {

// Declares the handlers of the sound keywords and ties each script word to its handler and to the
// scope where it may stand. Several words can share one handler, so the scope belongs to the word
// and not to the function: CmdMp3vol serves mp3vol anywhere but defmp3vol only as a define word.
// Handlers receive just the engine and read their own operands from the script, so the table says
// nothing about how many a word takes.
void CmdWave(Engine &e);
void CmdWaveloop(Engine &e);
void CmdWavestop(Engine &e);
void CmdDwave(Engine &e);
void CmdDwaveloop(Engine &e);
void CmdDwaveload(Engine &e);
// Takes a channel number and no file name: it plays what dwaveload or another load left there. The
// same holds for CmdDwaveplayloop.
void CmdDwaveplay(Engine &e);
void CmdDwaveplayloop(Engine &e);
void CmdDwavestop(Engine &e);
// Operands are the channel and a level; level -1 stops the channel instead of setting it.
void CmdChvol(Engine &e);
void CmdVoicevol(Engine &e);
void CmdDefvoicevol(Engine &e);
void CmdSevol(Engine &e);
// Not CmdSevol under another scope: it also sets channels 50 and 51, so the two cannot be merged
// into one handler as the music volume words are.
void CmdDefsevol(Engine &e);
// Serves mp3vol, bgmvol, defmp3vol and defbgmvol, so a change here reaches all four.
void CmdMp3vol(Engine &e);
void CmdGetvoicevol(Engine &e);
void CmdGetsevol(Engine &e);
void CmdGetmp3vol(Engine &e);
void CmdGetcdvol(Engine &e);
// The CD volume runs from 0 to 65535 and is clamped, unlike the 0 to 100 of the voice, effect and
// music volumes, which report a value out of range.
void CmdSetcdvol(Engine &e);
// Only remembers a volume; CmdRestorecdvol applies it and CmdResetcdrestorevol forgets it.
void CmdSetcdrestorevol(Engine &e);
void CmdResetcdrestorevol(Engine &e);
void CmdRestorecdvol(Engine &e);
// Stores a time in milliseconds and starts no fade itself; the same goes for CmdMp3fadeout and
// CmdCdfadeout.
void CmdMp3fadein(Engine &e);
void CmdMp3fadeout(Engine &e);
void CmdCdfadeout(Engine &e);
void CmdBgmdownmode(Engine &e);
void CmdVoltest(Engine &e);
// Like CmdDelbgmvol, CmdNoloaderror and CmdNodv, it takes no operand and only switches a flag on.
void CmdModeWaveDemo(Engine &e);
void CmdDelbgmvol(Engine &e);
void CmdDsound(Engine &e);
void CmdNoloaderror(Engine &e);
void CmdNodv(Engine &e);
void CmdSoundpressplgin(Engine &e);
// Serves mp3 and bgmonce. The plain word bgm is not its alias: that row leads to CmdMp3loop.
void CmdMp3(Engine &e);
void CmdMp3save(Engine &e);
void CmdMp3loop(Engine &e);
void CmdMp3stop(Engine &e);
void CmdLoopbgm(Engine &e);
void CmdLoopbgmstop(Engine &e);
void CmdPlay(Engine &e);
void CmdPlayonce(Engine &e);
void CmdPlaystop(Engine &e);
void CmdStop(Engine &e);

// One row per spelling: an alias needs its own row with its own scope, even when the handler is
// shared.
inline constexpr KeywordEntry kSoundKeywords[] = {
	// name               handler                scope
	{"wave",              CmdWave,               KeywordScope::Anywhere},
	{"waveloop",          CmdWaveloop,           KeywordScope::Anywhere},
	{"wavestop",          CmdWavestop,           KeywordScope::Anywhere},
	{"dwave",             CmdDwave,              KeywordScope::Anywhere},
	{"dwaveloop",         CmdDwaveloop,          KeywordScope::Anywhere},
	{"dwaveload",         CmdDwaveload,          KeywordScope::Anywhere},
	{"dwaveplay",         CmdDwaveplay,          KeywordScope::Anywhere},
	{"dwaveplayloop",     CmdDwaveplayloop,      KeywordScope::Anywhere},
	{"dwavestop",         CmdDwavestop,          KeywordScope::Anywhere},
	{"chvol",             CmdChvol,              KeywordScope::Anywhere},
	{"voicevol",          CmdVoicevol,           KeywordScope::Anywhere},
	{"defvoicevol",       CmdDefvoicevol,        KeywordScope::DefineOnly},
	{"sevol",             CmdSevol,              KeywordScope::Anywhere},
	{"defsevol",          CmdDefsevol,           KeywordScope::DefineOnly},
	{"mp3vol",            CmdMp3vol,             KeywordScope::Anywhere},
	{"bgmvol",            CmdMp3vol,             KeywordScope::Anywhere},
	{"defmp3vol",         CmdMp3vol,             KeywordScope::DefineOnly},
	{"defbgmvol",         CmdMp3vol,             KeywordScope::DefineOnly},
	{"getvoicevol",       CmdGetvoicevol,        KeywordScope::Anywhere},
	{"getsevol",          CmdGetsevol,           KeywordScope::Anywhere},
	{"getmp3vol",         CmdGetmp3vol,          KeywordScope::Anywhere},
	{"getbgmvol",         CmdGetmp3vol,          KeywordScope::Anywhere},
	{"getcdvol",          CmdGetcdvol,           KeywordScope::Anywhere},
	{"setcdvol",          CmdSetcdvol,           KeywordScope::Anywhere},
	{"setcdrestorevol",   CmdSetcdrestorevol,    KeywordScope::Anywhere},
	{"resetcdrestorevol", CmdResetcdrestorevol,  KeywordScope::Anywhere},
	{"restorecdvol",      CmdRestorecdvol,       KeywordScope::Anywhere},
	{"mp3fadein",         CmdMp3fadein,          KeywordScope::Anywhere},
	{"mp3fadeout",        CmdMp3fadeout,         KeywordScope::Anywhere},
	{"bgmfadein",         CmdMp3fadein,          KeywordScope::Anywhere},
	{"bgmfadeout",        CmdMp3fadeout,         KeywordScope::Anywhere},
	{"cdfadeout",         CmdCdfadeout,          KeywordScope::Anywhere},
	{"bgmdownmode",       CmdBgmdownmode,        KeywordScope::Anywhere},
	{"voltest",           CmdVoltest,            KeywordScope::Anywhere},
	{"mode_wave_demo",    CmdModeWaveDemo,       KeywordScope::DefineOnly},
	{"delbgmvol",         CmdDelbgmvol,          KeywordScope::DefineOnly},
	{"dsound",            CmdDsound,             KeywordScope::DefineOnly},
	{"noloaderror",       CmdNoloaderror,        KeywordScope::DefineOnly},
	{"nodv",              CmdNodv,               KeywordScope::DefineOnly},
	{"soundpressplgin",   CmdSoundpressplgin,    KeywordScope::DefineOnly},
	{"mp3",               CmdMp3,                KeywordScope::Anywhere},
	{"bgmonce",           CmdMp3,                KeywordScope::Anywhere},
	{"mp3save",           CmdMp3save,            KeywordScope::Anywhere},
	{"bgmsave",           CmdMp3save,            KeywordScope::Anywhere},
	{"mp3loop",           CmdMp3loop,            KeywordScope::Anywhere},
	{"bgm",               CmdMp3loop,            KeywordScope::Anywhere},
	{"mp3stop",           CmdMp3stop,            KeywordScope::Anywhere},
	{"bgmstop",           CmdMp3stop,            KeywordScope::Anywhere},
	{"loopbgm",           CmdLoopbgm,            KeywordScope::Anywhere},
	{"loopbgmstop",       CmdLoopbgmstop,        KeywordScope::Anywhere},
	{"play",              CmdPlay,               KeywordScope::Anywhere},
	{"playonce",          CmdPlayonce,           KeywordScope::Anywhere},
	{"playstop",          CmdPlaystop,           KeywordScope::Anywhere},
	{"stop",              CmdStop,               KeywordScope::Anywhere},
};

}  // namespace velmarin
