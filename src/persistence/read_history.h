// persistence/read_history.h: the read history (kidoku.dat), one bit per
// script byte offset, set where the executor takes up the script.
#pragma once
#include <cstdint>

namespace velmarin {

struct Engine;

// kidokuskip: a bitmap of floor(S / 8) bytes (S the script's length), filled
// from kidoku.dat as far as both go.
void AllocateReadHistory(Engine &e);
// At every place the executor takes up the script: stops skipping at text
// never read (with read-history skipping on), then marks the offset read.
void MarkRead(Engine &e, int32_t position);
bool IsRead(const Engine &e, int32_t position);

}  // namespace velmarin
