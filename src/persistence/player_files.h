// persistence/player_files.h: paths in the save directory, and reading and
// writing the files kept for the player (slots, global files, screenshots).
#pragma once
#include <string>
#include <string_view>

namespace velmarin {

struct Persistence;

// The path as the engine forms it: "<savedir>\<name>", or the bare name when
// no save directory is set or the one set cannot be used (absolute, a drive
// letter or ".."; warned about once).
std::string SaveDirPath(Persistence &p, std::string_view name);
// True when `dir` can be a save directory inside the save root.
bool SaveDirUsable(std::string_view dir);

// Writes the file whole (the folders above it made first). With
// `skipUnchanged`, bytes equal to what the file is known to hold are not
// written again. False when the write failed; the old file then stays.
bool WritePlayerFile(Persistence &p, const std::string &formedSjis, std::string_view bytes, bool skipUnchanged);
// Reads the whole file (up to `maxBytes`); false when it is absent or larger.
// `known`: remember its bytes as what the disk holds.
bool ReadPlayerFile(Persistence *known, const std::string &formedSjis, std::string &out, size_t maxBytes);
// Whether the file exists; its host path in `hostPath`.
bool PlayerFileExists(const std::string &formedSjis, std::string *hostPath = nullptr);

}  // namespace velmarin
