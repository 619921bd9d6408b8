#pragma once
// Helpers shared by the tests: temporary program folders and file access.
#include <QTemporaryDir>
#include <cstdint>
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

// A listening TCP socket on the loopback address at a free port, with the
// given queue length; closed with the object.
struct LoopbackListener {
  explicit LoopbackListener(int backlog);
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;
  int fd = -1;
  std::uint16_t port = 0;
};

}  // namespace pm::test
