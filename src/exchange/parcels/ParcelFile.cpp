/*
 * Packs files of the program folder into one parcel, unpacks a parcel into the staging folder,
 * lists its contents and patches its flags in place. A parcel is a header (entries, flags, time,
 * encoded password) followed by the stored files, each compressed on its own. WriteParcelFile sets
 * this layout and ReadHeader and ReadStoredFiles follow it field by field, so the three must
 * change together. Reading goes through Cursor, which throws ParcelDamaged at the first number
 * that does not fit; the public functions turn that into one message and return false.
 */
#include "exchange/parcels/ParcelFile.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSaveFile>
#include <QStorageInfo>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "foundation/compress/TgsLZSSCompress.h"
#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/FileLocks.h"
#include "foundation/platform/Messages.h"
#include "foundation/progress/ProgressWindow.h"
#include "foundation/services/FileNameRules.h"
#include "foundation/text/Cp932.h"

namespace pm {

namespace {

// Bits of a test's status digits that the parcel routines set.
constexpr std::uint32_t kTestImportedBit = 0x01;
// Added on import when the parcel's flags hold kParcelDownloaded.
constexpr std::uint32_t kTestDownloadedBit = 0x02;
// Set on the source tests after their parcel has been written.
constexpr std::uint32_t kTestPackedBit = 0x04;

constexpr const char* kBadParcel = "内部コードが不正です。";
constexpr const char* kWrongPassword = "小包パスワードがまちがっています。";
constexpr const char* kNothingToPack = "小包ファイルにするファイルがありません。";

// Bytes of an entry besides its path: code, path length, eight numbers.
constexpr std::size_t kEntryFixedBytes = kParcelCodeLength + 4 + 8 * 4;
// Bytes of a stored file besides its path and data: path length, K, size.
constexpr std::size_t kStoredFixedBytes = 4 + 4 + 4;

// What a parcel from outside may hold: its own length, one stored file's
// size, and all stored files together. A parcel of tests, pictures and sounds
// stays far below; beyond, a parcel is refused as damaged before anything
// is expanded.
constexpr std::int64_t kMostParcelBytes = std::int64_t{256} << 20;
// The first bound holds for one file, the next for the sum: four files of 256 MiB reach 1 GiB
// exactly and still pass, one byte more is refused.
constexpr std::int64_t kMostStoredFileBytes = std::int64_t{256} << 20;
constexpr std::int64_t kMostStagedBytes = std::int64_t{1} << 30;
// Room left on the disk beside what the staged files take.
constexpr std::int64_t kStagingReserveBytes = std::int64_t{16} << 20;

// Stays inside the parcel routines: each function that reads a parcel catches it, so no caller has
// to expect it.
struct ParcelDamaged : std::runtime_error {
  ParcelDamaged() : std::runtime_error("damaged parcel") {}
};

// Reads the parcel's bytes; every read is checked against what is left.
class Cursor {
 public:
  // Holds a view and no copy: the bytes must outlive the cursor and the parts that Take returns.
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
  std::size_t Left() const { return bytes_.size() - pos_; }
  std::size_t Pos() const { return pos_; }
  std::string_view Take(std::size_t n) {
    // Compared with what is left and not as pos_ + n, which could wrap for a huge n.
    if (n > Left()) throw ParcelDamaged();
    const std::string_view part = bytes_.substr(pos_, n);
    pos_ += n;
    return part;
  }
  // Lowest byte first, the order PutInt writes: the bytes 10 01 00 00 (hex) give 0x110, or 272.
  // Built by shifts, so the machine's own byte order does not matter.
  std::int32_t Int() {
    const std::string_view b = Take(4);
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(b[static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(v);
  }
  // A count or length that must be at least 0 and leave room for count *
  // unit bytes.
  std::size_t Count(std::size_t unit) {
    const std::int32_t n = Int();
    // Divided instead of multiplied, so a large count cannot overflow the test. With 100 bytes
    // left and a unit of 13, a count of 7 passes and 8 is damage. Callers can therefore reserve
    // room for the count without a small parcel asking for a huge amount of memory.
    if (n < 0 || static_cast<std::size_t>(n) > Left() / (unit == 0 ? 1 : unit)) throw ParcelDamaged();
    return static_cast<std::size_t>(n);
  }
  // The eight bytes are gathered lowest first and their bits copied into the double; PutDouble
  // does the reverse.
  double Double() {
    const std::string_view b = Take(8);
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(b[static_cast<std::size_t>(i)]);
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// Shifted as unsigned, so negative numbers keep their bit pattern and Cursor::Int gives them back.
void PutInt(std::string& out, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutDouble(std::string& out, double value) {
  std::uint64_t v;
  std::memcpy(&v, &value, sizeof v);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The length counts the bytes as given, so text must be turned into CP932 before the call and not
// after.
void PutText(std::string& out, std::string_view bytes) {
  PutInt(out, static_cast<std::int32_t>(bytes.size()));
  out.append(bytes);
}

// Padded with "0" or cut to exactly kParcelCodeLength bytes: entries store codes without a length,
// and RecordParcelReplacements writes one over another in place.
std::string CodeBytes(const std::string& code) {
  std::string bytes = Utf8ToCp932(code);
  bytes.resize(kParcelCodeLength, '0');
  return bytes;
}

// A path read from the parcel as UTF-8; bytes that are no CP932 text damage
// the parcel (they could not name the same file on the way back).
std::string PathText(std::string_view bytes) {
  std::string text = Cp932ToUtf8(bytes);
  if (Utf8ToCp932(text) != bytes) throw ParcelDamaged();
  return text;
}

// What stands before the stored files. The offsets count from the start of the parcel and let the
// patch functions find fields without writing the header anew.
struct Header {
  std::vector<ParcelEntry> Entries;
  std::vector<std::size_t> EntryOffsets;  // where each entry's code starts
  std::size_t FlagsOffset = 0;
  std::int32_t Flags = 0;
  double Created = 0;
  std::string Password;  // the encoded form
};

// Leaves the cursor at the number of stored files, so ReadStoredFiles must come next on the same
// cursor. Listing and patching stop here and do not look at the stored files.
Header ReadHeader(Cursor& in) {
  if (!IsParcelMagic(in.Take(8))) throw ParcelDamaged();
  Header h;
  const std::size_t n = in.Count(kEntryFixedBytes);
  h.Entries.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    h.EntryOffsets.push_back(in.Pos());
    ParcelEntry e;
    e.Code = Cp932ToUtf8(in.Take(kParcelCodeLength));
    e.Path = PathText(in.Take(in.Count(1)));
    e.Questions = in.Int();
    e.Answerable = in.Int();
    e.FuriganaFiles = in.Int();
    e.PictureFiles = in.Int();
    e.SoundFiles = in.Int();
    e.TestStatus = in.Int();
    e.Reserved = in.Int();
    e.EntryFlags = in.Int();
    h.Entries.push_back(std::move(e));
  }
  h.FlagsOffset = in.Pos();
  h.Flags = in.Int();
  // Two numbers that WriteParcelFile sets to 0; they are read only to reach the time behind them.
  in.Int();
  in.Int();
  h.Created = in.Double();
  h.Password = std::string(in.Take(in.Count(1)));
  return h;
}

// Data is a view into the parcel's bytes, so these records are usable only while that buffer lives
// unchanged.
struct StoredFile {
  std::string Path;
  std::int32_t RawSize = 0;
  std::string_view Data;
};

std::vector<StoredFile> ReadStoredFiles(Cursor& in) {
  // The extra byte is the least a path can add: an empty one is refused later, so counting it here
  // only tightens the bound.
  const std::size_t m = in.Count(kStoredFixedBytes + 1);
  std::vector<StoredFile> files;
  files.reserve(m);
  for (std::size_t i = 0; i < m; ++i) {
    StoredFile f;
    f.Path = PathText(in.Take(in.Count(1)));
    const std::int32_t k = in.Int();
    // k counts the four bytes of the raw size together with the data, so k = 104 means 100 bytes
    // of data. Below 4 the subtraction further down would wrap.
    if (k < 4 || static_cast<std::size_t>(k) > in.Left()) throw ParcelDamaged();
    f.RawSize = in.Int();
    f.Data = in.Take(static_cast<std::size_t>(k) - 4);
    // Every token takes at least 9 bits and gives at most 66 bytes.
    const std::uint64_t most = (static_cast<std::uint64_t>(f.Data.size()) * 8 / 9 + 1) * 66;
    // 100 bytes of data allow (800 / 9 + 1) * 66 = 5874 bytes, so a larger claimed size is refused
    // before anything is expanded.
    if (f.RawSize < 0 || static_cast<std::uint64_t>(f.RawSize) > most) throw ParcelDamaged();
    files.push_back(std::move(f));
  }
  return files;
}

// Paths inside a parcel use backslashes, paths handed to Qt slashes; this is the step between the
// two.
std::string SlashForm(const std::string& path) {
  std::string out = path;
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::string FileNamePart(const std::string& path) {
  const auto cut = path.rfind('\\');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string FolderPart(const std::string& path) {
  const auto cut = path.rfind('\\');
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string Format(const char* pattern, auto... values) {
  // The first call only measures. The second is given one byte more than the text for the closing
  // zero, which falls on the string's own terminator. A pattern that fails gives an empty text.
  const int n = std::snprintf(nullptr, 0, pattern, values...);
  std::string out(static_cast<std::size_t>(n < 0 ? 0 : n), '\0');
  std::snprintf(out.data(), out.size() + 1, pattern, values...);
  return out;
}

std::string Hex4(std::int32_t value) { return Format("%.4X", static_cast<unsigned>(value)); }

// Works from the right, so an inserted comma does not move the places still to come: 1234567
// becomes 1234,567 and then 1,234,567.
std::string Thousands(std::int64_t value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
    digits.insert(static_cast<std::size_t>(i), ",");
  return value < 0 ? "-" + digits : digits;
}

std::string DateTimeText(const QDateTime& time) {
  return time.isValid() ? time.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")).toStdString() : std::string();
}

// Null for a missing application object and for one without widgets; creating a window in either
// case would abort the program.
bool HaveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// The progress window of a parcel run, when the program has windows.
class ParcelProgress {
 public:
  ParcelProgress(QWidget* owner, const char* caption) {
    // window_ stays null then, and each method below does nothing or returns an empty TgsProgress,
    // so callers need not ask.
    if (!HaveWidgets()) return;
    window_ = std::make_unique<ProgressWindow>(owner);
    window_->setWindowTitle(QString::fromUtf8(caption));
    window_->ShowForCodec();
  }
  void Title(const std::string& text) {
    if (!window_) return;
    window_->Title = QString::fromStdString(text);
    if (window_->lbTitle) window_->lbTitle->setText(window_->Title);
  }
  TgsProgress Codec() { return window_ ? MakeTgsProgress(*window_) : TgsProgress(); }
  // The codec is done with a file: its last report shows.
  void CodecDone() {
    if (window_) window_->FlushCodecProgress();
  }

 private:
  std::unique_ptr<ProgressWindow> window_;
};

// Shows its own failure message, so a caller only has to stop when it returns false.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) {
    ShowFailure(MessageText(file.errorString().toStdString(), path));
    return false;
  }
  // Read straight into the result: the file is held once, not twice.
  bytes.resize(static_cast<std::size_t>(std::max<qint64>(file.size(), 0)));
  const qint64 got = bytes.empty() ? 0 : file.read(bytes.data(), static_cast<qint64>(bytes.size()));
  if (got < 0 || file.error() != QFileDevice::NoError) {
    ShowFailure(MessageText(file.errorString().toStdString(), path));
    return false;
  }
  // Cut to what was really read, in case the file became shorter after its size was asked.
  bytes.resize(static_cast<std::size_t>(got));
  return true;
}

// Takes the bytes written to it and keeps none: a stored file is expanded
// into it once to check it, holding no more than the codec's block.
class DiscardingDevice : public QIODevice {
 public:
  DiscardingDevice() { open(QIODevice::WriteOnly); }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  // Reports the full length as written, so the codec goes on as if the data had been stored.
  qint64 writeData(const char*, qint64 length) override { return length; }
};

// Expands a stored file into `out`; it stops at RawSize, and fails for data
// that would give more or fewer bytes or when `out` refuses a write.
bool ExpandStoredFile(std::string_view data, std::int32_t rawSize, QIODevice& out,
                      const TgsProgress& progress) {
  // Wraps the bytes without copying them; data must stay valid until this function returns.
  QByteArray input = QByteArray::fromRawData(data.data(), static_cast<qsizetype>(data.size()));
  QBuffer in(&input);
  in.open(QIODevice::ReadOnly);
  TgsLZSSCompress codec;
  codec.SetProgress(progress);
  try {
    codec.Decompress(in, out, rawSize);
  } catch (const std::runtime_error&) {
    return false;
  }
  return true;
}

// The nearest existing folder of a path, for asking its disk's free space.
QString ExistingFolderOf(QString path) {
  // Climbs while the folder does not exist, for instance from a staging folder not yet made to the
  // program folder. At a root the parent is the path itself, and the break ends the loop.
  while (!path.isEmpty() && !QFileInfo(path).isDir()) {
    const QString up = QFileInfo(path).path();
    if (up == path) break;
    path = up;
  }
  return path;
}

std::string ParcelFolderOf(const ParcelPlace& place) {
  return place.ProgramFolder + "/" + kParcelStagingFolder;
}

}  // namespace

std::string ScratchPageEntryCode() { return std::string(kParcelCodeLength, '0'); }

const std::vector<std::string>& ParcelStagingSubfolders() {
  static const std::vector<std::string> folders{"テスト", "テスト素材", "画像と音声", "作りかけテスト",
                                                "ちょい置き"};
  return folders;
}

// Accepts a path of at least two parts whose first is one of the staging subfolders, so "テスト\a"
// passes while "a" and "テスト\..\a" do not. It looks at the text alone; ExtractParcelFile also tests
// where the path leads on the disk.
bool IsSafeParcelPath(const std::string& path) {
  if (path.empty()) return false;
  for (const char c : path) {
    const auto u = static_cast<unsigned char>(c);
    // A colon could name a drive. A slash is refused because the split below knows only
    // backslashes, and a ".." between slashes would pass as part of a name.
    if (u < 0x20 || u == 0x7F || c == '/' || c == ':') return false;
  }
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const auto cut = path.find('\\', start);
    // Two backslashes in a row, or one at either end, leave an empty part, which the next loop
    // refuses.
    parts.push_back(path.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
    if (cut == std::string::npos) break;
    start = cut + 1;
  }
  for (const std::string& part : parts)
    if (part.empty() || part == "." || part == "..") return false;
  if (parts.size() < 2) return false;
  for (const std::string& folder : ParcelStagingSubfolders())
    if (parts.front() == folder) return true;
  return false;
}

// Whole days since 30 December 1899 plus the fraction of the day: 1 January 1900 at 06:00 is 2.25.
double ParcelTimeOf(const QDateTime& local) {
  const QDate epoch(1899, 12, 30);
  const qint64 days = epoch.daysTo(local.date());
  return static_cast<double>(days) + local.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime ParcelTimeToDateTime(double days) {
  // Refuses infinities, NaN and days far out of range before the casts below, which would be
  // undefined for them. The invalid time returned shows as an empty text.
  if (!std::isfinite(days) || std::fabs(days) > 3.0e6) return {};
  // Rounded down and not toward zero, so the time of day stays positive: -0.25 is day -1 plus
  // 0.75, 18:00 on 29 December 1899.
  const double whole = std::floor(days);
  qint64 ms = std::llround((days - whole) * 86400000.0);
  qint64 dayCount = static_cast<qint64>(whole);
  // Rounding can reach a full day, which is no valid time; it becomes midnight of the next day.
  if (ms >= 86400000) {
    ms -= 86400000;
    ++dayCount;
  }
  return QDateTime(QDate(1899, 12, 30).addDays(dayCount),
                   QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

// Gives -1 for a missing file or a folder. ExtractParcelFile lets that pass its size test, and the
// read that follows reports the error.
std::int64_t FileSizeOf(const std::string& path) {
  const QFileInfo info(QString::fromStdString(path));
  return info.exists() && info.isFile() ? info.size() : -1;
}

std::string FileCreationTimeText(const std::string& path) {
  const QFileInfo info(QString::fromStdString(path));
  if (!info.exists()) return {};
  QDateTime time = info.birthTime();
  // Not every file system keeps a creation time; the time of the last change stands in for it.
  if (!time.isValid()) time = info.lastModified();
  return DateTimeText(time.toLocalTime());
}

// Adds bits to the third field of the test's first line and writes the text back, all between
// PushLockedFile and PopLockedFile. Bits already set stay, so a second call with the same bits
// changes nothing. A missing file or a failed lock ends it without a message.
void SetTestStatusBits(const std::string& path, std::uint32_t bits) {
  if (!QFileInfo::exists(QString::fromStdString(path))) return;
  if (!PushLockedFile(path)) return;
  std::string text = ReadLockedCrypt();
  // Taken right after the read and handed back to WriteLockedCrypt, so the rewritten test keeps
  // its creator class.
  const int creatorClass = CryptCreatorClass;
  // A test kept as plain text begins with its code but carries no test-form
  // sums: it is changed and written back as the plain text it is, never
  // decoded (which would lose everything after its first line).
  const bool plain = !CryptHeaderValid && GetCryptHeaderVersion(ReadLockedBytes()) >= 0;
  if (plain) text = ReadLockedRaw();
  if (!text.empty()) {
    auto lineEnd = text.find_first_of("\r\n");
    if (lineEnd == std::string::npos) lineEnd = text.size();
    const std::string line = text.substr(0, lineEnd);
    const auto colon = line.find(':');
    const std::string property = line.substr(0, colon);
    // The line has the form property:field,field,status. Fields that are missing stay empty, and
    // the line is rebuilt with both commas.
    std::string fields[3];
    if (colon != std::string::npos) {
      std::size_t start = colon + 1;
      for (int i = 0; i < 3 && start <= line.size(); ++i) {
        const auto comma = line.find(',', start);
        fields[i] = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    }
    std::uint32_t old = 0;
    try {
      std::size_t used = 0;
      old = static_cast<std::uint32_t>(std::stoul(fields[2], &used, 16));
      // stoul stops at the first character that is no hex digit: "12G" uses 2 of 3 characters and
      // so counts as 0. An empty field throws and gives 0 as well.
      if (used != fields[2].size()) old = 0;
    } catch (const std::exception&) {
      old = 0;
    }
    // A status of 0001 with the bits 0x02 becomes 0003, in at least four hex digits.
    const std::string rebuilt =
        property + ":" + fields[0] + "," + fields[1] + "," + Format("%.4X", bits | old);
    // Replaces the first line without its line break, so the rest of the text keeps its bytes.
    text.replace(0, lineEnd, rebuilt);
    if (plain)
      WriteLockedRaw(text);
    else
      WriteLockedCrypt(text, CryptForm::Test, creatorClass);
  }
  PopLockedFile(path);
}

// Writes the header first and then the files from the back of collection.Files, so they lie in the
// parcel in reverse order. Each finished file is taken off that list: after success it is empty,
// after a failure it holds what was not finished. The lines for the user gather in
// collection.Report.
bool WriteParcelFile(const std::string& parcelPath, const std::string& password, ParcelCollection& collection,
                     const ParcelPlace& place) {
  if (collection.Files.empty()) {
    ShowNotice(kNothingToPack);
    return false;
  }
  ParcelProgress progress(place.Owner, "小包ファイルの作成");

  std::string head = GetParcelMagic();
  PutInt(head, static_cast<std::int32_t>(collection.Entries.size()));
  for (const ParcelEntry& e : collection.Entries) {
    head += CodeBytes(e.Code);
    PutText(head, Utf8ToCp932(e.Path));
    // The last two, Reserved and EntryFlags, start as 0; RecordParcelReplacements sets bits in the
    // second later.
    for (const std::int32_t v : {e.Questions, e.Answerable, e.FuriganaFiles, e.PictureFiles, e.SoundFiles,
                                 e.TestStatus, std::int32_t{0}, std::int32_t{0}})
      PutInt(head, v);
  }
  // The kind lies above the lowest four bits: kind 2 gives 32, and readers get it back as (32 >>
  // 4) & 0x0F. It must stay within 0 to 15.
  PutInt(head, collection.Kind * 16);
  PutInt(head, 0);
  PutInt(head, 0);
  PutDouble(head, ParcelTimeOf(place.Clock ? place.Clock() : QDateTime::currentDateTime()));
  // Encoded from the CP932 bytes, the form in which ExtractParcelFile compares the typed password.
  PutText(head, EncodeCryptV1(Utf8ToCp932(password)));
  PutInt(head, static_cast<std::int32_t>(collection.Files.size()));

  // Written under a temporary name beside the target, renamed when complete.
  QSaveFile out(QString::fromStdString(parcelPath));
  // The message is built before the call, so it holds the error of the failed step and not one
  // from cancelling. After cancelWriting the file at parcelPath stays as it was.
  const auto fail = [&](const std::string& what) {
    out.cancelWriting();
    ShowFailure(what);
    return false;
  };
  if (!out.open(QIODevice::WriteOnly)) return fail(MessageText(out.errorString().toStdString(), parcelPath));
  const auto write = [&](std::string_view bytes) {
    return out.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
  };
  if (!write(head)) return fail(MessageText(out.errorString().toStdString(), parcelPath));

  int count = 0;
  while (!collection.Files.empty()) {
    const std::string path = collection.Files.back();
    progress.Title(FileNamePart(path));
    std::string raw;
    if (!ReadWholeFile(place.ProgramFolder + "/" + SlashForm(path), raw)) {
      out.cancelWriting();
      return false;
    }
    // The size is stored as a signed 32-bit number; a larger file would be read back as negative.
    if (raw.size() > 0x7FFFFFF0u) return fail(MessageText("ファイルが大きすぎます。", path));
    std::string block;
    PutInt(block, static_cast<std::int32_t>(raw.size()));
    block += LzssCompress(raw, progress.Codec());
    progress.CodecDone();
    std::string record;
    PutText(record, Utf8ToCp932(path));
    // Counts the size field and the compressed data together, which is why ReadStoredFiles takes 4
    // off again.
    PutInt(record, static_cast<std::int32_t>(block.size()));
    if (!write(record) || !write(block))
      return fail(MessageText(out.errorString().toStdString(), parcelPath));

    const QString qpath = QString::fromStdString(path);
    // Finds the entry this file belongs to, ignoring case as Windows paths do. A file without an
    // entry, such as a picture packed along, is stored all the same but gives no line in the
    // report.
    for (const ParcelEntry& e : collection.Entries) {
      if (QString::compare(QString::fromStdString(e.Path), qpath, Qt::CaseInsensitive) != 0) continue;
      std::string line = "〓" + std::to_string(++count) + "〓 " + e.Path;
      const int kind = collection.Kind;
      if (kind == kParcelTests || kind == kParcelWorkTests || kind == kParcelScratchPages)
        line += "\r\n" +
                Format("●問題数=全%d, 回答%d  ●素材ファイル（画像=%d, 音声=%d, ふりがな=%d） ●Status=%.4x",
                       e.Questions, e.Answerable, e.PictureFiles, e.SoundFiles, e.FuriganaFiles,
                       static_cast<unsigned>(e.TestStatus));
      else if (kind == kParcelMaps)
        line += "\r\n" + Format("●地図画像=%d  ●旅行地+宝物画像=%d", e.Questions, e.PictureFiles);
      collection.Report.push_back(line);
      break;
    }
    collection.Files.pop_back();
  }
  // Only here does the new parcel take the place of an older file with that name.
  if (!out.commit()) {
    ShowFailure(MessageText(out.errorString().toStdString(), parcelPath));
    return false;
  }
  // Done after the commit, so a failed run leaves the tests unmarked. The copies inside the parcel
  // were read earlier and do not carry this bit from the present run.
  if (collection.Kind == kParcelTests)
    for (const ParcelEntry& e : collection.Entries)
      SetTestStatusBits(place.ProgramFolder + "/" + SlashForm(e.Path), kTestPackedBit);
  return true;
}

// Works in stages: parse and check all paths and sizes, compare the password, ask for disk space,
// expand each file once as a trial, and only then write. Damage that the checks or the trial find
// thus leaves the staging folder untouched. If writing fails midway, the files already finished
// remain on the disk and are listed in staged.
bool ExtractParcelFile(const std::string& parcelPath, const std::string& typedPassword,
                       const ParcelPlace& place, std::string& note, std::vector<std::string>* staged) {
  note.clear();
  const std::int64_t parcelBytes = FileSizeOf(parcelPath);
  if (parcelBytes > kMostParcelBytes) {
    ShowNotice(kBadParcel);
    return false;
  }
  // Must live until the last file is staged, because the stored files point into it.
  std::string bytes;
  if (!ReadWholeFile(parcelPath, bytes)) return false;

  // The folder test compares absolute paths: a folder given relative to the
  // working folder is made absolute first.
  const std::string parcelFolder =
      QDir::cleanPath(QDir(QString::fromStdString(ParcelFolderOf(place))).absolutePath()).toStdString();
  const auto stagedPathOf = [&](const std::string& path) { return parcelFolder + "/" + SlashForm(path); };
  // Two tests: the first looks at the text of the path, the second at whether the full path lies
  // inside the staging folder.
  const auto safe = [&](const std::string& path) {
    return IsSafeParcelPath(path) && IsPathInFolder(parcelFolder, stagedPathOf(path), false);
  };

  Header header;
  std::vector<StoredFile> files;
  std::int64_t stagedBytes = 0;
  try {
    Cursor in(bytes);
    header = ReadHeader(in);
    files = ReadStoredFiles(in);
    for (const ParcelEntry& e : header.Entries)
      if (!safe(e.Path)) throw ParcelDamaged();
    for (const StoredFile& f : files) {
      if (!safe(f.Path)) throw ParcelDamaged();
      if (f.RawSize > kMostStoredFileBytes) throw ParcelDamaged();
      // Each size is at least 0 and at most 256 MiB by now, so the 64-bit sum can neither shrink
      // nor overflow.
      stagedBytes += f.RawSize;
    }
    if (stagedBytes > kMostStagedBytes) throw ParcelDamaged();
  } catch (const ParcelDamaged&) {
    ShowNotice(kBadParcel);
    return false;
  }

  const std::string stored = DecodeCryptV1(header.Password);
  // An empty stored password means none was set, and what the user typed is then not looked at.
  if (!stored.empty() && stored != Utf8ToCp932(typedPassword)) {
    ShowNotice(kWrongPassword);
    return false;
  }

  // The staged files must fit on the disk before the first is written.
  const QStorageInfo disk(ExistingFolderOf(QString::fromStdString(parcelFolder)));
  // A disk that cannot tell its free space is not held against the parcel. Otherwise 100 MiB of
  // files ask for 116 MiB free.
  if (disk.isValid() && disk.isReady() && disk.bytesAvailable() >= 0 &&
      disk.bytesAvailable() < stagedBytes + kStagingReserveBytes) {
    ShowFailure(MessageText(SystemErrorText(ENOSPC), parcelFolder));
    return false;
  }

  {
    ParcelProgress progress(place.Owner, "小包ファイルの取り込み");
    // Every stored file must expand to exactly its size before one is staged.
    // The check expands into nothing and the staging straight into the file,
    // so no stored file is ever held in memory whole.
    for (const StoredFile& f : files) {
      progress.Title(FileNamePart(f.Path));
      DiscardingDevice nowhere;
      const bool whole = ExpandStoredFile(f.Data, f.RawSize, nowhere, progress.Codec());
      progress.CodecDone();
      if (!whole) {
        ShowNotice(kBadParcel);
        return false;
      }
    }

    for (const StoredFile& f : files) {
      const std::string target = stagedPathOf(f.Path);
      const QFileInfo info(QString::fromStdString(target));
      // The place is tested a second time, now that the folders on the way to it exist.
      if (!QDir().mkpath(info.absolutePath()) || !IsPathInFolder(parcelFolder, target, false)) {
        ShowFailure(MessageText("フォルダを作成できません。", target));
        return false;
      }
      progress.Title(FileNamePart(f.Path));
      QFile file(info.filePath());
      // The flush belongs to the test: data can wait in the buffer, and a full disk may show only
      // when it is written out.
      const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                           ExpandStoredFile(f.Data, f.RawSize, file, progress.Codec()) && file.flush();
      progress.CodecDone();
      if (!written) {
        ShowFailure(MessageText(file.errorString().toStdString(), target));
        return false;
      }
      // Closed before the status and code patches below open the same file again.
      file.close();
      // Given relative to the program folder and with slashes, unlike the paths inside the parcel.
      if (staged) staged->push_back(std::string(kParcelStagingFolder) + "/" + SlashForm(f.Path));
    }
  }

  const bool downloaded = (header.Flags & kParcelDownloaded) != 0;
  // Applies to parcels of finished tests alone; other kinds are staged without a change. A parcel
  // marked by MarkParcelDownloaded gives both bits, 0x01 | 0x02 = 0x03.
  if (((header.Flags >> 4) & 0x0F) == kParcelTests)
    for (const ParcelEntry& e : header.Entries)
      SetTestStatusBits(stagedPathOf(e.Path),
                        downloaded ? (kTestImportedBit | kTestDownloadedBit) : kTestImportedBit);

  bool anyReplacement = false;
  for (const ParcelEntry& e : header.Entries) anyReplacement |= (e.EntryFlags & kEntryReplaces) != 0;
  if (anyReplacement) {
    // Stays empty unless an entry carries kEntryReplaces, so the caller can tell from note whether
    // there is something to show.
    note =
        "※以下の差し替えテストがあります。\r\n差し替えテストの名前が古いテストとはちがうため，上書きはしていません。\r\n"
        "そのため，古いテストがまだ残っているので，［テストコード重複］ページで，\r\n削除しておくことをお薦めします。\r\n";
    for (const ParcelEntry& e : header.Entries) {
      if ((e.EntryFlags & kEntryReplaces) == 0) continue;
      const std::string target = stagedPathOf(e.Path);
      if (!QFileInfo::exists(QString::fromStdString(target))) continue;
      if (!PushLockedFile(target)) break;
      // Turned into CP932 because the code is measured in bytes there, as in the parcel.
      std::string text = Utf8ToCp932(ReadLockedCrypt());
      const int creatorClass = CryptCreatorClass;
      auto lineEnd = text.find_first_of("\r\n");
      if (lineEnd == std::string::npos) lineEnd = text.size();
      // The entry's code, set by RecordParcelReplacements, takes the place of the one at the start
      // of the test. The smaller of the two lengths keeps a short first line from losing its line
      // break.
      text.replace(0, std::min<std::size_t>(kParcelCodeLength, lineEnd), CodeBytes(e.Code));
      WriteLockedCrypt(Cp932ToUtf8(text), CryptForm::Test, creatorClass);
      PopLockedFile(target);
      note += "\r\n" + e.Path;
    }
  }
  return true;
}

// Mode 1 gives one raw row per entry, other modes a heading and readable lines. Only the header is
// parsed, so a parcel with damaged stored files can still be listed.
bool ListParcelContents(int mode, const std::string& parcelPath, std::vector<std::string>& list,
                        bool& passwordRequired, std::int32_t& flags) {
  std::string bytes;
  Header header;
  list.clear();
  try {
    QFile file(QString::fromStdString(parcelPath));
    // A file that cannot be opened or is too large is treated like damage, so the user sees the
    // same message for each.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMostParcelBytes) throw ParcelDamaged();
    bytes.resize(static_cast<std::size_t>(file.size()));
    const qint64 got = bytes.empty() ? 0 : file.read(bytes.data(), static_cast<qint64>(bytes.size()));
    if (got < 0) throw ParcelDamaged();
    bytes.resize(static_cast<std::size_t>(got));
    Cursor in(bytes);
    header = ReadHeader(in);
  } catch (const ParcelDamaged&) {
    ShowNotice(kBadParcel);
    return false;
  }
  // Nine TAB fields per entry. The entry flags come before the test status here, the other way
  // round than in the parcel.
  for (const ParcelEntry& e : header.Entries)
    list.push_back(e.Code + "\t" + e.Path + "\t" + std::to_string(e.Questions) + "\t" +
                   std::to_string(e.Answerable) + "\t" + std::to_string(e.FuriganaFiles) + "\t" +
                   std::to_string(e.PictureFiles) + "\t" + std::to_string(e.SoundFiles) + "\t" +
                   Hex4(e.EntryFlags) + "\t" + Hex4(e.TestStatus));
  flags = header.Flags;
  // Judged from the length of the encoded form: more than one block means a password was set.
  // Nothing is decoded for it.
  passwordRequired = header.Password.size() > kCryptBlockLength;
  if (mode == 1) return true;

  const int kind = (header.Flags >> 4) & 0x0F;
  const bool tests = kind == kParcelTests || kind == kParcelWorkTests || kind == kParcelScratchPages;
  for (std::size_t i = 0; i < header.Entries.size(); ++i) {
    const ParcelEntry& e = header.Entries[i];
    const std::string name = FileNamePart(e.Path);
    const int number = static_cast<int>(i + 1);
    std::string line = "〓" + std::to_string(number) + "〓 \"" + name + "\"";
    if (tests)
      line += "\r\n●問題数=全" + std::to_string(e.Questions) + ", 回答" + std::to_string(e.Answerable) +
              "　●素材ファイル数（画像=" + std::to_string(e.PictureFiles) +
              ", 音声=" + std::to_string(e.SoundFiles) + ", ふりがな=" + std::to_string(e.FuriganaFiles) +
              "）　●Status=" + Hex4(e.TestStatus);
    else if (kind == kParcelMaps)
      line += "\r\n●画像数（地図=" + std::to_string(e.Questions) +
              ", 旅行地+宝物=" + std::to_string(e.PictureFiles) + ")";
    // The raw row is overwritten in place; the list has exactly one row per entry, so the indexes
    // agree.
    list[i] = line;
  }
  const std::string parcelName = QFileInfo(QString::fromStdString(parcelPath)).fileName().toStdString();
  const char* counted = tests ? "テスト数" : kind == kParcelMaps ? "マップファイル数" : "ファイル数";
  const std::string title = "小包ファイル \"" + parcelName + "\" の内容 （" + counted + "=" +
                            std::to_string(header.Entries.size()) + "）";
  // The folder of the last entry is shown for the whole parcel.
  const std::string folder = header.Entries.empty() ? std::string() : FolderPart(header.Entries.back().Path);
  std::vector<std::string> top{
      title,
      "\r\n作成日時： " + DateTimeText(ParcelTimeToDateTime(header.Created)) + "\r\n保存日時： " +
          FileCreationTimeText(parcelPath),
      "ﾌｧｲﾙｻｲｽﾞ： " + Thousands(FileSizeOf(parcelPath)) + " ﾊﾞｲﾄ",
      passwordRequired ? "パスワード： 必要" : "パスワード： なし",
      "",
      "取り込みフォルダ： \"" + folder + "\"",
      "",
  };
  // Seven items go in front, so the line of entry i ends up at index i + 7. Some of them hold line
  // breaks of their own.
  list.insert(list.begin(), top.begin(), top.end());
  return true;
}

namespace {

// Opens a parcel for the in-place patches and finds its entries and flags.
struct PatchPlan {
  // The offsets count from the start of the file, and index i is the same entry in all three
  // lists.
  std::vector<std::size_t> EntryOffsets;
  std::vector<std::size_t> EntryFlagOffsets;
  std::size_t FlagsOffset = 0;
  std::int32_t Flags = 0;
  std::vector<std::int32_t> EntryFlags;
};

// On success the file stays open for reading and writing, and the caller patches it through
// WriteAt. The header is parsed in full first, so a damaged parcel is left unchanged.
bool PlanPatch(QFile& file, const std::string& path, PatchPlan& plan) {
  file.setFileName(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadWrite)) {
    ShowFailure(MessageText(file.errorString().toStdString(), path));
    return false;
  }
  const QByteArray all = file.readAll();
  try {
    Cursor in(std::string_view(all.constData(), static_cast<std::size_t>(all.size())));
    const Header header = ReadHeader(in);
    plan.EntryOffsets = header.EntryOffsets;
    for (std::size_t i = 0; i < header.Entries.size(); ++i) {
      // Equals the length stored in the parcel, because PathText refuses a path that does not come
      // back as the same bytes.
      const std::size_t pathBytes = Utf8ToCp932(header.Entries[i].Path).size();
      // Skips the code, the path's length and the path, then seven numbers of 4 bytes (questions
      // to Reserved), which makes 28.
      plan.EntryFlagOffsets.push_back(header.EntryOffsets[i] + kParcelCodeLength + 4 + pathBytes + 28);
      plan.EntryFlags.push_back(header.Entries[i].EntryFlags);
    }
    plan.FlagsOffset = header.FlagsOffset;
    plan.Flags = header.Flags;
  } catch (const ParcelDamaged&) {
    ShowNotice(kBadParcel);
    return false;
  }
  return true;
}

// Overwrites without moving what follows, so the new bytes must be as long as the field they
// replace.
bool WriteAt(QFile& file, const std::string& path, std::size_t offset, std::string_view bytes) {
  if (!file.seek(static_cast<qint64>(offset)) ||
      file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
    ShowFailure(MessageText(file.errorString().toStdString(), path));
    return false;
  }
  return true;
}

bool WriteIntAt(QFile& file, const std::string& path, std::size_t offset, std::int32_t value) {
  std::string bytes;
  PutInt(bytes, value);
  return WriteAt(file, path, offset, bytes);
}

}  // namespace

bool MarkParcelDownloaded(const std::string& parcelPath) {
  QFile file;
  PatchPlan plan;
  if (!PlanPatch(file, parcelPath, plan)) return false;
  // The flag is added to those read, so the kind and other flags stay and a second call changes
  // nothing. The flush lets a late write error count as failure.
  return WriteIntAt(file, parcelPath, plan.FlagsOffset, plan.Flags | kParcelDownloaded) && file.flush();
}

// The confirmations stand in the order of the entries: an empty one leaves its entry alone, and
// surplus ones are ignored. ExtractParcelFile later reads the new code and kEntryReplaces from
// here.
bool RecordParcelReplacements(const std::string& parcelPath, const std::vector<std::string>& confirmations) {
  QFile file;
  PatchPlan plan;
  if (!PlanPatch(file, parcelPath, plan)) return false;
  for (std::size_t i = 0; i < plan.EntryOffsets.size() && i < confirmations.size(); ++i) {
    if (confirmations[i].empty()) continue;
    if (!WriteAt(file, parcelPath, plan.EntryOffsets[i], CodeBytes(confirmations[i])) ||
        !WriteIntAt(file, parcelPath, plan.EntryFlagOffsets[i], plan.EntryFlags[i] | kEntryReplaces))
      return false;
  }
  // Written last, so a parcel whose entries could not all be patched does not get the flag from
  // this run.
  return WriteIntAt(file, parcelPath, plan.FlagsOffset, plan.Flags | kParcelUploaded) && file.flush();
}

}  // namespace pm
