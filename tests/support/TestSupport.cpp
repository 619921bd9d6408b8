/*
 * Reads and writes test files byte for byte, builds a sound in memory, looks for loaded libraries
 * and listens on loopback. The rest gives a test a tiny tmpfs that can run out of space or inodes.
 * The first SmallDisk moves into a mount namespace of its own, and later ones share that outcome.
 * A failure there or at the mount is kept as a reason, not thrown. The filling methods leave files
 * named .fill-, by which Free() finds them again.
 */
#include "support/TestSupport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <link.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pm::test {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  out << bytes;
}

std::string FixturePath(const std::string& relative) {
  return std::string(PELMORA_FIXTURES_DIR) + "/" + relative;
}

// Mono, 8 bits, 1000 samples a second, so one byte is one millisecond; 0x80 is silence in unsigned
// samples. The 36 counts the header bytes after the RIFF size: 250 ms give 250 data bytes and a
// size of 286.
std::string MakeWave(int milliseconds) {
  std::string data(static_cast<std::size_t>(milliseconds), '\x80');
  auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  return "RIFF" + u32(36 + data.size()) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(1000) +
         u32(1000) + u16(1) + u16(8) + "data" + u32(data.size()) + data;
}

bool LibraryLoaded(const std::string& part) {
  struct Search {
    std::string part;
    bool found = false;
  } search{part};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        if (info->dlpi_name && std::string(info->dlpi_name).find(s->part) != std::string::npos)
          s->found = true;
        // Zero goes on to the next library, even after a hit.
        return 0;
      },
      &search);
  return search.found;
}

LoopbackListener::LoopbackListener(int backlog) {
  fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(fd, backlog);
  // The port was left at 0, so the system chose a free one, which is read back here.
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
}

LoopbackListener::~LoopbackListener() { ::close(fd); }

namespace {
// The process's own mount namespace, made once; empty when made, else why not.
std::string PrivateMounts() {
  // Runs once; a failure is remembered too and not tried again.
  static const std::string why = []() -> std::string {
    if (::unshare(CLONE_NEWNS) != 0)
      return std::string("no mount namespace of its own: ") + std::strerror(errno);
    // Mounts made here must not travel back to the namespace it came from.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("mounts cannot be made private: ") + std::strerror(errno);
    return {};
  }();
  return why;
}
}  // namespace

SmallDisk::SmallDisk(const std::string& at, int kib, int inodes) : at_(at) {
  whyNot_ = PrivateMounts();
  if (!whyNot_.empty()) return;
  std::filesystem::create_directories(at_);
  const std::string options = "size=" + std::to_string(kib) + "k,nr_inodes=" + std::to_string(inodes);
  if (::mount("tmpfs", at_.c_str(), "tmpfs", 0, options.c_str()) != 0)
    whyNot_ = std::string("no tmpfs can be mounted: ") + std::strerror(errno);
}

SmallDisk::~SmallDisk() {
  // MNT_DETACH takes the mount away even while files on it are open.
  if (mounted()) ::umount2(at_.c_str(), MNT_DETACH);
}

void SmallDisk::UseUpInodes() {
  // Only ENOSPC ends the loop normally. Names start at 0 again on each call and O_EXCL refuses an
  // existing one, so call Free() between two calls.
  for (int i = 0;; ++i) {
    const std::string name = at_ + "/.fill-" + std::to_string(i);
    const int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno != ENOSPC)
        throw std::runtime_error("filling the inodes: " + std::string(std::strerror(errno)));
      return;
    }
    ::close(fd);
  }
}

// The file itself needs an inode, so fill the space before the inodes.
void SmallDisk::UseUpSpace() {
  const std::string name = at_ + "/.fill-space";
  const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("filling the space: " + std::string(std::strerror(errno)));
  static const char block[4096] = {};
  while (::write(fd, block, sizeof block) > 0) {
  }
  // The last partial page too.
  while (::write(fd, block, 1) > 0) {
  }
  ::close(fd);
}

// Other files on the disk stay.
void SmallDisk::Free() {
  for (const auto& entry : std::filesystem::directory_iterator(at_)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".fill-", 0) == 0) std::filesystem::remove(entry.path());
  }
}

}  // namespace pm::test
