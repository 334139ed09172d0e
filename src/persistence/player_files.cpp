// persistence/player_files.cpp: save-directory paths and whole-file access.
#include "persistence/player_files.h"

#include "common/sjis.h"
#include "persistence/persistence.h"
#include "platform/platform.h"

namespace velmarin {

// Forms paths under the save directory and reads or writes whole files through the platform layer.
// A directory must pass SaveDirUsable before SaveDirPath puts it in front of a name; otherwise the
// bare name is used. Reads and writes share Persistence::onDisk, which lets WritePlayerFile skip
// bytes the file is known to hold.
bool SaveDirUsable(std::string_view dir) {
	if (dir.empty()) return true;
	if (dir[0] == '\\' || dir[0] == '/') return false;
	if (dir.size() >= 2 && dir[1] == ':') return false;
	// No ".." component (a trail byte is never taken for a separator).
	size_t start = 0;
	for (size_t i = 0; i <= dir.size(); ++i) {
		// A Shift_JIS trail byte can be 0x5C, the backslash, so both bytes of a character are
		// stepped over together.
		if (i < dir.size() && IsSjisLead(static_cast<uint8_t>(dir[i])) && i + 1 < dir.size()) {
			++i;
			continue;
		}
		// The extra pass at i == dir.size() closes the last component, so a trailing ".." is
		// caught too.
		if (i == dir.size() || dir[i] == '\\' || dir[i] == '/') {
			if (dir.substr(start, i - start) == "..") return false;
			start = i + 1;
		}
	}
	return true;
}

std::string SaveDirPath(Persistence &p, std::string_view name) {
	if (p.saveDir.empty()) return std::string(name);
	if (!SaveDirUsable(p.saveDir)) {
		if (!p.saveDirWarned) {
			p.saveDirWarned = true;
			platform::Warning(p.saveDir, Sj("保存先に使えないフォルダ名です。既定の場所に保存します。"));
		}
		return std::string(name);
	}
	return p.saveDir + "\\" + std::string(name);
}

bool WritePlayerFile(Persistence &p, const std::string &formedSjis, std::string_view bytes, bool skipUnchanged) {
	std::string host = platform::GamePathForWrite(formedSjis);
	if (skipUnchanged) {
		auto it = p.onDisk.find(host);
		if (it != p.onDisk.end() && it->second == bytes) return true;
	}
	if (!platform::EnsureFolderFor(host) || !platform::WriteWholeFile(host, bytes)) return false;
	// Recorded only after a successful write, so a failed one is tried again next time.
	if (skipUnchanged) p.onDisk[host] = std::string(bytes);
	return true;
}

bool ReadPlayerFile(Persistence *known, const std::string &formedSjis, std::string &out, size_t maxBytes) {
	std::optional<std::string> host = platform::ResolveGameFile(formedSjis);
	if (!host || !platform::ReadFileWhole(*host, maxBytes, out)) return false;
	// Keyed by the write path, not the resolved one, because WritePlayerFile looks it up that way.
	if (known) known->onDisk[platform::GamePathForWrite(formedSjis)] = out;
	return true;
}

bool PlayerFileExists(const std::string &formedSjis, std::string *hostPath) {
	std::optional<std::string> host = platform::ResolveGameFile(formedSjis);
	if (host && hostPath) *hostPath = *host;
	return host.has_value();
}

}  // namespace velmarin
