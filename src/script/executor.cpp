// script/executor.cpp: the statement loop, the dispatcher, defsub, game and
// the engine reset.
//
// [SECTION] Statement loop
// [SECTION] Display-text statements
// [SECTION] Dispatch
// [SECTION] defsub and game
// [SECTION] Engine reset
#include "script/executor.h"

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "platform/platform.h"
#include "script/call_stack.h"
#include "script/keywords.h"
#include "script/operands.h"

namespace velmarin {
namespace {

inline bool IsCommandStart(uint8_t b) {
	uint8_t l = b | 0x20;
	return (l >= 'a' && l <= 'z') || b == '_';
}

void RunCommandStatement(Engine &e, bool defineMode) {
	Token token;
	ReadToken(e.script, token);
	Dispatch(e, token.View(), defineMode);
}

void RunDisplayText(Engine &e, bool defineMode);

}  // namespace

// [SECTION] Statement loop

void RunStatements(Engine &e, bool defineMode) {
	ScriptText &s = e.script;
	e.exec.defineMode = defineMode;
	if (defineMode) {
		GotoLabel(s, "define");
		e.exec.gameReached = false;
	}
	SkipBlanks(s);
	if (e.app.reinitRequest) return;
	for (;;) {
		platform::CountStatement();
		if (e.app.restartRequest) {
			EngineReset(e);
			e.app.restartRequest = false;
		}
		// Traps, save points and the read history join here as their subsystems come.
		uint8_t b = s.Peek();
		switch (b) {
		case '\0':
			ReportFatalU8("スクリプトエラー", "ファイルの終端に達しました。");
		case '\t':
		case '\n':
		case ' ':
		case ':':
		case '~':
			++s.pos;
			break;
		case '*':
			NameLogAdd(s.labelLog, ReadLabelName(e));
			break;
		case ';':
			while (s.Peek() != '\n' && s.Peek() != '\0') ++s.pos;
			break;
		default:
			if (IsCommandStart(b)) {
				RunCommandStatement(e, defineMode);
				if ((defineMode && e.exec.gameReached) || e.app.quit) return;
			} else {
				RunDisplayText(e, defineMode);
			}
			break;
		}
		if (e.app.reinitRequest || e.app.quit) return;
	}
}

// [SECTION] Display-text statements

namespace {

// Appends a number in full-width digits, with a full-width minus before a
// negative value.
void AppendFullWidthNumber(std::string &out, int32_t value) {
	if (value < 0) out += "\x81\x7C";  // －
	uint32_t v = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
	char digits[12];
	int n = 0;
	do {
		digits[n++] = static_cast<char>(v % 10);
		v /= 10;
	} while (v);
	while (n--) {
		out += '\x82';
		out += static_cast<char>(0x4F + digits[n]);  // ０ is 0x82 0x4F
	}
}

// Copies the line at scriptPos into the statement, expanding variables.
void AssembleStatement(Engine &e, std::string &out) {
	ScriptText &s = e.script;
	out.clear();
	bool inBlock = false;
	std::string scratch;
	for (;;) {
		uint8_t b = s.Peek();
		if (b == '\n' || b == '\0') break;
		if (IsSjisLead(b) && s.Byte(s.pos + 1) != '\0') {
			out += static_cast<char>(b);
			out += static_cast<char>(s.Byte(s.pos + 1));
			s.pos += 2;
			continue;
		}
		if (b == '{') inBlock = true;
		else if (b == '}') inBlock = false;
		if (!inBlock && b == '$') {
			out += ReadStringExpr(e, scratch);
			continue;
		}
		bool bang = s.pos >= 2 && s.Byte(s.pos - 2) == '!';
		if (!inBlock && (b == '%' || b == '?') && !bang) {
			AppendFullWidthNumber(out, ReadNumericTerm(e));
			continue;
		}
		out += static_cast<char>(b);
		++s.pos;
	}
}

void RunDisplayText(Engine &e, bool defineMode) {
	if (defineMode) ReportFatalU8("定義ブロックエラー", "*defineブロックには、表示文はおけません。");
	std::string &statement = e.exec.statementBuffer;
	AssembleStatement(e, statement);
	DisplayText(e, statement);
	if (e.app.resetPending) EngineReset(e);
}

}  // namespace

// [SECTION] Dispatch

void Dispatch(Engine &e, std::string_view token, bool defineMode) {
	if (e.app.resetPending) {
		EngineReset(e);
		return;
	}
	bool builtInOnly = !token.empty() && token[0] == '_';
	if (builtInOnly) token.remove_prefix(1);
	if (!builtInOnly) {
		for (const std::string &name : e.exec.userCommands) {
			if (name != token) continue;
			PushCall(e.calls, e.script.pos, "defsub文のせいでスタックが溢れました。");
			GotoLabel(e.script, token);
			return;
		}
	}
	if (const KeywordEntry *k = FindKeyword(token, defineMode)) {
		k->handler(e);
		return;
	}
	// The voice shorthands: v<name> and dv<name> play voice\<name>.wav, mv<name>
	// plays voice\<name>.mp3. They are accepted here and play once the sound
	// channels exist.
	if (!token.empty() && token[0] == 'v') return;
	if (token.size() >= 2 && (token.substr(0, 2) == "dv" || token.substr(0, 2) == "mv")) return;
	std::string name(token);
	ReportFatal(Sj("構文エラー"), SjFormat("不正な命令\"%s\"です。", name.c_str()));
}

// [SECTION] defsub and game

void CmdDefsub(Engine &e) {
	SkipBlanks(e.script);
	if (e.script.Peek() == '_') ReportFatalU8("エラー", "defsubサブルーチンの一文字目に_は使えません。");
	Token token;
	ReadToken(e.script, token);
	e.exec.userCommands.emplace_back(token.View());
}

void CmdGame(Engine &e) {
	// The menu, the default font and the layer plug-ins join here as they come.
	e.exec.gameReached = true;
}

// [SECTION] Engine reset

void EngineReset(Engine &e) {
	e.app.resetPending = false;
	e.text = TextState{};
	ResetSceneForGame(e);  // 8
	ClearLocals(e.vars);
	GotoLabel(e.script, "start");
	e.calls.depth = 0;
	ResetSceneFilters(e);  // 12
	if (e.archives.archiveMode) BuildArchiveIndex(e.archives);
}

}  // namespace velmarin
