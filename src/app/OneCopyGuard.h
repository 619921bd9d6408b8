#pragma once
// One running copy per user and computer: the lock file "OneCopyMutex" in the
// user's runtime folder, held with flock until the process ends. A second
// copy finds it locked and ends at once.
#include <string>

namespace pm {

class OneCopyGuard {
 public:
  OneCopyGuard() = default;
  ~OneCopyGuard();
  OneCopyGuard(const OneCopyGuard&) = delete;
  OneCopyGuard& operator=(const OneCopyGuard&) = delete;

  // False only when another copy holds the lock. When the lock file cannot be
  // made at all the start goes on (like a guard that could not be created).
  bool Acquire(const std::string& runtimeFolder = DefaultFolder());

  // $XDG_RUNTIME_DIR, else the program's private temporary folder.
  static std::string DefaultFolder();

 private:
  int fd_ = -1;
};

}  // namespace pm
