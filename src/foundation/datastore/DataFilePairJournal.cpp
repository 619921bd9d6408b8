/*
 * Keeps a journal holding the names and full new texts of two files in one folder, so that a
 * change to both can be completed after an interruption. FormatJournal and WriteJournal put it on
 * disk, JournalIndexOf tells whether a file has a pending text there, and RollJournalForward
 * writes both texts into their files and then removes the journal. The journal's presence in the
 * folder is the only sign that a change is pending.
 */
#include "foundation/datastore/DataFilePairJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "foundation/datastore/DataFileStore.h"

namespace pm::datafile {
namespace {

constexpr const char* kPairJournalHead = "pelmora pair 1\n";

bool ParseJournal(const std::string& data, PairJournal& j) {
  if (data.compare(0, std::strlen(kPairJournalHead), kPairJournalHead) != 0) return false;
  std::size_t at = std::strlen(kPairJournalHead);
  std::size_t sizes[2];
  auto line = [&](std::string& out) {
    const std::size_t end = data.find('\n', at);
    if (end == std::string::npos) return false;
    out = data.substr(at, end - at);
    at = end + 1;
    return true;
  };
  for (int i = 0; i < 2; ++i) {
    std::string size;
    // At most 12 digits are accepted, so the conversion below can neither throw nor overflow, and
    // nor can the sum of both sizes in 64 bits.
    if (!line(j.names[i]) || !line(size) || size.empty() ||
        size.find_first_not_of("0123456789") != std::string::npos || size.size() > 12)
      return false;
    sizes[i] = static_cast<std::size_t>(std::stoull(size));
  }
  // The length must fit exactly, which refuses a journal cut short or with extra bytes: texts of 3
  // and 2 bytes need 9 bytes from here, the last four being the end line.
  if (data.size() != at + sizes[0] + sizes[1] + 4 || data.compare(data.size() - 4, 4, "end\n") != 0)
    return false;
  j.bytes[0] = data.substr(at, sizes[0]);
  j.bytes[1] = data.substr(at + sizes[0], sizes[1]);
  return true;
}

// The folder's journal when there is one; `valid` tells whether it could be
// read as one.
bool FindJournal(const std::string& folder, PairJournal& j, bool& valid) {
  std::string data;
  const std::string path = folder + kPairJournalName;
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return false;
  valid = ReadWithoutTaking(path, data) && ParseJournal(data, j);
  return true;
}

}  // namespace

std::string FilePart(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Keeps the trailing slash, so a file name can be appended directly; a path without a slash gives
// an empty folder, which leaves the name relative.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The head line, each name and length on a line, both texts, "end".
std::string FormatJournal(const PairJournal& j) {
  std::string out = kPairJournalHead;
  for (int i = 0; i < 2; ++i) out += j.names[i] + "\n" + std::to_string(j.bytes[i].size()) + "\n";
  out += j.bytes[0];
  out += j.bytes[1];
  out += "end\n";
  return out;
}

// Gives 0 or 1 for the text in j that belongs to path, or -1 when there is no readable journal or
// it names other files; j may have been changed even then.
int JournalIndexOf(const std::string& path, PairJournal& j) {
  bool valid = false;
  if (!FindJournal(FolderOf(path), j, valid) || !valid) return -1;
  const std::string name = FilePart(path);
  for (int i = 0; i < 2; ++i)
    if (j.names[i] == name) return i;
  return -1;
}

// Writes under a temporary name and renames at the end, so that a reader looking up path never
// meets a half-written journal.
void WriteJournal(const std::string& path, const std::string& data) {
  const std::string temp = ReplacementSibling(path);
  const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw FileError(errno, path, "create");
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // errno is saved before the cleanup calls, which may change it; a write of no bytes is
      // reported as a full disk.
      const int code = n < 0 ? errno : ENOSPC;
      ::close(fd);
      ::unlink(temp.c_str());
      throw FileError(code, path, "write");
    }
    done += static_cast<std::size_t>(n);
  }
  // The data must be flushed before the rename, or a crash could leave the final name on
  // incomplete contents.
  if (::fdatasync(fd) != 0 || ::close(fd) != 0) {
    const int code = errno;
    ::unlink(temp.c_str());
    throw FileError(code, path, "flush");
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int code = errno;
    ::unlink(temp.c_str());
    throw FileError(code, path, "rename");
  }
}

bool RollJournalForward(const std::string& folder, const LockWait* wait,
                        const std::function<bool(const std::string&)>& heldHere) {
  PairJournal j;
  bool valid = false;
  if (!FindJournal(folder, j, valid)) return true;
  const std::string journal = folder + kPairJournalName;
  if (!valid) {
    // Not one this program wrote whole: there is nothing to make.
    ::unlink(journal.c_str());
    return true;
  }
  const std::string paths[2] = {folder + j.names[0], folder + j.names[1]};
  // A file already held here refuses the whole roll with a sharing violation, and the journal
  // stays for a later call.
  if (heldHere(paths[0]) || heldHere(paths[1])) {
    SetLastFileErrorCode(SharingViolationCode());
    return false;
  }
  try {
    // Both files are locked before either is changed, and the journal is then read again under the
    // locks.
    LockedStream files[2];
    for (int i = 0; i < 2; ++i)
      files[i] = LockedFile::Open(paths[i], FileAccess::ReadWrite, FileShare::Read,
                                  FileDisposition::OpenAlways, wait);
    // Another PC may have made them while this one waited.
    if (!FindJournal(folder, j, valid)) return true;
    // The journal read again may name another pair, and its texts must not go into the two files
    // locked here.
    if (valid && j.names[0] + "\n" + j.names[1] == FilePart(paths[0]) + "\n" + FilePart(paths[1])) {
      // The journal outlives both rewrites: if the work stops between them, the next call writes
      // both full texts again with the same result.
      files[0]->Rewrite(j.bytes[0]);
      files[1]->Rewrite(j.bytes[1]);
    }
    ::unlink(journal.c_str());
    files[1]->Close();
    files[0]->Close();
    return true;
  } catch (const FileError& e) {
    SetLastFileErrorCode(e.code());
    return false;
  }
}

}  // namespace pm::datafile
