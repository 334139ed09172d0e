// script/executor.cpp: the statement loop, the dispatcher, defsub and game.
//
// [SECTION] Statement loop
// [SECTION] Display-text statements
// [SECTION] Dispatch
// [SECTION] defsub and game
#include "script/executor.h"

#include "app/engine.h"
#include "app/hooks.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "interaction/traps.h"
#include "persistence/read_history.h"
#include "persistence/save_slots.h"
#include "platform/platform.h"
#include "script/call_stack.h"
#include "script/decoded_hot.h"
#include "script/keywords.h"
#include "script/operands.h"
#include "script/strings.h"

namespace velmarin {
namespace {

inline bool IsCommandStart(uint8_t b) {
	uint8_t l = b | 0x20;
	return (l >= 'a' && l <= 'z') || b == '_';
}

// `ran`: the decoded form ran; else the statement runs from its text.
inline bool RunOrRead(Engine &e, const DecodedStatement &d, bool ran) {
	if (!ran) RunFromText(e, d);
	return true;
}

// The script and the user commands do not change during the game, so a
// statement at the same position dispatches the same way, and runs its
// decoded form when it has one. A trace of commands or reads goes through
// Dispatch and the text readers. False: the statement must be read.
// `memo` is the statement's own (its position is the script position), and
// the loop is in game mode.
inline bool RunMemoized(Engine &e, const DispatchMemo &memo) {
	using namespace decoded;
	if (e.app.resetPending | e.exec.traceCommands | (e.exec.readTrace != nullptr)) return false;
	int32_t *v = e.vars.numeric.data();
	switch (memo.hot) {
	case kHotMovVar:
		v[memo.target] = v[memo.source];
		break;
	case kHotMovConst:
		v[memo.target] = memo.source;
		break;
	case kHotAddVar:
		v[memo.target] = WrapAdd(v[memo.target], v[memo.source]);
		break;
	case kHotAddConst:
		v[memo.target] = WrapAdd(v[memo.target], memo.source);
		break;
	case kHotSubVar:
		v[memo.target] = WrapSub(v[memo.target], v[memo.source]);
		break;
	case kHotSubConst:
		v[memo.target] = WrapSub(v[memo.target], memo.source);
		break;
	case kHotIfVarConst:
		e.script.pos = CompareHolds(memo.compare, v[memo.target], memo.source) ? memo.endPos : memo.altPos;
		return true;
	case kHotIfVarVar:
		e.script.pos = CompareHolds(memo.compare, v[memo.target], v[memo.source]) ? memo.endPos : memo.altPos;
		return true;
	case kHotMov:
		return RunOrRead(e, *memo.decoded, RunMovNumber(e, *memo.decoded));
	case kHotAdd:
		return RunOrRead(e, *memo.decoded, RunCompute<kAdd>(e, *memo.decoded));
	case kHotSub:
		return RunOrRead(e, *memo.decoded, RunCompute<kSub>(e, *memo.decoded));
	case kHotIf:
		return RunOrRead(e, *memo.decoded, RunNumericCondition<false>(e, *memo.decoded));
	case kHotNext:
		return RunOrRead(e, *memo.decoded, RunNext(e, *memo.decoded));
	default:
		if (const DecodedStatement *d = memo.decoded) return RunOrRead(e, *d, d->run(e, *d));
		e.script.pos = memo.operandPos;
		memo.keyword->handler(e);
		return true;
	}
	Limits(e);
	e.script.pos = memo.endPos;
	return true;
}

// The memo of a statement at `start`, with its decoded form `d` (or null).
DispatchMemo MakeMemo(int32_t start, int32_t operandPos, const KeywordEntry *keyword, CaptureDeferral deferral,
                      const DecodedStatement *d) {
	DispatchMemo m;
	m.pos = start;
	m.operandPos = operandPos;
	m.keyword = keyword;
	m.deferral = deferral;
	m.decoded = d;
	if (d) m.hot = d->hot;
	if (d && d->hot >= decoded::kHotMovVar) {
		m.target = d->target;
		m.source = d->source;
		m.endPos = d->endPos;
		m.altPos = d->altPos;
		if (!d->terms.empty()) m.compare = d->terms[0].compare;
	}
	return m;
}

[[gnu::noinline]] void RunCommandStatement(Engine &e, bool defineMode) {
	ScriptText &s = e.script;
	DispatchMemo &memo = e.exec.dispatchMemo[static_cast<uint32_t>(s.pos) % kDispatchMemoSize];
	const bool fast = !defineMode && !e.app.resetPending && !e.exec.traceCommands && !e.exec.readTrace;
	int32_t start = s.pos;
	Token token;
	ReadToken(s, token);
	if (fast) {
		ResolvedStatement r = ResolveStatement(e, token.View(), false);
		const bool decode = e.exec.decodeStatements;
		if (r.kind == ResolvedStatement::Keyword) {
			memo = MakeMemo(start, s.pos, r.keyword, KeywordCaptureDeferral(r.keyword),
			                decode ? FindOrDecode(e, start, s.pos, r.keyword, {}) : nullptr);
			r.keyword->handler(e);  // read from the text this time
			return;
		}
		if (r.kind == ResolvedStatement::UserCommand && decode) {
			if (const DecodedStatement *d = FindOrDecode(e, start, s.pos, nullptr, r.name))
				memo = MakeMemo(start, s.pos, nullptr, CaptureDeferral::Always, d);
		}
	}
	Dispatch(e, token.View(), defineMode);
	if (e.exec.traceCommands) AfterCommandStatement(e);
}

// A save point before the command statement at scriptPos may defer its
// capture (the statement changes only variables, the call stack and the position).
bool StatementDefersCapture(const Engine &e) {
	const ScriptText &s = e.script;
	const DispatchMemo &memo = e.exec.dispatchMemo[static_cast<uint32_t>(s.pos) % kDispatchMemoSize];
	if (memo.pos == s.pos) return CaptureDefersNow(e, memo.deferral);
	int32_t at = s.pos;
	Token token;
	try {
		ReadTokenAt(s, at, token);
	} catch (const FatalError &) {
		return false;  // the statement itself reports it, from its own place
	}
	ResolvedStatement r = ResolveStatement(e, token.View(), false);
	// A user command is a call: it changes only the call stack and the position.
	if (r.kind == ResolvedStatement::UserCommand) return true;
	return r.kind == ResolvedStatement::Keyword && CaptureDefersNow(e, KeywordCaptureDeferral(r.keyword));
}

// The blanks after a statement, each a pass of the statement loop of its
// own (counted), run here while no restart and no trap is armed and no read
// history is kept: then a pass does nothing else. Stops before anything else.
inline void PassBlanks(Engine &e) {
	ScriptText &s = e.script;
	if (e.app.restartRequest | e.traps.armed | !e.persist.readHistory.empty()) return;
	const char *text = s.text.data();
	for (int32_t p = s.pos;;) {
		const uint8_t b = static_cast<uint8_t>(text[p]);
		if (!(b == '\n' || b == '\t' || b == ' ' || b == ':' || b == '~')) return;
		platform::CountStatement();
		s.pos = ++p;
	}
}

// The text tag of the pretextgosub mode, kept for one call of RunStatements.
struct TagState {
	bool lineGiven = false;     // the current line has been given to the subroutine
	int32_t lastTagPos = -1;    // the '[' handled last
};

bool TextTagAhead(Engine &e, TagState &tags);
void RunTextTag(Engine &e, TagState &tags);
void RunDisplayText(Engine &e, bool defineMode, TagState &tags);

}  // namespace

// [SECTION] Statement loop

void RunStatements(Engine &e, bool defineMode) {
	ScriptText &s = e.script;
	e.exec.defineMode = defineMode;
	if (defineMode) {
		DropDecodedStatements(e);  // the script may have been read again
		GotoLabel(s, "define");
		ClearClickTrap(e);
		e.exec.gameReached = false;
	}
	SkipBlanks(s);
	if (e.app.reinitRequest) return;
	TagState tags;
	for (;;) {
		platform::CountStatement();
		if (e.app.restartRequest | e.traps.armed | e.app.loadAbort) [[unlikely]] {
			e.app.loadAbort = false;  // the waits a load ended have ended
			if (e.app.restartRequest) {
				EngineReset(e);
				e.app.restartRequest = false;
			}
			if (e.traps.armed && TrapCheckDue(e.traps, e.input.leftClicked || e.input.rightClicked || e.waits.game.skipMode))
				CheckTraps(e);
		}
		if (!e.persist.readHistory.empty()) MarkRead(e, s.pos);
		uint8_t b = s.Peek();
		const bool command = IsCommandStart(b);
		if (command && !defineMode) {
			// A command run from its decoded form, looked at first (the common case).
			const DispatchMemo &memo = e.exec.dispatchMemo[static_cast<uint32_t>(s.pos) % kDispatchMemoSize];
			if (memo.pos == s.pos) {
				if (SavePointDue(e)) {
					if (memo.deferral == CaptureDeferral::Always || CaptureDefersNow(e, memo.deferral))
						TakeDeferredSavePoint(e);
					else TakeSavePoint(e, false);
				}
				if (RunMemoized(e, memo)) {
					if (e.app.reinitRequest || e.app.quit) return;
					PassBlanks(e);
					continue;
				}
			} else if (SavePointDue(e)) {
				TakeSavePoint(e, StatementDefersCapture(e));
			}
		}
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
			NameLogAdd(s.labelLog, ReadLabelName(e, e.exec.labelScratch));
			break;
		case ';':
			while (s.Peek() != '\n' && s.Peek() != '\0') ++s.pos;
			break;
		default:
			if (!command && !defineMode && SavePointDue(e)) TakeSavePoint(e, false);
			if (command) {
				RunCommandStatement(e, defineMode);
				if ((defineMode && e.exec.gameReached) || e.app.quit) return;
			} else if (TextTagAhead(e, tags)) {
				RunTextTag(e, tags);
			} else {
				RunDisplayText(e, defineMode, tags);
			}
			break;
		}
		if (e.app.reinitRequest || e.app.quit) return;
	}
}

// [SECTION] Display-text statements

namespace {


// Copies the line at scriptPos into the statement, expanding variables.
// `origin` gets the script offset each statement byte came from.
void AssembleStatement(Engine &e, std::string &out, std::vector<int32_t> &origin) {
	ScriptText &s = e.script;
	const TextState &t = e.text;
	out.clear();
	origin.clear();
	bool inBlock = false;
	std::string scratch;
	auto copy = [&](int32_t from) {
		while (origin.size() < out.size()) origin.push_back(from);
	};
	for (;;) {
		uint8_t b = s.Peek();
		if (b == '\n' || b == '\0') break;
		const int32_t here = s.pos;
		if (IsSjisLead(b) && s.Byte(s.pos + 1) != '\0' && s.Byte(s.pos + 1) != '\n' && s.Byte(s.pos + 1) != '\r') {
			out += static_cast<char>(b);
			out += static_cast<char>(s.Byte(s.pos + 1));
			s.pos += 2;
			copy(here);
			continue;
		}
		if (b == '{') inBlock = true;
		else if (b == '}') inBlock = false;
		if (!inBlock && b == '$') {
			out += ReadStringExpr(e, scratch);
			copy(here);
			continue;
		}
		bool bang = s.pos >= 2 && s.Byte(s.pos - 2) == '!';
		if (!inBlock && (b == '%' || b == '?') && !bang) {
			out += FullWidthNumber(ReadNumericTerm(e));
			copy(here);
			continue;
		}
		out += static_cast<char>(b);
		++s.pos;
		copy(here);
		// In textgosub mode a wait ends the statement; the rest of the line
		// is the next one.
		if (!inBlock && !t.textgosubLabel.empty() && (b == '@' || b == '\\')) {
			e.text.game.statementEnd = s.pos;
			return;
		}
	}
	e.text.game.statementEnd = s.pos;
	const TextWindow &w = t.window;
	if (w.linePage) out += '\\';
	if (w.linePage2) out += w.game.line < int64_t{w.game.lineCount} - w.clickLines ? '@' : '\\';
	copy(s.pos);
}

void RunDisplayText(Engine &e, bool defineMode, TagState &tags) {
	ScriptText &s = e.script;
	const bool lineStart = s.pos == 0 || s.Byte(s.pos - 1) == '\n' || s.Byte(s.pos - 1) == '\r';
	if (!tags.lineGiven && !e.text.pretextgosubLabel.empty() && lineStart && !defineMode) {
		// Our choice: a full call stack is the stack error, as for gosub.
		// The save point was taken at this statement's start; the script
		// re-arms the flag with saveon.
		e.persist.game.savePointFlag = false;
		PushCall(e.calls, s.pos, "pretextgosub処理のせいでスタックが溢れました。");
		AddTag(e, {});
		GotoLabel(s, e.text.pretextgosubLabel);
		tags.lineGiven = true;
		return;
	}
	if (defineMode) ReportFatalU8("定義ブロックエラー", "*defineブロックには、表示文はおけません。");
	tags.lineGiven = false;
	std::string &statement = e.exec.statementBuffer;
	std::vector<int32_t> &origin = e.text.game.statementOrigin;
	AssembleStatement(e, statement, origin);
	DisplayText(e, statement, &origin);
	if (e.app.resetPending) EngineReset(e);
}

// A text tag starts here: '[' in pretextgosub mode, or "【" with bracket
// names on (rewritten in the script to "[[" and its "】" to "]]").
bool TextTagAhead(Engine &e, TagState &tags) {
	ScriptText &s = e.script;
	if (e.text.pretextgosubLabel.empty()) return false;
	uint8_t b = s.Peek();
	if (b == '[') {
		// Our choice: a subroutine that returned to the same '[' without
		// gettag shows the line as display text instead of calling again.
		int32_t at = s.Byte(s.pos + 1) == '[' ? s.pos + 1 : s.pos;
		return !(tags.lineGiven && tags.lastTagPos == at);
	}
	if (b != 0x81 || s.Byte(s.pos + 1) != 0x79 || !e.text.window.bracketNames) return false;
	// Our choice: a "【" without a "】" later on its line is display text.
	for (int32_t p = s.pos + 2; s.Byte(p) != '\n' && s.Byte(p) != '\0';) {
		uint8_t c = s.Byte(p);
		if (c == 0x81 && s.Byte(p + 1) == 0x7A) {
			s.text[s.pos] = s.text[s.pos + 1] = '[';
			s.text[p] = s.text[p + 1] = ']';
			DropDecodedStatements(e);  // the script's text changed
			return true;
		}
		p += IsSjisLead(c) && s.Byte(p + 1) != '\n' && s.Byte(p + 1) != '\0' ? 2 : 1;
	}
	return false;
}

void RunTextTag(Engine &e, TagState &tags) {
	ScriptText &s = e.script;
	if (s.Byte(s.pos + 1) == '[') ++s.pos;
	PushCall(e.calls, s.pos, "pretextgosub処理のせいでスタックが溢れました。");
	// Our choice: a tag without ']' ends at the end of its line.
	std::string tag;
	for (int32_t p = s.pos + 1; s.Byte(p) != ']' && s.Byte(p) != '\n' && s.Byte(p) != '\0'; ++p)
		tag += static_cast<char>(s.Byte(p));
	AddTag(e, tag);
	tags.lastTagPos = s.pos;
	GotoLabel(s, e.text.pretextgosubLabel);
	tags.lineGiven = true;
}

}  // namespace

// [SECTION] Dispatch

ResolvedStatement ResolveStatement(const Engine &e, std::string_view token, bool defineMode) {
	bool builtInOnly = !token.empty() && token[0] == '_';
	if (builtInOnly) token.remove_prefix(1);
	if (!builtInOnly)
		for (const std::string &name : e.exec.userCommands)
			if (name == token) return {ResolvedStatement::UserCommand, nullptr, token};
	if (const KeywordEntry *k = FindKeyword(token, defineMode)) return {ResolvedStatement::Keyword, k, token};
	return {ResolvedStatement::Unknown, nullptr, token};
}

void Dispatch(Engine &e, std::string_view token, bool defineMode) {
	if (e.app.resetPending) {
		EngineReset(e);
		return;
	}
	if (e.exec.traceCommands) TraceCommand(e, token);
	ResolvedStatement r = ResolveStatement(e, token, defineMode);
	switch (r.kind) {
	case ResolvedStatement::UserCommand:
		PushCall(e.calls, e.script.pos, "defsub文のせいでスタックが溢れました。");
		GotoLabel(e.script, r.name);
		return;
	case ResolvedStatement::Keyword:
		r.keyword->handler(e);
		return;
	case ResolvedStatement::Unknown:
		break;
	}
	if (PlayVoiceShorthand(e, r.name)) return;
	std::string name(r.name);
	ReportFatal(Sj("構文エラー"), SjFormat("不正な命令\"%s\"です。", name.c_str()));
}

// [SECTION] defsub and game

void CmdDefsub(Engine &e) {
	SkipBlanks(e.script);
	if (e.script.Peek() == '_') ReportFatalU8("エラー", "defsubサブルーチンの一文字目に_は使えません。");
	Token token;
	ReadToken(e.script, token);
	e.exec.userCommands.emplace_back(token.View());
	e.exec.dispatchMemo.fill(DispatchMemo{});
}

void CmdGame(Engine &e) {
	StartGame(e);
	e.text.window.selectedFont = e.text.window.defaultFont;
	e.exec.gameReached = true;
}

}  // namespace velmarin
