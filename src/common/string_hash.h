// common/string_hash.h: a hash for maps keyed by std::string that can be
// searched with a std::string_view without building a string.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace velmarin {

struct NameHash {
	using is_transparent = void;
	size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace velmarin
