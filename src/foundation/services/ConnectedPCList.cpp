/*
 * Counts the PCs that recently registered in a list by rewriting that list's file on each
 * registration. RegisterConnectedPC reads the file into lines, lets RefreshConnectedPCLines renew
 * this PC's entry and drop old ones, writes the result back and returns its length. The refresh
 * step touches no file and takes the time as an argument, so it can be run on plain data. An empty
 * path from ConnectedPCListPath marks an unknown kind and stops the callers before any file
 * access.
 */
#include "foundation/services/ConnectedPCList.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>

#include "foundation/datastore/DataFileStore.h"

namespace pm {
namespace {

struct PcLine {
  std::string name;
  std::int32_t tick;
};

// The name ends at the first comma and the tick at the next one, so later fields are ignored and
// are lost on rewriting. The number must fill its field: a blank before it, a plus sign or a value
// beyond 32 bits rejects the line.
std::optional<PcLine> ParseLine(const std::string& line) {
  std::string_view s(line);
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.remove_suffix(1);
  const std::size_t comma = s.find(',');
  if (comma == std::string_view::npos || comma == 0) return std::nullopt;
  std::string_view tick = s.substr(comma + 1);
  tick = tick.substr(0, tick.find(','));
  std::int32_t value = 0;
  auto [ptr, ec] = std::from_chars(tick.data(), tick.data() + tick.size(), value);
  if (ec != std::errc() || ptr != tick.data() + tick.size()) return std::nullopt;
  return PcLine{std::string(s.substr(0, comma)), value};
}

// now - then as a signed 32-bit difference, computed without overflow.
std::int64_t TickAge(std::uint32_t now, std::int32_t then) {
  // Unsigned subtraction wraps by definition: now = 5 and then = -10 give 15. A tick ahead of now
  // gives a negative age, which passes the age test.
  const std::uint32_t diff = now - static_cast<std::uint32_t>(then);
  return static_cast<std::int64_t>(static_cast<std::int32_t>(diff));
}

}  // namespace

std::string ConnectedPCListPath(const std::string& settingsPrefix, int kind) {
  switch (kind) {
    case 2:
      return settingsPrefix + "接続PC_T.txt";
    case 3:
      return settingsPrefix + "接続PC_M.txt";
    case 4:
      return settingsPrefix + "接続PC_L.txt";
    case 5:
      return settingsPrefix + "接続PC_R.txt";
    default:
      return {};
  }
}

std::vector<std::string> RefreshConnectedPCLines(const std::vector<std::string>& lines,
                                                 const std::string& computerName, std::uint32_t now) {
  const std::string nowText = std::to_string(static_cast<std::int32_t>(now));
  std::vector<std::string> kept;
  bool found = false;
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    auto line = ParseLine(*it);
    if (!line) continue;  // a malformed line goes like an old one
    if (!found && line->name == computerName) {
      found = true;
      kept.push_back(line->name + "," + nowText);
    } else if (TickAge(now, line->tick) <= kConnectedPCMaxAgeMs) {
      kept.push_back(line->name + "," + std::to_string(line->tick));
    }
  }
  // The walk gathered the lines last to first; reversing restores the file's order before a new
  // entry goes to the end.
  std::reverse(kept.begin(), kept.end());
  if (!found) kept.push_back(computerName + "," + nowText);
  return kept;
}

void DeleteConnectedPCList(const std::string& settingsPrefix, int kind) {
  const std::string path = ConnectedPCListPath(settingsPrefix, kind);
  if (path.empty()) return;
  // With an error code, remove reports a failure there and does not throw; the result is ignored.
  std::error_code ec;
  std::filesystem::remove(std::filesystem::u8path(path), ec);
}

int RegisterConnectedPC(const std::string& settingsPrefix, int kind, const std::string& computerName,
                        std::uint32_t now) {
  const std::string path = ConnectedPCListPath(settingsPrefix, kind);
  if (path.empty()) return 1;
  std::vector<std::string> lines;
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::u8path(path), ec)) {
    const std::string text = ReadCryptFile(path);
    std::size_t pos = 0;
    while (pos < text.size()) {
      std::size_t nl = text.find('\n', pos);
      // A last line without a line break runs to the end of the text.
      if (nl == std::string::npos) nl = text.size();
      std::string line = text.substr(pos, nl - pos);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      pos = nl + 1;
    }
  }
  lines = RefreshConnectedPCLines(lines, computerName, now);
  std::string out;
  for (const auto& line : lines) out += line + "\r\n";
  WriteCryptFile(path, out, CryptForm::Data);
  return static_cast<int>(lines.size());
}

}  // namespace pm
