#include "settings/SettingsFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/DataFileStore.h"
#include "settings/SettingDescriptions.h"
#include "settings/SettingsValues.h"

namespace pm {

// The store's text functions convert CP932 to UTF-8 and back, which is not
// byte-exact for every CP932 text; the settings file is handled as bytes so
// that lines nobody changed stay exactly as they were.
std::string EncodeSettingsBytes(const IniText& ini) { return EncodeCryptV1(ini.ToBytes()); }

IniText DecodeSettingsBytes(const std::string& stored) { return IniText::FromBytes(DecodeCryptText(stored)); }

std::optional<IniText> ReadSettingsFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::u8path(path), ec)) return std::nullopt;
  return DecodeSettingsBytes(ReadRawBytes(path));
}

bool IsSettingsText(std::string_view plain) {
  bool sawSection = false;  // a line of text needs its section before it
  std::size_t start = 0;
  while (start < plain.size()) {
    std::size_t end = plain.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = plain.size();
    std::string_view line = plain.substr(start, end - start);
    start = end;
    if (start < plain.size() && plain[start] == '\r') ++start;
    if (start < plain.size() && plain[start] == '\n') ++start;
    for (const char c : line)
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return false;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[' && line.back() == ']' && line.size() > 2) {
      sawSection = true;
      continue;
    }
    // Under a section any line goes (the abbreviation list holds lone words).
    if (!sawSection) return false;
  }
  return true;
}

bool HasRequiredSettings(const IniText& ini) {
  return ini.Value(section::kEditMode, "先生用編集パスワード").has_value();
}

namespace {

// The keys of the initial file that the settings window shows (and so
// writes again at every save), section by section in table order.
std::vector<std::pair<std::string, std::vector<std::string>>> WrittenKeysOfTheTable() {
  std::vector<std::pair<std::string, std::vector<std::string>>> sections;
  for (const SettingDescription& d : SettingDescriptions()) {
    if (d.kind == FormControlKind::NoControl || d.kind == FormControlKind::ToolList ||
        d.initial == InitialLine::Absent)
      continue;
    auto it =
        std::find_if(sections.begin(), sections.end(), [&](const auto& s) { return s.first == d.section; });
    if (it == sections.end()) it = sections.insert(sections.end(), {d.section, {}});
    if (std::find(it->second.begin(), it->second.end(), d.key) == it->second.end())
      it->second.push_back(d.key);
  }
  return sections;
}

}  // namespace

const std::vector<std::pair<std::string, std::vector<std::string>>>& EveryWrittenSettingsKey() {
  static const std::vector<std::pair<std::string, std::vector<std::string>>> keys = WrittenKeysOfTheTable();
  return keys;
}

bool HasEveryWrittenKey(const IniText& ini) {
  for (const auto& [section, keys] : EveryWrittenSettingsKey())
    for (const std::string& key : keys)
      if (!ini.Value(section, key)) return false;
  return true;
}

bool IsWholeSettingsText(std::string_view plain) { return !plain.empty() && plain.back() == '\n'; }

SettingsFileProblem ReadSettingsFileChecked(const std::string& path, IniText& ini) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0)
    return errno == ENOENT || errno == ENOTDIR ? SettingsFileProblem::Missing
                                               : SettingsFileProblem::Unreadable;
  if (!S_ISREG(st.st_mode)) return SettingsFileProblem::Unreadable;
  // The file is only ever replaced whole (never written in place), so a
  // read without taking it sees the old text or the new.
  std::string stored;
  if (!ReadWithoutTaking(path, stored)) return SettingsFileProblem::Unreadable;
  // Shorter than the scrambled form's block: empty, or cut short.
  if (stored.size() < kCryptBlockLength) return SettingsFileProblem::Damaged;
  const std::string plain = DecodeCryptText(stored);
  if (!IsSettingsText(plain) || !IsWholeSettingsText(plain)) return SettingsFileProblem::Damaged;
  IniText read = IniText::FromBytes(plain);
  if (!HasRequiredSettings(read) || !HasEveryWrittenKey(read)) return SettingsFileProblem::Damaged;
  ini = std::move(read);
  return SettingsFileProblem::None;
}

bool WriteSettingsFile(const std::string& path, const IniText& ini) {
  return WriteRawBytes(path, EncodeSettingsBytes(ini));
}

bool UpdateSettingsFile(const std::string& path, const std::function<bool(IniText&)>& change) {
  if (!PushLockedFile(path)) return false;
  bool written = false;
  try {
    const std::string stored = ReadLockedBytes();
    const std::string plain = DecodeCryptText(stored);
    IniText ini = IniText::FromBytes(plain);
    // A file that holds no settings text, or lacks a key every settings
    // file has, is never written over; an empty one is a new file (this
    // update or the settings window has made it).
    const bool settingsText = stored.size() >= kCryptBlockLength && IsSettingsText(plain) &&
                              (plain.empty() || HasRequiredSettings(ini));
    if ((stored.empty() || settingsText) && change(ini)) written = WriteLockedBytes(EncodeSettingsBytes(ini));
  } catch (...) {
    PopLockedFile(path);
    throw;
  }
  const bool popped = PopLockedFile(path);
  return written && popped;
}

}  // namespace pm
