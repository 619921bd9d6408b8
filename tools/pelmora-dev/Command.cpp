/*
 * Holds what the subcommands share: parsed options, the registries of commands, usage forms and
 * windows, the data store's marker, and text input and output. Registrars fill the registries
 * during static initialization, and later code reads them through const references. The usage text
 * is also the declaration of the options: FullUsage joins a command's forms, UsageOptions picks
 * the names out of them, and KnownOptions adds the flags, which gives the list that Args checks
 * words against. Text is handled as UTF-8 inside and converted to or from CP932 only at the
 * streams, when --sjis is given.
 */
#include "Command.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Cp932.h"
#include "settings/DataPaths.h"
#include "settings/SettingsFile.h"
#include "settings/window/SettingsForm.h"

namespace pmdev {

Args::Args(std::vector<std::string> words, std::vector<std::string> flagNames,
           const std::vector<std::string>& known) {
  flagNames.push_back("sjis");
  const auto isKnown = [&](const std::string& name) {
    return std::find(known.begin(), known.end(), name) != known.end() ||
           std::find(flagNames.begin(), flagNames.end(), name) != flagNames.end();
  };
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    // A bare "--" and words with a single dash, such as "-5", fail this test and become positional
    // words.
    if (w.size() > 2 && w.rfind("--", 0) == 0) {
      std::string name = w.substr(2);
      auto eq = name.find('=');
      if (!isKnown(name.substr(0, eq))) {
        std::vector<std::string> names;
        for (const std::string& k : known) names.push_back("--" + k);
        throw UnknownWord("option", "--" + name.substr(0, eq), names);
      }
      // Only the first '=' splits, so "--a=b=c" stores "b=c" under "a". When an option is
      // repeated, the last value stays.
      if (eq != std::string::npos) {
        options_[name.substr(0, eq)] = name.substr(eq + 1);
      } else if (std::find(flagNames.begin(), flagNames.end(), name) != flagNames.end()) {
        options_[name] = "1";
      } else {
        if (i + 1 >= words.size()) throw UsageError("option --" + name + " needs a value");
        // The next word is taken as the value whatever it looks like, even if it begins with "--";
        // the increment keeps the loop from reading it again.
        options_[name] = words[++i];
      }
    } else {
      positional_.push_back(w);
    }
  }
}

bool Args::has(const std::string& name) const { return options_.count(name) != 0; }

// The fallback stands in only for an absent option: "--data=" counts as given and yields an empty
// string.
std::string Args::get(const std::string& name, const std::string& fallback) const {
  auto it = options_.find(name);
  return it == options_.end() ? fallback : it->second;
}

long long Args::getInt(const std::string& name, long long fallback) const {
  auto it = options_.find(name);
  if (it == options_.end()) return fallback;
  try {
    std::size_t used = 0;
    // Base 0 lets the prefix choose the base: "0x10" is 16 and "010" is 8. A rest such as the "k"
    // in "5k" leaves used at 1 of 2 characters, and the exception thrown for it becomes a
    // UsageError in the handler below.
    long long v = std::stoll(it->second, &used, 0);
    if (used != it->second.size()) throw std::invalid_argument(it->second);
    return v;
  } catch (const std::exception&) {
    throw UsageError("option --" + name + " needs a number");
  }
}

std::string Args::at(std::size_t i) const {
  if (i >= positional_.size()) throw UsageError("missing argument");
  return positional_[i];
}

void UseProgramFolderMarker(const std::string& dir) {
  pm::DataStore().DataMarkerPath = pm::DataPaths::ForProgramFolder(dir).StandardSettingsFile;
}

void MakeScratchProgramFolder(const std::string& dir) {
  const std::string settings = pm::DataPaths::ForProgramFolder(dir).StandardSettingsFile;
  // A settings file already there is left untouched, so calling this again on the same folder
  // changes nothing.
  if (QFileInfo::exists(QString::fromStdString(settings))) return;
  QDir().mkpath(QFileInfo(QString::fromStdString(settings)).absolutePath());
  // The flag belongs to the shared data store, so its earlier value is kept and put back after the
  // writing.
  const bool off = pm::DataStore().MarkerCheckOff;
  pm::DataStore().MarkerCheckOff = true;
  pm::IniText ini = pm::IniText::FromBytes(pm::Utf8ToCp932(
      "[編集モード]\r\n先生用編集パスワード=\r\n[ぺるもら情報]\r\nコード=251201123000ABCDEFGH\r\nバージョン=200\r\n"));
  pm::AddMissingWrittenKeys(ini);
  pm::WriteSettingsFile(settings, ini);
  pm::DataStore().MarkerCheckOff = off;
}

void UseDataOptionMarker(const Args& args) {
  if (args.has("data"))
    UseProgramFolderMarker(args.get("data"));
  else
    pm::DataStore().MarkerCheckOff = true;
}

// Reads decimal only, unlike Args::getInt: for "0x10" the parse stops after the "0", and the word
// is refused. Text that is no number or is out of range makes stoi throw; the empty handler lets
// that case fall through to the same UsageError.
int IntArgument(const std::string& text, const char* what) {
  try {
    std::size_t used = 0;
    int v = std::stoi(text, &used);
    if (used == text.size()) return v;
  } catch (const std::exception&) {
  }
  throw UsageError(std::string(what) + " must be a number: " + text);
}

// A static inside a function is built on first use, so registrars in other source files can call
// in during static initialization, whatever order those files are initialized in.
static std::map<std::string, Command>& Registry() {
  static std::map<std::string, Command> registry;
  return registry;
}
// A second command with the same name replaces the first.
void RegisterCommand(Command command) { Registry()[command.name] = std::move(command); }
const std::map<std::string, Command>& Commands() { return Registry(); }

// Kept apart from the commands and keyed by name, so a form can be added before its command is
// registered.
static std::map<std::string, std::vector<std::string>>& AddedForms() {
  static std::map<std::string, std::vector<std::string>> forms;
  return forms;
}
void AddUsageForm(const std::string& command, const std::string& form) {
  AddedForms()[command].push_back(form);
}

std::string FullUsage(const Command& command) {
  std::string usage = command.usage;
  auto it = AddedForms().find(command.name);
  if (it != AddedForms().end()) {
    // Sorted: the order of registration depends on how the files are batched.
    std::vector<std::string> forms = it->second;
    std::sort(forms.begin(), forms.end());
    for (const std::string& form : forms) usage += " | " + form;
  }
  return usage;
}

// Splits only at bracket depth 0: "a [x | y] | b" gives "a [x | y]" and "b". An empty usage gives
// one empty form.
std::vector<std::string> UsageForms(const std::string& usage) {
  std::vector<std::string> forms;
  std::string current;
  int depth = 0;
  for (std::size_t i = 0; i < usage.size(); ++i) {
    const char c = usage[i];
    if (c == '[' || c == '(') ++depth;
    if (c == ']' || c == ')') --depth;
    if (depth == 0 && usage.compare(i, 3, " | ") == 0) {
      forms.push_back(current);
      current.clear();
      // With the loop's own step this passes the three characters of the separator.
      i += 2;
      continue;
    }
    current.push_back(c);
  }
  forms.push_back(current);
  return forms;
}

std::vector<std::string> UsageOptions(const std::string& usage) {
  std::vector<std::string> names;
  for (std::size_t at = usage.find("--"); at != std::string::npos; at = usage.find("--", at + 2)) {
    std::size_t end = at + 2;
    while (end < usage.size() && (std::isalnum(static_cast<unsigned char>(usage[end])) || usage[end] == '-'))
      ++end;
    const std::string name = usage.substr(at + 2, end - at - 2);
    if (!name.empty() && std::isalnum(static_cast<unsigned char>(name[0])) &&
        std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(name);
    // The loop searches on from at + 2, which is now end, the first character after the name.
    at = end - 2;
  }
  return names;
}

// The options of all forms are pooled, so an option declared by one added form is accepted with
// every form of that command.
std::vector<std::string> KnownOptions(const Command& command) {
  std::vector<std::string> names = UsageOptions(FullUsage(command));
  for (const std::string& flag : command.flags)
    if (std::find(names.begin(), names.end(), flag) == names.end()) names.push_back(flag);
  if (std::find(names.begin(), names.end(), "sjis") == names.end()) names.push_back("sjis");
  std::sort(names.begin(), names.end());
  return names;
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

UsageError UnknownWord(const std::string& what, const std::string& word,
                       const std::vector<std::string>& known) {
  return UsageError("unknown " + what + " '" + word + "'; known: " + JoinNames(known));
}

static std::map<std::string, WindowFactory>& WindowRegistry() {
  static std::map<std::string, WindowFactory> registry;
  return registry;
}
void RegisterWindow(const std::string& className, WindowFactory factory) {
  WindowRegistry()[className] = std::move(factory);
}
const std::map<std::string, WindowFactory>& Windows() { return WindowRegistry(); }

std::string EscapeControls(const std::string& text) {
  std::string out;
  // Read as unsigned, the bytes of UTF-8 characters are 0x80 or more and pass unchanged; as signed
  // char they could be negative and fall under the 0x20 test.
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

void WriteFields(const Args& args, const std::vector<std::string>& fields) {
  std::string line;
  // Each field is escaped before joining, so a tab inside a field comes out as \x09 and the real
  // tabs are only separators.
  for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + EscapeControls(fields[i]);
  if (args.sjis()) line = pm::Utf8ToCp932(line);
  std::cout << line << '\n';
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Besides returning the folder, this points the process-wide marker at it.
std::string ShotDataFolder(const std::string& dataDir) {
  const std::string dir = dataDir.empty() ? QDir::currentPath().toStdString() : dataDir;
  UseProgramFolderMarker(dir);
  return dir;
}

std::string UnescapeControls(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a backslash, an 'x' and two hex digits together are decoded: "a\x09b" becomes a, tab,
    // b, while "\x9" at the end of the text is copied as it stands.
    if (text[i] == '\\' && i + 3 < text.size() + 0 && text[i + 1] == 'x' &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
      out.push_back(static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16)));
      i += 3;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::vector<std::string> ReadInputLines(const Args& args) {
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Conversion comes before unescaping because the second byte of a CP932 character can be 0x5C,
    // the backslash. It also means that the bytes written as \xNN enter the UTF-8 text directly,
    // without being converted.
    if (args.sjis()) line = pm::Cp932ToUtf8(line);
    lines.push_back(UnescapeControls(line));
  }
  return lines;
}

void WriteOutputLine(const Args& args, const std::string& utf8) {
  std::string line = EscapeControls(utf8);
  if (args.sjis()) line = pm::Utf8ToCp932(line);
  std::cout << line << '\n';
}

}  // namespace pmdev
