// Whole-file reads and writes, plain text files, the access messages and the
// marker rule.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <fstream>
#include <functional>
#include <vector>

#include "StoreFixture.h"
#include "foundation/datastore/Crypt.h"
#include "foundation/platform/FileLocks.h"
#include "foundation/text/Cp932.h"

using namespace pm;
using pm::test::kCode;
using pm::test::ReadBytes;
using pm::test::WriteBytes;

namespace {
bool Exists(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }
}  // namespace

class WholeFileTest : public pm::test::StoreTest {};

TEST_F(WholeFileTest, CryptFilesRoundTripInBothFormsAndAreCp932OnDisk) {
  struct Case {
    std::string text;
    CryptForm form;
    int cls;
    bool plainFirstLine;  // the test form keeps the property line readable
  };
  const std::string test = kCode + ",漢字の題名,1\r\n1問目[こたえ]\r\nｶﾀｶﾅ\r\n";
  const std::vector<Case> cases = {
      {"", CryptForm::Data, 0, false},
      {"設定=値\r\n二行目\r\n", CryptForm::Data, 0, false},
      {test, CryptForm::Test, 1, true},
      {test, CryptForm::Test, 2, true},
      {test, CryptForm::Data, 0, false},
      // Texts the test form cannot hold go into the older form and read back exactly.
      {"題名だけ,テストコードなし\r\n本文\r\n", CryptForm::Test, 1, false},
      {kCode + ",題名\r\n", CryptForm::Test, 1, false},
      {kCode + ",題名", CryptForm::Test, 1, false},
      {"", CryptForm::Test, 1, false},
  };
  for (const auto& c : cases) {
    const std::string path = Path("f.txt");
    CryptOwnerCode = "ABCDEFGHIJKLMNOPQRST";
    ASSERT_TRUE(WriteCryptFile(path, c.text, c.form, c.cls)) << c.text;
    const std::string stored = ReadBytes(path);
    const std::string sjis = Utf8ToCp932(c.text);
    EXPECT_EQ(stored.size(), sjis.size() + kCryptBlockLength) << c.text;
    const std::string firstLine = sjis.substr(0, sjis.find("\r\n") + 2);
    EXPECT_EQ(!sjis.empty() && stored.rfind(firstLine, 0) == 0, c.plainFirstLine) << c.text;
    CryptHeaderValid = true;
    EXPECT_EQ(ReadCryptFile(path), c.text);
    EXPECT_EQ(CryptHeaderValid, c.plainFirstLine) << c.text;
    if (c.plainFirstLine) EXPECT_EQ(CryptCreatorClass, c.cls);
  }
  EXPECT_TRUE(hook_.records().empty());
}

TEST_F(WholeFileTest, RawFilesAreCp932OnDiskAndBytesPassUnchanged) {
  const std::string path = Path("raw.txt");
  ASSERT_TRUE(WriteRawFile(path, "記録,１２\r\n"));
  EXPECT_EQ(ReadBytes(path), Utf8ToCp932("記録,１２\r\n"));
  EXPECT_EQ(ReadRawFile(path), "記録,１２\r\n");
  // A shorter write replaces the whole file.
  ASSERT_TRUE(WriteRawFile(path, "a"));
  EXPECT_EQ(ReadBytes(path), "a");
  std::string binary;
  for (int i = 0; i < 256; ++i) binary.push_back(static_cast<char>(i));
  ASSERT_TRUE(WriteRawBytes(path, binary));
  EXPECT_EQ(ReadRawBytes(path), binary);
}

// What the store does before an update (ready memory, a ready write path in
// the folder) leaves nothing in the folder, also for a file larger than any
// met before in this process.
TEST_F(WholeFileTest, AnUpdateLeavesOnlyItsFileInTheFolder) {
  const std::string path = Path("big.txt");
  ASSERT_TRUE(WriteRawBytes(path, std::string(3 << 20, 'x')));
  ASSERT_TRUE(WriteRawBytes(path, "small"));
  EXPECT_EQ(QDir(QFileInfo(QString::fromStdString(path)).path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            (QStringList{"big.txt", "ぺるもら環境設定.now"}));
  EXPECT_EQ(ReadBytes(path), "small");
}

TEST_F(WholeFileTest, TextFilesAreLinesEndedByCrLf) {
  const std::string path = Path("plain.txt");
  struct Case {
    std::string onDisk;
    std::string read;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"a", "a\r\n"},
      {"a\r\nb", "a\r\nb\r\n"},
      {"a\nb\n", "a\r\nb\r\n"},
      {"a\rb\r\n\r\nc", "a\r\nb\r\n\r\nc\r\n"},
      {Utf8ToCp932("ソ表\r\n"), "ソ表\r\n"},
  };
  for (const auto& c : cases) {
    WriteBytes(path, c.onDisk);
    EXPECT_EQ(ReadTextFile(path), c.read);
  }
  EXPECT_TRUE(WriteTextFile(path, "一\nb"));
  EXPECT_EQ(ReadBytes(path), Utf8ToCp932("一\r\nb\r\n"));
  EXPECT_THROW(ReadTextFile(Path("missing.txt")), FileError);
  EXPECT_THROW(WriteTextFile(Path("no/such/folder.txt"), "x"), FileError);
  EXPECT_TRUE(hook_.records().empty()) << "text files show no box";
}

// A read that fails shows its box once a run for each file and cause: a
// file the program reads again and again (the items page at every step)
// does not bring the same box each time.
TEST_F(WholeFileTest, FailedReadShowsTheAccessErrorOnceAndGivesNothing) {
  EXPECT_EQ(ReadRawFile(Path("missing.txt")), "");
  for (int i = 0; i < 20; ++i) EXPECT_EQ(ReadCryptFile(Path("missing.txt")), "");
  EXPECT_FALSE(CryptHeaderValid);
  ASSERT_EQ(hook_.records().size(), 1u);
  const MessageRecord& box = hook_.records()[0];
  EXPECT_EQ(box.caption, "警告");
  EXPECT_EQ(box.beep, Beep::Error);
  EXPECT_EQ(box.buttons, MsgButtons::Ok);
  EXPECT_EQ(box.text, "ファイルにアクセスできません。\r\n\r\n\"missing.txt\"\r\nエラーコード=00000002\r\n" +
                          SystemErrorText(2));
  EXPECT_EQ(SystemErrorText(2), "指定されたファイルが見つかりません。");
  EXPECT_EQ(AccessWaitWindow(), nullptr);
  // Another file, or the same one failing for another cause, has its box.
  hook_.clear();
  EXPECT_EQ(ReadRawFile(Path("other.txt")), "");
  QDir().mkpath(QString::fromStdString(Path("missing.txt")));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadRawFile(Path("missing.txt")), "");
  ASSERT_EQ(hook_.records().size(), 2u);
  EXPECT_TRUE(hook_.saw("\"other.txt\"\r\nエラーコード=00000002\r\n指定されたファイルが見つかりません。"));
  EXPECT_TRUE(hook_.saw("\"missing.txt\"\r\nエラーコード=00000015\r\nファイルではなくフォルダーです。"));
}

TEST_F(WholeFileTest, WriteIntoAMissingFolderFails) {
  EXPECT_FALSE(WriteCryptFile(Path("nofolder/x.txt"), "x"));
  ASSERT_EQ(hook_.records().size(), 1u);
  EXPECT_TRUE(hook_.saw("\"x.txt\"\r\nエラーコード=00000002"));
}

// On a disk whose blocks are all used, a first write of a file that does not
// exist yet is refused by every kind of write, and leaves no new empty file
// behind; once there is room again the same writes make their files.
TEST_F(WholeFileTest, ARefusedWriteOfANewFileLeavesNoFileBehind) {
  pm::test::SmallDisk disk(Path("disk"), 256, 64);
  if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
  const std::string folder = Path("disk");
  disk.UseUpSpace();
  const std::string text(20000, 'x');
  auto change = [text](std::string& t) {
    t = text;
    return true;
  };
  struct Write {
    const char* name;
    std::function<bool(const std::string& path)> write;
  } writes[] = {
      {"whole file", [&](const std::string& path) { return WriteRawBytes(path, text); }},
      {"update", [&](const std::string& path) { return UpdateLockedRaw(path, change); }},
      {"automatic update",
       [&](const std::string& path) { return UpdateLockedRawOrKeep(path, change) == AutoWrite::Written; }},
      {"update on the stack",
       [&](const std::string& path) {
         if (!PushLockedFile(path)) return false;
         const bool written = WriteLockedRaw(text);
         return PopLockedFile(path) && written;
       }},
  };
  for (const Write& w : writes) {
    SCOPED_TRACE(w.name);
    const std::string path = folder + "/" + w.name + ".txt";
    EXPECT_FALSE(w.write(path));
    EXPECT_FALSE(Exists(path));
  }
  EXPECT_TRUE(hook_.saw("ファイルにアクセスできません。"));
  disk.Free();
  for (const Write& w : writes) {
    SCOPED_TRACE(w.name);
    const std::string path = folder + "/" + w.name + ".txt";
    EXPECT_TRUE(w.write(path));
    EXPECT_EQ(ReadBytes(path), text);
  }
}

TEST_F(WholeFileTest, TestOpenExclusiveFailsWhileAnotherOpenerReads) {
  const std::string path = Path("league.txt");
  WriteBytes(path, "x");
  {
    auto reader =
        LockedFile::Open(path, FileAccess::Read, FileShare::ReadWrite, FileDisposition::OpenExisting);
    EXPECT_FALSE(TestOpenExclusive(path));
    ASSERT_EQ(hook_.records().size(), 1u);
    EXPECT_TRUE(hook_.saw("ファイルにアクセスできません。\r\n\r\n\"league.txt\"\r\nエラーコード="));
  }
  hook_.clear();
  {
    std::ifstream otherProgram(path);  // a program that takes no locks
    EXPECT_FALSE(TestOpenExclusive(path));
    EXPECT_EQ(hook_.records().size(), 1u);
  }
  hook_.clear();
  EXPECT_TRUE(TestOpenExclusive(path));
  EXPECT_TRUE(hook_.records().empty());
  // Nothing stays open afterwards.
  EXPECT_TRUE(TestOpenExclusive(path));
}

TEST_F(WholeFileTest, ParcelMagicIsComparedExactly) {
  EXPECT_EQ(GetParcelMagic(), "pelmora2");
  EXPECT_TRUE(IsParcelMagic("pelmora2"));
  for (const char* other : {"PELMORA2", "pelmora2 ", "pelmora", "", "pelmora1"})
    EXPECT_FALSE(IsParcelMagic(other));
}

// --- the marker file ----------------------------------------------------------

class MarkerTest : public pm::test::StoreTest {};

TEST_F(MarkerTest, EveryUpdateAfterTheMarkerVanishedShowsTheQuitBoxAndClosesTheMainWindow) {
  const std::string existing = Path("existing.txt");
  WriteBytes(existing, "old");
  LockedStream held;
  ASSERT_TRUE(OpenLockedFile(existing, held));
  ASSERT_TRUE(PushLockedFile(existing + "2"));  // created while the folder is alive
  WriteBytes(Path("other.txt"), "other");
  hook_.clear();
  RemoveMarker();

  const std::string quitBox =
      "アクセスエラーです。ぺるもらを終了します。\r\n\r\nエラーコード=00000002\r\n" + SystemErrorText(2);
  struct Op {
    const char* name;
    std::function<bool()> run;
    bool ok;
  };
  LockedStream other;
  const std::vector<Op> ops = {
      {"write of a missing file", [&] { return WriteRawFile(Path("new.txt"), "x"); }, false},
      {"write of an existing file", [&] { return WriteRawFile(Path("other.txt"), "x"); }, true},
      {"open for update", [&] { return OpenLockedFile(Path("new2.txt"), other); }, false},
      {"push", [&] { return PushLockedFile(Path("new3.txt")); }, false},
      {"pop", [&] { return PopLockedFile(existing + "2"); }, false},
      {"close", [&] { return CloseLockedFile(existing, held); }, false},
  };
  for (const auto& op : ops) {
    hook_.clear();
    closes_ = 0;
    DataStore().QuitRequested = false;
    EXPECT_EQ(op.run(), op.ok) << op.name;
    ASSERT_GE(hook_.records().size(), 1u) << op.name;
    EXPECT_EQ(hook_.records()[0].text, quitBox) << op.name;
    EXPECT_EQ(hook_.records()[0].beep, Beep::Error) << op.name;
    EXPECT_TRUE(DataStore().QuitRequested) << op.name;
    EXPECT_EQ(closes_, 1) << op.name;
  }
  EXPECT_FALSE(Exists(Path("new.txt")));
  EXPECT_FALSE(Exists(Path("new2.txt")));
  EXPECT_FALSE(Exists(Path("new3.txt")));
  // Reads do not need the marker.
  hook_.clear();
  EXPECT_EQ(ReadRawFile(existing), "old");
  EXPECT_TRUE(hook_.records().empty());
}

TEST_F(MarkerTest, AnExistingFileIsStillWrittenWithoutTheMarker) {
  const std::string path = Path("kept.txt");
  WriteBytes(path, "old");
  RemoveMarker();
  EXPECT_TRUE(WriteRawFile(path, "new"));
  EXPECT_EQ(ReadBytes(path), "new");
  EXPECT_EQ(hook_.records().size(), 1u);  // only the quit box
}

TEST_F(MarkerTest, NoMarkerPathMeansNotAliveUnlessTheCheckIsOff) {
  DataStore().DataMarkerPath.clear();
  EXPECT_FALSE(CheckDataPathAlive());
  EXPECT_EQ(hook_.records().size(), 1u);
  DataStore().MarkerCheckOff = true;
  EXPECT_TRUE(CheckDataPathAlive());
  EXPECT_TRUE(WriteRawFile(Path("made.txt"), "x"));
  EXPECT_EQ(hook_.records().size(), 1u);
}
