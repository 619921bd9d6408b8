#pragma once
// What the settings tests share.
#include <string>

#include "foundation/text/Cp932.h"
#include "settings/IniText.h"

namespace pm::test {

// An ini text from UTF-8 source text, stored as the program stores it (CP932).
inline IniText Parse(const std::string& utf8) { return IniText::FromBytes(Utf8ToCp932(utf8)); }

}  // namespace pm::test
