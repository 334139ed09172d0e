// persistence/serial_stream.h: the one encoding of save slots and global files.
//
// int32 little-endian, two's complement; a string is its bytes and one zero
// byte, no length. Every record is transferred by one routine called with the
// stream in either direction, so writer and reader keep in step by
// construction. Writes append to a reused growable buffer; reads walk a file
// held in memory with a bounded cursor, and a value the bytes cannot give is
// read as 0 (or the string read so far) with `Short()` set.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmarin {

class SerialStream {
public:
	// Appends to `buffer` (kept as it is: the caller clears it to start over).
	static SerialStream Writer(std::string &buffer) { return SerialStream(&buffer, {}); }
	static SerialStream Reader(std::string_view bytes) { return SerialStream(nullptr, bytes); }

	bool Reading() const { return out_ == nullptr; }
	// Reading: a value ran past the end of the bytes.
	bool Short() const { return short_; }
	// Reading: every byte has been taken.
	bool AtEnd() const { return pos_ >= in_.size(); }
	size_t Offset() const { return Reading() ? pos_ : out_->size(); }
	size_t Remaining() const { return Reading() ? in_.size() - pos_ : 0; }

	void Int(int32_t &v);
	void Bool(bool &v) {
		int32_t x = v ? 1 : 0;
		Int(x);
		v = x != 0;
	}
	// Written up to its first zero byte. Read: up to a zero byte or the end;
	// with a capacity, cut to that many bytes on a character boundary.
	void Str(std::string &s, size_t capacity = std::string::npos);
	// Writes a value that has no reader-side home (a field kept for the layout).
	void PutInt(int32_t v) {
		int32_t x = v;
		Int(x);
	}
	void PutStr(std::string_view s) {
		std::string x(s);
		Str(x);
	}

private:
	SerialStream(std::string *out, std::string_view in) : out_(out), in_(in) {}
	std::string *out_;
	std::string_view in_;
	size_t pos_ = 0;
	bool short_ = false;
};

// Cuts `s` to at most `capacity` bytes without splitting a two-byte character.
void CutOnCharacter(std::string &s, size_t capacity);

}  // namespace velmarin
