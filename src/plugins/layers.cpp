// plugins/layers.cpp: the layer table, setlayer, layermessage and exec_dll,
// and the layer plug-ins' calls from the composition, the animation tick,
// `game` and the ends of the run.
#include <cstdlib>
#include <cstring>

#include "app/engine.h"
#include "common/fatal.h"
#include "common/sjis.h"
#include "graphics/scene.h"
#include "platform/platform.h"
#include "plugins/host_functions.h"
#include "plugins/plugins.h"
#include "script/operands.h"

namespace velmarin {

namespace {

LayerRecord *Layer(Engine &e, int32_t n) {
	return n >= 0 && n < kLayerCount ? &e.plugins.layers[static_cast<size_t>(n)] : nullptr;
}

[[noreturn]] void BadLayerNumber() { ReportFatalU8("エラー", "レイヤ番号が不正です"); }

// The 256-byte copy of the result text a plug-in may change.
struct ResultBuffer {
	char text[256] = {};
	explicit ResultBuffer(const std::string &current) {
		std::memcpy(text, current.data(), std::min<size_t>(current.size(), 255));
	}
	// Mended: read up to the first zero byte, at most 255 bytes.
	std::string Read() const { return std::string(text, strnlen(text, 255)); }
};

}  // namespace

int32_t LayerNumberOfTag(std::string_view tag) {
	if (tag.empty() || tag[0] != '*') return -1;
	size_t i = 1;
	while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t')) ++i;
	bool negative = false;
	if (i < tag.size() && (tag[i] == '+' || tag[i] == '-')) negative = tag[i++] == '-';
	int64_t n = 0;
	for (; i < tag.size() && tag[i] >= '0' && tag[i] <= '9'; ++i) {
		n = n * 10 + (tag[i] - '0');
		if (n > kLayerCount) n = kLayerCount;  // past the table either way
	}
	return static_cast<int32_t>(negative ? -n : n);
}

void DrawLayer(Engine &e, int32_t layer, const PixelRect &r) {
	LayerRecord *l = Layer(e, layer);
	Surface &comp = e.scene.composition.surface;
	if (!l || !l->draw || comp.Empty()) return;
	const int32_t rect[4] = {r.x1, r.y1, r.x2 + 1, r.y2 + 1};
	SetRenderClip(&r);
	l->draw(comp.pixels.data(), rect);
	SetRenderClip(nullptr);
}

bool TickLayer(Engine &e, int32_t layer, uint32_t now) {
	LayerRecord *l = Layer(e, layer);
	if (!l || l->interval == 0) return false;
	if (static_cast<uint32_t>(l->lastTimer + l->interval) >= now) return false;
	l->lastTimer = now;
	return l->timer && l->timer() != 0;
}

void InitializeLayers(Engine &e) {
	for (LayerRecord &l : e.plugins.layers)
		if (l.initialize) l.initialize(l.parameters.c_str());
	EndIfClosedInsidePlugin(e);
}

void FinalizeLayers(Engine &e) {
	for (LayerRecord &l : e.plugins.layers) {
		if (!l.finalize || l.finalised) continue;
		// Marked first: a fatal error inside it finalises only the rest.
		l.finalised = true;
		l.finalize();
	}
}

void CmdSetlayer(Engine &e) {
	const int32_t n = ReadExpression(e);
	LayerRecord *l = Layer(e, n);
	if (!l) BadLayerNumber();
	ExpectComma(e.script);
	const int32_t interval = ReadExpression(e);
	ExpectComma(e.script);
	const std::string text = ReadStringExpr(e);
	std::string dll, parameters;
	SplitPluginText(text, dll, parameters);
	// Kept: the old entries are replaced without the old Finalize.
	l->interval = static_cast<uint32_t>(interval);
	l->parameters = parameters;
	l->setUp = true;
	l->initialize = nullptr, l->finalize = nullptr, l->draw = nullptr, l->timer = nullptr, l->message = nullptr;
	const OpenedPlugin p = OpenPlugin(e, dll);
	l->soName = p.soName;
	l->unusable = p.reason;
	if (!p.reason.empty()) {
		// Kept: silent for the script; a line for the developer.
		std::fprintf(stderr, "velmarin: setlayer %d: %s\n", n, ToUtf8(p.reason).c_str());
		return;
	}
	l->initialize = reinterpret_cast<InitializeProc>(PluginEntry(p, "Initialize"));
	l->finalize = reinterpret_cast<FinalizeProc>(PluginEntry(p, "Finalize"));
	l->draw = reinterpret_cast<DrawProc>(PluginEntry(p, "Draw"));
	l->timer = reinterpret_cast<TimerProc>(PluginEntry(p, "Timer"));
	l->message = reinterpret_cast<MessageProc>(PluginEntry(p, "Message"));
}

void CmdLayermessage(Engine &e) {
	const int32_t n = ReadExpression(e);
	ExpectComma(e.script);
	const std::string text = ReadStringExpr(e);
	LayerRecord *l = Layer(e, n);
	// Our choice: a layer outside the table is refused as setlayer refuses it.
	if (!l) BadLayerNumber();
	if (!l->message) {
		std::string message = Sj("そのレイヤにはメッセージ関数がありません。");
		if (l->setUp) message += "\n" + (l->unusable.empty() ? l->soName + Sj("に") + "Message" + Sj("がありません。") : l->unusable);
		ReportFatal(Sj("エラー"), message);
	}
	ResultBuffer result(e.calls.resultText);
	int32_t value = e.calls.resultValue;
	const int32_t changed = l->message(text.c_str(), &value, result.text);
	e.calls.resultValue = value;
	e.calls.resultText = result.Read();
	if (changed != 0) MarkWholeScreen(e);
	EndIfClosedInsidePlugin(e);
}

void CmdExecDll(Engine &e) {
	const std::string text = ReadStringExpr(e);
	std::string dll, parameters;
	SplitPluginText(text, dll, parameters);
	const OpenedPlugin p = OpenPlugin(e, dll);
	const std::string title = Sj("エラー"), message = Sj("exec_dllへのDLL指定が不正です");
	if (!p.reason.empty()) ReportFatal(title, message + "\n" + p.reason);
	auto main = reinterpret_cast<PlugInMainProc>(PluginEntry(p, "VelmPlugInMain"));
	if (!main) ReportFatal(title, message + "\n" + MissingEntryReason(p, "VelmPlugInMain"));
	ResultBuffer result(e.calls.resultText);
	int32_t value = e.calls.resultValue;
	e.movies.videoBusy = true;
	const int32_t answer = main(platform::ProgramHandle(), WindowDC(e), parameters.c_str(), &value, result.text);
	e.movies.videoBusy = false;
	e.calls.resultValue = value;
	e.calls.resultText = result.Read();
	// What the plug-in drew in the window picture is shown.
	PresentWindow(e, WholeScreen(e));
	EndIfClosedInsidePlugin(e);
	// Kept: only 1 asks for the repaint from the display picture.
	if (answer == 1) platform::PostMessage(platform::Message{platform::MsgType::Paint});
}

}  // namespace velmarin
