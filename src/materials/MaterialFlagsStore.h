#pragma once
// The material manager's flag byte in the player's operation state: two
// hexadecimal digits in field 18 of the player's line of "ぺるもら操作保存.txt".
//
// TODO(pelmora): a narrow stand-in until the operation state of the main
// window exists; it reads and writes field 18 only and leaves every other
// field of an existing line as it is.
#include <cstdint>
#include <string>

#include "settings/DataPaths.h"

namespace pm {

inline constexpr std::uint8_t kDefaultMaterialManagerFlags = 0x31;

// The player's flags; 0x31 without a line or with a field that is no number.
std::uint8_t LoadMaterialManagerFlags(const DataPaths& paths, const std::string& player);
// Writes the flags into the player's line (a new line when there is none),
// under the file lock; false when the file could not be written.
bool SaveMaterialManagerFlags(const DataPaths& paths, const std::string& player, std::uint8_t flags);

}  // namespace pm
