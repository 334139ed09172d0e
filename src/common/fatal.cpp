/*
 * Raises fatal errors as exceptions that own copies of their texts, so callers may pass views of
 * temporaries.
 */
#include "common/fatal.h"

#include "common/sjis.h"

namespace velmarin {

void ReportFatal(std::string_view title, std::string_view message) {
	throw FatalError{std::string(title), std::string(message)};
}

void ReportFatalU8(std::string_view titleUtf8, std::string_view messageUtf8) {
	throw FatalError{Sj(titleUtf8), Sj(messageUtf8)};
}

void RefuseNameOutsideGame(std::string_view nameSjis) {
	// "a\..\b" passes; "a\..\..\b" reaches depth -1 and is refused.
	if (!NameLeavesFolder(nameSjis)) return;
	ReportFatal(Sj("エラー"), SjFormat("ファイル%sはゲームのフォルダの外を指しています。", std::string(nameSjis).c_str()));
}

}  // namespace velmarin
