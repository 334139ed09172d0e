// script/variables.h: the variable store.
//
// One VariableStore lives in Engine::vars. Numbers below the global border are
// local: a game reset clears them and save slots hold them. Numbers from the
// border up are global and persist in gloval.sav.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace velmarin {

inline constexpr int kVariableCount = 4096;
inline constexpr int kDefaultGlobalBorder = 200;

struct VariableStore {
	std::array<int32_t, kVariableCount> numeric{};
	std::array<std::string, kVariableCount> string;  // unset = empty
	int globalBorder = kDefaultGlobalBorder;
};

// Checked access: a number outside 0..4095 is a fatal error.
int32_t &NumericVar(VariableStore &vars, int32_t number);
std::string &StringVar(VariableStore &vars, int32_t number);

// Clears numeric and string variables below the global border.
void ClearLocals(VariableStore &vars);

}  // namespace velmarin
