#pragma once
// The time of a file as the test selection shows and compares it.
#include <string>

namespace pm {

enum class FileTimeKind { Creation = 0, LastWrite = 1, LastAccess = 2 };

// The local time of the file's creation, last write or last access as
// "yy/mm/dd hh:nn:ss" (longForm) or "yymmddhhnnss", with "/" and ":" on every
// machine whatever its locale. A missing file leaves `out` unchanged.
void FormatFileTime(const std::string& path, FileTimeKind kind, std::string& out, bool longForm);

}  // namespace pm
