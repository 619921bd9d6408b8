#include "foundation/datastore/DataFilePreparation.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/FileLocks.h"

namespace pm::datafile {
namespace {

// The large buffers of an access (the whole file, its lines, the new text)
// come from heap memory made ready before the file is held, not from fresh
// pages that fault in one by one while other PCs wait: the first update of a
// process holds the lock no longer than the later ones. Ready means touched
// once by the program and once by the kernel (a read from /dev/zero into
// it): on virtual machines with shadow page tables the kernel's first copy
// into a page costs as much as the program's first touch. The heap grows
// with the largest file met, and is never given back below that.
void PrepareHeapFor(std::size_t size) {
  static const bool tuned = [] {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    return true;
  }();
  (void)tuned;
  static std::size_t ready = 0;
  // The bytes, their lines, the text in both codes and the new text.
  // Rounded up to a power of two, so that a file growing line by line does
  // not make it again each time.
  const std::size_t want = std::bit_ceil(std::clamp<std::size_t>(size * 8, 256 << 10, 64 << 20));
  if (want <= ready) return;
  auto* block = static_cast<char*>(std::malloc(want));
  if (!block) return;
  for (std::size_t i = 0; i < want; i += 4096) static_cast<volatile char*>(block)[i] = 0;
  const int zero = ::open("/dev/zero", O_RDONLY | O_CLOEXEC);
  if (zero >= 0) {
    for (std::size_t done = 0; done < want;) {
      const ssize_t n = ::read(zero, block + done, want - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::close(zero);
  }
  std::free(block);
  ready = want;
}

// An unnamed file in the folder of `path` (O_TMPFILE: it never shows in the
// folder and is gone at its close); -1 where the folder's file system makes
// none.
int OpenUnnamedBeside(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
  return ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

// The first flushed write of a process costs the kernel more than the later
// ones (it sets up the process's side of the disk's write path), and the
// first write of a file's size needs cache pages the kernel has not handed
// out for a while (on a virtual machine as slow as fresh heap memory, see
// above): both would come while other PCs wait for the file. Before an
// update, an unnamed file of the folder takes them with no file held: a
// small flushed write once, then a write of the file's size that goes with
// the unnamed file. (The first time, the file was cut to nothing before, so
// its close writes what it holds to the disk first, as file systems do for
// programs that replace a file by cutting it; the update's new file then
// takes the freed number and disk space, where the disk wrote a moment ago.)
// Where the folder's file system makes no unnamed files nothing is done:
// the update is correct either way.
void PrepareWritePathFor(const std::string& path, std::size_t size) {
  static bool flushed = false;
  static std::size_t ready = 0;
  const std::size_t want = std::bit_ceil(std::clamp<std::size_t>(size + size / 8, 64 << 10, 64 << 20));
  if (flushed && want <= ready) return;
  const int fd = OpenUnnamedBeside(path);
  if (fd < 0) return;
  static const char block[64 << 10] = {};
  // A block written, flushed, given back and that flushed too: else the
  // release would wait in the file system's journal for the next flush,
  // the held update's.
  auto flushBlock = [](int into) {
    if (::pwrite(into, block, 4096, 0) == 4096 && ::fdatasync(into) == 0 && ::ftruncate(into, 0) == 0)
      ::fdatasync(into);
  };
  const bool first = !flushed;
  if (first) {
    flushed = true;
    flushBlock(fd);
  }
  for (std::size_t done = 0; done < want;) {
    const ssize_t n = ::pwrite(fd, block, std::min(sizeof block, want - done), static_cast<off_t>(done));
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (first) {
    // That close wrote the unnamed file to the disk and then released it:
    // the release too is flushed now, through a second unnamed file, so
    // that the held update's flush carries only its own file.
    if (const int after = OpenUnnamedBeside(path); after >= 0) {
      flushBlock(after);
      ::close(after);
    }
  }
  ready = std::max(ready, want);
}

// What an update needs made ready before its file is held, for the file's
// size as it is now: heap memory, the write path and the C library's calls
// of the held part. Those are made once, on nothing, before the first
// update holds a file: the first call of a C library function from the
// program looks the function up (and faults its page in) while other PCs
// wait. Renaming a name to itself changes nothing, whether it is there or
// not; a read and a mode change of no file fail at once.
void PrepareProcessFor(const std::string& path, std::size_t size, AccessKind kind) {
  // A read keeps nobody waiting (others may read and write the file while
  // it reads): only an update, which holds its file, is made ready for.
  if (kind != AccessKind::Update) return;
  PrepareHeapFor(size);
  PrepareWritePathFor(path, size);
  static const bool heldCallsBound = [&] {
    const std::string sibling = ReplacementSibling(path);
    ::rename(sibling.c_str(), sibling.c_str());
    char none = 0;
    [[maybe_unused]] const ssize_t read = ::pread(-1, &none, 0, 0);
    [[maybe_unused]] const int changed = ::fchmod(-1, 0644);
    return true;
  }();
  (void)heldCallsBound;
}

// Just before an update takes its file, with no file held yet:
// - an unnamed file of the folder is made and dropped, so that the file
//   system has at hand the place of a new file, which the replacement takes
//   while held;
// - the replacement's name is looked up (it is not there), so that the
//   folder's entry for it is known when the update makes it;
// - the file is read whole into memory given back at once, so that the held
//   read finds the file's pages fresh in the processor's caches and takes
//   heap memory the kernel has just written into (on virtual machines the
//   kernel's first copy into a page is slow, above).
void WarmForHolding(const std::string& path, std::size_t size) {
  if (const int fd = OpenUnnamedBeside(path); fd >= 0) ::close(fd);
  struct stat st;
  ::lstat(ReplacementSibling(path).c_str(), &st);
  if (size > 0 && size <= (64u << 20)) {
    std::string bytes;
    ReadWithoutTaking(path, bytes);
  }
}

std::size_t CurrentSize(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
}

}  // namespace

void PrepareAccess(const std::string& path, AccessKind kind) {
  // A file taken to be looked through: what the process makes ready once
  // is made ready (it is made already after the first update), the file
  // itself is not warmed for a write.
  if (kind == AccessKind::Check) return PrepareProcessFor(path, 0, AccessKind::Update);
  if (kind != AccessKind::Update) return;
  const std::size_t size = CurrentSize(path);
  PrepareProcessFor(path, size, kind);
  WarmForHolding(path, size);
}

void PrepareProcessForUpdate(const std::string& path) {
  PrepareProcessFor(path, CurrentSize(path), AccessKind::Update);
}

}  // namespace pm::datafile
