// persistence/serial_stream.cpp: int32 and string transfer in both directions.
#include "persistence/serial_stream.h"

#include <cstring>

#include "common/sjis.h"

namespace velmarin {

void SerialStream::Int(int32_t &v) {
	if (!Reading()) {
		uint32_t u = static_cast<uint32_t>(v);
		char b[4] = {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
		             static_cast<char>(u >> 24)};
		out_->append(b, 4);
		return;
	}
	// The cursor never passes the end, so this subtraction cannot wrap. Taking the leftover one to
	// three bytes makes later reads fail as well, instead of decoding from the middle of a broken
	// value.
	if (in_.size() - pos_ < 4) {
		v = 0;
		pos_ = in_.size();
		short_ = true;
		return;
	}
	const auto *p = reinterpret_cast<const uint8_t *>(in_.data() + pos_);
	// The top byte is widened to unsigned first, as shifting it as an int could reach the sign
	// bit. Bytes FE FF FF FF give -2.
	v = static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
	pos_ += 4;
}

void SerialStream::Str(std::string &s, size_t capacity) {
	if (!Reading()) {
		size_t zero = s.find('\0');
		out_->append(s.data(), zero == std::string::npos ? s.size() : zero);
		out_->push_back('\0');
		return;
	}
	const void *hit = pos_ < in_.size() ? std::memchr(in_.data() + pos_, 0, in_.size() - pos_) : nullptr;
	size_t end = hit ? static_cast<size_t>(static_cast<const char *>(hit) - in_.data()) : in_.size();
	s.assign(in_.data() + pos_, end - pos_);
	if (hit) {
		pos_ = end + 1;
	} else {
		pos_ = in_.size();
		short_ = true;
	}
	// Cut only after the cursor has moved past the whole stored string, so an overlong one cannot
	// shift the fields behind it.
	if (capacity != std::string::npos) CutOnCharacter(s, capacity);
}

void CutOnCharacter(std::string &s, size_t capacity) {
	if (s.size() <= capacity) return;
	size_t n = 0;
	while (n < s.size()) {
		// Walked from the front because a trail byte can look like a lead byte. Two two-byte
		// characters with capacity 3 keep 2 bytes.
		size_t step = IsSjisLead(static_cast<uint8_t>(s[n])) ? 2 : 1;
		if (n + step > capacity) break;
		n += step;
	}
	s.resize(n);
}

}  // namespace velmarin
