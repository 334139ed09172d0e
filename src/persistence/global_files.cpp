// persistence/global_files.cpp: the global files and their start-up reads.
//
// [SECTION] gloval.sav
// [SECTION] envdata
// [SECTION] Name logs
// [SECTION] GlobalSave
#include "persistence/global_files.h"

#include <algorithm>

#include "app/engine.h"
#include "app/hooks.h"
#include "common/sjis.h"
#include "interaction/waiting.h"
#include "persistence/name_logs.h"
#include "persistence/player_files.h"
#include "persistence/serial_stream.h"
#include "platform/platform.h"

namespace velmarin {

namespace {
constexpr size_t kGlobalFileLimit = 64u << 20;
constexpr const char kEnvdata[] = "envdata";
}  // namespace

void WarnDamaged(std::string_view formedPath) {
	platform::Warning(formedPath, Sj("ファイルが壊れています。読めたところまでを使います。"));
}

// [SECTION] gloval.sav

std::string SerialiseGlobals(const Engine &e) {
	std::string bytes;
	SerialStream s = SerialStream::Writer(bytes);
	for (int v = std::max(e.vars.globalBorder, 0); v < kVariableCount; ++v) {
		s.PutInt(e.vars.numeric[v]);
		s.PutStr(e.vars.string[v]);
	}
	return bytes;
}

void LoadGlobals(Engine &e) {
	ClearLocals(e.vars);
	ClearGlobals(e.vars);
	std::string path = SaveDirPath(e.persist, "gloval.sav"), bytes;
	if (!ReadPlayerFile(&e.persist, path, bytes, kGlobalFileLimit)) return;
	if (!ReadGlobalsFrom(e, bytes)) WarnDamaged(path);
}

bool ReadGlobalsFrom(Engine &e, std::string_view bytes) {
	SerialStream s = SerialStream::Reader(bytes);
	for (int v = std::max(e.vars.globalBorder, 0); v < kVariableCount; ++v) {
		s.Int(e.vars.numeric[v]);
		s.Str(e.vars.string[v]);
	}
	return !s.Short() && s.AtEnd();
}

// [SECTION] envdata

namespace {

struct EnvFields {
	int32_t fullScreen = 0, soundOn = 1, speedPreset = 1, pageMode = 0;
	std::string font;
	int32_t cdOn = 1;
	std::string cdDrive;
	int32_t voiceAttenuation = 0, effectAttenuation = 0, musicAttenuation = 0;  // 0 loudest, 100 silent
	int32_t readSkip = 1, musicLowering = 0;
	std::string saveDir;
	int32_t autoModeTime = 0;
};
constexpr int kEnvFieldCount = 14;

void TransferEnvField(SerialStream &s, EnvFields &f, int field) {
	switch (field) {
	case 0:
		s.Int(f.fullScreen);
		break;
	case 1:
		s.Int(f.soundOn);
		break;
	case 2:
		s.Int(f.speedPreset);
		break;
	case 3:
		s.Int(f.pageMode);
		break;
	case 4:
		s.Str(f.font, kTagCapacity);
		break;
	case 5:
		s.Int(f.cdOn);
		break;
	case 6:
		s.Str(f.cdDrive, kTagCapacity);
		break;
	// Fields 8 to 10 hold the volumes as attenuations, as the sound
	// channels keep them.
	case 7:
		s.Int(f.voiceAttenuation);
		break;
	case 8:
		s.Int(f.effectAttenuation);
		break;
	case 9:
		s.Int(f.musicAttenuation);
		break;
	case 10:
		s.Int(f.readSkip);
		break;
	case 11:
		s.Int(f.musicLowering);
		break;
	case 12:
		s.Str(f.saveDir, kSaveDirCapacity);
		break;
	default:
		s.Int(f.autoModeTime);
		break;
	}
}

EnvFields CaptureEnvironment(const Engine &e) {
	EnvFields f;
	f.fullScreen = e.app.fullScreen ? 1 : 0;
	f.soundOn = e.sound.soundOn ? 1 : 0;
	f.speedPreset = e.text.window.speedPreset;
	f.pageMode = e.waits.pageAtOnce ? 1 : 0;
	f.font = e.text.window.selectedFont;
	f.cdOn = e.sound.cdOn ? 1 : 0;
	f.cdDrive = e.menu.cdDrive;
	f.voiceAttenuation = e.sound.voiceAttenuation;
	f.effectAttenuation = e.sound.effectAttenuation;
	f.musicAttenuation = e.sound.mixer->musicAttSetting.load();
	f.readSkip = e.waits.readSkipOnly ? 1 : 0;
	f.musicLowering = e.sound.mixer->lowering.load();
	f.saveDir = e.persist.saveDir;
	f.autoModeTime = e.waits.autoModeTime == 0 ? kAutoModeZeroStored : e.waits.autoModeTime;
	return f;
}

// Reads the fields the file holds; returns how many are whole. `damaged`:
// the file ends inside a field.
int ReadEnvironment(std::string_view bytes, EnvFields &f, bool &damaged) {
	SerialStream s = SerialStream::Reader(bytes);
	damaged = false;
	for (int i = 0; i < kEnvFieldCount; ++i) {
		if (s.AtEnd()) return i;
		TransferEnvField(s, f, i);
		if (s.Short()) {
			damaged = true;
			return i;
		}
	}
	return kEnvFieldCount;
}

// The log's path as formed, or its bare name when the save directory cannot be used.
std::string LogPath(const Persistence &p, const NameLog &log) {
	if (SaveDirUsable(p.saveDir)) return log.path;
	size_t slash = log.path.rfind('\\');
	return slash == std::string::npos ? log.path : log.path.substr(slash + 1);
}

void Post(int command) { platform::PostMessage(platform::Message{platform::MsgType::Command, command}); }

}  // namespace

bool EnvironmentIsWhole(std::string_view bytes) {
	EnvFields f;
	bool damaged = false;
	ReadEnvironment(bytes, f, damaged);
	return !damaged;
}

std::string SerialiseEnvironment(const Engine &e) {
	EnvFields f = CaptureEnvironment(e);
	std::string bytes;
	SerialStream s = SerialStream::Writer(bytes);
	for (int i = 0; i < kEnvFieldCount; ++i) TransferEnvField(s, f, i);
	return bytes;
}

void ReadSaveDirectory(Engine &e) {
	std::string bytes;
	if (!ReadPlayerFile(nullptr, kEnvdata, bytes, kGlobalFileLimit)) return;
	EnvFields f;
	bool damaged = false;
	if (ReadEnvironment(bytes, f, damaged) <= 12 || f.saveDir.empty()) return;
	// The logs are looked for there too, before the script has run.
	e.persist.saveDir = f.saveDir;
	e.script.fileLog.path = f.saveDir + "\\Velmflog.dat";
	e.script.labelLog.path = f.saveDir + "\\Velmllog.dat";
}

namespace {

void ApplyEnvironmentFile(Engine &e) {
	std::string bytes;
	if (!ReadPlayerFile(&e.persist, kEnvdata, bytes, kGlobalFileLimit)) return;
	EnvFields f;
	bool damaged = false;
	// Our choice: only the fields the file holds are applied; a file ending
	// inside a field is read as far as it goes, with a warning.
	int n = ReadEnvironment(bytes, f, damaged);
	if (damaged) WarnDamaged(kEnvdata);
	TextWindow &w = e.text.window;
	if (n > 4) w.selectedFont = w.game.fontInEffect = f.font;
	if (n > 6) e.menu.cdDrive = f.cdDrive;
	// The sound channels take the volumes (a damaged file's out-of-range
	// values are held to 0-100) and the lowering.
	auto volume = [](int32_t a) { return std::clamp(a, 0, 100); };
	StoredVolumes v;
	if (n > 7) v.voice = volume(f.voiceAttenuation);
	if (n > 8) v.effect = volume(f.effectAttenuation);
	if (n > 9) v.music = volume(f.musicAttenuation);
	if (n > 11) v.lowering = f.musicLowering != 0;
	ApplyStoredVolumes(e, v);
	if (n > 10) e.waits.readSkipOnly = f.readSkip != 0;
	if (n > 12) e.persist.saveDir = f.saveDir;
	if (n > 13 && f.autoModeTime != 0) e.waits.autoModeTime = f.autoModeTime == kAutoModeZeroStored ? 0 : f.autoModeTime;
	if (n > 0 && f.fullScreen) Post(40002);
	if (n > 1 && !f.soundOn) Post(40018);
	if (n > 5 && !f.cdOn) Post(40022);
	if (n > 10 && !f.readSkip) Post(40026);
	if (n > 3 && f.pageMode) Post(40007);
	if (n > 2 && f.speedPreset >= 0 && f.speedPreset <= 2) Post(40014 + f.speedPreset);
	// The face items of the font menu come with the installed-font list.
	if (n > 4 && f.font == Sj("ＭＳ ゴシック")) Post(40004);
	for (int i = 0; i < 100; ++i) PumpOneMessage(e, 2);
}

}  // namespace

void ApplyEnvironment(Engine &e) {
	ApplyEnvironmentFile(e);
	// What a killed write left in the save directory goes too.
	if (!e.persist.saveDir.empty() && SaveDirUsable(e.persist.saveDir)) {
		std::string host = platform::GamePathForWrite(e.persist.saveDir + "\\x");
		platform::RemoveLeftoverTemporaries(host.substr(0, host.size() - 1));
	}
}

// [SECTION] Name logs

void LoadNameLogs(Engine &e) {
	for (NameLog *log : {&e.script.fileLog, &e.script.labelLog}) {
		if (!log->on) continue;
		std::string bytes;
		std::string path = LogPath(e.persist, *log);
		if (!ReadPlayerFile(&e.persist, path, bytes, kGlobalFileLimit)) continue;
		if (!ParseNameLog(bytes, *log)) WarnDamaged(path);
	}
}

// [SECTION] GlobalSave

void GlobalSave(Engine &e) {
	Persistence &p = e.persist;
	// Files that cannot be written are skipped: nothing is reported.
	if (!p.readHistory.empty())
		WritePlayerFile(p, SaveDirPath(p, "kidoku.dat"),
		                std::string_view(reinterpret_cast<const char *>(p.readHistory.data()), p.readHistory.size()), true);
	if (p.globalOn) WritePlayerFile(p, SaveDirPath(p, "gloval.sav"), SerialiseGlobals(e), true);
	// Kept: envdata stays at the save root's top, since it holds the save directory.
	if (e.app.environmentRead) WritePlayerFile(p, kEnvdata, SerialiseEnvironment(e), true);
	for (NameLog *log : {&e.script.fileLog, &e.script.labelLog})
		if (log->on) WritePlayerFile(p, LogPath(p, *log), SerialiseNameLog(*log), true);
}

}  // namespace velmarin
