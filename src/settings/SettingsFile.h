#pragma once
// Reading and writing the settings file ("ぺるもら環境設定.now" and the named
// "*.ini" files): INI text stored whole in the older scrambled form.
//
// The text is unscrambled into memory and edited there (IniText); no plain
// copy is written anywhere. Failed accesses show the data store's access
// error box.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/IniText.h"

namespace pm {

// The settings file's text, read without a lock. Nothing when the file does
// not exist.
std::optional<IniText> ReadSettingsFile(const std::string& path);

// Why a settings file cannot be used.
enum class SettingsFileProblem {
  None,
  Missing,     // no file of that name
  Unreadable,  // not a file that can be read (a folder in its place, no right to read it)
  Damaged      // no settings text: empty, cut short within the scrambled form's
               // block, not the scrambled INI text the program writes, cut
               // short (IsWholeSettingsText), or without a key every
               // settings file holds (HasEveryWrittenKey)
};
// True when the settings hold the keys every settings file has: the
// teacher's edit password (empty or not). A file without it was cut short or
// is no settings file of the program: it is damaged, and never read as
// settings with an empty teacher password.
bool HasRequiredSettings(const IniText& ini);
// The keys every settings file the program makes holds, section by section:
// those of the file a new program folder starts with, each of which every
// save of the settings window writes again. (Installation data are not
// among them: the server fills them in at its first start.)
const std::vector<std::pair<std::string, std::vector<std::string>>>& EveryWrittenSettingsKey();
// True when the settings hold every key of EveryWrittenSettingsKey. The
// scrambled form decodes any first part of a file to the first part of its
// text, so a file cut short at a line end reads as settings without the
// keys that followed; such a file is damaged.
bool HasEveryWrittenKey(const IniText& ini);
// True when the unscrambled text ends with a line end, as every text the
// program writes does: a last line without it is where the file was cut
// (a password cut after its first characters would read as that part).
bool IsWholeSettingsText(std::string_view plain);
// The settings file read as ReadSettingsFile does, but without a box: the
// text in `ini` when None is returned, else why the file cannot be used.
SettingsFileProblem ReadSettingsFileChecked(const std::string& path, IniText& ini);
// True when the unscrambled bytes are an INI text: no control character, and
// no line of text but blanks and comments before the first section header
// (a text with no lines at all is an empty settings text).
bool IsSettingsText(std::string_view plain);

// Replaces the whole settings file (no lock), scrambled in the older form.
bool WriteSettingsFile(const std::string& path, const IniText& ini);

// Read-modify-write under the lock stack: other PCs may read the file but
// not write it until the change is written. change returns true to write
// the text back. False when the file could not be opened, read or written,
// or the change declined. A file that holds something other than a settings
// text is never written over (false, the change is not asked).
bool UpdateSettingsFile(const std::string& path, const std::function<bool(IniText&)>& change);

// The scrambled bytes of a settings text and back (used by the tools).
std::string EncodeSettingsBytes(const IniText& ini);
IniText DecodeSettingsBytes(const std::string& stored);

}  // namespace pm
