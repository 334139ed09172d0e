// persistence/persistence.h: the persistence record: save settings, the save
// point snapshot, the global-file switches and what the global files held.
//
// One Persistence lives in Engine::persist. Everything here survives the
// engine reset except the nested `game` part (the save-point flag).
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "graphics/picture.h"
#include "persistence/slot_menu.h"

namespace velmarin {

inline constexpr size_t kTagCapacity = 255;  // tags, names, file names read from a slot
inline constexpr size_t kSaveDirCapacity = 255;
inline constexpr size_t kSlotFileLimit = 64u << 20;  // a slot larger than this is damaged

// The volumes and the lowering envdata gives at start, as far as the file
// holds them (attenuations: 0 loudest, 100 silent).
struct StoredVolumes {
	std::optional<int32_t> voice, effect, music;
	std::optional<bool> lowering;
};

// The state at the last save point (the StateImage bytes) and its tail.
struct SavePointSnapshot {
	std::string bytes;  // the StateImage, then the tail once appended
	bool tailAppended = false;
	bool taken = false;    // a save point was taken in this run
	int32_t position = 0;  // the script offset of the save point
	// Our choice: capture is deferred while only variables, the call stack
	// and the position change; `pending` says the bytes are still to be made
	// from the live state (the saved position is `position`).
	bool pending = false;
};

struct Persistence {
	// Save settings (process-wide; savedir also comes from envdata).
	std::string saveDir;
	bool saveDirWarned = false;
	bool errorSave = false;
	bool errorSaveWritten = false;  // once per report
	std::string loadgosubLabel;
	int32_t saveNumber = 9;
	SlotMenuTexts slotMenuTexts;  // savename; set at initialisation
	// Global files.
	bool globalOn = false;
	bool readHistoryOn = false;  // kidokuskip ran: the bitmap exists
	std::vector<uint8_t> readHistory;
	// What each global file holds on the disk now (host path -> bytes), so an
	// unchanged file is not written again.
	std::map<std::string, std::string> onDisk;
	// Save slots.
	SavePointSnapshot snapshot;
	Picture screenshot;  // getscreenshot; empty pixels: none
	bool hasScreenshot = false;
	struct Game {
		bool savePointFlag = true;  // saveon / saveoff; set by the engine reset
		bool operator==(const Game &) const = default;
	} game;
};

}  // namespace velmarin
