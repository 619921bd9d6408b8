#pragma once
// Files opened with the sharing rules of the data store, between processes
// and between PCs that share one program folder.
//
// A file is opened with what this opener wants to do (read, or read and
// write) and what it lets others do while it stays open (read and write,
// read only, nothing). The rules hold between every opener that goes through
// this layer, in this process, in other processes and on other PCs over a
// network file system: they rest on open-file-description locks
// (fcntl F_OFD_SETLK) on two bytes far beyond any data, which the NFS and
// SMB clients hand on to the server.
//
//   "writer" byte: held exclusively by an opener that writes or shares nothing
//   "reader" byte: held shared by an opener that lets others write, and
//                  exclusively by an opener that shares nothing
//
// so that readers go along with one updater, an updater excludes every other
// updater, and an opener that shares nothing excludes everybody. An opener
// that shares nothing also checks, with a write lease on a local file
// system, that no other program has the file open at all.
//
// Waiting: an open given a LockWait queues on a held byte in the kernel
// (F_OFD_SETLKW, on a helper thread, so the caller's events keep running
// through the tick) until the holder lets go or the deadline passes; the
// waiters are served as the kernel hands the lock on, not by who happens to
// retry first.
//
// Rewrite replaces the file as a whole: the new text goes to a hidden
// sibling ("." + name + ".pmtmp", one at a time since only the holder of the
// writer byte writes it), is flushed and renamed over the file, and the
// opener keeps its locks on the new file. A process killed at any moment
// leaves the old text or the new one, never a mix; readers that have the
// old file open go on reading it whole. Every updater checks after its lock
// that the name still leads to the file it locked, and opens it again when
// an update has replaced it meanwhile.
//
// Errors are thrown as FileError and also kept as the layer's last error
// (LastFileErrorCode), which the access messages report.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pm {

enum class FileAccess { Read, ReadWrite };

// What others may do while this opener keeps the file open.
enum class FileShare {
  ReadWrite,  // others may read and write
  Read,       // others may read, not write
  None        // no sharing at all
};

enum class FileDisposition {
  OpenExisting,  // the file must exist
  CreateNew,     // the file must not exist; it is created empty
  OpenAlways     // created empty when missing, else opened as it is
};

// The error code of a file that another opener holds against this open.
// It is reported as "busy"; the store waits a while on it before giving up.
int SharingViolationCode();
bool IsSharingViolation(int code);

// The layer's last error: the code of the last failure (an errno value), and
// the text for a code, in Japanese (empty for a code without one).
int LastFileErrorCode();
void SetLastFileErrorCode(int code);
std::string SystemErrorText(int code);

// How long the last opener for update held its file, from the grant of its
// locks to its close (for measurements).
std::chrono::nanoseconds LastUpdateHold();

class FileError : public std::runtime_error {
 public:
  FileError(int code, const std::string& path, const std::string& what);
  int code() const { return code_; }
  const std::string& path() const { return path_; }

 private:
  int code_;
  std::string path_;
};

// How an open waits while another opener holds the file: until the deadline,
// calling tick (on the calling thread) about every 50 ms meanwhile.
struct LockWait {
  std::chrono::steady_clock::time_point deadline;
  std::function<void()> tick;
};

// The hidden sibling a Rewrite of `path` writes its new text to.
std::string ReplacementSibling(const std::string& path);

// One open file with its share locks. Closing it (destructor or Close)
// releases the locks. Every failure throws FileError.
class LockedFile {
 public:
  // Without a wait, a held file fails at once (SharingViolationCode).
  static std::unique_ptr<LockedFile> Open(const std::string& path, FileAccess access, FileShare share,
                                          FileDisposition disposition, const LockWait* wait = nullptr);
  ~LockedFile();
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;

  const std::string& path() const { return path_; }
  std::int64_t Size() const;
  // count bytes from offset (fewer at the end of the file).
  std::string Read(std::int64_t offset, std::size_t count) const;
  // The same into the caller's buffer; the number of bytes read.
  std::size_t ReadInto(std::int64_t offset, char* into, std::size_t count) const;
  // The whole file from its start.
  std::string ReadAll() const;
  // The same into the caller's room, whose size is taken as room to fill
  // (it grows when the file needs more, and never shrinks, so that a room
  // kept from read to read is not filled with zeros again); the number of
  // bytes read.
  std::size_t ReadAllInto(std::string& room) const;
  void SetSize(std::int64_t size);
  void WriteAt(std::int64_t offset, std::string_view bytes);
  // Flushes the written data to the disk.
  void Flush();
  // The file's whole content replaced by bytes, flushed to the disk; see
  // above. Where the disk has no room for the replacement the rewrite fails
  // and the file stays as it was; a file this opener made (CreateNew) and
  // never wrote goes again, so that a refused write leaves no new empty
  // file. A symbolic link, or a file in a folder
  // where this user may not add a name, is written in place, once the room
  // for the new text has been reserved (a failure, file untouched, when it
  // cannot be).
  void Rewrite(std::string_view bytes);
  // Flushes when written to and closes, releasing the locks.
  void Close();

 private:
  LockedFile(std::string path, int fd, bool writable, FileShare share, std::int64_t sizeAtOpen);
  bool ReplaceWith(std::string_view bytes);
  void RewriteInPlace(std::string_view bytes);
  void RemoveIfMadeInVain();
  // Closes the replaced file's descriptor, once the file is let go.
  void CloseReplaced();
  std::string path_;
  int fd_ = -1;
  // The file a replacement took the place of: unlocked at once, closed (and
  // with that removed, its blocks given back) only after the new file is let
  // go, so that other PCs do not wait for the removal.
  int replacedFd_ = -1;
  bool writable_ = false;
  FileShare share_ = FileShare::ReadWrite;
  bool dirty_ = false;
  // Made by this opener (CreateNew), and written to since.
  bool created_ = false;
  bool written_ = false;
  std::chrono::steady_clock::time_point lockedAt_;
  // The size the file had when it was opened: where a whole read begins to
  // look for its end.
  std::int64_t sizeAtOpen_ = 0;
};

}  // namespace pm
