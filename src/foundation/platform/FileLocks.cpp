#include "foundation/platform/FileLocks.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace pm {
namespace {

// The two lock bytes lie far beyond any data file (2 GiB), below the 32-bit
// limit that older lock protocols of network file systems still have.
constexpr off_t kWriterByte = 0x7FFFFF00;
constexpr off_t kReaderByte = 0x7FFFFF01;

int g_lastError = 0;
std::chrono::nanoseconds g_lastUpdateHold{0};

[[noreturn]] void Fail(int code, const std::string& path, const char* what) {
  g_lastError = code;
  throw FileError(code, path, std::string(what) + ": " + SystemErrorText(code));
}

// The lock record of one byte of the file.
struct flock OneByte(off_t byte, short type) {
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = byte;
  fl.l_len = 1;
  fl.l_pid = 0;  // required for open-file-description locks
  return fl;
}

// One lock byte, without waiting. False when another opener holds it against us.
bool LockByte(int fd, off_t byte, short type) {
  struct flock fl = OneByte(byte, type);
  while (fcntl(fd, F_OFD_SETLK, &fl) != 0) {
    if (errno == EINTR) continue;
    return false;
  }
  return true;
}

bool IsLockConflict(int code) { return code == EAGAIN || code == EACCES; }

// The signal that ends a queued wait at its deadline: a handler that does
// nothing, installed without SA_RESTART, so the blocked fcntl returns EINTR.
int WakeSignal() {
  static const int sig = [] {
    const int s = SIGRTMIN + 4;
    struct sigaction old;
    std::memset(&old, 0, sizeof old);
    sigaction(s, nullptr, &old);
    if (old.sa_handler == SIG_DFL) {
      struct sigaction sa;
      std::memset(&sa, 0, sizeof sa);
      sa.sa_handler = [](int) {};
      sigemptyset(&sa.sa_mask);
      sa.sa_flags = 0;
      sigaction(s, &sa, nullptr);
    }
    return s;
  }();
  return sig;
}

// Queues on one lock byte until it is granted (true) or the deadline passes
// (false, errno EAGAIN). The blocking fcntl runs on a helper thread so the
// caller can run its tick meanwhile; at the deadline the helper is woken by
// the signal and gives up.
bool WaitForByte(int fd, off_t byte, short type, const LockWait& wait) {
  struct Shared {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    int error = 0;
    std::atomic<bool> cancel{false};
  };
  auto shared = std::make_shared<Shared>();
  const int sig = WakeSignal();
  std::thread helper([shared, fd, byte, type, sig] {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    struct flock fl = OneByte(byte, type);
    int error = 0;
    for (;;) {
      if (shared->cancel.load()) {
        error = EAGAIN;
        break;
      }
      if (fcntl(fd, F_OFD_SETLKW, &fl) == 0) break;
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    std::lock_guard<std::mutex> lock(shared->m);
    shared->error = error;
    shared->done = true;
    shared->cv.notify_all();
  });
  const pthread_t handle = helper.native_handle();
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(shared->m);
      if (shared->cv.wait_for(lock, std::chrono::milliseconds(50), [&] { return shared->done; })) break;
    }
    if (std::chrono::steady_clock::now() >= wait.deadline) {
      shared->cancel.store(true);
      std::unique_lock<std::mutex> lock(shared->m);
      while (!shared->done) {
        pthread_kill(handle, sig);
        shared->cv.wait_for(lock, std::chrono::milliseconds(5), [&] { return shared->done; });
      }
      break;
    }
    if (wait.tick) wait.tick();
  }
  helper.join();
  // A lock granted just as the deadline passed is kept: the wait is over.
  errno = shared->error;
  return shared->error == 0;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

int SharingViolationCode() { return EBUSY; }
bool IsSharingViolation(int code) { return code == EBUSY; }

int LastFileErrorCode() { return g_lastError; }
std::chrono::nanoseconds LastUpdateHold() { return g_lastUpdateHold; }
void SetLastFileErrorCode(int code) { g_lastError = code; }

std::string SystemErrorText(int code) {
  // The boxes speak Japanese: the codes a file access meets are said in the
  // program's own words; any other is left to its number.
  switch (code) {
    case ENOENT:
      return "指定されたファイルが見つかりません。";
    case ENOTDIR:
      return "指定されたパスが見つかりません。";
    case EACCES:
    case EPERM:
      return "アクセスが拒否されました。";
    case EBUSY:
    case EAGAIN:
      return "ほかのコンピュータやプログラムがファイルを使用中です。";
    case ENOSPC:
      return "ディスクに空きがありません。";
    case EDQUOT:
      return "ディスクの使用量の上限を超えています。";
    case EMLINK:
      return "フォルダーにこれ以上ファイルを作ることができません。";
    case EROFS:
      return "ディスクが書き込み禁止になっています。";
    case EISDIR:
      return "ファイルではなくフォルダーです。";
    case EEXIST:
      return "ファイルがすでにあります。";
    case EIO:
      return "ディスクの読み書きに失敗しました。";
    case ENOMEM:
      return "メモリが足りません。";
    case EMFILE:
    case ENFILE:
      return "開いているファイルが多すぎます。";
    case ENAMETOOLONG:
      return "ファイル名が長すぎます。";
    case ELOOP:
      return "リンクをたどることができません。";
    case EBADF:
      return "ファイルが開かれていません。";
    case ESTALE:
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ETIMEDOUT:
    case ECONNREFUSED:
    case ECONNRESET:
    case ENOLINK:
      return "ネットワーク上のファイルにアクセスできません。";
    default:
      return {};
  }
}

FileError::FileError(int code, const std::string& path, const std::string& what)
    : std::runtime_error(what + " (" + path + ")"), code_(code), path_(path) {}

std::unique_ptr<LockedFile> LockedFile::Open(const std::string& path, FileAccess access, FileShare share,
                                             FileDisposition disposition, const LockWait* wait) {
  const bool writable = access == FileAccess::ReadWrite;
  // An exclusive byte lock needs a description open for writing, so an
  // opener that only reads but shares nothing opens for writing too when the
  // file lets it (it never writes).
  const bool wantsExclusive = writable || share != FileShare::ReadWrite;
  int flags =
      (wantsExclusive || disposition != FileDisposition::OpenExisting ? O_RDWR : O_RDONLY) | O_CLOEXEC;
  // A new file is never truncated at the open: the truncation would come
  // before the lock and could cut another opener's data.
  if (disposition == FileDisposition::CreateNew) flags |= O_CREAT | O_EXCL;
  if (disposition == FileDisposition::OpenAlways) flags |= O_CREAT;

  auto openWith = [&](int f) {
    int d;
    do {
      d = ::open(path.c_str(), f, 0666);
    } while (d < 0 && errno == EINTR);
    return d;
  };
  for (;;) {
    int fd = openWith(flags);
    if (fd < 0 && errno == EACCES && !writable && disposition == FileDisposition::OpenExisting)
      fd = openWith(O_RDONLY | O_CLOEXEC);  // a read-only file: shared locks only
    if (fd < 0) Fail(errno, path, "open");

    struct stat st;
    std::int64_t sizeAtOpen = 0;
    const bool opened = fstat(fd, &st) == 0;
    if (opened) {
      if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        Fail(EISDIR, path, "open");
      }
      sizeAtOpen = st.st_size;
    }

    int lockError = 0;
    auto take = [&](off_t byte, short type) {
      if (lockError) return;
      if (LockByte(fd, byte, type)) return;
      lockError = errno;
      if (wait && IsLockConflict(lockError)) lockError = WaitForByte(fd, byte, type, *wait) ? 0 : errno;
    };
    if (wantsExclusive) take(kWriterByte, F_WRLCK);
    if (share == FileShare::None)
      take(kReaderByte, F_WRLCK);
    else if (share == FileShare::ReadWrite)
      take(kReaderByte, F_RDLCK);
    // "No sharing" also means no other program has the file open, even one
    // that knows nothing of these locks (an editor, a viewer). On a local file
    // system a write lease tells: the kernel grants it only while this is the
    // file's one open description. It is let go at once. Where leases are not
    // to be had (network file systems, files of another user) the locks alone
    // decide.
    if (!lockError && share == FileShare::None && ::fcntl(fd, F_SETLEASE, F_WRLCK) != 0) {
      if (errno == EAGAIN || errno == EBUSY) lockError = EAGAIN;
    } else if (!lockError && share == FileShare::None) {
      ::fcntl(fd, F_SETLEASE, F_UNLCK);
    }
    if (lockError) {
      ::close(fd);
      Fail(IsLockConflict(lockError) ? SharingViolationCode() : lockError, path, "lock");
    }
    // An update that finished while this opener waited has put a new file
    // under the name: the lock on the old one guards nothing, open again.
    // (The file a descriptor leads to never changes: its identity from the
    // open is the identity now.)
    // So has a writer that made the file and took it away again when its
    // write was refused (the name then leads nowhere).
    if (wantsExclusive && (opened || fstat(fd, &st) == 0)) {
      struct stat now;
      const bool named = ::stat(path.c_str(), &now) == 0;
      if (named ? !SameFile(st, now) : errno == ENOENT) {
        ::close(fd);
        continue;
      }
    }
    std::unique_ptr<LockedFile> file(new LockedFile(path, fd, writable, share, sizeAtOpen));
    file->created_ = disposition == FileDisposition::CreateNew;
    return file;
  }
}

LockedFile::LockedFile(std::string path, int fd, bool writable, FileShare share, std::int64_t sizeAtOpen)
    : path_(std::move(path)),
      fd_(fd),
      writable_(writable),
      share_(share),
      lockedAt_(std::chrono::steady_clock::now()),
      sizeAtOpen_(sizeAtOpen) {}

LockedFile::~LockedFile() {
  if (fd_ >= 0) {
    if (dirty_) ::fdatasync(fd_);
    ::close(fd_);
    if (writable_) g_lastUpdateHold = std::chrono::steady_clock::now() - lockedAt_;
  }
  CloseReplaced();
}

void LockedFile::CloseReplaced() {
  if (replacedFd_ < 0) return;
  ::close(replacedFd_);
  replacedFd_ = -1;
}

std::int64_t LockedFile::Size() const {
  struct stat st;
  if (fstat(fd_, &st) != 0) Fail(errno, path_, "stat");
  return st.st_size;
}

std::size_t LockedFile::ReadInto(std::int64_t offset, char* into, std::size_t count) const {
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = ::pread(fd_, into + done, count - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno, path_, "read");
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::string LockedFile::Read(std::int64_t offset, std::size_t count) const {
  std::string out(count, '\0');
  out.resize(ReadInto(offset, out.data(), count));
  return out;
}

std::string LockedFile::ReadAll() const {
  std::string out;
  out.resize(ReadAllInto(out));
  return out;
}

std::size_t LockedFile::ReadAllInto(std::string& room) const {
  // Read to the real end even if the size changes meanwhile (a file that is
  // only read-shared may grow under a reader): the room is at least one byte
  // more than the size the file had at its open, so that a file of that
  // size ends in the first read, and a read that fills the room goes on.
  const std::size_t least = static_cast<std::size_t>(std::max<std::int64_t>(sizeAtOpen_, 0)) + 1;
  if (room.size() < least) room.resize(least);
  std::size_t done = 0;
  for (;;) {
    done += ReadInto(static_cast<std::int64_t>(done), room.data() + done, room.size() - done);
    if (done < room.size()) break;
    room.resize(room.size() + 65536);
  }
  return done;
}

void LockedFile::SetSize(std::int64_t size) {
  if (!writable_) Fail(EBADF, path_, "truncate");
  int r;
  do {
    r = ::ftruncate(fd_, size);
  } while (r != 0 && errno == EINTR);
  if (r != 0) Fail(errno, path_, "truncate");
  dirty_ = true;
  written_ = true;
}

void LockedFile::WriteAt(std::int64_t offset, std::string_view bytes) {
  if (!writable_) Fail(EBADF, path_, "write");
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno, path_, "write");
    }
    done += static_cast<std::size_t>(n);
  }
  dirty_ = true;
  written_ = true;
}

void LockedFile::Flush() {
  if (!dirty_) return;
  int r;
  do {
    r = ::fdatasync(fd_);
  } while (r != 0 && errno == EINTR);
  if (r != 0) Fail(errno, path_, "flush");
  dirty_ = false;
}

std::string ReplacementSibling(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + "." + name + ".pmtmp";
}

// The new text in the hidden sibling, locked as this opener holds the file,
// flushed and renamed over the file. False when the name is a symbolic link
// (which must stay one) or the folder lets this user change the file but not
// add a name to the folder: the caller writes in place, made safe first.
// Throws, with the file untouched, when the sibling cannot be made for any
// other reason (no space, no inode, no entry left in the folder) or cannot be
// written whole: a file is never written in place for want of room.
bool LockedFile::ReplaceWith(std::string_view bytes) {
  struct stat link;
  if (::lstat(path_.c_str(), &link) != 0) Fail(errno, path_, "stat");
  if (!S_ISREG(link.st_mode)) return false;
  const std::string temp = ReplacementSibling(path_);
  int fd;
  do {
    fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int code = errno;
    if (code == EACCES || code == EPERM) return false;
    Fail(code, path_, "create");
  }
  if (!LockByte(fd, kWriterByte, F_WRLCK) ||
      (share_ == FileShare::None && !LockByte(fd, kReaderByte, F_WRLCK)) ||
      (share_ == FileShare::ReadWrite && !LockByte(fd, kReaderByte, F_RDLCK))) {
    ::close(fd);
    return false;
  }
  struct stat own;
  if (fstat(fd_, &own) == 0) ::fchmod(fd, own.st_mode & 07777);
  auto fail = [&](const char* what) {
    const int code = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    Fail(code, path_, what);
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("write");
    }
    done += static_cast<std::size_t>(n);
  }
  int r;
  do {
    r = ::fdatasync(fd);
  } while (r != 0 && errno == EINTR);
  if (r != 0) fail("flush");
  if (::rename(temp.c_str(), path_.c_str()) != 0) fail("rename");
  // The old file's locks go now, as its descriptor would take them; this
  // opener holds the new. The descriptor is closed after the new file is
  // let go: the old file, no longer named, is removed at that close.
  struct flock all = OneByte(0, F_UNLCK);
  all.l_len = 0;
  while (fcntl(fd_, F_OFD_SETLK, &all) != 0 && errno == EINTR) {
  }
  CloseReplaced();
  replacedFd_ = fd_;
  fd_ = fd;
  dirty_ = false;
  return true;
}

// The in-place form, for a link or a folder that takes no new name from this
// user: the disk space of the whole new text is reserved before a byte
// changes (a refusal, with the file untouched, when it cannot be), then the
// text is written over the old from the start and the rest cut off.
void LockedFile::RewriteInPlace(std::string_view bytes) {
  if (!bytes.empty()) {
    int r;
    do {
      r = ::fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size()));
    } while (r != 0 && errno == EINTR);
    if (r != 0) Fail(errno, path_, "reserve");
  }
  WriteAt(0, bytes);
  SetSize(static_cast<std::int64_t>(bytes.size()));
  Flush();
}

void LockedFile::Rewrite(std::string_view bytes) {
  if (!writable_) Fail(EBADF, path_, "write");
  try {
    if (!ReplaceWith(bytes)) RewriteInPlace(bytes);
    written_ = true;
  } catch (const FileError&) {
    RemoveIfMadeInVain();
    throw;
  }
}

// A file this opener made for a write that was refused (no room on the
// disk) is taken away again: the refusal leaves the folder as it was. Only
// while the name still leads to it and it is still empty; an opener waiting
// for it meanwhile finds the name gone and opens (or makes) it anew.
void LockedFile::RemoveIfMadeInVain() {
  if (!created_ || written_) return;
  created_ = false;
  struct stat own, named;
  if (fstat(fd_, &own) != 0 || own.st_size != 0) return;
  if (::stat(path_.c_str(), &named) != 0 || !SameFile(own, named)) return;
  ::unlink(path_.c_str());
}

void LockedFile::Close() {
  if (fd_ < 0) return;
  int flushError = 0;
  if (dirty_ && ::fdatasync(fd_) != 0) flushError = errno;
  dirty_ = false;
  int fd = fd_;
  fd_ = -1;
  // A close is not retried on EINTR: the descriptor is gone either way.
  int closeError = ::close(fd) != 0 ? errno : 0;
  if (writable_) g_lastUpdateHold = std::chrono::steady_clock::now() - lockedAt_;
  CloseReplaced();
  if (flushError) Fail(flushError, path_, "flush");
  if (closeError && closeError != EINTR) Fail(closeError, path_, "close");
}

}  // namespace pm
