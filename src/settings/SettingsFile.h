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

// Replaces the whole settings file (no lock), scrambled in the older form.
bool WriteSettingsFile(const std::string& path, const IniText& ini);

// Read-modify-write under the lock stack: other PCs may read the file but
// not write it until the change is written. change returns true to write
// the text back. False when the file could not be opened, read or written,
// or the change declined.
bool UpdateSettingsFile(const std::string& path, const std::function<bool(IniText&)>& change);

// The scrambled bytes of a settings text and back (used by the tools).
std::string EncodeSettingsBytes(const IniText& ini);
IniText DecodeSettingsBytes(const std::string& stored);

}  // namespace pm
