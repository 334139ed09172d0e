#include "resources/archive.h"

namespace velmarin {

std::optional<MemberLocation> LocateMember(Engine &, std::string_view) { return std::nullopt; }

std::vector<uint8_t> ReadMember(Engine &, const MemberLocation &, std::string_view) { return {}; }

}  // namespace velmarin
