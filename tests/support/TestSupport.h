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

// A small file system of the test's own: a tmpfs of `kib` KiB and `inodes`
// inodes mounted over the folder `at` (made when missing) in a mount
// namespace private to this process, so that nothing outside the test sees
// it and it goes with the process; unmounted with the object. Where the
// machine allows no such mount (no right to make a namespace or to mount),
// mounted() is false and whyNot() tells why.
class SmallDisk {
 public:
  SmallDisk(const std::string& at, int kib, int inodes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return whyNot_.empty(); }
  const std::string& whyNot() const { return whyNot_; }
  // Fills what is left: every inode (empty files named ".fill-N"), or every
  // block (one file ".fill-space"). Both are taken away again by Free.
  void UseUpInodes();
  void UseUpSpace();
  void Free();

 private:
  std::string at_;
  std::string whyNot_;
};

}  // namespace pm::test
