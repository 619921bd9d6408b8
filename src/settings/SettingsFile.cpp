#include "settings/SettingsFile.h"

#include <filesystem>

#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/DataFileStore.h"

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

bool WriteSettingsFile(const std::string& path, const IniText& ini) {
  return WriteRawBytes(path, EncodeSettingsBytes(ini));
}

bool UpdateSettingsFile(const std::string& path, const std::function<bool(IniText&)>& change) {
  if (!PushLockedFile(path)) return false;
  bool written = false;
  try {
    const std::string stored = ReadLockedBytes();
    IniText ini = DecodeSettingsBytes(stored);
    if (change(ini)) written = WriteLockedBytes(EncodeSettingsBytes(ini));
  } catch (...) {
    PopLockedFile(path);
    throw;
  }
  const bool popped = PopLockedFile(path);
  return written && popped;
}

}  // namespace pm
