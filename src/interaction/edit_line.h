// interaction/edit_line.h: the text and caret of an edit line (the input
// dialog's, a text field's), in Shift-JIS, at most 255 bytes, edited a whole
// character at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace velmarin {

struct EditLine {
	std::string text;
	size_t caret = 0;  // byte offset, on a character boundary
	size_t capacity = 255;

	// Inserts one character (b1 << 8 | b2, or one byte) at the caret;
	// nothing when it would pass the capacity.
	void Insert(int32_t code);
	// Inserts a text, character by character, as far as it fits.
	void InsertText(const std::string &sjis);
	void Backspace();
	void Delete();
	void Left();
	void Right();
	void Home() { caret = 0; }
	void End() { caret = text.size(); }
	void Set(std::string sjis);
};

}  // namespace velmarin
