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
               // block, not the scrambled INI text the program writes, or
               // without the keys every settings file has (HasRequiredSettings)
};
// True when the settings hold the keys every settings file has: the
// teacher's edit password (empty or not). A file without it was cut short or
// is no settings file of the program: it is damaged, and never read as
// settings with an empty teacher password.
bool HasRequiredSettings(const IniText& ini);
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
