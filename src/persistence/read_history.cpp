// persistence/read_history.cpp: the read-history bitmap.
#include "persistence/read_history.h"

#include "app/engine.h"
#include "persistence/player_files.h"

namespace velmarin {

// Keeps one bit per script offset in Persistence::readHistory, which GlobalSave writes to
// kidoku.dat. AllocateReadHistory has to run first: while the vector is empty, MarkRead does
// nothing and IsRead answers false.
void AllocateReadHistory(Engine &e) {
	Persistence &p = e.persist;
	size_t size = static_cast<size_t>(std::max(e.script.Length(), 0)) / 8;
	p.readHistory.assign(size, 0);
	p.readHistoryOn = true;
	std::string bytes;
	if (ReadPlayerFile(&p, SaveDirPath(p, "kidoku.dat"), bytes, 1u << 30))
		std::copy_n(bytes.begin(), std::min(bytes.size(), size), p.readHistory.begin());
}

void MarkRead(Engine &e, int32_t position) {
	std::vector<uint8_t> &bits = e.persist.readHistory;
	if (bits.empty() || position < 0) return;
	// Offset 13 gives byte 1 and mask 0x20.
	size_t byte = static_cast<size_t>(position) >> 3;
	uint8_t mask = static_cast<uint8_t>(1u << (position & 7));
	bool known = byte < bits.size() && (bits[byte] & mask);
	// Decided before the bit is set below; afterwards new text would count as read and skipping
	// would not stop.
	if (!known && e.waits.readSkipOnly && e.waits.game.skipMode) e.waits.game.skipMode = false;
	if (byte < bits.size()) bits[byte] |= mask;
}

bool IsRead(const Engine &e, int32_t position) {
	const std::vector<uint8_t> &bits = e.persist.readHistory;
	size_t byte = static_cast<size_t>(position) >> 3;
	return position >= 0 && byte < bits.size() && (bits[byte] & (1u << (position & 7)));
}

}  // namespace velmarin
