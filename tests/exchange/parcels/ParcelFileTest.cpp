// Parcel files: the bytes written, the listings, extraction with its
// password and status bits, the in-place patches, and the refusal of damaged
// and hostile parcels.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

#include "exchange/parcels/ParcelFile.h"
#include "foundation/compress/TgsLZSSCompress.h"
#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "support/TestSupport.h"

namespace {

using namespace pm;
using pm::test::ReadBytes;
using pm::test::WriteBytes;

// Both codes have 40 characters, the fixed width of the code in a parcel entry, which carries no
// length of its own.
const std::string kCode1 = "2001234567890123456789012345678901234567";
const std::string kCode2 = "2009876543210987654321098765432109876543";

// Reads the little-endian fields of a parcel as the tests check them.
struct Reader {
  // A reference, so the bytes must outlive the reader.
  const std::string& b;
  // The read position. When it equals the size of the bytes at the end, nothing was left unread.
  std::size_t p = 0;
  // Builds the value from the highest byte down, so the result does not depend on the machine: 10
  // 00 00 00 gives 0x10. Reading past the end throws, through at().
  std::int32_t Int() {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
      v = (v << 8) | static_cast<std::uint8_t>(b.at(p + static_cast<std::size_t>(i)));
    p += 4;
    return static_cast<std::int32_t>(v);
  }
  // substr shortens its result at the end of the bytes, so the size check is what reports a parcel
  // that is too short.
  std::string Take(std::size_t n) {
    std::string s = b.substr(p, n);
    EXPECT_EQ(s.size(), n);
    p += n;
    return s;
  }
  // Copies the eight bytes as they stand, so unlike Int it relies on a machine that stores doubles
  // in the parcel's byte order.
  double Double() {
    std::string s = Take(8);
    double d;
    std::memcpy(&d, s.data(), 8);
    return d;
  }
};

// Hand-made parcel bytes, for the hostile corpus.
struct RawParcel {
  struct Entry {
    std::string path;  // CP932 bytes
    std::int32_t flags = 0;
    std::string code = std::string(40, '1');
  };
  // Each optional left empty is worked out from the real path and data. One that is set is written
  // instead, so a field can contradict the bytes that follow it.
  struct File {
    std::string path;  // CP932 bytes
    std::string data;
    std::optional<std::int32_t> k, rawSize, pathLength;
    // Takes the place of the LZSS code of data, for damaged code or code that is made up
    // separately.
    std::optional<std::string> compressed;
  };
  std::string magic = "pelmora2";
  // The entry count, the file count and the length of the encoded password; when set, they replace
  // the true numbers in the same way.
  std::optional<std::int32_t> n, m, passwordLength;
  // The same value that WriteParcelFile stores for a parcel of tests.
  std::int32_t flags = 0x10;
  std::vector<Entry> entries;
  std::vector<File> files;
  std::string password;

  // Writes the lowest byte first. The unsigned cast gives negative numbers their two's complement
  // bytes, so -1 becomes FF FF FF FF.
  static void Int(std::string& out, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
      out.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
  }
  // Writes the parts in the order the reader expects: magic, entries, flags and time, password,
  // stored files. The counts and lengths come straight before what they describe, so one false
  // number shifts all that is read after it.
  std::string Bytes() const {
    std::string out = magic;
    Int(out, n.value_or(static_cast<std::int32_t>(entries.size())));
    for (const Entry& e : entries) {
      out += e.code;
      Int(out, static_cast<std::int32_t>(e.path.size()));
      out += e.path;
      // Seven numbers and the flags make the 32 bytes after an entry's path, with the flags at
      // offset 28. PatchesChangeOnlyTheirBytes relies on the same offsets.
      for (int i = 0; i < 7; ++i) Int(out, 0);
      Int(out, e.flags);
    }
    Int(out, flags);
    Int(out, 0);
    Int(out, 0);
    // The creation time, a double of zero.
    out += std::string(8, '\0');
    const std::string pw = EncodeCryptV1(password);
    Int(out, passwordLength.value_or(static_cast<std::int32_t>(pw.size())));
    out += pw;
    Int(out, m.value_or(static_cast<std::int32_t>(files.size())));
    for (const File& f : files) {
      Int(out, f.pathLength.value_or(static_cast<std::int32_t>(f.path.size())));
      out += f.path;
      const std::string data = f.compressed.value_or(LzssCompress(f.data));
      // K counts the four bytes of the raw size as well as the code, so a K below 4 cannot be
      // right.
      Int(out, f.k.value_or(static_cast<std::int32_t>(data.size() + 4)));
      Int(out, f.rawSize.value_or(static_cast<std::int32_t>(f.data.size())));
      out += data;
    }
    return out;
  }
};

// Parcels hold their paths in CP932, while the literals here are UTF-8.
std::string Sjis(const std::string& utf8) { return Utf8ToCp932(utf8); }

// Gives each test its own temporary folder with a program folder and a folder beside it, a clock
// that stands still and a hook on the messages.
class ParcelFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    DataStore().MarkerCheckOff = true;
    program_ = root_.path().toStdString() + "/program";
    // Lies next to the program folder as the target for paths and links that lead out; the hostile
    // tests check that nothing new arrives in it.
    outside_ = root_.path().toStdString() + "/outside";
    QDir().mkpath(QString::fromStdString(program_));
    QDir().mkpath(QString::fromStdString(outside_));
    place_.ProgramFolder = program_;
    // The fixed time lets tests compare the time in the parcel and the date in the listing
    // exactly.
    place_.Clock = [] { return QDateTime(QDate(2026, 12, 14), QTime(9, 30, 15)); };
  }

  // Turns a parcel path into a path on disk. Replacing single bytes works because the text is
  // UTF-8; in CP932 the backslash byte can also be the second half of a character.
  std::string P(const std::string& relative) const {
    std::string s = relative;
    for (char& c : s)
      if (c == '\\') c = '/';
    return program_ + "/" + s;
  }
  void Put(const std::string& relative, const std::string& bytes) {
    QDir().mkpath(QFileInfo(QString::fromStdString(P(relative))).absolutePath());
    WriteBytes(P(relative), bytes);
  }
  // A test file in the test form with the given counts part.
  void PutTest(const std::string& relative, const std::string& code, const std::string& counts) {
    QDir().mkpath(QFileInfo(QString::fromStdString(P(relative))).absolutePath());
    ASSERT_TRUE(WriteCryptFile(P(relative), code + ",00,x,1,0,0,0,0,0,0,0:" + counts + "\r\nQ1\r\nQ2\r\n",
                               CryptForm::Test, 1));
  }
  // Without a line break find gives npos, and the whole text comes back.
  std::string FirstLine(const std::string& path) {
    const std::string text = ReadCryptFile(path);
    return text.substr(0, text.find("\r\n"));
  }
  // Every file below a folder (relative names), links included.
  static std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> out;
    QDir dir(QString::fromStdString(folder));
    // QDir::System is needed to list links whose target does not exist. A folder that is missing
    // yields an empty list, so an empty result also covers "never created".
    for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
      // A link to a folder is reported by its name and not entered, so files behind it do not
      // count as staged.
      if (info.isDir() && !info.isSymLink()) {
        for (const std::string& s : FilesBelow(info.filePath().toStdString()))
          out.push_back(info.fileName().toStdString() + "/" + s);
      } else {
        out.push_back(info.fileName().toStdString());
      }
    }
    return out;
  }

  // One test with two pictures, collected test first.
  ParcelCollection OneTestTwoPictures() {
    // The counts part holds the questions, the answerable ones and the status in hexadecimal. The
    // entry below repeats these numbers and must agree with them.
    PutTest("テスト\\算数\\たし算.txt", kCode1, "12,10,0010");
    Put("テスト素材\\りんご.png", std::string(3000, 'a') + "apple");
    Put("テスト素材\\みかん.png", "orange orange orange orange");
    ParcelCollection c;
    c.Kind = kParcelTests;
    ParcelEntry e;
    e.Code = kCode1;
    e.Path = "テスト\\算数\\たし算.txt";
    e.Questions = 12;
    e.Answerable = 10;
    e.PictureFiles = 2;
    e.TestStatus = 0x10;
    c.Entries.push_back(e);
    c.Files = {"テスト\\算数\\たし算.txt", "テスト素材\\りんご.png", "テスト素材\\みかん.png"};
    return c;
  }

  QTemporaryDir root_;
  std::string program_, outside_;
  ParcelPlace place_;
  // Keeps the messages that the code shows, so a test can ask for one with saw and clear them
  // between cases.
  MessageTestHook hook_;
};

TEST_F(ParcelFileTest, WritesTheLayoutWithStoredFilesInReverseOrder) {
  ParcelCollection c = OneTestTwoPictures();
  // Copied because WriteParcelFile empties the list of files.
  const std::vector<std::string> collected = c.Files;
  std::vector<std::string> raws;
  // Read before packing, since packing changes the status in the source test. The comparison with
  // the stored files below holds only for these earlier bytes.
  for (const std::string& f : collected) raws.push_back(ReadBytes(P(f)));
  const std::string parcel = program_ + "/a.clz";
  ASSERT_TRUE(WriteParcelFile(parcel, "", c, place_));
  EXPECT_TRUE(c.Files.empty());
  ASSERT_EQ(c.Report.size(), 1u);
  // The test was collected first, stored last, and still numbered 1.
  EXPECT_EQ(
      c.Report[0],
      "〓1〓 テスト\\算数\\たし算.txt\r\n●問題数=全12, 回答10  ●素材ファイル（画像=2, 音声=0, ふりがな=0） ●Status=0010");

  const std::string b = ReadBytes(parcel);
  Reader r{b};
  EXPECT_EQ(r.Take(8), "pelmora2");
  ASSERT_EQ(r.Int(), 1);
  EXPECT_EQ(r.Take(40), kCode1);
  const std::int32_t pathLength = r.Int();
  EXPECT_EQ(r.Take(static_cast<std::size_t>(pathLength)), Sjis("テスト\\算数\\たし算.txt"));
  std::vector<std::int32_t> numbers;
  // In order: questions, answerable, reading aids, pictures, sounds, status, a zero and the
  // entry's own flags.
  for (int i = 0; i < 8; ++i) numbers.push_back(r.Int());
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{12, 10, 0, 2, 0, 0x10, 0, 0}));
  EXPECT_EQ(r.Int(), 0x10);
  EXPECT_EQ(r.Int(), 0);
  EXPECT_EQ(r.Int(), 0);
  // 2026-12-14 09:30:15 as days since 1899-12-30.
  EXPECT_NEAR(r.Double(), 46370.0 + (9 * 3600 + 30 * 60 + 15) / 86400.0, 1e-9);
  const std::int32_t passwordLength = r.Int();
  // Even an empty password takes 199 encoded bytes, so a reader has to decode the field to learn
  // that no password is set.
  EXPECT_EQ(passwordLength, 199);
  EXPECT_EQ(DecodeCryptV1(r.Take(199)), "");
  ASSERT_EQ(r.Int(), 3);
  // Runs backwards through the collected names, because the last file collected is stored first.
  for (int i = 2; i >= 0; --i) {
    const std::int32_t len = r.Int();
    EXPECT_EQ(r.Take(static_cast<std::size_t>(len)), Sjis(collected[static_cast<std::size_t>(i)]));
    const std::int32_t k = r.Int();
    const std::int32_t rawSize = r.Int();
    EXPECT_EQ(rawSize, static_cast<std::int32_t>(raws[static_cast<std::size_t>(i)].size()));
    // K includes the raw size that was just read, so the code itself is four bytes shorter.
    EXPECT_EQ(r.Take(static_cast<std::size_t>(k) - 4), LzssCompress(raws[static_cast<std::size_t>(i)]));
  }
  EXPECT_EQ(r.p, b.size());
  // The source test is marked as packed.
  EXPECT_EQ(FirstLine(P("テスト\\算数\\たし算.txt")), kCode1 + ",00,x,1,0,0,0,0,0,0,0:12,10,0014");
}

TEST_F(ParcelFileTest, ReportLinesFollowTheKind) {
  // The kind decides which numbers the report shows. For maps the question count serves as the
  // number of map pictures; plain pictures and sounds get the path alone.
  struct Case {
    int kind;
    std::string expected;
  } cases[] = {
      {kParcelMaps, "〓1〓 画像と音声\\マップファイル\\m.map\r\n●地図画像=1  ●旅行地+宝物画像=4"},
      {kParcelPicturesAndSounds, "〓1〓 画像と音声\\マップファイル\\m.map"},
      {kParcelWorkTests,
       "〓1〓 画像と音声\\マップファイル\\m.map\r\n●問題数=全1, 回答0  ●素材ファイル（画像=4, 音声=2, ふりがな=1） ●Status=00ab"},
  };
  Put("画像と音声\\マップファイル\\m.map", "map");
  for (const Case& k : cases) {
    ParcelCollection c;
    c.Kind = k.kind;
    c.Entries.push_back({"03200X", "画像と音声\\マップファイル\\M.MAP", 1, 0, 1, 4, 2, 0xAB, 0, 0});
    c.Files = {"画像と音声\\マップファイル\\m.map"};
    ASSERT_TRUE(WriteParcelFile(program_ + "/k.clz", "", c, place_));
    // Paths match without regard to case; the report names the entry's path.
    ASSERT_EQ(c.Report.size(), 1u);
    std::string expected = k.expected;
    // The expected texts carry the file's lower-case name, while the entry spells it M.MAP.
    expected.replace(expected.find("m.map"), 5, "M.MAP");
    EXPECT_EQ(c.Report[0], expected) << k.kind;
  }
}

TEST_F(ParcelFileTest, EmptyListAndUnreadableSourceLeaveNoParcel) {
  const std::string parcel = program_ + "/x.clz";
  ParcelCollection empty;
  EXPECT_FALSE(WriteParcelFile(parcel, "", empty, place_));
  EXPECT_TRUE(hook_.saw("小包ファイルにするファイルがありません。"));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(parcel)));

  // An earlier parcel of that name survives a failed write whole.
  WriteBytes(parcel, "old parcel");
  ParcelCollection c = OneTestTwoPictures();
  // Files are stored in reverse, so the missing one at the front is the last to be stored, after
  // sound ones.
  c.Files.insert(c.Files.begin(), "テスト素材\\ない.png");
  EXPECT_FALSE(WriteParcelFile(parcel, "", c, place_));
  EXPECT_EQ(ReadBytes(parcel), "old parcel");
  // The old parcel is the only file there, so the failed write left no partial file behind.
  EXPECT_EQ(QDir(QString::fromStdString(program_)).entryList(QDir::Files), QStringList{"x.clz"});
}

TEST_F(ParcelFileTest, ListsRawLinesAndTheUserText) {
  ParcelCollection c = OneTestTwoPictures();
  // Counts of -1 are legal and appear as -1 in both listings.
  c.Entries.push_back({kCode2, "テスト\\国語\\かん字.txt", -1, -1, 1, 0, 3, 0, 0, 0});
  Put("テスト\\国語\\かん字.txt", "k");
  c.Files.push_back("テスト\\国語\\かん字.txt");
  const std::string parcel = program_ + "/list.clz";
  ASSERT_TRUE(WriteParcelFile(parcel, "ひみつ", c, place_));

  std::vector<std::string> list;
  bool passwordRequired = false;
  std::int32_t flags = -1;
  // A first argument of 1 asks for raw lines with tabs between the fields, 0 for the text shown to
  // the user. In the raw lines the status is the last column, although the parcel stores it ahead
  // of the flags.
  ASSERT_TRUE(ListParcelContents(1, parcel, list, passwordRequired, flags));
  EXPECT_EQ(list, (std::vector<std::string>{
                      kCode1 + "\tテスト\\算数\\たし算.txt\t12\t10\t0\t2\t0\t0000\t0010",
                      kCode2 + "\tテスト\\国語\\かん字.txt\t-1\t-1\t1\t0\t3\t0000\t0000",
                  }));
  EXPECT_TRUE(passwordRequired);
  EXPECT_EQ(flags, 0x10);

  ASSERT_TRUE(ListParcelContents(0, parcel, list, passwordRequired, flags));
  // Two raw lines were in the list before this call. Nine now, and not eleven, shows that the
  // listing replaces what it finds.
  ASSERT_EQ(list.size(), 9u);
  EXPECT_EQ(list[0], "小包ファイル \"list.clz\" の内容 （テスト数=2）");
  EXPECT_EQ(list[1], "\r\n作成日時： 2026/12/14 09:30:15\r\n保存日時： " + FileCreationTimeText(parcel));
  EXPECT_EQ(list[2], "ﾌｧｲﾙｻｲｽﾞ： " +
                         QLocale::c().toString(static_cast<qlonglong>(FileSizeOf(parcel))).toStdString() +
                         " ﾊﾞｲﾄ");
  EXPECT_EQ(list[3], "パスワード： 必要");
  EXPECT_EQ(list[4], "");
  // One folder is named for the whole parcel, here that of the second entry, although the first
  // test lies in 算数.
  EXPECT_EQ(list[5], "取り込みフォルダ： \"テスト\\国語\"");
  EXPECT_EQ(list[6], "");
  EXPECT_EQ(
      list[7],
      "〓1〓 \"たし算.txt\"\r\n●問題数=全12, 回答10　●素材ファイル数（画像=2, 音声=0, ふりがな=0）　●Status=0010");
  EXPECT_EQ(
      list[8],
      "〓2〓 \"かん字.txt\"\r\n●問題数=全-1, 回答-1　●素材ファイル数（画像=0, 音声=3, ふりがな=1）　●Status=0000");
  EXPECT_FALSE(FileCreationTimeText(parcel).empty());
  // A missing file gives an empty time and a size of -1 rather than an error.
  EXPECT_EQ(FileCreationTimeText(program_ + "/none"), "");
  EXPECT_EQ(FileSizeOf(program_ + "/none"), -1);
}

TEST_F(ParcelFileTest, ListingTitlesAndLinesOfMapsAndPictures) {
  Put("画像と音声\\マップファイル\\m.map", "map");
  // Maps show the question count as map pictures and the picture count as the rest. Scratch pages
  // are counted and described like tests.
  struct Case {
    int kind;
    std::string title, line;
  } cases[] = {
      {kParcelMaps, "小包ファイル \"m.clz\" の内容 （マップファイル数=1）",
       "〓1〓 \"m.map\"\r\n●画像数（地図=1, 旅行地+宝物=5)"},
      {kParcelPicturesAndSounds, "小包ファイル \"m.clz\" の内容 （ファイル数=1）", "〓1〓 \"m.map\""},
      {kParcelScratchPages, "小包ファイル \"m.clz\" の内容 （テスト数=1）",
       "〓1〓 \"m.map\"\r\n●問題数=全1, 回答0　●素材ファイル数（画像=5, 音声=0, ふりがな=0）　●Status=0000"},
  };
  for (const Case& k : cases) {
    ParcelCollection c;
    c.Kind = k.kind;
    c.Entries.push_back(
        {ScratchPageEntryCode(), "画像と音声\\マップファイル\\m.map", 1, 0, 0, 5, 0, 0, 0, 0});
    c.Files = {"画像と音声\\マップファイル\\m.map"};
    ASSERT_TRUE(WriteParcelFile(program_ + "/m.clz", "", c, place_));
    std::vector<std::string> list;
    // Starts as true, so the check for false proves that the call sets it.
    bool passwordRequired = true;
    std::int32_t flags = 0;
    ASSERT_TRUE(ListParcelContents(0, program_ + "/m.clz", list, passwordRequired, flags));
    EXPECT_EQ(list.front(), k.title);
    EXPECT_EQ(list[3], "パスワード： なし");
    EXPECT_EQ(list.back(), k.line);
    EXPECT_FALSE(passwordRequired);
  }
}

TEST_F(ParcelFileTest, PasswordIsComparedExactlyAndNoneLetsAnyPass) {
  ParcelCollection c = OneTestTwoPictures();
  ASSERT_TRUE(WriteParcelFile(program_ + "/open.clz", "", c, place_));
  std::string note;
  for (const std::string typed : {"", "anything"}) {
    EXPECT_TRUE(ExtractParcelFile(program_ + "/open.clz", typed, place_, note)) << typed;
  }
  // Collected anew, because the first write emptied the list of files and marked the source test
  // as packed.
  c = OneTestTwoPictures();
  ASSERT_TRUE(WriteParcelFile(program_ + "/locked.clz", "Abc", c, place_));
  // Removes what the open parcel staged; otherwise the check that no staging folder exists could
  // not hold.
  QDir(QString::fromStdString(program_ + "/小包ファイル")).removeRecursively();
  // Nothing typed, other letter case and a trailing blank are all wrong: the password is neither
  // folded nor trimmed.
  for (const std::string typed : {"", "abc", "Abc "}) {
    hook_.clear();
    EXPECT_FALSE(ExtractParcelFile(program_ + "/locked.clz", typed, place_, note)) << typed;
    EXPECT_TRUE(hook_.saw("小包パスワードがまちがっています。"));
    // The password is checked before the staging folder is even created.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(program_ + "/小包ファイル")));
  }
  EXPECT_TRUE(ExtractParcelFile(program_ + "/locked.clz", "Abc", place_, note));
}

TEST_F(ParcelFileTest, ExtractsByteForByteAndSetsTestStatusBits) {
  // Pictures and maps come back exactly as packed.
  const std::string picture = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(10000, '\x07') + "end";
  Put("画像と音声\\絵.png", picture);
  Put("画像と音声\\マップファイル\\m.map", "map data\r\n");
  for (const int kind : {kParcelMaps, kParcelPicturesAndSounds}) {
    ParcelCollection c;
    c.Kind = kind;
    c.Entries.push_back({"03200Y", "画像と音声\\マップファイル\\m.map", 0, 0, 0, 1, 0, 0, 0, 0});
    c.Files = {"画像と音声\\マップファイル\\m.map", "画像と音声\\絵.png"};
    ASSERT_TRUE(WriteParcelFile(program_ + "/p.clz", "", c, place_));
    std::string note;
    std::vector<std::string> staged;
    ASSERT_TRUE(ExtractParcelFile(program_ + "/p.clz", "", place_, note, &staged));
    // The names come back in stored order, the reverse of the collected one, relative to the
    // program folder and with forward slashes.
    EXPECT_EQ(staged, (std::vector<std::string>{"小包ファイル/画像と音声/絵.png",
                                                "小包ファイル/画像と音声/マップファイル/m.map"}));
    EXPECT_EQ(ReadBytes(program_ + "/小包ファイル/画像と音声/絵.png"), picture);
    EXPECT_EQ(ReadBytes(program_ + "/小包ファイル/画像と音声/マップファイル/m.map"), "map data\r\n");
    EXPECT_EQ(note, "");
  }

  // Tests: imported (1), and imported and downloaded (3) once marked; the
  // stored copy was taken before the source got its packed bit.
  ParcelCollection c = OneTestTwoPictures();
  ASSERT_TRUE(WriteParcelFile(program_ + "/t.clz", "", c, place_));
  const std::string staged = program_ + "/小包ファイル/テスト/算数/たし算.txt";
  std::string note;
  ASSERT_TRUE(ExtractParcelFile(program_ + "/t.clz", "", place_, note));
  // 0x10 | 1 = 0x11. Had the copy been taken after the packed bit was set, this would read 0015.
  EXPECT_EQ(FirstLine(staged), kCode1 + ",00,x,1,0,0,0,0,0,0,0:12,10,0011");
  ASSERT_TRUE(MarkParcelDownloaded(program_ + "/t.clz"));
  // Extracts over the files already staged. The status starts again from the stored 0010, so 0x10
  // | 1 | 2 gives 0013.
  ASSERT_TRUE(ExtractParcelFile(program_ + "/t.clz", "", place_, note));
  EXPECT_EQ(FirstLine(staged), kCode1 + ",00,x,1,0,0,0,0,0,0,0:12,10,0013");
  EXPECT_EQ(ReadBytes(program_ + "/小包ファイル/テスト素材/りんご.png"),
            ReadBytes(P("テスト素材\\りんご.png")));
}

// A program folder given relative to the working folder extracts like an
// absolute one.
TEST_F(ParcelFileTest, ExtractsIntoAProgramFolderGivenRelatively) {
  ParcelCollection c = OneTestTwoPictures();
  ASSERT_TRUE(WriteParcelFile(program_ + "/t.clz", "", c, place_));
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(root_.path()));
  ParcelPlace relative = place_;
  relative.ProgramFolder = "program";
  std::string note;
  std::vector<std::string> staged;
  const bool extracted = ExtractParcelFile(program_ + "/t.clz", "", relative, note, &staged);
  // The working folder belongs to the whole process, so it is put back before any check can fail
  // and affect later tests.
  QDir::setCurrent(previous);
  EXPECT_TRUE(extracted);
  EXPECT_TRUE(hook_.records().empty());
  EXPECT_EQ(staged.size(), 3u);
  EXPECT_EQ(ReadBytes(program_ + "/小包ファイル/テスト素材/みかん.png"), "orange orange orange orange");
}

TEST_F(ParcelFileTest, StatusBitsAreOredIntoTheThirdCountsField) {
  // The field is read as hexadecimal: 0x10 | 4 = 0x14. Anything after it is dropped, and a field
  // that is absent or not a number counts as 0, so "5,4" with bit 1 gains the field 0001.
  struct Case {
    std::string counts;
    std::uint32_t bits;
    std::string expected;
  } cases[] = {
      {"5,4,0010", 4, "5,4,0014"},
      {"5,4,0010,extra", 8, "5,4,0018"},
      {"5,4", 1, "5,4,0001"},
      {"5,4,zz", 2, "5,4,0002"},
  };
  for (const Case& k : cases) {
    PutTest("テスト\\s.txt", kCode1, k.counts);
    SetTestStatusBits(P("テスト\\s.txt"), k.bits);
    const std::string line = FirstLine(P("テスト\\s.txt"));
    EXPECT_EQ(line.substr(line.find(':') + 1), k.expected) << k.counts;
  }
  SetTestStatusBits(P("テスト\\missing.txt"), 1);
  // Setting bits on a missing file must not create it.
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(P("テスト\\missing.txt"))));
}

TEST_F(ParcelFileTest, PatchesChangeOnlyTheirBytes) {
  ParcelCollection c = OneTestTwoPictures();
  c.Entries.push_back({kCode2, "テスト\\国語\\かん字.txt", 1, 1, 0, 0, 0, 0, 0, 0});
  Put("テスト\\国語\\かん字.txt", "k");
  c.Files.push_back("テスト\\国語\\かん字.txt");
  const std::string parcel = program_ + "/patch.clz";
  ASSERT_TRUE(WriteParcelFile(parcel, "", c, place_));
  const std::string before = ReadBytes(parcel);

  ASSERT_TRUE(MarkParcelDownloaded(parcel));
  const std::string marked = ReadBytes(parcel);
  ASSERT_EQ(marked.size(), before.size());
  // The magic takes 8 bytes and the count 4; each entry takes 40 for the code, 4 for the path
  // length, the path in CP932 and 32 for eight numbers. The parcel flags follow, lowest byte
  // first, so this one byte holds the changed bit.
  const std::size_t flagsAt =
      8 + 4 + (40 + 4 + Sjis(c.Entries[0].Path).size() + 32) + (40 + 4 + Sjis(c.Entries[1].Path).size() + 32);
  for (std::size_t i = 0; i < before.size(); ++i)
    if (i != flagsAt) ASSERT_EQ(marked[i], before[i]) << i;
  EXPECT_EQ(static_cast<std::uint8_t>(marked[flagsAt]), 0x11);

  const std::string published(40, 'Z');
  // The list runs parallel to the entries. An empty code leaves its entry as it is, so only the
  // second one changes.
  ASSERT_TRUE(RecordParcelReplacements(parcel, {"", published}));
  const std::string replaced = ReadBytes(parcel);
  // The second entry starts with its code, so the new 40 characters go exactly here.
  const std::size_t secondAt = 8 + 4 + (40 + 4 + Sjis(c.Entries[0].Path).size() + 32);
  const std::size_t secondFlagsAt = secondAt + 40 + 4 + Sjis(c.Entries[1].Path).size() + 28;
  // Sorts each byte into new code, entry flag, parcel flags or untouched. The parcel flags gain
  // bit 2 on top of the downloaded bit: 0x11 | 2 = 0x13.
  for (std::size_t i = 0; i < marked.size(); ++i) {
    if (i >= secondAt && i < secondAt + 40)
      EXPECT_EQ(replaced[i], 'Z');
    else if (i == secondFlagsAt)
      EXPECT_EQ(replaced[i], 2);
    else if (i == flagsAt)
      EXPECT_EQ(static_cast<std::uint8_t>(replaced[i]), 0x13);
    else
      ASSERT_EQ(replaced[i], marked[i]) << i;
  }
  std::vector<std::string> raw;
  bool pw;
  std::int32_t flags;
  ASSERT_TRUE(ListParcelContents(1, parcel, raw, pw, flags));
  EXPECT_EQ(raw[1].substr(0, 40), published);
  EXPECT_EQ(flags, 0x13);
}

TEST_F(ParcelFileTest, ReplacementNoteRewritesTheStagedTestCode) {
  ParcelCollection c = OneTestTwoPictures();
  const std::string parcel = program_ + "/r.clz";
  ASSERT_TRUE(WriteParcelFile(parcel, "", c, place_));
  ASSERT_TRUE(RecordParcelReplacements(parcel, {kCode2}));
  std::string note;
  ASSERT_TRUE(ExtractParcelFile(parcel, "", place_, note));
  EXPECT_EQ(
      note,
      "※以下の差し替えテストがあります。\r\n差し替えテストの名前が古いテストとはちがうため，上書きはしていません。\r\n"
      "そのため，古いテストがまだ残っているので，［テストコード重複］ページで，\r\n削除しておくことをお薦めします。\r\n"
      "\r\nテスト\\算数\\たし算.txt");
  const std::string staged = program_ + "/小包ファイル/テスト/算数/たし算.txt";
  // The staged test takes the published code but keeps its file name, and the imported bit is set
  // as in any extraction.
  EXPECT_EQ(FirstLine(staged), kCode2 + ",00,x,1,0,0,0,0,0,0,0:12,10,0011");
  EXPECT_EQ(ReadCryptFile(staged).substr(FirstLine(staged).size()), "\r\nQ1\r\nQ2\r\n");
  // The same number that PutTest passed to WriteCryptFile, so rewriting the code has kept it.
  EXPECT_EQ(CryptCreatorClass, 1);
}

TEST(ParcelPaths, OnlyRelativePathsIntoTheStagingFolders) {
  // A good path starts with one of five folders and names something below it. Empty parts, "." and
  // "..", forward slashes, colons and control characters are refused wherever they stand, so "テスト"
  // alone fails as well.
  struct Case {
    const char* path;
    bool safe;
  } cases[] = {
      {"テスト\\a.txt", true},
      {"テスト素材\\x\\b.png", true},
      {"画像と音声\\マップファイル\\m.map", true},
      {"作りかけテスト\\w.txt", true},
      {"ちょい置き\\p.txt", true},
      {"テスト\\..\\..\\a.txt", false},
      {"テスト\\.\\a.txt", false},
      {"テスト\\\\a.txt", false},
      {"\\テスト\\a.txt", false},
      {"テスト/../a.txt", false},
      {"C:\\テスト\\a.txt", false},
      {"テスト\\a:b.txt", false},
      {"設定\\a.txt", false},
      {"テスト", false},
      {"テスト\\a\tb.txt", false},
      {"", false},
  };
  for (const Case& k : cases) EXPECT_EQ(IsSafeParcelPath(k.path), k.safe) << k.path;
}

TEST_F(ParcelFileTest, HostileParcelsAreRefusedAndStageNothing) {
  const std::string good = "good data good data good data";
  // Builds a fresh sound parcel each time, so a case shows the effect of its own damage and
  // nothing from the case before.
  const auto base = [&] {
    RawParcel p;
    p.entries.push_back({Sjis("テスト\\a.txt")});
    p.files.push_back({Sjis("テスト\\a.txt"), good});
    p.files.push_back({Sjis("テスト素材\\b.png"), "picture"});
    return p;
  };
  struct Case {
    const char* name;
    // Changes one thing in the sound parcel. In "raw size a little larger" the field claims 69
    // bytes for a text of 29.
    std::function<void(RawParcel&)> spoil;
  } cases[] = {
      {"traversal with backslash",
       [](RawParcel& p) { p.files[1].path = Sjis("テスト\\..\\..\\..\\outside\\x"); }},
      {"traversal with slash", [](RawParcel& p) { p.files[1].path = Sjis("テスト/../../../outside/x"); }},
      {"absolute name", [](RawParcel& p) { p.files[1].path = "/tmp/x"; }},
      {"drive", [](RawParcel& p) { p.files[1].path = Sjis("C:\\テスト\\x"); }},
      {"foreign first folder", [](RawParcel& p) { p.files[1].path = Sjis("設定\\x.txt"); }},
      {"entry path outside", [](RawParcel& p) { p.entries[0].path = Sjis("テスト\\..\\..\\x.txt"); }},
      {"wrong magic", [](RawParcel& p) { p.magic = "pelmora1"; }},
      {"huge N", [](RawParcel& p) { p.n = 0x7FFFFFFF; }},
      {"negative N", [](RawParcel& p) { p.n = -1; }},
      {"huge M", [](RawParcel& p) { p.m = 1000000; }},
      {"negative M", [](RawParcel& p) { p.m = -5; }},
      {"negative password length", [](RawParcel& p) { p.passwordLength = -199; }},
      {"huge password length", [](RawParcel& p) { p.passwordLength = 0x40000000; }},
      {"huge path length", [](RawParcel& p) { p.files[0].pathLength = 0x7FFFFFF0; }},
      {"negative path length", [](RawParcel& p) { p.files[0].pathLength = -3; }},
      {"K below 4", [](RawParcel& p) { p.files[0].k = 3; }},
      {"negative K", [](RawParcel& p) { p.files[0].k = -100; }},
      {"K past the end", [](RawParcel& p) { p.files[1].k = 100000; }},
      {"negative raw size", [](RawParcel& p) { p.files[0].rawSize = -1; }},
      {"raw size beyond the data", [](RawParcel& p) { p.files[0].rawSize = 0x7FFFFFFF; }},
      {"raw size a little larger",
       [](RawParcel& p) { p.files[0].rawSize = static_cast<std::int32_t>(29 + 40); }},
      {"damaged LZSS",
       [](RawParcel& p) { p.files[0].compressed = std::string("\xFF\xFF\xFF\xFF\xFF\xFF", 6); }},
  };
  // The cases are the seeds of the fuzz target (fuzz/README.md).
  const QString seeds = qEnvironmentVariable("PELMORA_PARCEL_SEEDS");
  // Seeds are numbered by their place in the table, so a case added in the middle renames the
  // files after it.
  int seed = 0;
  if (!seeds.isEmpty()) WriteBytes(seeds.toStdString() + "/good.clz", base().Bytes());
  for (const Case& k : cases) {
    RawParcel p = base();
    k.spoil(p);
    WriteBytes(program_ + "/h.clz", p.Bytes());
    if (!seeds.isEmpty())
      WriteBytes(seeds.toStdString() + "/hostile-" + std::to_string(++seed) + ".clz", p.Bytes());
    hook_.clear();
    std::string note;
    EXPECT_FALSE(ExtractParcelFile(program_ + "/h.clz", "", place_, note)) << k.name;
    EXPECT_TRUE(hook_.saw("内部コードが不正です。")) << k.name;
    // Several cases spoil only the second file. Nothing may be staged even then, so all files have
    // to be checked before the first is written.
    EXPECT_TRUE(FilesBelow(program_ + "/小包ファイル").empty()) << k.name;
    EXPECT_TRUE(FilesBelow(outside_).empty()) << k.name;
    // The listing reads the header only, but never crashes on it.
    std::vector<std::string> list;
    bool pw;
    std::int32_t flags;
    // The result is ignored, because damage among the stored files does not show in the header.
    ListParcelContents(0, program_ + "/h.clz", list, pw, flags);
  }

  // Every truncation of a good parcel is refused.
  const std::string whole = base().Bytes();
  std::string note;
  // Cuts the parcel at each length from 0 to one byte short of whole.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    WriteBytes(program_ + "/h.clz", whole.substr(0, n));
    ASSERT_FALSE(ExtractParcelFile(program_ + "/h.clz", "", place_, note)) << n;
    ASSERT_TRUE(FilesBelow(program_ + "/小包ファイル").empty()) << n;
  }
  // The uncut parcel goes through, so the refusals above are due to the cuts alone.
  WriteBytes(program_ + "/h.clz", whole);
  EXPECT_TRUE(ExtractParcelFile(program_ + "/h.clz", "", place_, note));
  EXPECT_EQ(ReadBytes(program_ + "/小包ファイル/テスト/a.txt"), good);
}

// Parcel bombs: stored files that are whole and sound but expand beyond any
// parcel of tests, pictures and sounds, and a parcel longer than any such.
// Each is refused as damaged before a byte is expanded or staged.
TEST_F(ParcelFileTest, ParcelBombsAreRefusedBeforeAnythingIsExpanded) {
  // 32 KiB of zeros code to a whole number of bytes, so copies of the code
  // put one after another expand to copies of the zeros.
  const std::string zeros(32768, '\0');
  const std::string piece = LzssCompress(zeros);
  std::string twice;
  // Proves that joined pieces expand correctly before the cases build on it; otherwise they might
  // be refused for bad code and not for size.
  ASSERT_TRUE(LzssExpand(piece + piece, 2 * 32768, twice));
  ASSERT_EQ(twice, zeros + zeros);
  const auto bomb = [&](std::int64_t mebibytes) {
    RawParcel::File f;
    std::string code;
    // A MiB is 32 pieces of 32 KiB, so 300 MiB takes 9600 copies of the short code and the zeros
    // themselves are never held in memory.
    for (std::int64_t i = 0; i < mebibytes * 32; ++i) code += piece;
    f.compressed = std::move(code);
    f.rawSize = static_cast<std::int32_t>(mebibytes << 20);
    return f;
  };
  struct Case {
    const char* name;
    std::function<void(RawParcel&)> make;
  } cases[] = {
      {"one stored file of 300 MiB",
       [&](RawParcel& p) {
         p.files.push_back(bomb(300));
         p.files.back().path = Sjis("画像と音声\\big.wav");
       }},
      {"five of 250 MiB",
       [&](RawParcel& p) {
         // Each file is smaller than the one in the first case, but together they claim 1250 MiB.
         for (int i = 0; i < 5; ++i) {
           p.files.push_back(bomb(250));
           p.files.back().path = Sjis("画像と音声\\big" + std::to_string(i) + ".wav");
         }
       }},
  };
  for (const Case& k : cases) {
    RawParcel p;
    p.entries.push_back({Sjis("テスト\\a.txt")});
    p.files.push_back({Sjis("テスト\\a.txt"), "text"});
    k.make(p);
    WriteBytes(program_ + "/bomb.clz", p.Bytes());
    hook_.clear();
    std::string note;
    EXPECT_FALSE(ExtractParcelFile(program_ + "/bomb.clz", "", place_, note)) << k.name;
    EXPECT_TRUE(hook_.saw("内部コードが不正です。")) << k.name;
    EXPECT_TRUE(FilesBelow(program_ + "/小包ファイル").empty()) << k.name;
  }

  // A parcel longer than any real one (its tail a hole of the file
  // system, so the test writes little) is refused before it is read.
  RawParcel p;
  p.entries.push_back({Sjis("テスト\\a.txt")});
  p.files.push_back({Sjis("テスト\\a.txt"), "text"});
  WriteBytes(program_ + "/long.clz", p.Bytes());
  {
    QFile file(QString::fromStdString(program_ + "/long.clz"));
    // Makes the file 257 MiB long. The braces end the QFile before the parcel is extracted.
    ASSERT_TRUE(file.resize(std::int64_t{257} << 20));
  }
  hook_.clear();
  std::string note;
  EXPECT_FALSE(ExtractParcelFile(program_ + "/long.clz", "", place_, note));
  EXPECT_TRUE(hook_.saw("内部コードが不正です。"));
  EXPECT_TRUE(FilesBelow(program_ + "/小包ファイル").empty());

  // Within the bounds a large stored file is staged whole.
  RawParcel fits;
  fits.entries.push_back({Sjis("テスト\\a.txt")});
  fits.files.push_back({Sjis("テスト\\a.txt"), "text"});
  // 4 MiB made from the same pieces, which shows that the joined code as such is accepted.
  fits.files.push_back(bomb(4));
  fits.files.back().path = Sjis("画像と音声\\fits.wav");
  WriteBytes(program_ + "/fits.clz", fits.Bytes());
  hook_.clear();
  ASSERT_TRUE(ExtractParcelFile(program_ + "/fits.clz", "", place_, note))
      << (hook_.texts().empty() ? std::string() : hook_.texts()[0]);
  EXPECT_EQ(FileSizeOf(program_ + "/小包ファイル/画像と音声/fits.wav"), std::int64_t{4} << 20);
}

TEST_F(ParcelFileTest, StagingFolderThatLinksOutsideIsRefused) {
  RawParcel p;
  p.entries.push_back({Sjis("テスト\\a.txt")});
  p.files.push_back({Sjis("テスト\\a.txt"), "text"});
  p.files.push_back({Sjis("テスト素材\\b.png"), "picture"});
  WriteBytes(program_ + "/l.clz", p.Bytes());
  QDir().mkpath(QString::fromStdString(program_ + "/小包ファイル"));
  // The staging subfolder of the second file is a link, so writing below it would land in the
  // outside folder.
  ASSERT_TRUE(QFile::link(QString::fromStdString(outside_),
                          QString::fromStdString(program_ + "/小包ファイル/テスト素材")));
  std::string note;
  EXPECT_FALSE(ExtractParcelFile(program_ + "/l.clz", "", place_, note));
  EXPECT_TRUE(hook_.saw("内部コードが不正です。"));
  EXPECT_TRUE(FilesBelow(outside_).empty());
  // The sound first file was not staged either, so the links are checked before anything is
  // written.
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(program_ + "/小包ファイル/テスト")));

  // A staged file name that is a link to outside is refused as well.
  QFile::remove(QString::fromStdString(program_ + "/小包ファイル/テスト素材"));
  // Now the folder is real and the link sits at the file name itself. Writing through it would
  // overwrite the victim.
  QDir().mkpath(QString::fromStdString(program_ + "/小包ファイル/テスト素材"));
  WriteBytes(outside_ + "/victim", "keep");
  ASSERT_TRUE(QFile::link(QString::fromStdString(outside_ + "/victim"),
                          QString::fromStdString(program_ + "/小包ファイル/テスト素材/b.png")));
  EXPECT_FALSE(ExtractParcelFile(program_ + "/l.clz", "", place_, note));
  EXPECT_EQ(ReadBytes(outside_ + "/victim"), "keep");
}

TEST_F(ParcelFileTest, ParcelTimeRoundTrips) {
  const QDateTime t(QDate(2026, 1, 2), QTime(23, 59, 59));
  // A time in whole seconds must survive the way through a fraction of a day.
  EXPECT_EQ(ParcelTimeToDateTime(ParcelTimeOf(t)), t);
  // Day 0 is 1899-12-30, so noon on the next day is 1.5.
  EXPECT_DOUBLE_EQ(ParcelTimeOf(QDateTime(QDate(1899, 12, 31), QTime(12, 0))), 1.5);
  // NaN and numbers far beyond any date must be caught before they are converted, as C++ leaves
  // the conversion of such a double to an integer undefined.
  EXPECT_FALSE(ParcelTimeToDateTime(std::nan("")).isValid());
  EXPECT_FALSE(ParcelTimeToDateTime(1e300).isValid());
}

}  // namespace
