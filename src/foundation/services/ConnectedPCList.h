#pragma once
// The connected-PC lists: files in the settings folder through which the PCs
// that share one program folder count each other. One comma line per PC:
// its computer name and its tick count (a 32-bit signed decimal) at its last
// registration. Stored in the older scrambled form, read and written without
// the lock stack (two PCs registering at the same moment may lose one
// registration; the next one repairs it).
#include <cstdint>
#include <string>
#include <vector>

namespace pm {

// The kinds of list and the file name after the settings-file prefix.
enum class ConnectedPCKind { ItemAwards = 2, Tournament = 3, League = 4, Reserved = 5 };

// A line is old after ten minutes of this PC's clock.
inline constexpr std::int64_t kConnectedPCMaxAgeMs = 600000;

// Path of the list of the kind: prefix + "接続PC_T.txt" and so on; empty for
// a kind outside 2-5.
std::string ConnectedPCListPath(const std::string& settingsPrefix, int kind);

// The list's lines after this PC registered at tick now: walking from the
// last line to the first, the first line with this PC's name gets the tick
// now; every other line is dropped when it is older than ten minutes or is
// not a name and a tick count; a line for this PC is added when there was
// none. The tick difference is taken modulo 2^32 as a signed number, so it
// stays right when a tick count wraps.
std::vector<std::string> RefreshConnectedPCLines(const std::vector<std::string>& lines,
                                                 const std::string& computerName, std::uint32_t now);

// Deletes the list file of the kind (2-5) when it exists.
void DeleteConnectedPCList(const std::string& settingsPrefix, int kind);

// Registers this PC in the list of the kind (2-5) and returns the number of
// PCs in it; 1 for other kinds.
int RegisterConnectedPC(const std::string& settingsPrefix, int kind, const std::string& computerName,
                        std::uint32_t now);

}  // namespace pm
