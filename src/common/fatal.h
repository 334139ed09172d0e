// common/fatal.h: the fatal-error report.
//
// Script errors and unrecoverable failures are fatal. The code that finds one
// calls ReportFatal with a short title and a message, both Shift-JIS. It throws
// a FatalError; the application catches it at the top, adds the script file,
// line and context to the text, shows the box and ends the run with exit code 1.
// Unit tests catch FatalError directly.
#pragma once
#include <string>
#include <string_view>

namespace velmarin {

struct FatalError {
	std::string title;    // Shift-JIS
	std::string message;  // Shift-JIS
};

// Never returns. Both texts are Shift-JIS bytes.
[[noreturn]] void ReportFatal(std::string_view title, std::string_view message);

// Same, with texts written in UTF-8 in the engine's source (converted to Shift-JIS).
[[noreturn]] void ReportFatalU8(std::string_view titleUtf8, std::string_view messageUtf8);

// Files a script writes, creates or removes stay inside the game folder:
// a name that climbs out of it through ".." is a fatal error naming it
// (reading through ".." stays allowed, for assets a parent folder shares).
void RefuseNameOutsideGame(std::string_view nameSjis);

}  // namespace velmarin
