// diagnostics/check_scanner.h: the script read as statements, without
// running it, for the script checker.
//
// Statements are split as the executor meets them: commands end at ':' or
// ';' outside string literals, display text runs to its line's end, the rest
// of a label line and of an if/notif line after its condition are statements
// of their own, and the option lists of select, selgosub, selnum and csel go
// on to the next line after a trailing ','.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "script/script_text.h"

namespace velmarin {

struct ScannedOperand {
	std::string text;  // trimmed, as written
	int32_t pos = 0;   // where it starts
	bool label = false;  // a label named by the condition's lchk
};

struct ScannedStatement {
	int32_t pos = 0;     // the keyword's first byte
	std::string token;   // lower case, a leading '_' kept
	std::vector<ScannedOperand> operands;
};

struct ScannedLabel {
	std::string written;  // the name as written, without '*'
	std::string name;     // lower case
	int32_t pos = 0;      // the '*'
};

struct ScannedScript {
	std::vector<ScannedLabel> labels;        // in script order
	std::vector<ScannedStatement> statements;  // in script order
};

ScannedScript ScanScript(const ScriptText &script);

}  // namespace velmarin
