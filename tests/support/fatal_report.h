// tests/support/fatal_report.h: the fatal report a piece of code raises, in
// UTF-8, for tests that compare it with the engine's message.
#pragma once
#include <functional>
#include <string>

#include "common/fatal.h"
#include "common/sjis.h"

namespace velmarin::test {

// The message (UTF-8) of the fatal report that `f` raises, or "(none)".
inline std::string FatalOf(const std::function<void()> &f) {
	try {
		f();
	} catch (const FatalError &err) {
		return ToUtf8(err.message);
	}
	return "(none)";
}

// "title: message" (UTF-8) of the fatal report that `f` raises, or "" when none.
inline std::string FatalReportOf(const std::function<void()> &f) {
	try {
		f();
	} catch (const FatalError &err) {
		return ToUtf8(err.title) + ": " + ToUtf8(err.message);
	}
	return "";
}

}  // namespace velmarin::test
