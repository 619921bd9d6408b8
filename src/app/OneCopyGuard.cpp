/*
 * Takes a non-blocking exclusive flock on a file in the given folder and keeps the descriptor in
 * fd_, so the lock lasts until the guard is destroyed or the process ends.
 */
#include "app/OneCopyGuard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "foundation/services/SystemFacts.h"

namespace pm {

OneCopyGuard::~OneCopyGuard() {
  if (fd_ >= 0) close(fd_);
}

std::string OneCopyGuard::DefaultFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return runtime;
  return PrivateTempFolder();
}

bool OneCopyGuard::Acquire(const std::string& runtimeFolder) {
  if (fd_ >= 0) return true;
  if (runtimeFolder.empty()) return true;
  const std::string path = runtimeFolder + "/OneCopyMutex";
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Read before close(), which may overwrite errno. Other flock errors do not count as held, so
    // the start goes on.
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return !held;
  }
  fd_ = fd;
  return true;
}

}  // namespace pm
