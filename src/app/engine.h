// app/engine.h: the Engine aggregate, one record per subsystem.
//
// Handlers take Engine &e and reach the records they need. A function that
// needs one record takes only that record, so tests can build it alone.
#pragma once
#include "app/app_context.h"
#include "diagnostics/debug_window.h"
#include "graphics/effects.h"
#include "graphics/picture.h"
#include "graphics/scene.h"
#include "interaction/waiting.h"
#include "interaction/buttons.h"
#include "interaction/selection.h"
#include "interaction/system_menu.h"
#include "interaction/traps.h"
#include "plugins/plugins.h"
#include "persistence/persistence.h"
#include "interaction/window_menu.h"
#include "resources/archive.h"
#include "resources/library_cache.h"
#include "script/call_stack.h"
#include "script/executor.h"
#include "script/file_commands.h"
#include "script/random.h"
#include "script/script_text.h"
#include "script/variables.h"
#include "sound/sound.h"
#include "sound/movie.h"
#include "text/display_text.h"
#include "text/font.h"
#include "text/text_window.h"
#include "text/waits.h"

namespace velmarin {

struct Engine {
	AppContext app;
	InputState input;
	ScriptText script;
	VariableStore vars;
	Executor exec;
	CallStack calls;
	RandomState random;
	CsvFile csv;
	TextState text;
	WaitState waits;
	FontState fonts;
	ArchiveState archives;
	GraphicsState graphics;
	Scene scene;
	EffectState effects;
	LibraryCache libraries;
	DebugState debug;
	Selection selection;
	SystemMenuState sysmenu;
	ButtonState buttons;
	TrapState traps;
	SoundState sound;
	Persistence persist;
	MovieState movies;
	WindowMenu menu;
	PluginState plugins;
};

// The engine of the running process, for the functions exported to plug-ins.
// Set by main; nothing else reads it.
Engine *RunningEngine();
void SetRunningEngine(Engine *e);

}  // namespace velmarin
