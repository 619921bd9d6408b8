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

// A PCM WAVE file of the given length (mono, 8 bit, 1000 bytes a second, so
// that the length is exact in milliseconds).
std::string MakeWave(int milliseconds);

// True when a library or module whose file name holds `part` is loaded in
// the process (the device modules are loaded at their first use).
bool LibraryLoaded(const std::string& part);

}  // namespace pm::test
