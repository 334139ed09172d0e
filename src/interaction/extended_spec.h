// interaction/extended_spec.h: the action language of extended buttons.
//
// An action string (exbtn, exbtn_d, textexbtn) is read left to right, blanks
// and tabs skipped, letters in either case:
//   C n | C n-m     hide sprite n (or n to m) if it exists and is shown
//   M n,x,y         show sprite n and move it to (x, y)
//   P n | P n,k     sprite n's cell becomes k (0 when omitted), shown
//   S ch,(file)     play the file on sound channel ch; S ch,() stops it
// Numbers are decimal digits read in 64 bits.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmarin {

struct ExtendedAction {
	char kind = 0;  // 'C', 'M', 'P', 'S'
	int64_t a = 0, b = 0, c = 0;  // C: first, last; M: sprite, x, y; P: sprite, cell; S: channel
	std::string file;             // S
	bool operator==(const ExtendedAction &) const = default;
};

// The actions of the string; fatal ("構文エラー" for a number of more than 18
// digits, "エラー" for anything else malformed).
std::vector<ExtendedAction> ParseExtendedSpec(std::string_view spec);

}  // namespace velmarin
