// plugins/plugins.h: layer plug-ins, exec_dll and the loading of plug-ins
// written against include/velmarin/plugin.h.
#pragma once
#include <velmarin/plugin.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmarin {

struct Engine;
struct PixelRect;

inline constexpr int kLayerCount = 32;

using InitializeProc = int32_t (*)(const char *);
using FinalizeProc = int32_t (*)(void);
using TimerProc = int32_t (*)(void);
using DrawProc = int32_t (*)(uint8_t *, const int32_t *);
using MessageProc = int32_t (*)(const char *, int32_t *, char *);
using PlugInMainProc = int32_t (*)(void *, VelmDC *, const char *, int32_t *, char *);
using EffectProc = int32_t (*)(VelmDC *, VelmDC *, VelmDC *, uint8_t *, uint8_t *, const int32_t *, const char *,
                               int32_t);

struct LayerRecord {
	uint32_t interval = 0;   // ms; 0: no timer calls
	uint32_t lastTimer = 0;  // engine time of the last timer check that fired
	InitializeProc initialize = nullptr;
	FinalizeProc finalize = nullptr;
	TimerProc timer = nullptr;
	DrawProc draw = nullptr;
	MessageProc message = nullptr;
	std::string parameters;  // the setlayer text after the first '/'
	bool setUp = false;      // a setlayer named this layer
	std::string unusable;    // why its library cannot be used (Shift-JIS); empty when it can
	std::string soName;      // the script's name with the extension made .so
	bool finalised = false;  // Finalize ran in this run
};

// A setting record: neither the engine reset nor definereset touches it.
struct PluginState {
	std::array<LayerRecord, kLayerCount> layers;
	// VelmPlugInAbi's answer for each library asked.
	std::vector<std::pair<void *, int32_t>> abi;
	// A close confirmed inside VelmDoEvents: the exit code the run ends with
	// once the plug-in's entry returns (-1: none).
	int pendingExit = -1;
};

// [SECTION] Loading

// A plug-in library opened through the library cache, its version checked.
struct OpenedPlugin {
	void *handle = nullptr;
	std::string soName;  // the script's name with the extension made .so
	std::string reason;  // why it cannot be used (Shift-JIS); empty when it can
};
OpenedPlugin OpenPlugin(Engine &e, std::string_view dllPathSjis);
// The entry when the plug-in defines it itself; nullptr otherwise.
void *PluginEntry(const OpenedPlugin &p, const char *name);
// "<so>に<entry>がありません。"
std::string MissingEntryReason(const OpenedPlugin &p, const char *name);
// The DLL path up to the first '/', and the parameter text after it.
void SplitPluginText(std::string_view text, std::string &dllPath, std::string &parameters);
// Ends the run now when a close was confirmed inside the plug-in.
void EndIfClosedInsidePlugin(Engine &e);

// [SECTION] Layers

// The layer number of a "*n" sprite tag (leading blanks and a sign allowed).
int32_t LayerNumberOfTag(std::string_view tag);
// The composition reaches a visible "*n" sprite.
void DrawLayer(Engine &e, int32_t layer, const PixelRect &r);
// The animation tick reaches a visible "*n" sprite; true when the layer changed.
bool TickLayer(Engine &e, int32_t layer, uint32_t now);
// `game`: every layer's Initialize, in layer order.
void InitializeLayers(Engine &e);
// Every layer's Finalize that has not run yet, in layer order.
void FinalizeLayers(Engine &e);

void CmdSetlayer(Engine &e);
void CmdLayermessage(Engine &e);
void CmdExecDll(Engine &e);

}  // namespace velmarin
