// app/fatal_report.cpp: the fatal-error box.
#include "app/engine.h"
#include "app/hooks.h"
#include "app/shell.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "platform/platform.h"

namespace velmarin {

void ShowFatalReport(Engine &e, const std::string &title, const std::string &message) {
	// A fatal error raised while a report is being made only ends the run.
	if (e.app.reportingFatal) return;
	e.app.reportingFatal = true;
	platform::StopTimer();
	try {
		WriteErrorSave(e);
		FinaliseLayerPlugins(e);
	} catch (const FatalError &) {
	}
	ScriptLocation where = LocateForReport(e.script, e.script.pos);
	std::string text = message;
	text += "\n\n";
	text += where.fileName;
	text += SjFormat(" line:%d\n", where.line);
	text += where.context;
	platform::MessageBox(platform::BoxKind::Ok, "fatal", title, text);
	StopAllSound(e);
}

}  // namespace velmarin
