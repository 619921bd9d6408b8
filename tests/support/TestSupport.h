#pragma once
// Helpers shared by the tests: temporary program folders and file access.
#include <QTemporaryDir>
#include <string>

namespace pm::test {

// Reads or writes a whole file as bytes.
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

// Path of a file under tests/fixtures.
std::string FixturePath(const std::string& relative);

}  // namespace pm::test
