// script/system_commands.h: the date and time, settings read from INI files
// and the registry file, and starting other programs.
//
// Linux has no registry: getreg reads registry.ini (sections are key paths)
// from the game folder, then from the player's settings folder. shell and
// winexec start programs directly, never through a shell.
#pragma once
#include <optional>
#include <string>
#include <string_view>


namespace velmarin {

struct Engine;

inline constexpr int kMaxSettingLength = 255;  // bytes of a getini or getreg value

void CmdDate(Engine &e);
void CmdTime(Engine &e);
void CmdGetreg(Engine &e);
void CmdGetini(Engine &e);
void CmdShell(Engine &e);
void CmdWinexec(Engine &e);

// The registry value from the texts of the registry files in the order they
// are searched: the first file that holds it wins; empty when none does. An
// empty value name is written "@" in the file.
std::string RegistryValue(const std::optional<std::string> *files, int fileCount, std::string_view keyPath,
                          std::string_view valueName);

}  // namespace velmarin
