#include "foundation/datastore/DataFileStore.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/DataFilePairJournal.h"
#include "foundation/datastore/DataFilePreparation.h"
#include "foundation/datastore/FileWaitWindow.h"
#include "foundation/platform/FileLocks.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"

namespace pm {
namespace {

using datafile::AccessKind;
using datafile::FilePart;
using datafile::FolderOf;
using datafile::FormatJournal;
using datafile::JournalIndexOf;
using datafile::kPairJournalName;
using datafile::PairJournal;
using datafile::PrepareAccess;
using datafile::RollJournalForward;
using datafile::WriteJournal;

struct StackSlot {
  LockedStream file;
  // Set when reading this file failed: its content is unknown, so nothing
  // may be written over it.
  bool readFailed = false;
  // Set when its text read left damaged lines out: only a write the user
  // asked for may go over it (with the good lines).
  bool damaged = false;
};

DataFileStoreState g_state;
std::vector<StackSlot> g_stack;
bool g_topIsTestForm = false;
QPointer<FileWaitWindow> g_waitWindow;

bool HaveGui() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

std::string ErrorCodeLines(int code) {
  // "%0.8x": eight hexadecimal digits.
  char line[64];
  std::snprintf(line, sizeof line, "エラーコード=%.8x", static_cast<unsigned>(code));
  const std::string text = SystemErrorText(code);
  return text.empty() ? std::string(line) : std::string(line) + "\r\n" + text;
}

// What runs while an access waits for another PC: pending events (the
// program does not look frozen), and from about a second on the wait window.
struct WaitTicks {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  void operator()() const {
    if (std::chrono::steady_clock::now() - start >=
        std::chrono::milliseconds(g_state.AccessWaitDelayMilliseconds))
      ShowAccessWait();
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
};

// The frame of every access: one try, in which an open queues for a file
// that another PC holds until it is free or the wait (LockWaitMilliseconds)
// is over; the wait window shows after about a second of waiting and when
// the try failed, and is gone when this returns. False when the access did
// not complete; the layer's last error tells why.
template <class Attempt>
bool TryAccess(const std::string& path, AccessKind kind, Attempt&& attempt, bool waitForOthers) {
  PrepareAccess(path, kind);
  WaitTicks ticks;
  LockWait wait;
  wait.deadline = ticks.start + std::chrono::milliseconds(g_state.LockWaitMilliseconds);
  wait.tick = [&ticks] { ticks(); };
  const LockWait* waiting = waitForOthers && g_state.LockWaitMilliseconds > 0 ? &wait : nullptr;
  bool done = false;
  for (;;) {
    int code = 0;
    try {
      attempt(waiting);
      done = true;
    } catch (const FileError& e) {
      code = e.code();
    } catch (const std::bad_alloc&) {
      code = ENOMEM;
    }
    if (done) break;
    SetLastFileErrorCode(code);
    // Besides a held lock, an open meets a file being created by another PC
    // or kept open by a program outside the store: those are tried again
    // after a short pause until the same deadline.
    if (!waiting || !IsSharingViolation(code) || std::chrono::steady_clock::now() >= wait.deadline) break;
    ticks();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!done) ShowAccessWait();
  HideAccessWait();
  return done;
}

// Opens a file for update: read and write, others may read but not write.
// While the data folder is reachable a missing file is created (shared with
// nobody while open); when someone else creates it at the same moment, theirs
// is opened instead of being replaced.
LockedStream OpenForUpdate(const std::string& path, bool mayCreate, const LockWait* wait) {
  auto openExisting = [&] {
    return LockedFile::Open(path, FileAccess::ReadWrite, FileShare::Read, FileDisposition::OpenExisting,
                            wait);
  };
  if (!mayCreate) return openExisting();
  // Most updates find their file: it is opened first, and only a missing one
  // is created.
  try {
    return openExisting();
  } catch (const FileError& e) {
    if (e.code() != ENOENT) throw;
  }
  try {
    return LockedFile::Open(path, FileAccess::ReadWrite, FileShare::None, FileDisposition::CreateNew, wait);
  } catch (const FileError& e) {
    if (e.code() != EEXIST) throw;
  }
  return openExisting();
}

LockedStream OpenForReading(const std::string& path, const LockWait* wait) {
  return LockedFile::Open(path, FileAccess::Read, FileShare::ReadWrite, FileDisposition::OpenExisting, wait);
}

// The stored bytes of a text in the chosen form. A text that the test form
// cannot hold as a test goes into the older form, which any text survives.
std::string Scrambled(const std::string& text, CryptForm form, int creatorClass) {
  const std::string bytes = Utf8ToCp932(text);
  if (form == CryptForm::Test && GetCryptHeaderVersion(bytes) != -1 && HasUsableLineBreak(bytes))
    return EncodeCryptV2(bytes, creatorClass);
  return EncodeCryptV1(bytes);
}

// Lines of a text, broken at CR LF, LF or CR; a last line break ends the
// last line (it does not start an empty one).
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// A file is reported once a run for each cause: the program reads some
// files again and again (the items page at every step), and the same box
// each time helps nobody.
bool FirstReportOf(const std::string& path, int cause) {
  static std::set<std::pair<std::string, int>> shown;
  return shown.insert({path, cause}).second;
}
// The cause of a damaged file among the error codes (which are positive).
constexpr int kDamagedLinesCause = -1;

}  // namespace

// A file that cannot be read, once a run for each cause. A file still held
// by another PC after the wait is reported every time.
void ShowReadAccessError(const std::string& path) {
  const int code = LastFileErrorCode();
  if (!IsSharingViolation(code) && !FirstReportOf(path, code)) return;
  ShowFileAccessError(path, AccessErrorKind::CannotAccess);
}

namespace {

struct LineKind {
  std::function<bool(std::string_view)> isKind;
  LineCheck goodLine;
};
std::vector<LineKind>& LineKinds() {
  static std::vector<LineKind> kinds;
  return kinds;
}
const LineKind* KindOf(const std::string& path) {
  for (const LineKind& k : LineKinds())
    if (k.isKind(path)) return &k;
  return nullptr;
}

// The checks every kind shares, on the line's CP932 bytes: no control
// character but a tab, and no bytes that are no CP932 text.
// The line's text (UTF-8) is left in `utf8`.
bool PlainLine(std::string_view line, std::string& utf8) {
  for (const char c : line)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return false;
  return PlainCp932ToUtf8(line, utf8);
}

int g_userAsked = 0;

// The good lines of a file of a declared kind, as CP932 bytes into `good`
// and/or as text into `utf8` (each line decoded once, by its check); false
// for a file of no declared kind, which is left to the caller whole.
bool ScanGoodLines(const std::string& path, const std::string& text, bool& damaged, std::string* good,
                   std::string* utf8) {
  damaged = false;
  const LineKind* kind = KindOf(path);
  if (!kind) return false;
  if (good) good->reserve(text.size());
  if (utf8) utf8->reserve(text.size() * 3 / 2);
  static thread_local std::string lineText;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    const bool ended = end != std::string::npos;
    if (!ended) end = text.size();
    std::size_t next = end;
    if (next < text.size() && text[next] == '\r') ++next;
    if (next < text.size() && text[next] == '\n') ++next;
    const std::string_view line(text.data() + start, end - start);
    // The program ends every line it writes: a last line without its end
    // is where the file was cut.
    if (ended && PlainLine(line, lineText) && kind->goodLine(line)) {
      if (good) good->append(text, start, next - start);
      if (utf8) utf8->append(lineText).append(text, end, next - end);
    } else {
      damaged = true;
    }
    start = next;
  }
  return true;
}

// The text (UTF-8) of the CP932 bytes of a file, without its damaged lines
// when it is of a declared kind; the file is reported once, and `slot` (a
// locked read) is marked.
std::string KeepGoodLines(const std::string& path, const std::string& cp932, bool wholeLost,
                          StackSlot* slot) {
  bool damaged = wholeLost && KindOf(path) != nullptr;
  std::string text;
  if (wholeLost || !ScanGoodLines(path, cp932, damaged, nullptr, &text)) text = Cp932ToUtf8(cp932);
  if (damaged) {
    if (slot) slot->damaged = true;
    ReportDamagedFile(path);
  }
  return text;
}

// A scrambled file that is not empty but too short for the random block:
// all its text is lost.
bool ScrambledTextLost(const std::string& bytes) {
  return !bytes.empty() && bytes.size() < kCryptBlockLength;
}

StackSlot* TopSlot() {
  if (g_stack.empty() || !g_stack.back().file) return nullptr;
  return &g_stack.back();
}

// Closes the file that `find` gives (after the data path has been checked)
// and lets `release` drop it; a gone data path, a missing file or a failed
// close (the file is closed all the same, the flush may have failed) ends in
// the access error "may not have accessed".
template <class Find, class Release>
bool CloseReported(const std::string& path, Find find, Release release) {
  bool ok = false;
  if (!CheckDataPathAlive()) {
    ShowAccessWait();
    SetLastFileErrorCode(ENOENT);
  } else if (LockedFile* file = find()) {
    try {
      file->Close();
      ok = true;
    } catch (const FileError& e) {
      SetLastFileErrorCode(e.code());
      ShowAccessWait();
    }
    release();
  } else {
    SetLastFileErrorCode(EBADF);
  }
  HideAccessWait();
  if (!ok) ShowFileAccessError(path, AccessErrorKind::MayNotHaveAccessed);
  return ok;
}

// Whether this process holds the file at `path` on its locked-file stack.
bool HeldHere(const std::string& path) {
  return std::any_of(g_stack.begin(), g_stack.end(),
                     [&](const StackSlot& slot) { return slot.file && slot.file->path() == path; });
}

}  // namespace

DataFileStoreState& DataStore() { return g_state; }

// --- whole files -------------------------------------------------------------

std::string ReadRawBytes(const std::string& path) {
  std::string bytes;
  bytes.resize(ReadRawBytes(path, bytes).size());
  return bytes;
}

bool ReadRawBytesQuietly(const std::string& path, std::string& room, std::string_view& bytes) {
  bytes = {};
  // A killed writer's journal: its writes are made now when both files are
  // free, else the file's text is the journal's.
  PairJournal journal;
  if (const int index = JournalIndexOf(path, journal);
      index >= 0 && !RollJournalForward(FolderOf(path), nullptr, HeldHere)) {
    room = journal.bytes[index];
    bytes = room;
    return true;
  }
  std::size_t size = 0;
  if (!TryAccess(
          path, AccessKind::Read,
          [&](const LockWait* wait) { size = OpenForReading(path, wait)->ReadAllInto(room); }, true))
    return false;
  bytes = std::string_view(room.data(), size);
  return true;
}

std::string_view ReadRawBytes(const std::string& path, std::string& room) {
  std::string_view bytes;
  if (!ReadRawBytesQuietly(path, room, bytes)) ShowReadAccessError(path);
  return bytes;
}

std::string ReadRawFile(const std::string& path) {
  return KeepGoodLines(path, ReadRawBytes(path), false, nullptr);
}

std::string ReadCryptFile(const std::string& path) {
  CryptHeaderValid = false;
  const std::string bytes = ReadRawBytes(path);
  return KeepGoodLines(path, DecodeCryptText(bytes), ScrambledTextLost(bytes), nullptr);
}

bool WriteRawBytes(const std::string& path, std::string_view bytes) {
  const bool mayCreate = CheckDataPathAlive();
  const bool ok = TryAccess(
      path, AccessKind::Update,
      [&](const LockWait* wait) {
        LockedStream file = OpenForUpdate(path, mayCreate, wait);
        file->Rewrite(bytes);
        file->Close();
      },
      true);
  if (!ok) ShowFileAccessError(path, AccessErrorKind::CannotAccess);
  return ok;
}

bool WriteRawFile(const std::string& path, const std::string& text) {
  return WriteRawBytes(path, Utf8ToCp932(text));
}

bool WriteCryptFile(const std::string& path, const std::string& text, CryptForm form, int creatorClass) {
  return WriteRawBytes(path, Scrambled(text, form, creatorClass));
}

std::string ReadTextFile(const std::string& path) {
  LockedStream file = OpenForReading(path, nullptr);
  return JoinLines(SplitLines(Cp932ToUtf8(file->ReadAll())));
}

bool WriteTextFile(const std::string& path, const std::string& text) {
  LockedStream file =
      LockedFile::Open(path, FileAccess::ReadWrite, FileShare::None, FileDisposition::OpenAlways);
  file->Rewrite(Utf8ToCp932(JoinLines(SplitLines(text))));
  file->Close();
  return true;
}

bool TestOpenExclusive(const std::string& path) {
  const bool ok = TryAccess(
      path, AccessKind::Read,
      [&](const LockWait*) {
        LockedFile::Open(path, FileAccess::Read, FileShare::None, FileDisposition::OpenExisting);
      },
      false);
  if (!ok) ShowFileAccessError(path, AccessErrorKind::CannotAccess);
  return ok;
}

// --- a stream held by the caller ---------------------------------------------

bool OpenLockedFile(const std::string& path, LockedStream& slot) {
  slot.reset();
  const bool mayCreate = CheckDataPathAlive();
  const bool ok = TryAccess(
      path, AccessKind::Update, [&](const LockWait* wait) { slot = OpenForUpdate(path, mayCreate, wait); },
      true);
  if (!ok) ShowFileAccessError(path, AccessErrorKind::CannotAccess);
  return ok;
}

bool CloseLockedFile(const std::string& path, LockedStream& slot) {
  // Callers close their slot also after a failed open; that failure has
  // been reported already.
  if (!slot) return true;
  return CloseReported(
      path, [&] { return slot.get(); }, [&] { slot.reset(); });
}

std::string ReadStreamText(LockedFile& stream) { return Cp932ToUtf8(stream.ReadAll()); }

void WriteStreamText(LockedFile& stream, const std::string& text) { stream.Rewrite(Utf8ToCp932(text)); }

// --- the locked-file stack -----------------------------------------------------

namespace {
enum class PushResult { Pushed, Busy, Failed };
// reportBusy false: a file still held by another PC after the wait fails
// without the box (the caller keeps its change). existingOnly: a missing
// file is not made; the push fails without the box.
PushResult PushLocked(const std::string& path, bool reportBusy, AccessKind kind = AccessKind::Update,
                      bool existingOnly = false) {
  g_topIsTestForm = false;
  const bool mayCreate = !existingOnly && CheckDataPathAlive();
  LockedStream file;
  // The first bytes tell a test's scrambled form (a comma at the 41st).
  char head[41];
  std::size_t headSize = 0;
  // A file this program already holds on the stack would be waited for in
  // vain: it is busy at once.
  const bool heldHere = std::any_of(g_stack.begin(), g_stack.end(), [&](const StackSlot& slot) {
    return slot.file && slot.file->path() == path;
  });
  // The stack is touched only after the open succeeded: events that run
  // while the store waits for another PC may use the stack themselves.
  // A journal of two files that names this one is made first; one that
  // appears while this open waits was left by a writer killed meanwhile.
  const bool ok = TryAccess(
      path, kind,
      [&](const LockWait* wait) {
        for (int round = 0;; ++round) {
          PairJournal journal;
          if (JournalIndexOf(path, journal) >= 0 && !RollJournalForward(FolderOf(path), wait, HeldHere))
            throw FileError(LastFileErrorCode(), path, "journal");
          file = OpenForUpdate(path, mayCreate, wait);
          if (JournalIndexOf(path, journal) < 0) break;
          file.reset();
          if (round == 2) throw FileError(SharingViolationCode(), path, "journal");
        }
        headSize = file->ReadInto(0, head, sizeof head);
      },
      !heldHere);
  if (!ok) {
    if (!reportBusy && IsSharingViolation(LastFileErrorCode())) return PushResult::Busy;
    if (existingOnly && LastFileErrorCode() == ENOENT) return PushResult::Failed;
    ShowFileAccessError(path, AccessErrorKind::CannotAccess);
    return PushResult::Failed;
  }
  if (g_stack.empty() || g_stack.back().file) g_stack.emplace_back();
  g_stack.back().file = std::move(file);
  g_stack.back().readFailed = false;
  g_stack.back().damaged = false;
  g_topIsTestForm = headSize == sizeof head && head[40] == ',';
  return PushResult::Pushed;
}
}  // namespace

bool PushLockedFile(const std::string& path) { return PushLocked(path, true) == PushResult::Pushed; }

bool PushLockedFileToCheck(const std::string& path) {
  return PushLocked(path, true, AccessKind::Check, true) == PushResult::Pushed;
}

bool PushListedLockedFile(const std::string& path) {
  return PushLocked(path, true, AccessKind::Update, true) == PushResult::Pushed;
}

std::string ReadLockedBytes() {
  StackSlot* top = TopSlot();
  if (!top) return {};
  try {
    return top->file->ReadAll();
  } catch (const FileError& e) {
    SetLastFileErrorCode(e.code());
    top->readFailed = true;
    ShowReadAccessError(top->file->path());
    return {};
  }
}

std::string ReadLockedRaw() {
  const std::string bytes = ReadLockedBytes();
  StackSlot* top = TopSlot();
  return top ? KeepGoodLines(top->file->path(), bytes, false, top) : Cp932ToUtf8(bytes);
}

std::string ReadLockedCrypt() {
  CryptHeaderValid = false;
  const std::string bytes = ReadLockedBytes();
  StackSlot* top = TopSlot();
  const std::string plain = DecodeCryptText(bytes);
  return top ? KeepGoodLines(top->file->path(), plain, ScrambledTextLost(bytes), top) : Cp932ToUtf8(plain);
}

bool WriteLockedBytes(std::string_view bytes) {
  StackSlot* top = TopSlot();
  if (!top || top->readFailed) return false;
  if (top->damaged && g_userAsked == 0) return false;
  try {
    top->file->Rewrite(bytes);
    return true;
  } catch (const FileError& e) {
    SetLastFileErrorCode(e.code());
    ShowFileAccessError(top->file->path(), AccessErrorKind::CannotAccess);
    return false;
  }
}

bool WriteLockedRaw(const std::string& text) { return WriteLockedBytes(Utf8ToCp932(text)); }

bool WriteLockedCrypt(const std::string& text, CryptForm form, int creatorClass) {
  if (!TopSlot()) return false;
  return WriteLockedBytes(Scrambled(text, form, creatorClass));
}

bool PopLockedFile(const std::string& path) {
  return CloseReported(
      path,
      [] {
        StackSlot* top = TopSlot();
        return top ? top->file.get() : nullptr;
      },
      [] { g_stack.pop_back(); });
}

bool LockedTopIsTestForm() { return g_topIsTestForm; }

int LockedFileStackCount() { return static_cast<int>(g_stack.size()); }

namespace {

enum class StoredForm { Crypt, Raw, Bytes };

// Push, read, change, write, pop; Busy when the push met a held file and
// reportBusy is off.
PushResult UpdateLockedAs(const std::string& path, StoredForm form,
                          const std::function<bool(std::string&)>& change, bool reportBusy) {
  const PushResult pushed = PushLocked(path, reportBusy);
  if (pushed != PushResult::Pushed) return pushed;
  bool ok = false;
  try {
    const bool isTest = LockedTopIsTestForm();
    std::string text = form == StoredForm::Crypt ? ReadLockedCrypt()
                       : form == StoredForm::Raw ? ReadLockedRaw()
                                                 : ReadLockedBytes();
    const int creatorClass = CryptCreatorClass;
    const StackSlot* top = TopSlot();
    if (top && !top->readFailed) {
      if (!change(text))
        ok = true;  // declined: nothing to write
      else if (form == StoredForm::Crypt)
        ok = WriteLockedCrypt(text, isTest ? CryptForm::Test : CryptForm::Data, creatorClass);
      else if (form == StoredForm::Raw)
        ok = WriteLockedRaw(text);
      else
        ok = WriteLockedBytes(text);
    }
  } catch (...) {
    PopLockedFile(path);
    throw;
  }
  if (!PopLockedFile(path)) ok = false;
  return ok ? PushResult::Pushed : PushResult::Failed;
}

// The one-call update's answer: false also when the change declined.
bool UpdateLockedNow(const std::string& path, StoredForm form,
                     const std::function<bool(std::string&)>& change) {
  bool changed = false;
  const PushResult r = UpdateLockedAs(
      path, form,
      [&](std::string& text) {
        changed = change(text);
        return changed;
      },
      true);
  return r == PushResult::Pushed && changed;
}

// Two files as one (see the header): push, read and push, read, change
// both, the journal, both replaced, the journal removed, pop both.
PushResult UpdatePairAs(const std::string& first, const std::string& second, const PairChange& change,
                        bool reportBusy) {
  const PushResult pushed = PushLocked(first, reportBusy);
  if (pushed != PushResult::Pushed) return pushed;
  std::string texts[2];
  bool readable = true;
  try {
    texts[0] = ReadLockedCrypt();
    readable = TopSlot() && !TopSlot()->readFailed && (!TopSlot()->damaged || g_userAsked > 0);
  } catch (...) {
    PopLockedFile(first);
    throw;
  }
  const PushResult pushedSecond = PushLocked(second, reportBusy);
  if (pushedSecond != PushResult::Pushed) {
    PopLockedFile(first);
    return pushedSecond;
  }
  bool ok = false;
  try {
    texts[1] = ReadLockedCrypt();
    readable = readable && !TopSlot()->readFailed && (!TopSlot()->damaged || g_userAsked > 0);
    if (readable && !change(texts[0], texts[1])) {
      ok = true;  // declined: nothing to write
    } else if (readable) {
      LockedFile& files0 = *g_stack[g_stack.size() - 2].file;
      LockedFile& files1 = *g_stack.back().file;
      const std::string journalPath = FolderOf(first) + kPairJournalName;
      PairJournal journal;
      journal.names[0] = FilePart(first);
      journal.names[1] = FilePart(second);
      journal.bytes[0] = Scrambled(texts[0], CryptForm::Data, 0);
      journal.bytes[1] = Scrambled(texts[1], CryptForm::Data, 0);
      auto step = [](const char* name) {
        if (g_state.PairStepHook) g_state.PairStepHook(name);
      };
      const std::string* failed = &first;
      try {
        const std::string old = files0.ReadAll();
        WriteJournal(journalPath, FormatJournal(journal));
        step("journal");
        files0.Rewrite(journal.bytes[0]);
        step("first");
        failed = &second;
        try {
          files1.Rewrite(journal.bytes[1]);
        } catch (const FileError&) {
          // Neither: the first file goes back; when it cannot, the journal
          // stays and the next access makes both writes.
          try {
            files0.Rewrite(old);
            ::unlink(journalPath.c_str());
          } catch (const FileError&) {
          }
          throw;
        }
        step("second");
        ::unlink(journalPath.c_str());
        ok = true;
      } catch (const FileError& e) {
        SetLastFileErrorCode(e.code());
        ShowFileAccessError(*failed, AccessErrorKind::CannotAccess);
      }
    }
  } catch (...) {
    PopLockedFile(second);
    PopLockedFile(first);
    throw;
  }
  if (!PopLockedFile(second)) ok = false;
  if (!PopLockedFile(first)) ok = false;
  return ok ? PushResult::Pushed : PushResult::Failed;
}

struct KeptChange {
  std::uint64_t serial;
  std::vector<std::string> paths;
  // Makes the change; reportBusy as UpdateLockedAs.
  std::function<PushResult(bool reportBusy)> run;
};
std::uint64_t g_keptSerial = 0;
std::vector<KeptChange> g_kept;
bool g_writingKept = false;
QPointer<QTimer> g_keptTimer;

void ArmKeptTimer() {
  if (g_kept.empty() || !QCoreApplication::instance() || g_state.KeptWriteRetryMilliseconds <= 0) return;
  if (!g_keptTimer) {
    g_keptTimer = new QTimer(QCoreApplication::instance());
    g_keptTimer->setSingleShot(true);
    QObject::connect(g_keptTimer, &QTimer::timeout, [] {
      // Not in the middle of another access (its wait lets events run).
      if (g_stack.empty() && !g_writingKept)
        WriteKeptChanges();
      else
        ArmKeptTimer();
    });
  }
  if (!g_keptTimer->isActive()) g_keptTimer->start(g_state.KeptWriteRetryMilliseconds);
}

AutoWrite RunOrKeep(std::vector<std::string> paths, std::function<PushResult(bool)> run) {
  // Earlier kept changes come first.
  if (!g_kept.empty() || g_writingKept) {
    const std::uint64_t mine = ++g_keptSerial;
    g_kept.push_back({mine, std::move(paths), std::move(run)});
    // Not while the caller holds files: a kept change may be for one of them.
    if (g_stack.empty()) WriteKeptChanges();
    // Written when the queue got past this change.
    for (const KeptChange& k : g_kept)
      if (k.serial == mine) {
        ArmKeptTimer();
        return AutoWrite::Kept;
      }
    return AutoWrite::Written;
  }
  switch (run(false)) {
    case PushResult::Pushed:
      return AutoWrite::Written;
    case PushResult::Failed:
      return AutoWrite::Failed;
    case PushResult::Busy:
      break;
  }
  g_kept.push_back({++g_keptSerial, std::move(paths), std::move(run)});
  ArmKeptTimer();
  return AutoWrite::Kept;
}

AutoWrite UpdateOrKeep(const std::string& path, StoredForm form, std::function<bool(std::string&)> change) {
  return RunOrKeep({path}, [path, form, change = std::move(change)](bool reportBusy) {
    return UpdateLockedAs(path, form, change, reportBusy);
  });
}

}  // namespace

bool UpdateLockedCrypt(const std::string& path, const std::function<bool(std::string&)>& change) {
  return UpdateLockedNow(path, StoredForm::Crypt, change);
}

bool UpdateLockedRaw(const std::string& path, const std::function<bool(std::string&)>& change) {
  return UpdateLockedNow(path, StoredForm::Raw, change);
}

void PrepareForUpdate(const std::string& path) { datafile::PrepareProcessForUpdate(path); }

bool ReadWithoutTaking(const std::string& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0)
        ok = false;
      else
        done += static_cast<std::size_t>(n);
    }
  }
  ::close(fd);
  return ok;
}

bool UpdateLockedBytes(const std::string& path, const std::function<bool(std::string&)>& change) {
  return UpdateLockedNow(path, StoredForm::Bytes, change);
}

AutoWrite UpdateLockedCryptOrKeep(const std::string& path, std::function<bool(std::string&)> change) {
  return UpdateOrKeep(path, StoredForm::Crypt, std::move(change));
}

AutoWrite UpdateLockedRawOrKeep(const std::string& path, std::function<bool(std::string&)> change) {
  return UpdateOrKeep(path, StoredForm::Raw, std::move(change));
}

AutoWrite UpdateLockedBytesOrKeep(const std::string& path, std::function<bool(std::string&)> change) {
  return UpdateOrKeep(path, StoredForm::Bytes, std::move(change));
}

bool UpdateLockedCryptPair(const std::string& first, const std::string& second, const PairChange& change) {
  bool changed = false;
  const PushResult r = UpdatePairAs(
      first, second,
      [&](std::string& a, std::string& b) {
        changed = change(a, b);
        return changed;
      },
      true);
  return r == PushResult::Pushed && changed;
}

AutoWrite UpdateLockedCryptPairOrKeep(const std::string& first, const std::string& second,
                                      PairChange change) {
  return RunOrKeep({first, second}, [first, second, change = std::move(change)](bool reportBusy) {
    return UpdatePairAs(first, second, change, reportBusy);
  });
}

bool WriteKeptChanges() {
  if (g_writingKept) return g_kept.empty();
  g_writingKept = true;
  struct Reset {
    ~Reset() { g_writingKept = false; }
  } reset;
  while (!g_kept.empty()) {
    // The change stays first in the queue while it is made: events that
    // run during the wait may ask for further writes, which go behind it.
    const KeptChange first = g_kept.front();
    PushResult r;
    try {
      r = first.run(false);
    } catch (...) {
      g_kept.erase(g_kept.begin());
      throw;
    }
    if (r == PushResult::Busy) break;
    g_kept.erase(g_kept.begin());  // written, or failed with its box
  }
  g_writingKept = false;
  ArmKeptTimer();
  return g_kept.empty();
}

std::vector<std::string> KeptChangePaths() {
  std::vector<std::string> paths;
  for (const KeptChange& k : g_kept)
    for (const std::string& path : k.paths)
      if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
  return paths;
}

// --- damaged lines -----------------------------------------------------------------

bool AddLineCheck(std::function<bool(std::string_view path)> isKind, LineCheck goodLine) {
  LineKinds().push_back({std::move(isKind), std::move(goodLine)});
  return true;
}

bool FileNameIs(std::string_view path, std::string_view name) {
  const std::size_t slash = path.find_last_of('/');
  return (slash == std::string_view::npos ? path : path.substr(slash + 1)) == name;
}

std::string GoodLinesOf(const std::string& path, const std::string& text, bool& damaged) {
  std::string good;
  return ScanGoodLines(path, text, damaged, &good, nullptr) && damaged ? good : text;
}

LineCheck GoodLineCheckOf(const std::string& path) {
  const LineKind* kind = KindOf(path);
  if (!kind) return {};
  LineCheck goodLine = kind->goodLine;
  return [goodLine](std::string_view line) {
    // PlainLine's checks on the bytes alone: no text is made.
    for (std::size_t i = 0; i < line.size(); ++i) {
      const auto c = static_cast<unsigned char>(line[i]);
      if (c < 0x20) {
        if (c != '\t') return false;
      } else if (IsSjisLeadByte(c)) {
        if (++i == line.size() || !kPlainSjisTrailBytes[static_cast<unsigned char>(line[i])]) return false;
      } else if (c == 0x80 || c == 0xA0 || c >= 0xFD) {
        return false;
      }
    }
    return goodLine(line);
  };
}

std::string DamagedFileMessage(const std::string& path) {
  // The program folder holds the marker file in "設定/環境設定".
  std::string shown = path;
  std::string folder = g_state.DataMarkerPath;
  for (int up = 0; up < 3 && !folder.empty(); ++up) {
    const std::size_t slash = folder.find_last_of('/');
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
  }
  if (!folder.empty() && path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
      path[folder.size()] == '/')
    shown = path.substr(folder.size() + 1);
  return "\"" + shown + "\"ファイルの一部が壊れているため，読み込めない行がありました。";
}

void ReportDamagedFile(const std::string& path) {
  if (FirstReportOf(path, kDamagedLinesCause)) ShowFailure(DamagedFileMessage(path));
}

UserAskedWrite::UserAskedWrite() { ++g_userAsked; }
UserAskedWrite::~UserAskedWrite() { --g_userAsked; }

// --- checks and messages -------------------------------------------------------

bool CheckDataPathAlive() {
  if (g_state.MarkerCheckOff) return true;
  int code = ENOENT;
  if (!g_state.DataMarkerPath.empty()) {
    struct stat st;
    if (::stat(g_state.DataMarkerPath.c_str(), &st) == 0) return true;
    code = errno;
  }
  SetLastFileErrorCode(code);
  ShowFailure("アクセスエラーです。" + g_state.ProductNameText + "を終了します。\r\n\r\n" +
              ErrorCodeLines(code));
  g_state.QuitRequested = true;
  if (g_state.StoreMainWindow) g_state.StoreMainWindow();
  return false;
}

void ShowFileAccessError(const std::string& path, AccessErrorKind kind) {
  const std::string headline = kind == AccessErrorKind::MayNotHaveAccessed
                                   ? "ファイルにアクセスできなかった可能性があります。"
                                   : "ファイルにアクセスできません。";
  ShowFailure(headline + "\r\n\r\n\"" + FilePart(path) + "\"\r\n" + ErrorCodeLines(LastFileErrorCode()));
}

void ShowAccessWait() {
  if (g_waitWindow || !HaveGui()) return;
  g_waitWindow = new FileWaitWindow(nullptr);
  g_waitWindow->lbMes->setText(QStringLiteral("ファイルにアクセスしています．．．"));
  g_waitWindow->lbBar->setText(QString(20, QLatin1Char('*')));
  g_waitWindow->show();
  g_waitWindow->repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void HideAccessWait() {
  if (!g_waitWindow) return;
  FileWaitWindow* window = g_waitWindow;
  g_waitWindow = nullptr;
  window->close();
}

FileWaitWindow* AccessWaitWindow() { return g_waitWindow; }

// --- parcel magic ----------------------------------------------------------------

std::string GetParcelMagic() { return "pelmora2"; }

bool IsParcelMagic(std::string_view text) { return text == "pelmora2"; }

}  // namespace pm
