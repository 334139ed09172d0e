// app/keyword_tables.cpp: every topic's keyword table, listed once.
//
// The dispatcher (script/keywords.cpp) merges these tables into one lookup.
// A new subsystem adds its kXxxKeywords table here.
#include "app/dialog_keywords.h"
#include "app/shell_keywords.h"
#include "diagnostics/debug_keywords.h"
#include "graphics/drawing_keywords.h"
#include "graphics/effect_keywords.h"
#include "graphics/picture_keywords.h"
#include "graphics/scene_keywords.h"
#include "graphics/sprite_keywords.h"
#include "interaction/interaction_keywords.h"
#include "persistence/persistence_keywords.h"
#include "interaction/input_dialog_keywords.h"
#include "interaction/window_menu_keywords.h"
#include "plugins/plugin_keywords.h"
#include "resources/archive_keywords.h"
#include "script/arithmetic_keywords.h"
#include "script/control_flow_keywords.h"
#include "script/executor_keywords.h"
#include "script/file_keywords.h"
#include "script/string_keywords.h"
#include "script/system_keywords.h"
#include "script/variables_keywords.h"
#include "sound/sound_keywords.h"
#include "sound/movie_keywords.h"
#include "text/backlog_keywords.h"
#include "text/text_keywords.h"
#include "text/wait_keywords.h"

namespace velmarin {
namespace {

// Gathers the keyword arrays of the topic headers into one static array of spans, which
// AllKeywordTables hands out as a span over spans. Each span takes its length from its array, so
// tables of different sizes sit side by side and no entry is copied. Including a header is not
// enough: a table that is missing from this list still compiles, but its commands never reach a
// caller of AllKeywordTables.
const std::span<const KeywordEntry> kTables[] = {
	kShellKeywords,
	kDialogKeywords,
	kExecutorKeywords,
	kVariableKeywords,
	kArithmeticKeywords,
	kStringKeywords,
	kSystemKeywords,
	kFileKeywords,
	kControlFlowKeywords,
	kPictureKeywords,
	kSceneKeywords,
	kEffectKeywords,
	kSpriteKeywords,
	kDrawingKeywords,
	kArchiveKeywords,
	kWaitKeywords,
	kTextKeywords,
	kBacklogKeywords,
	kDebugKeywords,
	kSelectionKeywords,
	kSystemMenuKeywords,
	kButtonKeywords,
	kTrapKeywords,
	kSoundKeywords,
	kPersistenceKeywords,
	kMovieKeywords,
	kWindowMenuKeywords,
	kInputDialogKeywords,
	kPluginKeywords,
};

}  // namespace

// The result is a view of kTables, which has static storage, so a caller may keep it for the whole
// run and must not expect a copy.
std::span<const std::span<const KeywordEntry>> AllKeywordTables() { return kTables; }

}  // namespace velmarin
