#pragma once
// The data-file store: the one layer through which every data file is read
// and written, on one PC and between several PCs that share the program
// folder.
//
// Texts: every text argument and result below is UTF-8; on disk the files are
// CP932 (converted here, at the file boundary). The *Bytes variants move the
// bytes of a file unchanged, for files that are not text.
//
// Access: every opening operation tries once. When another PC (or process)
// holds the file against the open, the open queues for it (the kernel hands
// the lock on in turn) up to DataStore().LockWaitMilliseconds, about a
// minute, with events running and, from about a second on, the wait window
// "ファイルにアクセスしています．．．" showing, then gives up. A failure shows the
// access error box ("ファイルにアクセスできません。", the file name in double
// quotes, "エラーコード=%0.8x" and the code's text in Japanese) and the caller
// gets false or the empty text and goes on without the data. A read that
// fails for the same cause as an earlier one of the same file shows no box
// again in the run.
//
// Marker file: before an open that may create a file the store tests that the
// settings file (DataMarkerPath) still exists; when it is gone it shows
// "アクセスエラーです。" + product name + "を終了します。", sets QuitRequested
// and asks the main window to close (StoreMainWindow); files are then never
// created, only existing ones opened.
//
// Read-modify-write of a shared file:
//
//   if (pm::PushLockedFile(path)) {        // others may now read, not write
//     std::string text = pm::ReadLockedCrypt();
//     ... change text ...
//     pm::WriteLockedCrypt(text);           // the form the file should keep
//     pm::PopLockedFile(path);              // also when the change threw
//   }
//
// or, the same in one call: pm::UpdateLockedCrypt(path, [](std::string& t) { ...; return true; });
// Pushes nest: the last pushed file is the top, reads and writes act on it,
// pops close in reverse order.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/platform/FileLocks.h"

namespace pm {

class FileWaitWindow;

// The form a scrambled file is written in (Crypt.h).
enum class CryptForm {
  Data,  // the older form, ScrambledDataFile
  Test   // the test form, ScrambledTestFile
};

// Headline of the access error box.
enum class AccessErrorKind {
  CannotAccess,  // "ファイルにアクセスできません。" (a failed open, read or write)
  MayNotHaveAccessed  // "ファイルにアクセスできなかった可能性があります。" (a failed close)
};

// A stream slot of a caller (OpenLockedFile / CloseLockedFile).
using LockedStream = std::unique_ptr<LockedFile>;

// Global state of the store (one for the process).
struct DataFileStoreState {
  // Full path of the marker file: the settings file "ぺるもら環境設定.now" in
  // "設定/環境設定"; set by the main window's creation. While it is empty the
  // marker test fails (unless MarkerCheckOff).
  std::string DataMarkerPath;
  // The product name of the access error box ("ぺるもら"); set by the main
  // window's activation.
  std::string ProductNameText;
  // Set when the marker file was found missing; cleared by the main window's
  // creation; read by the main window's close.
  bool QuitRequested = false;
  // Closes the main window (the application registers it at activation);
  // empty before that.
  std::function<void()> StoreMainWindow;
  // Command-line tools that run without a program folder turn the marker
  // test off: every open may then create its file.
  bool MarkerCheckOff = false;
  // How long an open queues for another PC that holds the file (0: not at
  // all), and after how long of that the wait window shows.
  int LockWaitMilliseconds = 60000;
  int AccessWaitDelayMilliseconds = 1000;
  // How often kept automatic writes are tried again while events run.
  int KeptWriteRetryMilliseconds = 5000;
  // Called at each step of an update of two files as one ("journal": the
  // journal is written, "first" / "second": that file is replaced), for a
  // test that stops the process there.
  std::function<void(const char* step)> PairStepHook;
};
DataFileStoreState& DataStore();

// --- whole files -----------------------------------------------------------
// Whole-file reads let others read and write meanwhile.
std::string ReadRawFile(const std::string& path);   // CP932 file -> UTF-8
std::string ReadRawBytes(const std::string& path);  // the bytes as stored
// The same read into the caller's room (kept from read to read; see
// LockedFile::ReadAllInto): the bytes are the view, the room's first ones.
std::string_view ReadRawBytes(const std::string& path, std::string& room);
// The same, showing nothing when the file cannot be read: false then, with
// the layer's last error (LastFileErrorCode) telling why. For a caller whose
// message differs with the cause.
bool ReadRawBytesQuietly(const std::string& path, std::string& room, std::string_view& bytes);
// The message of a read that failed (once a run for each file and cause).
void ShowReadAccessError(const std::string& path);
// The plain text of a scrambled file (test form or older form, chosen by its
// first line; a plain test that was too short to scramble reads as it is).
// Clears CryptHeaderValid unless a test form with matching sums was read.
std::string ReadCryptFile(const std::string& path);

// Replace the whole file (created when missing and the marker exists).
bool WriteRawFile(const std::string& path, const std::string& text);  // UTF-8 -> CP932
bool WriteRawBytes(const std::string& path, std::string_view bytes);
// Scrambles the text: the test form with creatorClass, or the older form. A text that cannot be stored as a
// test (its first line is no test code, or it has no usable line break) is stored in the older form, so that
// it reads back exactly.
bool WriteCryptFile(const std::string& path, const std::string& text, CryptForm form = CryptForm::Data,
                    int creatorClass = 0);

// Plain text files as lines: ReadTextFile gives every line followed by CR LF
// (line ends CR LF, LF or CR); WriteTextFile writes every line followed by
// CR LF and returns true. Both throw FileError (FileLocks.h) on failure and
// show no box.
std::string ReadTextFile(const std::string& path);
bool WriteTextFile(const std::string& path, const std::string& text);

// True when nobody else has the file open (it is opened for reading with no
// sharing and closed again at once); else the access error box.
bool TestOpenExclusive(const std::string& path);

// --- a stream held by the caller -------------------------------------------
// Frees any stream in the slot, then opens the file for update into it
// (others may read, not write; created when missing and the marker exists).
bool OpenLockedFile(const std::string& path, LockedStream& slot);
// Frees the stream and empties the slot; an empty slot (after a failed open)
// is closed silently. path is used in the error box only.
bool CloseLockedFile(const std::string& path, LockedStream& slot);
// The whole stream as UTF-8 text / rewritten with a UTF-8 text (size cut to
// the text, flushed to the disk). Throw FileError.
std::string ReadStreamText(LockedFile& stream);
void WriteStreamText(LockedFile& stream, const std::string& text);

// --- the locked-file stack ---------------------------------------------------
// Opens the file for update (others may read, not write; created when missing
// and the marker exists) and makes it the top of the stack. On failure the
// stack is as before and no pop is needed.
bool PushLockedFile(const std::string& path);
// The push of a sweep over files listed before it: a file that is gone by
// now (another PC deleted it) is not made again, and the push fails without
// a message. Otherwise as PushLockedFile.
bool PushListedLockedFile(const std::string& path);
// The same for a sweep that takes many files to look through and writes
// few of them: the file is taken and may be written exactly as after
// PushLockedFile, but it is not warmed for a write before it is taken (no
// unnamed file of its folder made and dropped, the file not read a first
// time), so that a file only looked through costs its open and its read. A
// write of such a file holds it a little longer; readers of the file never
// wait for it either way.
bool PushLockedFileToCheck(const std::string& path);
// The whole top file from its start: unscrambled / as UTF-8 / as bytes. The
// empty text when the stack is empty; a failed read shows the access error
// and blocks every write to that file until it is popped, so that nothing is
// written over data that could not be read.
std::string ReadLockedCrypt();
std::string ReadLockedRaw();
std::string ReadLockedBytes();
// Rewrite the whole top file (cut to the new length, flushed to the disk);
// scrambled as WriteCryptFile does / UTF-8 -> CP932 / bytes unchanged.
// False (with the access error box) when the write failed; false without a
// box when the stack is empty.
bool WriteLockedCrypt(const std::string& text, CryptForm form = CryptForm::Data, int creatorClass = 0);
bool WriteLockedRaw(const std::string& text);
bool WriteLockedBytes(std::string_view bytes);
// Closes the top file and pops it. path is used in the error box only.
bool PopLockedFile(const std::string& path);
// True when the file of the last successful push holds at least 41 bytes and
// its 41st byte is "," (the test form).
bool LockedTopIsTestForm();
// Number of slots of the stack.
int LockedFileStackCount();

// The read-modify-write in one call: push, read, change, write, pop. change
// gets the file's text and returns true to write it back (false leaves the
// file as it is). The file keeps its form: the test form with its creator
// class when it is a test (LockedTopIsTestForm), else the older form. False
// when the push, the read or the write failed (the box has been shown) or
// the change declined. A change that throws is passed on after the pop.
bool UpdateLockedCrypt(const std::string& path, const std::function<bool(std::string&)>& change);
bool UpdateLockedRaw(const std::string& path, const std::function<bool(std::string&)>& change);
// The same on the file's bytes as stored (no conversion while the file is
// held: a caller that works on CP932 lines keeps the lock shortest).
bool UpdateLockedBytes(const std::string& path, const std::function<bool(std::string&)>& change);
// Makes ready now, with no file held, what an update of the file will need
// (heap memory for its size, the process's write path), as every update does
// before it takes its file (which then also warms the file just before it
// takes it): for a caller that prepares its change on the
// file's bytes before the update, in that ready memory.
void PrepareForUpdate(const std::string& path);

// The file's bytes as they are now, read without taking the file (another
// PC may be writing it). False when it cannot be read whole.
bool ReadWithoutTaking(const std::string& path, std::string& bytes);

// --- two files as one ---------------------------------------------------------
// Two scrambled files of one folder updated as one: both take the change or
// neither does, also when the process is killed between the two writes. Both
// files are taken (first, then second, each created when missing as a push
// does), read, changed together, and written through the folder's journal
// ".pmpair.journal": it is written whole (a hidden sibling renamed in its
// place) with both new texts before either file is replaced, and removed
// after both were. A journal found later is left by a writer that was
// killed: whoever takes one of its files first writes both texts (every
// push of either file does, waiting for the files as an update does), and a
// whole-file read meanwhile reads the file's text from the journal, or makes
// the journal's writes itself when both files are free at once. Every writer
// of either file goes through the store, so no other change comes between.
// change gets both texts and returns true to write them. False when a file
// could not be taken, read or written (the box has been shown; where the
// second file could not be written the first is put back), a file held
// damaged lines (UserAskedWrite), or the change declined.
using PairChange = std::function<bool(std::string& first, std::string& second)>;
bool UpdateLockedCryptPair(const std::string& first, const std::string& second, const PairChange& change);

// --- automatic writes, never dropped -----------------------------------------
// A write the program makes by itself (a run's record, rest-time points and
// items, news, league and tournament bookings, the operation state, game and
// contest records): when the file stays held by another PC beyond the wait,
// the change is kept in memory, without a box, and made later: before the
// next automatic write, from a timer while the program runs
// (KeptWriteRetryMilliseconds) and at shut-down (WriteKeptChanges). Kept
// changes are made in the order they were asked for, each exactly once, on
// the file as it is then; so the change must own what it needs (capture by
// value). Any other failure is reported and ends the write as before.
enum class AutoWrite {
  Written,  // made now (or the change declined)
  Kept,     // kept in memory; made later
  Failed    // not made (the box has been shown)
};
AutoWrite UpdateLockedCryptOrKeep(const std::string& path, std::function<bool(std::string&)> change);
AutoWrite UpdateLockedRawOrKeep(const std::string& path, std::function<bool(std::string&)> change);
AutoWrite UpdateLockedBytesOrKeep(const std::string& path, std::function<bool(std::string&)> change);
AutoWrite UpdateLockedCryptPairOrKeep(const std::string& first, const std::string& second, PairChange change);
// Makes the kept changes in order until one meets a held file again; true
// when none is left.
bool WriteKeptChanges();
// The files of the kept changes, in order, each once.
std::vector<std::string> KeptChangePaths();

// --- damaged lines -------------------------------------------------------------
// The data files the program writes as lines of its own (users, records,
// rest-time points and items, trips, league and tournament, news, operation
// state) declare their kind with AddLineCheck. Every text read of such a file
// through the store (ReadRawFile, ReadCryptFile, ReadLockedRaw,
// ReadLockedCrypt) leaves out its damaged lines and keeps every good one. A
// line is damaged when it holds a control character (a NUL among them) or
// bytes that are no CP932 text, when the file ends within it (cut short:
// the program ends every line it writes), or when the kind's own check
// refuses it (a wrong number of fields). A scrambled file too short to hold
// any text is damaged as a whole. The file is then reported once a run with
// DamagedFileMessage, and a locked read that left lines out blocks writing
// the file back (the write fails without a box), unless a UserAskedWrite is
// alive: then the good lines are what is written.
using LineCheck = std::function<bool(std::string_view line)>;
// Declares a kind of file: isKind tells its paths, goodLine its lines (after
// the checks every kind shares). Returns true, for a static initialiser.
bool AddLineCheck(std::function<bool(std::string_view path)> isKind, LineCheck goodLine);
// True when the last part of the path is `name`.
bool FileNameIs(std::string_view path, std::string_view name);
// The good lines of the CP932 text of the file at `path` (the text as it is
// when the file is of no declared kind); `damaged` is set when lines were
// left out. Reports nothing. A kind's check sees a line's CP932 bytes (no
// trail byte is a comma, a quote or a blank).
std::string GoodLinesOf(const std::string& path, const std::string& text, bool& damaged);
// The check of one line (its CP932 bytes, without its end) of the file at
// `path`, as the text reads take it: the checks every kind shares and the
// kind's own; empty for a file of no declared kind. For a writer that works
// on the file's bytes and keeps its damaged lines apart (a line that was cut
// short, the file's last without its end, is damaged whatever this says).
LineCheck GoodLineCheckOf(const std::string& path);
// The report of a damaged file, with its path from the program folder.
std::string DamagedFileMessage(const std::string& path);
// Shows DamagedFileMessage once a run for the file.
void ReportDamagedFile(const std::string& path);
// While one lives, a write of a file read with damaged lines writes its good
// lines (a change the user asked for: a registration, spending points, ...).
class UserAskedWrite {
 public:
  UserAskedWrite();
  ~UserAskedWrite();
  UserAskedWrite(const UserAskedWrite&) = delete;
  UserAskedWrite& operator=(const UserAskedWrite&) = delete;
};

// --- checks and messages -----------------------------------------------------
// True when the marker file exists (or the check is off); else the box
// "アクセスエラーです。…を終了します。", QuitRequested and the close of the
// main window.
bool CheckDataPathAlive();
// The error box of a failed access: the headline of the kind, the file name,
// the layer's last error code and its text.
void ShowFileAccessError(const std::string& path, AccessErrorKind kind);
// The wait window on the desktop (one at most; nothing without a GUI).
void ShowAccessWait();
void HideAccessWait();
FileWaitWindow* AccessWaitWindow();

// --- parcel magic ------------------------------------------------------------
std::string GetParcelMagic();               // "pelmora2"
bool IsParcelMagic(std::string_view text);  // exact comparison

}  // namespace pm
