#pragma once
// Files of the reference pages: telling a test file from a plain text.
#include <string>

namespace pm {

// True when the first line of the file as stored (plain, not through the
// data store) has more than 10 comma-separated items and its first item is
// exactly 40 characters long. A missing or unreadable file gives false.
bool IsTestFile(const std::string& path);

// The text a reference page shows of a file: a test file's body without its
// line 1 (read through the data store), else the plain text.
std::string ReferenceText(const std::string& path, bool& isTestFile);

}  // namespace pm
