#include "script/variables.h"

#include "common/fatal.h"
#include "common/sjis.h"

namespace velmarin {
namespace {
[[noreturn]] void OutOfRange(int32_t number) {
	ReportFatal(Sj("エラー"), SjFormat("変数番号%dは範囲外です。", number));
}
}  // namespace

int32_t &NumericVar(VariableStore &vars, int32_t number) {
	if (number < 0 || number >= kVariableCount) OutOfRange(number);
	return vars.numeric[number];
}

std::string &StringVar(VariableStore &vars, int32_t number) {
	if (number < 0 || number >= kVariableCount) OutOfRange(number);
	return vars.string[number];
}

void ClearLocals(VariableStore &vars) {
	for (int i = 0; i < vars.globalBorder && i < kVariableCount; ++i) {
		vars.numeric[i] = 0;
		vars.string[i].clear();
	}
}

}  // namespace velmarin

#include "app/engine.h"
#include "script/variables_keywords.h"

namespace velmarin {

void CmdDefinereset(Engine &e) {
	// All sound stops at once here once the sound channels exist.
	e.app.reinitRequest = true;
}

}  // namespace velmarin
