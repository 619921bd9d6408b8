#include "foundation/datastore/DataFileStore.h"

#include <sys/stat.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/TFormMes.h"
#include "foundation/platform/FileLocks.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"

namespace pm {
namespace {

struct StackSlot {
  LockedStream file;
  // Set when reading this file failed: its content is unknown, so nothing
  // may be written over it.
  bool readFailed = false;
};

DataFileStoreState g_state;
std::vector<StackSlot> g_stack;
bool g_topIsTestForm = false;
QPointer<TFormMes> g_waitWindow;

bool HaveGui() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

std::string FilePart(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ErrorCodeLines(int code) {
  // "%0.8x": eight hexadecimal digits.
  char line[64];
  std::snprintf(line, sizeof line, "エラーコード=%.8x", static_cast<unsigned>(code));
  return std::string(line) + "\r\n" + SystemErrorText(code);
}

// Lets the program breathe between two tries of an open: pending events run
// (the wait window's bar grows, nothing looks frozen), then a short pause
// that grows with every try and is a little random, so that PCs waiting for
// the same file do not keep meeting each other.
void PauseBeforeRetry(int& pauseMs) {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  static std::minstd_rand jitter{std::random_device{}()};
  std::uniform_int_distribution<int> pick(1, pauseMs);
  std::this_thread::sleep_for(std::chrono::milliseconds(pick(jitter)));
  pauseMs = std::min(pauseMs * 2, 16);
}

// The frame of every access: one try; when it fails, the wait window shows.
// When another PC holds the file, the try is repeated until the file is free
// or the retry time is over. The wait window is gone when this returns.
// False when the access did not complete; the layer's last error tells why.
template <class Attempt>
bool TryAccess(Attempt&& attempt, bool waitForOthers) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(g_state.LockRetryMilliseconds);
  int pauseMs = 1;
  bool done = false;
  for (;;) {
    int code = 0;
    try {
      attempt();
      done = true;
    } catch (const FileError& e) {
      code = e.code();
    } catch (const std::bad_alloc&) {
      code = ENOMEM;
    }
    if (done) break;
    SetLastFileErrorCode(code);
    ShowAccessWait();
    if (!waitForOthers || !IsSharingViolation(code) || std::chrono::steady_clock::now() >= deadline) break;
    PauseBeforeRetry(pauseMs);
  }
  HideAccessWait();
  return done;
}

// Opens a file for update: read and write, others may read but not write.
// While the data folder is reachable a missing file is created (shared with
// nobody while open); when someone else creates it at the same moment, theirs
// is opened instead of being replaced.
LockedStream OpenForUpdate(const std::string& path, bool mayCreate) {
  if (mayCreate) {
    try {
      return LockedFile::Open(path, FileAccess::ReadWrite, FileShare::None, FileDisposition::CreateNew);
    } catch (const FileError& e) {
      if (e.code() != EEXIST) throw;
    }
  }
  return LockedFile::Open(path, FileAccess::ReadWrite, FileShare::Read, FileDisposition::OpenExisting);
}

LockedStream OpenForReading(const std::string& path) {
  return LockedFile::Open(path, FileAccess::Read, FileShare::ReadWrite, FileDisposition::OpenExisting);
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

}  // namespace

DataFileStoreState& DataStore() { return g_state; }

// --- whole files -------------------------------------------------------------

std::string ReadRawBytes(const std::string& path) {
  std::string bytes;
  const bool ok = TryAccess([&] { bytes = OpenForReading(path)->ReadAll(); }, true);
  if (!ok) {
    ShowFileAccessError(path, AccessErrorKind::CannotAccess);
    return {};
  }
  return bytes;
}

std::string ReadRawFile(const std::string& path) { return Cp932ToUtf8(ReadRawBytes(path)); }

std::string ReadCryptFile(const std::string& path) {
  CryptHeaderValid = false;
  return Cp932ToUtf8(DecodeCryptText(ReadRawBytes(path)));
}

bool WriteRawBytes(const std::string& path, std::string_view bytes) {
  const bool mayCreate = CheckDataPathAlive();
  const bool ok = TryAccess(
      [&] {
        LockedStream file = OpenForUpdate(path, mayCreate);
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
  LockedStream file = OpenForReading(path);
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
      [&] { LockedFile::Open(path, FileAccess::Read, FileShare::None, FileDisposition::OpenExisting); },
      false);
  if (!ok) ShowFileAccessError(path, AccessErrorKind::CannotAccess);
  return ok;
}

// --- a stream held by the caller ---------------------------------------------

bool OpenLockedFile(const std::string& path, LockedStream& slot) {
  slot.reset();
  const bool mayCreate = CheckDataPathAlive();
  const bool ok = TryAccess([&] { slot = OpenForUpdate(path, mayCreate); }, true);
  if (!ok) ShowFileAccessError(path, AccessErrorKind::CannotAccess);
  return ok;
}

bool CloseLockedFile(const std::string& path, LockedStream& slot) {
  // Callers close their slot also after a failed open; that failure has
  // been reported already.
  if (!slot) return true;
  return CloseReported(path, [&] { return slot.get(); }, [&] { slot.reset(); });
}

std::string ReadStreamText(LockedFile& stream) { return Cp932ToUtf8(stream.ReadAll()); }

void WriteStreamText(LockedFile& stream, const std::string& text) { stream.Rewrite(Utf8ToCp932(text)); }

// --- the locked-file stack -----------------------------------------------------

bool PushLockedFile(const std::string& path) {
  g_topIsTestForm = false;
  const bool mayCreate = CheckDataPathAlive();
  LockedStream file;
  std::string head;
  // The stack is touched only after the open succeeded: events that run
  // while the store waits for another PC may use the stack themselves.
  const bool ok = TryAccess(
      [&] {
        file = OpenForUpdate(path, mayCreate);
        head = file->Read(0, 41);
      },
      true);
  if (!ok) {
    ShowFileAccessError(path, AccessErrorKind::CannotAccess);
    return false;
  }
  if (g_stack.empty() || g_stack.back().file)
    g_stack.emplace_back();
  g_stack.back().file = std::move(file);
  g_stack.back().readFailed = false;
  g_topIsTestForm = head.size() == 41 && head[40] == ',';
  return true;
}

std::string ReadLockedBytes() {
  StackSlot* top = TopSlot();
  if (!top) return {};
  try {
    return top->file->ReadAll();
  } catch (const FileError& e) {
    SetLastFileErrorCode(e.code());
    top->readFailed = true;
    ShowFileAccessError(top->file->path(), AccessErrorKind::CannotAccess);
    return {};
  }
}

std::string ReadLockedRaw() { return Cp932ToUtf8(ReadLockedBytes()); }

std::string ReadLockedCrypt() {
  CryptHeaderValid = false;
  return Cp932ToUtf8(DecodeCryptText(ReadLockedBytes()));
}

bool WriteLockedBytes(std::string_view bytes) {
  StackSlot* top = TopSlot();
  if (!top || top->readFailed) return false;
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
template <class Read, class Write>
bool UpdateLocked(const std::string& path, const std::function<bool(std::string&)>& change, Read read,
                  Write write) {
  if (!PushLockedFile(path)) return false;
  bool ok = false;
  try {
    std::string text = read();
    const StackSlot* top = TopSlot();
    if (top && !top->readFailed && change(text)) ok = write(text);
  } catch (...) {
    PopLockedFile(path);
    throw;
  }
  if (!PopLockedFile(path)) ok = false;
  return ok;
}
}  // namespace

bool UpdateLockedCrypt(const std::string& path, const std::function<bool(std::string&)>& change) {
  bool isTest = false;
  int creatorClass = 0;
  return UpdateLocked(
      path, change,
      [&] {
        isTest = LockedTopIsTestForm();
        std::string text = ReadLockedCrypt();
        creatorClass = CryptCreatorClass;
        return text;
      },
      [&](const std::string& text) {
        return WriteLockedCrypt(text, isTest ? CryptForm::Test : CryptForm::Data, creatorClass);
      });
}

bool UpdateLockedRaw(const std::string& path, const std::function<bool(std::string&)>& change) {
  return UpdateLocked(
      path, change, [] { return ReadLockedRaw(); }, [](const std::string& text) { return WriteLockedRaw(text); });
}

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
  ShowFailure("アクセスエラーです。" + g_state.ProductNameText + "を終了します。\r\n\r\n" + ErrorCodeLines(code));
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
  g_waitWindow = new TFormMes(nullptr);
  g_waitWindow->lbMes->setText(QStringLiteral("ファイルにアクセスしています．．．"));
  g_waitWindow->lbBar->setText(QString(20, QLatin1Char('*')));
  g_waitWindow->show();
  g_waitWindow->repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void HideAccessWait() {
  if (!g_waitWindow) return;
  TFormMes* window = g_waitWindow;
  g_waitWindow = nullptr;
  window->close();
}

TFormMes* AccessWaitWindow() { return g_waitWindow; }

// --- parcel magic ----------------------------------------------------------------

std::string GetParcelMagic() { return "pelmora2"; }

bool IsParcelMagic(std::string_view text) { return text == "pelmora2"; }

}  // namespace pm
