/*
 * Keeps one byte per player, as two hexadecimal digits, in an encrypted text file with one
 * comma-separated line for each player. Loading takes the first line whose field 0 is the player
 * and falls back to the default when it finds nothing usable. Saving does the same search inside
 * UpdateLockedCrypt, replaces field 18 and joins all lines again, so the other players' lines are
 * carried over.
 */
#include "materials/MaterialFlagsStore.h"

#include <QFileInfo>
#include <QString>
#include <cstdio>
#include <vector>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Fields.h"

namespace pm {

namespace {

std::string StateFile(const DataPaths& paths) { return paths.SettingsPrefix + "操作保存.txt"; }

// Splits at "\r\n": "a\r\nb\r\n" gives two lines, and a last line without a line end is kept too.
// Blank lines in between stay as empty entries, so saving does not drop them.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// A new player's line: the values a missing line stands for.
std::vector<std::string> NewLine(const std::string& player) {
  std::vector<std::string> f(42);
  f[0] = player, f[1] = "ver2", f[5] = "0", f[6] = "15", f[7] = "000000", f[9] = "61";
  f[10] = " ,.!?\":", f[11] = "，、；", f[15] = "0", f[16] = "0", f[36] = "15", f[38] = "05";
  f[39] = "サンプル選手画像11.bmp", f[40] = "サンプル選手画像12.bmp", f[41] = "0";
  return f;
}

}  // namespace

std::uint8_t LoadMaterialManagerFlags(const DataPaths& paths, const std::string& player) {
  const std::string file = StateFile(paths);
  if (!QFileInfo::exists(QString::fromStdString(file))) return kDefaultMaterialManagerFlags;
  for (const std::string& line : Lines(ReadCryptFile(file))) {
    const std::vector<std::string> f = SplitCommaText(line);
    if (f.empty() || f[0] != player) continue;
    if (f.size() <= 18) return kDefaultMaterialManagerFlags;
    bool ok = false;
    // Read in base 16: "31" gives 49. "1FF" is 511, too large for the byte, and yields the
    // default.
    const uint value = QString::fromStdString(f[18]).toUInt(&ok, 16);
    return ok && value <= 0xFF ? static_cast<std::uint8_t>(value) : kDefaultMaterialManagerFlags;
  }
  return kDefaultMaterialManagerFlags;
}

bool SaveMaterialManagerFlags(const DataPaths& paths, const std::string& player, std::uint8_t flags) {
  char hex[4];
  std::snprintf(hex, sizeof hex, "%02X", flags);
  return UpdateLockedCrypt(StateFile(paths), [&](std::string& text) {
    std::vector<std::string> lines = Lines(text);
    bool found = false;
    for (std::string& line : lines) {
      std::vector<std::string> f = SplitCommaText(line);
      if (f.empty() || f[0] != player) continue;
      // Index 18 needs at least 19 fields; a shorter line is filled up with empty ones to 42, the
      // length NewLine uses.
      if (f.size() < 42) f.resize(42);
      f[18] = hex;
      line = MakeCommaText(f);
      found = true;
      break;
    }
    if (!found) {
      std::vector<std::string> f = NewLine(player);
      f[18] = hex;
      lines.push_back(MakeCommaText(f));
    }
    text.clear();
    for (const std::string& l : lines) text += l + "\r\n";
    return true;
  });
}

}  // namespace pm
