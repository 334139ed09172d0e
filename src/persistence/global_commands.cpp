// persistence/global_commands.cpp: globalon, filelog, labellog, kidokuskip
// and the define section's save settings.
#include "persistence/global_commands.h"

#include "app/engine.h"
#include "common/sjis.h"
#include "persistence/read_history.h"
#include "persistence/serial_stream.h"
#include "script/operands.h"

namespace velmarin {

void CmdGlobalon(Engine &e) { e.persist.globalOn = true; }
void CmdFilelog(Engine &e) { e.script.fileLog.on = true; }
void CmdLabellog(Engine &e) { e.script.labelLog.on = true; }
void CmdKidokuskip(Engine &e) { AllocateReadHistory(e); }

void CmdSavedir(Engine &e) {
	std::string dir = ReadStringExpr(e);
	CutOnCharacter(dir, kSaveDirCapacity);
	e.script.fileLog.path = dir + "\\Velmflog.dat";
	e.script.labelLog.path = dir + "\\Velmllog.dat";
	// Kept: a new save directory empties both logs.
	for (NameLog *log : {&e.script.fileLog, &e.script.labelLog}) {
		log->names.clear();
		log->index.clear();
	}
	// Kept: one trailing backslash goes (not a trail byte), after the log paths are made.
	if (!dir.empty() && dir.back() == '\\') {
		size_t n = 0, last = 0;
		while (n < dir.size()) {
			last = n;
			n += IsSjisLead(static_cast<uint8_t>(dir[n])) && n + 1 < dir.size() ? 2 : 1;
		}
		if (last == dir.size() - 1) dir.pop_back();
	}
	e.persist.saveDir = std::move(dir);
	e.persist.saveDirWarned = false;
}

void CmdErrorsave(Engine &e) { e.persist.errorSave = true; }

void CmdLoadgosub(Engine &e) {
	std::string scratch;
	e.persist.loadgosubLabel = std::string(ReadLabelName(e, scratch));
}

void CmdSavenumber(Engine &e) { e.persist.saveNumber = ReadExpression(e); }

}  // namespace velmarin
