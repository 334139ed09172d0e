// script/system_commands.cpp: date, time, getreg, getini, shell, winexec.
#include "script/system_commands.h"

#include "app/engine.h"
#include "interaction/waiting.h"
#include "app/hooks.h"
#include "common/sjis.h"
#include "platform/platform.h"
#include "script/command_targets.h"
#include "script/file_commands.h"
#include "script/ini_reader.h"
#include "script/operands.h"

namespace velmarin {
namespace {

// Cuts a setting to the bytes the Windows calls return, never inside a
// two-byte character.
std::string CutSetting(std::string value) {
	size_t n = 0;
	while (n < value.size()) {
		size_t step = IsSjisLead(static_cast<uint8_t>(value[n])) ? 2 : 1;
		if (n + step > static_cast<size_t>(kMaxSettingLength)) break;
		n += step;
	}
	value.resize(std::min(n, value.size()));
	return value;
}

// Three numeric variables, each read with its number as an expression.
void ReadThreeTargets(Engine &e, int32_t (&vars)[3], const char *firstUtf8, const char *othersUtf8) {
	vars[0] = NumericTargetByExpression(e, firstUtf8);
	ExpectComma(e.script);
	vars[1] = NumericTargetByExpression(e, othersUtf8);
	ExpectComma(e.script);
	vars[2] = NumericTargetByExpression(e, othersUtf8);
}

}  // namespace

void CmdDate(Engine &e) {
	int32_t vars[3];
	// Kept: the second and third messages write ニ (katakana) for 二.
	ReadThreeTargets(e, vars, "dateの第一引数は数字変数です。", "dateの第ニ引数は数字変数です。");
	platform::LocalTime t = platform::Now();
	NumericVar(e.vars, vars[0]) = t.year % 100;
	NumericVar(e.vars, vars[1]) = t.month;
	NumericVar(e.vars, vars[2]) = t.day;
}

void CmdTime(Engine &e) {
	int32_t vars[3];
	// Kept: the second and third messages write ニ (katakana) for 二.
	ReadThreeTargets(e, vars, "timeの第一引数は数字変数です。", "timeの第ニ引数は数字変数です。");
	platform::LocalTime t = platform::Now();
	NumericVar(e.vars, vars[0]) = t.hour;
	NumericVar(e.vars, vars[1]) = t.minute;
	NumericVar(e.vars, vars[2]) = t.second;
}

std::string RegistryValue(const std::optional<std::string> *files, int fileCount, std::string_view keyPath,
                          std::string_view valueName) {
	std::string_view key = valueName.empty() ? std::string_view("@") : valueName;
	for (int i = 0; i < fileCount; ++i) {
		if (!files[i]) continue;
		if (std::optional<std::string> v = FindIniValue(*files[i], keyPath, key, IniSectionNames::KeyPaths))
			return CutSetting(std::move(*v));
	}
	// Mended: a missing key or value gives an empty string, never the key path.
	return {};
}

void CmdGetreg(Engine &e) {
	int32_t var = StringTargetByExpression(e, "getregの第一引数は文字変数です。");
	ExpectComma(e.script);
	std::string keyPath = ReadStringExpr(e);
	ExpectComma(e.script);
	std::string valueName = ReadStringExpr(e);
	std::optional<std::string> files[2];
	if (std::optional<std::string> path = platform::ResolveGameFile("registry.ini")) files[0] = platform::ReadWholeFile(*path);
	std::string folder = platform::UserConfigFolder();
	if (!folder.empty()) files[1] = platform::ReadWholeFile(folder + "registry.ini");
	StringVar(e.vars, var) = RegistryValue(files, 2, keyPath, valueName);
}

void CmdGetini(Engine &e) {
	int32_t var = StringTargetByExpression(e, "getiniの第一引数は文字変数です。");
	ExpectComma(e.script);
	std::string file = ReadStringExpr(e);
	ExpectComma(e.script);
	std::string section = ReadStringExpr(e);
	ExpectComma(e.script);
	std::string key = ReadStringExpr(e);
	// Our choice: a file name is looked up in the game folder (there is no
	// Windows folder); a missing file, section or key gives an empty string.
	std::string value;
	if (std::optional<std::string> path = platform::ResolveGameFile(file))
		if (std::optional<std::string> text = platform::ReadWholeFile(*path))
			if (std::optional<std::string> v = FindIniValue(*text, section, key)) value = CutSetting(std::move(*v));
	StringVar(e.vars, var) = std::move(value);
}

void CmdShell(Engine &e) { platform::OpenWithDesktop(ReadStringExpr(e)); }

void CmdWinexec(Engine &e) {
	std::string commandLine = ReadStringExpr(e);
	ExpectComma(e.script);
	int32_t wait = ReadExpression(e);
	StopAllSound(e);
	int program = platform::StartProgram(commandLine);
	if (wait == 0) return;
	// Our choice: the wait ends when the program exits (a program that could
	// not start ends it at once) or when the engine is closed; no program
	// can post the Windows messages that ended it there.
	while (platform::ProgramIsRunning(program) && !e.app.quit) {
		PumpOneMessage(e, 2);
		platform::SleepMs(10);
	}
}

}  // namespace velmarin
