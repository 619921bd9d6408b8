/*
 * Collects facts about a Linux machine from /sys, /proc and system calls, and manages temporary
 * files. The functions ending in "From" hold the parsing and take their source as an argument;
 * their short counterparts pass in the live system paths. TempFileName relies on PrivateTempFolder
 * for its folder, and WriteWholeFile can then replace a file's content. Callers learn of a failed
 * lookup from an empty string, false or their own fallback.
 */
#include "foundation/services/SystemFacts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDir>
#include <QSaveFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace pm {
namespace fs = std::filesystem;

namespace {

// Reads to the end of the stream without asking for a size, since files in /proc do not report a
// useful one. An unreadable file gives an empty string.
std::string ReadSmallFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return {};
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

std::string GetComputerNameText() {
  char buf[256] = {};
  // The zeroed last byte is kept out of the call, so the name is terminated even when it was cut
  // short.
  if (gethostname(buf, sizeof buf - 1) != 0) return {};
  std::string name(buf);
  if (name.size() > 127) name.resize(127);
  return name;
}

std::string GetMacAddressFrom(const std::string& sysClassNet, bool withDashes) {
  std::error_code ec;
  std::vector<std::string> names;
  // With the error code given, a folder that cannot be opened yields no names, and the result is
  // empty.
  for (const auto& entry : fs::directory_iterator(fs::u8path(sysClassNet), ec))
    names.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting makes the choice among several adapters repeatable.
  std::sort(names.begin(), names.end());
  std::string physical, other;
  for (const auto& name : names) {
    const fs::path dir = fs::u8path(sysClassNet) / name;
    std::string addr = ReadSmallFile(dir / "address");
    while (!addr.empty() && (addr.back() == '\n' || addr.back() == ' ')) addr.pop_back();
    // "xx:xx:xx:xx:xx:xx", six bytes.
    if (addr.size() != 17) continue;
    std::string hex;
    bool ok = true;
    for (std::size_t i = 0; i < addr.size(); ++i) {
      // Six pairs and five colons make the 17 characters; the colons stand at 2, 5, 8, 11 and 14.
      if (i % 3 == 2) {
        ok = ok && addr[i] == ':';
        continue;
      }
      char c = static_cast<char>(std::toupper(static_cast<unsigned char>(addr[i])));
      ok = ok && std::isxdigit(static_cast<unsigned char>(c));
      hex += c;
    }
    if (!ok || hex == "000000000000") continue;
    const std::string type = ReadSmallFile(dir / "type");
    if (name == "lo" || type.rfind("772", 0) == 0) continue;  // ARPHRD_LOOPBACK
    (fs::exists(dir / "device", ec) ? physical : other) = hex;
  }
  // Each accepted adapter has overwritten the one before it in its group; the other group counts
  // only when no adapter has a device entry.
  std::string hex = physical.empty() ? other : physical;
  if (hex.empty() || !withDashes) return hex;
  std::string dashed;
  for (std::size_t i = 0; i < 12; i += 2) {
    if (!dashed.empty()) dashed += '-';
    dashed += hex.substr(i, 2);
  }
  return dashed;
}

std::string GetMacAddress(bool withDashes) { return GetMacAddressFrom("/sys/class/net", withDashes); }

bool IsInternetConnectedFrom(const std::string& ipv4Routes, const std::string& ipv6Routes) {
  // /proc/net/route: Iface Destination Gateway Flags ...; a default route has
  // destination 00000000 and the "up" flag (bit 0).
  std::istringstream v4(ipv4Routes);
  std::string line;
  // Only the IPv4 table starts with a header line; the IPv6 loop below reads from its first line.
  std::getline(v4, line);  // header
  while (std::getline(v4, line)) {
    std::istringstream ls(line);
    std::string iface, dest, gateway, flags;
    if (!(ls >> iface >> dest >> gateway >> flags)) continue;
    // The flags are hexadecimal text: "0003" has bit 0 set and counts as up.
    unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
    if (iface != "lo" && dest == "00000000" && (f & 1u)) return true;
  }
  // /proc/net/ipv6_route: dest prefixlen src srcprefix nexthop metric refcnt
  // use flags iface; a default route is ::/0 with the "up" flag.
  std::istringstream v6(ipv6Routes);
  while (std::getline(v6, line)) {
    std::istringstream ls(line);
    std::string dest, plen, src, splen, next, metric, ref, use, flags, iface;
    if (!(ls >> dest >> plen >> src >> splen >> next >> metric >> ref >> use >> flags >> iface)) continue;
    unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
    // A rejecting default route refuses traffic, so it is no sign of a connection.
    if (iface != "lo" && dest == std::string(32, '0') && plen == "00" && (f & 1u) && !(f & 0x200u))
      return true;  // 0x200: RTF_REJECT
  }
  return false;
}

bool IsInternetConnected() {
  // A table that cannot be read arrives as empty text and adds no route.
  return IsInternetConnectedFrom(ReadSmallFile("/proc/net/route"), ReadSmallFile("/proc/net/ipv6_route"));
}

std::uint32_t TickCount() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const std::uint64_t ms =
      static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec / 1000000);
  // Dropping the upper bits makes the count wrap after about 49.7 days; the unsigned difference of
  // two counts stays right across one wrap.
  return static_cast<std::uint32_t>(ms);
}

bool IsDriveReady(const std::string& path) {
  if (path.empty()) return false;
  fs::path p = fs::u8path(path);
  std::error_code ec;
  // Climbs to the nearest existing folder, so a file not yet created can be asked about. The root
  // is its own parent, which ends the loop; a relative path with no existing part runs out and
  // gives false.
  while (!p.empty() && !fs::exists(p, ec)) {
    fs::path parent = p.parent_path();
    if (parent == p) break;
    p = parent;
  }
  if (p.empty()) return false;
  struct statvfs st {};
  return statvfs(p.c_str(), &st) == 0;
}

std::string PrivateTempFolder() {
  const std::string base = QDir::tempPath().toStdString();
  if (base.empty()) return {};
  const std::string dir = base + "/pelmora-" + std::to_string(getuid());
  // An existing folder is no failure here; it goes on to the checks below.
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
  // An existing folder of that name is used only when it is a real folder
  // (no link), ours, and closed to everybody else.
  struct stat st {};
  // lstat looks at the entry itself, so a symbolic link is not followed and fails the folder test.
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return {};
  // 077 covers the rights of group and others: mode 0755 leaves 055 and is tightened to 0700, and
  // the folder is refused when that fails.
  if ((st.st_mode & 077) != 0 && chmod(dir.c_str(), 0700) != 0) return {};
  return dir;
}

std::string TempFileName(const std::string& name, const std::string& fallback) {
  const std::string dir = PrivateTempFolder();
  if (dir.empty()) return fallback;
  // Only the last part of the name is kept, so folders in it cannot lead out of the private one.
  const fs::path file = fs::u8path(name).filename();
  std::string stem = file.stem().string();
  const std::string ext = file.extension().string();
  if (stem.empty()) stem = "pelmora";
  std::string pattern = dir + "/" + stem + "-XXXXXX" + ext;
  // mkstemps writes the unique letters over the X's, so it needs a writable, terminated buffer.
  // For "report.txt" the pattern ends in "report-XXXXXX.txt" and the suffix length is 4.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const int fd = mkstemps(buf.data(), static_cast<int>(ext.size()));
  if (fd < 0) return fallback;
  // Only the name is handed on; the empty file stays, and removing it is left to the caller.
  close(fd);
  return std::string(buf.data());
}

bool WriteWholeFile(const std::string& path, const char* data, std::size_t size) {
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(data, static_cast<qint64>(size)) != static_cast<qint64>(size)) {
    // After a short write the new content is discarded and the file at path keeps its old bytes.
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace pm
