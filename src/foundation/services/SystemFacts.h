#pragma once
// Facts about this computer that the main window and the windows use: its
// name, its network adapter address, whether it is connected to the
// internet, the tick count, whether a path's file system answers, and the
// private folder of temporary files.
#include <cstddef>
#include <cstdint>
#include <string>

namespace pm {

// The computer's name (at most 127 characters).
std::string GetComputerNameText();

// The address of the network adapter as 12 upper-case hexadecimal digits, or
// six pairs joined by "-"; empty when no adapter has one. Loopback and
// all-zero addresses do not count; of the adapters in name order the last
// one with an address wins, physical adapters before virtual ones.
std::string GetMacAddress(bool withDashes);
// The same from a folder laid out like /sys/class/net (for tests).
std::string GetMacAddressFrom(const std::string& sysClassNet, bool withDashes);

// True when the routing table has a default route over an interface other
// than loopback.
bool IsInternetConnected();
// The same from the texts of /proc/net/route and /proc/net/ipv6_route.
bool IsInternetConnectedFrom(const std::string& ipv4Routes, const std::string& ipv6Routes);

// Milliseconds since the computer started, wrapping at 2^32 like the tick
// count other PCs write into the shared lists.
std::uint32_t TickCount();

// True when the file system of the path (or of its nearest existing parent)
// answers a volume query.
bool IsDriveReady(const std::string& path);

// The program's private folder for temporary files: a folder of this user
// only (mode 0700) below the system's temporary folder. Created when
// missing; a folder of that name that is not ours and private is not used.
// Empty when none can be made.
std::string PrivateTempFolder();

// A new, empty, uniquely named file in the private temporary folder whose
// name ends like the file part of name (same extension). The file exists
// when the path is returned, so no other process can take the name.
// fallback when there is no private temporary folder.
std::string TempFileName(const std::string& name, const std::string& fallback);

// Writes bytes as the whole file at path: under a hidden name first, then
// put in its place in one step. Another process (another copy of the
// program sharing the private temporary folder) that opens the file sees
// the old bytes or the new ones, never half a file. False when it cannot.
bool WriteWholeFile(const std::string& path, const char* data, std::size_t size);

// 1 when the integer is 0, else the integer: a safe divisor.
inline int OneIfZero(int value) { return value == 0 ? 1 : value; }

}  // namespace pm
