// plugins/plugin_library.cpp: opening a plug-in through the library cache
// and checking that it is one of ours.
#include <algorithm>

#include "app/app_context.h"
#include "app/engine.h"
#include "common/sjis.h"
#include "platform/platform.h"
#include "plugins/plugins.h"
#include "resources/library_cache.h"

namespace velmarin {

namespace {

// The plug-in's function is called once for each handle; later opens of the same library take the
// remembered answer, whether or not the version matched.
int32_t AbiOf(Engine &e, void *handle, void *entry) {
	for (const auto &[h, v] : e.plugins.abi)
		if (h == handle) return v;
	const int32_t v = reinterpret_cast<int32_t (*)(void)>(entry)();
	e.plugins.abi.emplace_back(handle, v);
	return v;
}

}  // namespace

// Only the first '/' splits: "a.dll/x/y" gives "a.dll" and "x/y". Without one, the npos length
// takes the whole text as the path and the parameters are empty.
void SplitPluginText(std::string_view text, std::string &dllPath, std::string &parameters) {
	const size_t slash = text.find('/');
	dllPath = std::string(text.substr(0, slash));
	parameters = slash == std::string_view::npos ? std::string() : std::string(text.substr(slash + 1));
}

// A failure is told by a non-empty reason, not by a null handle: a library refused for its ABI
// keeps its handle.
OpenedPlugin OpenPlugin(Engine &e, std::string_view dllPath) {
	OpenedPlugin p;
	p.soName = SharedObjectName(dllPath);
	int slot = -1;
	p.handle = CachedLibrary(e.libraries, dllPath, &slot);
	if (!p.handle) {
		const std::string loaderError = slot >= 0 ? e.libraries.errors[slot] : std::string();
		if (!loaderError.empty()) {
			p.reason = p.soName + Sj("を読み込めません：") + Sj(loaderError);
		} else if (platform::ResolveGameFile(std::string(dllPath))) {
			p.reason = p.soName + Sj("が見つかりません（") + std::string(dllPath) + Sj("はWindows用で使えません）。");
		} else {
			p.reason = p.soName + Sj("が見つかりません。");
		}
		return p;
	}
	void *abi = platform::LibrarySymbol(p.handle, "VelmPlugInAbi");
	// Checked before the call in AbiOf, so a symbol that the lookup finds but another module
	// defines is never run.
	if (!abi || !platform::SymbolDefinedIn(p.handle, abi)) {
		p.reason = p.soName + Sj("はこのエンジンのプラグインではありません（VelmPlugInAbiがありません）。");
		return p;
	}
	const int32_t version = AbiOf(e, p.handle, abi);
	if (version != VELMARIN_PLUGIN_ABI)
		p.reason = SjFormat("%sのプラグインABIは版%dです（このエンジンは版%d）。", "\x01", version, VELMARIN_PLUGIN_ABI);
	if (!p.reason.empty()) {
		// The name is Shift-JIS already: put in after formatting.
		const size_t mark = p.reason.find('\x01');
		if (mark != std::string::npos) p.reason.replace(mark, 1, p.soName);
	}
	return p;
}

// A library that OpenPlugin refused yields nullptr for every name, just as a missing entry does.
void *PluginEntry(const OpenedPlugin &p, const char *name) {
	if (!p.handle || !p.reason.empty()) return nullptr;
	void *entry = platform::LibrarySymbol(p.handle, name);
	return entry && platform::SymbolDefinedIn(p.handle, entry) ? entry : nullptr;
}

std::string MissingEntryReason(const OpenedPlugin &p, const char *name) {
	return p.soName + Sj("に") + name + Sj("がありません。");
}

// Called after the plug-in's entry has returned, so the exception does not unwind through plug-in
// frames. Exit code 0 counts as a close; only negative values mean none.
void EndIfClosedInsidePlugin(Engine &e) {
	if (e.plugins.pendingExit < 0) return;
	const int code = e.plugins.pendingExit;
	e.plugins.pendingExit = -1;
	throw ProcessExit{code};
}

}  // namespace velmarin
