/*
 * Edits comma-text data files in which a player's name is one field of a line. Deleting, renaming
 * and pruning go through UpdateLines, which locks one file, reads it, lets a callback change the
 * lines and writes them back if the callback says so. IsPlayerLine and PruneLines choose the
 * lines, using bit 0 of a hexadecimal flag to tell registered players from computer players.
 * Record files are handled apart, by text replacement in each file under its own lock.
 */
#include "workstate/PlayerFiles.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Fields.h"
#include "workstate/StateFileLines.h"

namespace pm {

namespace {

// Each line gets its line break, the last one too; an empty list gives an empty text.
std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

bool Exists(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }

// A line of the player: the key field equal, and with a flag field the
// registered-player flag (a flag that is not hexadecimal matches nothing).
bool IsPlayerLine(const std::vector<std::string>& f, const std::string& key, int keyField, int flagField) {
  // A line too short to hold the field is no match, not an error: key field 28 needs at least 29
  // fields.
  if (keyField < 0 || static_cast<std::size_t>(keyField) >= f.size()) return false;
  if (f[static_cast<std::size_t>(keyField)] != key) return false;
  if (flagField < 0) return true;
  if (static_cast<std::size_t>(flagField) >= f.size()) return false;
  try {
    return FlagBitEquals(f[static_cast<std::size_t>(flagField)], 1);
  } catch (const std::invalid_argument&) {
    return false;
  }
}

// One locked read-modify-write; `change` returns true to write the lines back.
template <class Change>
bool UpdateLines(const std::string& path, Change change) {
  if (!Exists(path)) return false;
  if (!PushLockedFile(path)) return false;
  bool changed = false;
  try {
    std::vector<std::string> lines = Lines(ReadLockedCrypt());
    if (change(lines)) changed = WriteLockedCrypt(Join(lines));
  } catch (...) {
    // The lock is released on the exception path as well, before the caller sees the error;
    // otherwise the file would stay held.
    PopLockedFile(path);
    throw;
  }
  PopLockedFile(path);
  return changed;
}

}  // namespace

// Each digit shifts the value four bits: "1A" gives 1, then 16 | 10 = 26. Blanks and signs are not
// skipped; they throw like any other wrong character.
int FlagValue(const std::string& flag) {
  if (flag.empty() || flag.size() > 8) throw std::invalid_argument("not a hexadecimal flag: " + flag);
  int value = 0;
  for (char c : flag) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      throw std::invalid_argument("not a hexadecimal flag: " + flag);
    value = (value << 4) | d;
  }
  return value;
}

int FlagPlayerBit(const std::string& flag) { return FlagValue(flag) & 1; }
// The result is 16 or 0, not 1 or 0, so it compares directly with CurrentContestMark: "11" is 17
// and gives 16.
int FlagContestMark(const std::string& flag) { return FlagValue(flag) & 0x10; }
// Just bit 0 of `value` counts: 1 asks for a registered player, 0 for a computer player.
bool FlagBitEquals(const std::string& flag, int value) { return (value & 1) == FlagPlayerBit(flag); }
int CurrentContestMark(int contestState) { return contestState == 0 ? 0x10 : 0; }

namespace {

// Removes the lines of computer players that are not in `computerPlayers`;
// the count removed.
int PruneLines(std::vector<std::string>& lines, int nameField, int flagField,
               const std::vector<std::string>& computerPlayers) {
  int removed = 0;
  // Walking from the back keeps the indexes still to visit valid after an erase; an empty list
  // never enters the loop.
  for (std::size_t i = lines.size(); i-- > 0;) {
    const auto f = SplitCommaText(lines[i]);
    // Lines too short for either field stay. Both field numbers must be 0 or more, as -1 does not
    // mean "no flag" here.
    if (static_cast<std::size_t>(std::max(nameField, flagField)) >= f.size()) continue;
    bool computer = false;
    try {
      computer = FlagBitEquals(f[static_cast<std::size_t>(flagField)], 0);
    } catch (const std::invalid_argument&) {
      continue;  // a damaged flag: the line stays and the load goes on
    }
    if (!computer) continue;
    const std::string& name = f[static_cast<std::size_t>(nameField)];
    if (std::find(computerPlayers.begin(), computerPlayers.end(), name) != computerPlayers.end()) continue;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    ++removed;
  }
  return removed;
}

}  // namespace

int PruneComputerPlayerLines(const std::string& path, int nameField, int flagField,
                             const std::vector<std::string>& computerPlayers) {
  // Every start prunes, and there is rarely a line to remove: the file is
  // read first (other PCs may go on reading and writing it), and held for
  // the update only when a line goes, so that a start writes nothing.
  if (!Exists(path)) return 0;
  {
    std::vector<std::string> lines = Lines(ReadCryptFile(path));
    if (PruneLines(lines, nameField, flagField, computerPlayers) == 0) return 0;
  }
  int removed = 0;
  UpdateLines(path, [&](std::vector<std::string>& lines) {
    // The lines are judged again under the lock, because another PC may have changed the file
    // since the first read. The returned count comes from this pass.
    removed = PruneLines(lines, nameField, flagField, computerPlayers);
    return removed > 0;
  });
  return removed;
}

// Text after a second "/" is ignored. For "2024/2/10" the 28th and 29th are valid and the 30th is
// not, so the result is 2024-02-29.
QDate LastDayOfMonth(const std::string& text) {
  bool okYear = false, okMonth = false;
  const int year = QString::fromStdString(GetField('/', text, 0)).trimmed().toInt(&okYear);
  const int month = QString::fromStdString(GetField('/', text, 1)).trimmed().toInt(&okMonth);
  if (!okYear || !okMonth) return {};
  // Every month has a 28th, so a failure here means that the year or month itself is out of range.
  QDate last(year, month, 28);
  if (!last.isValid()) return {};
  for (int day : {29, 30, 31}) {
    const QDate d(year, month, day);
    if (!d.isValid()) break;
    last = d;
  }
  return last;
}

bool DeletePlayerLine(const std::string& path, const std::string& key, int keyField, int flagField) {
  return UpdateLines(path, [&](std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (IsPlayerLine(SplitCommaText(lines[i]), key, keyField, flagField)) {
        // The erase shifts the lines behind it, so the loop ends at once; a second line with the
        // same key stays.
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    return false;
  });
}

bool ReplacePlayerKeyField(const std::string& path, const std::string& oldKey, const std::string& newKey,
                           int keyField, int flagField) {
  return UpdateLines(path, [&](std::vector<std::string>& lines) {
    for (auto& line : lines) {
      auto f = SplitCommaText(line);
      if (!IsPlayerLine(f, oldKey, keyField, flagField)) continue;
      f[static_cast<std::size_t>(keyField)] = newKey;
      line = MakeCommaText(f);
      return true;
    }
    return false;
  });
}

// A file that cannot be opened, read or written makes the result false, but the loop goes on.
// Files already rewritten keep their new text.
bool ReplaceInRecordFiles(const std::string& recordsFolder, const std::string& from, const std::string& to) {
  bool ok = true;
  const QDir dir(QString::fromStdString(recordsFolder));
  for (const QFileInfo& info : dir.entryInfoList({"*.txt"}, QDir::Files, QDir::Name)) {
    const std::string path = info.absoluteFilePath().toStdString();
    LockedStream stream;
    if (!OpenLockedFile(path, stream)) {
      ok = false;
      continue;
    }
    try {
      const std::string text = ReadStreamText(*stream);
      const std::string changed = ReplaceAll(text, from, to);
      // A file without the name is left exactly as it was.
      if (changed != text) WriteStreamText(*stream, changed);
    } catch (const std::exception&) {
      ok = false;
    }
    CloseLockedFile(path, stream);
  }
  return ok;
}

namespace {
// A flagField of -1 means that the key alone decides. With a flag field, a computer player's line
// of the same name is left alone.
struct KeyedFile {
  std::string path;
  int keyField;
  int flagField;
};
std::vector<KeyedFile> PlayerKeyedFiles(const PlayerFilePaths& p) {
  // The settings prefix includes the start of the file name, so the parts join without a
  // separator; restTimeFolder must bring its own final "/".
  return {
      {p.restTimeFolder + "宝探し.txt", 28, 23},          {p.restTimeFolder + "アイテム.txt", 23, 18},
      {p.settingsPrefix + "操作保存.txt", 0, -1},         {p.settingsPrefix + "操作保存2.txt", 0, -1},
      {p.settingsPrefix + "プリント印刷設定.txt", 0, -1},
  };
}
}  // namespace

// Each file is locked and updated on its own, and a missing one is skipped. Record files are not
// touched, so past results keep the name.
void DeletePlayerFromFiles(const PlayerFilePaths& paths, const std::string& name) {
  for (const auto& f : PlayerKeyedFiles(paths)) DeletePlayerLine(f.path, name, f.keyField, f.flagField);
}

// In the record files the blank before the name and the line break after it bound the match:
// renaming "Ann" leaves lines ending in "JoAnn" or "Annie" alone.
void RenamePlayerInFiles(const PlayerFilePaths& paths, const std::string& oldName,
                         const std::string& newName) {
  for (const auto& f : PlayerKeyedFiles(paths))
    ReplacePlayerKeyField(f.path, oldName, newName, f.keyField, f.flagField);
  // A record line ends with the class label, a blank and the name.
  ReplaceInRecordFiles(paths.recordsFolder, " " + oldName + "\r\n", " " + newName + "\r\n");
}

}  // namespace pm
