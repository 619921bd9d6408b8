#pragma once
// Parcel files (".clz"): a set of tests, pictures and sounds, map files or
// pages carried from one installation to another.
//
// Layout (integers 32-bit signed little-endian, texts CP932 without end mark):
//   "pelmora2", N, N entries, flags, 0, 0, created (double, days since
//   1899-12-30 local time), password length L, L bytes of the password in the
//   older scrambled form (199 bytes for none), M, M stored files.
//   Entry: 40-byte code, path length, path, questions, answerable, furigana
//   files, picture files, sound files, test status, 0, entry flags.
//   Stored file: path length, path, K, then K bytes: the raw size and the
//   LZSS data.
// Paths are relative to the program folder, with "\" between the parts. Texts
// in this interface are UTF-8; they are CP932 only in the file.
//
// Every parcel that comes from outside is checked whole before anything is
// staged: counts and lengths must fit the bytes the file holds, every stored
// file must expand to exactly its size, and every path must name a file in
// one of the staging folders below "小包ファイル".
#include <QDateTime>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace pm {

// Kinds of parcels (the high nibble of the flags).
enum ParcelKind : int {
  kParcelTests = 1,
  kParcelMaps = 2,
  kParcelPicturesAndSounds = 3,
  kParcelWorkTests = 4,
  kParcelScratchPages = 5,
};

// Bits of the parcel flags besides the kind.
inline constexpr std::int32_t kParcelDownloaded = 0x01;
inline constexpr std::int32_t kParcelUploaded = 0x02;
// Bit of an entry's flags: the entry replaces a test published on the web.
inline constexpr std::int32_t kEntryReplaces = 0x02;

inline constexpr int kParcelCodeLength = 40;
// The code of a scratch-page entry, which has no test code.
std::string ScratchPageEntryCode();

struct ParcelEntry {
  std::string Code;  // 40 characters (cut or filled with "0" when written)
  std::string Path;  // relative to the program folder, "\" form
  std::int32_t Questions = 0;
  std::int32_t Answerable = 0;
  std::int32_t FuriganaFiles = 0;
  std::int32_t PictureFiles = 0;
  std::int32_t SoundFiles = 0;
  std::int32_t TestStatus = 0;
  std::int32_t Reserved = 0;
  std::int32_t EntryFlags = 0;
};

// What the building collected for a new parcel.
struct ParcelCollection {
  int Kind = kParcelTests;
  std::vector<ParcelEntry> Entries;
  // Files to store, relative to the program folder, in collection order.
  // WriteParcelFile empties it as it stores them (the last one first).
  std::vector<std::string> Files;
  // One report line per stored entry file, added by WriteParcelFile.
  std::vector<std::string> Report;
};

// Where the parcel routines work.
struct ParcelPlace {
  std::string ProgramFolder;  // absolute, without a trailing "/"
  QWidget* Owner = nullptr;   // owner of the progress window
  // The local time a new parcel records; empty means now.
  std::function<QDateTime()> Clock;
};

// The staging folder below the program folder, and the folders a parcel may
// stage into.
inline constexpr const char* kParcelStagingFolder = "小包ファイル";
const std::vector<std::string>& ParcelStagingSubfolders();

// True when a path read from a parcel may be staged: relative, "\" form, no
// empty, "." or ".." part, no ":" or "/", no control character, and its first
// part one of the staging sub-folders.
bool IsSafeParcelPath(const std::string& path);

// Writes a new parcel; see the header comment for the layout. False with the
// warning "小包ファイルにするファイルがありません。" when there is nothing to
// store, or with the system's message when a file cannot be read or the
// parcel cannot be written; the parcel appears under its name only when it
// is complete. For a tests parcel every entry's source test gets the status
// bit "packed".
bool WriteParcelFile(const std::string& parcelPath, const std::string& password, ParcelCollection& collection,
                     const ParcelPlace& place);

// Checks the parcel and the typed password, then stages every stored file
// below place.ProgramFolder + "/小包ファイル". A refused parcel
// ("内部コードが不正です。", "小包パスワードがまちがっています。") stages nothing.
// note: the replacement note (empty when no entry replaces a published test).
// staged, when given, gets the staged files' paths relative to the program
// folder ("/" form), in the order they were written.
bool ExtractParcelFile(const std::string& parcelPath, const std::string& typedPassword,
                       const ParcelPlace& place, std::string& note,
                       std::vector<std::string>* staged = nullptr);

// Mode 1: the raw line of every entry (code, path, questions, answerable,
// furigana, pictures, sounds as decimals, entry flags and status as four
// upper-case hexadecimal digits, joined by TAB). Mode 0: the listing shown to
// the user, one item per line (join with "\r\n"). False with
// "内部コードが不正です。" for a parcel that cannot be read.
bool ListParcelContents(int mode, const std::string& parcelPath, std::vector<std::string>& list,
                        bool& passwordRequired, std::int32_t& flags);

// Sets the downloaded bit of the parcel's flags in place.
bool MarkParcelDownloaded(const std::string& parcelPath);
// For every entry i with a non-empty confirmations[i]: writes it as the
// entry's code and sets the entry's replacement bit; then sets the parcel's
// uploaded bit. Only those bytes change.
bool RecordParcelReplacements(const std::string& parcelPath, const std::vector<std::string>& confirmations);

// Size of the file in bytes, -1 when there is none.
std::int64_t FileSizeOf(const std::string& path);
// Creation time of the file as "yyyy/MM/dd hh:mm:ss" local time (the last
// change where the file system keeps no birth time); empty when missing.
std::string FileCreationTimeText(const std::string& path);

// Days since 1899-12-30 (local time) and back.
double ParcelTimeOf(const QDateTime& local);
QDateTime ParcelTimeToDateTime(double days);

// ORs the bits into the status field of a test file's first line (after ":",
// the third comma field, four upper-case hexadecimal digits). A missing file
// is left alone.
void SetTestStatusBits(const std::string& path, std::uint32_t bits);

}  // namespace pm
