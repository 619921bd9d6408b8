// Two files updated as one, and files of a declared line kind read without
// their damaged lines.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/datastore/StoreFixture.h"
#include "foundation/platform/FileLocks.h"
#include "foundation/text/Cp932.h"

namespace pm::test {
namespace {

class FilePairTest : public StoreTest {
 protected:
  std::string First() const { return Path("first.txt"); }
  std::string Second() const { return Path("second.txt"); }
  std::string Journal() const { return Path(".pmpair.journal"); }
  bool JournalLeft() const { return QFileInfo::exists(QString::fromStdString(Journal())); }
  // Both files get a line; the second also its own.
  static bool AddLines(std::string& a, std::string& b) {
    a += "a\r\n";
    b += "b\r\n";
    return true;
  }
};

// A writer that stops (here: throws) at each step leaves both files as they
// were, or a journal whose writes the next access makes: the files never
// differ for anyone who reads them, and no change is made twice.
TEST_F(FilePairTest, AWriterStoppedAtAnyStepLeavesBothOldOrBothNew) {
  for (const char* step : {"journal", "first", "second"}) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(WriteCryptFile(First(), "x\r\n"));
    ASSERT_TRUE(WriteCryptFile(Second(), "y\r\n"));
    DataStore().PairStepHook = [step](const char* at) {
      if (std::string(at) == step) throw std::runtime_error("stopped");
    };
    EXPECT_THROW(UpdateLockedCryptPair(First(), Second(), AddLines), std::runtime_error);
    DataStore().PairStepHook = nullptr;
    EXPECT_EQ(LockedFileStackCount(), 0);
    EXPECT_TRUE(JournalLeft());

    // While another PC holds the first file, a read of either takes its text
    // from the journal.
    {
      auto other =
          LockedFile::Open(First(), FileAccess::ReadWrite, FileShare::Read, FileDisposition::OpenExisting);
      EXPECT_EQ(ReadCryptFile(First()), "x\r\na\r\n");
      EXPECT_EQ(ReadCryptFile(Second()), "y\r\nb\r\n");
      EXPECT_TRUE(JournalLeft());
    }
    // Once both are free a read makes the journal's writes on disk.
    EXPECT_EQ(ReadCryptFile(Second()), "y\r\nb\r\n");
    EXPECT_FALSE(JournalLeft());
    EXPECT_EQ(DecodeCryptText(ReadBytes(First())), "x\r\na\r\n");
    EXPECT_EQ(DecodeCryptText(ReadBytes(Second())), "y\r\nb\r\n");
  }
  EXPECT_TRUE(hook_.texts().empty());
}

// An update of one of the files (a push) first makes the writes a stopped
// writer left, then its own.
TEST_F(FilePairTest, APushOfEitherFileMakesTheJournalsWritesFirst) {
  ASSERT_TRUE(WriteCryptFile(First(), "x\r\n"));
  ASSERT_TRUE(WriteCryptFile(Second(), "y\r\n"));
  DataStore().PairStepHook = [](const char* at) {
    if (std::string(at) == "first") throw std::runtime_error("stopped");
  };
  EXPECT_THROW(UpdateLockedCryptPair(First(), Second(), AddLines), std::runtime_error);
  DataStore().PairStepHook = nullptr;
  EXPECT_TRUE(UpdateLockedCrypt(Second(), [](std::string& t) {
    t += "c\r\n";
    return true;
  }));
  EXPECT_FALSE(JournalLeft());
  EXPECT_EQ(DecodeCryptText(ReadBytes(First())), "x\r\na\r\n");
  EXPECT_EQ(DecodeCryptText(ReadBytes(Second())), "y\r\nb\r\nc\r\n");
  // And the pair itself, again.
  EXPECT_TRUE(UpdateLockedCryptPair(First(), Second(), AddLines));
  EXPECT_EQ(ReadCryptFile(First()), "x\r\na\r\na\r\n");
  EXPECT_EQ(ReadCryptFile(Second()), "y\r\nb\r\nc\r\nb\r\n");
  EXPECT_FALSE(JournalLeft());
}

// A pair whose second file is held by another PC beyond the wait is kept and
// made, both files at once, when it is free.
TEST_F(FilePairTest, AHeldFileKeepsTheAutomaticChangeOfBoth) {
  ASSERT_TRUE(WriteCryptFile(First(), "x\r\n"));
  ASSERT_TRUE(WriteCryptFile(Second(), "y\r\n"));
  {
    auto other =
        LockedFile::Open(Second(), FileAccess::ReadWrite, FileShare::Read, FileDisposition::OpenExisting);
    EXPECT_EQ(UpdateLockedCryptPairOrKeep(First(), Second(), AddLines), AutoWrite::Kept);
    EXPECT_EQ(ReadCryptFile(First()), "x\r\n");
    EXPECT_EQ(KeptChangePaths(), (std::vector<std::string>{First(), Second()}));
  }
  EXPECT_TRUE(WriteKeptChanges());
  EXPECT_EQ(ReadCryptFile(First()), "x\r\na\r\n");
  EXPECT_EQ(ReadCryptFile(Second()), "y\r\nb\r\n");
  EXPECT_TRUE(hook_.texts().empty());
}

// The lines of a declared kind: control characters, bytes that are no
// CP932 text, a last line without its end and lines the kind refuses are
// left out; a file of no declared kind reads as it is.
TEST(DeclaredLines, OnlyTheGoodLinesOfADeclaredKindAreRead) {
  static const bool declared =
      AddLineCheck([](std::string_view path) { return FileNameIs(path, "three.txt"); },
                   [](std::string_view line) { return std::count(line.begin(), line.end(), ',') == 2; });
  (void)declared;
  const std::string good = Utf8ToCp932("あ,い,う\r\n1,2,3\r\n");
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"a control character", Utf8ToCp932("あ,い,う\r\n") + std::string("x,\x07,z\r\n") + "1,2,3\r\n"},
      {"a NUL", Utf8ToCp932("あ,い,う\r\n") + std::string("x,\0,z\r\n", 7) + "1,2,3\r\n"},
      {"a lone lead byte", Utf8ToCp932("あ,い,う\r\n") + "x,\x82,z\r\n" + "1,2,3\r\n"},
      {"bytes no CP932 text has", Utf8ToCp932("あ,い,う\r\n") + "x,\xFD\xFE,z\r\n" + "1,2,3\r\n"},
      {"a wrong field count", Utf8ToCp932("あ,い,う\r\n") + "x,y\r\n" + "1,2,3\r\n"},
      {"a last line cut short", good + "7,8,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool damaged = false;
    EXPECT_EQ(GoodLinesOf("/f/three.txt", c.text, damaged), good);
    EXPECT_TRUE(damaged);
    EXPECT_EQ(GoodLinesOf("/f/other.txt", c.text, damaged), c.text);
    EXPECT_FALSE(damaged);
  }
  bool damaged = true;
  EXPECT_EQ(GoodLinesOf("/f/three.txt", good + "7,8,9\n", damaged), good + "7,8,9\n");
  EXPECT_FALSE(damaged);
  DataStore().DataMarkerPath = "/school/ぺるもら/設定/環境設定/ぺるもら環境設定.now";
  EXPECT_EQ(DamagedFileMessage("/school/ぺるもら/休み時間/three.txt"),
            "\"休み時間/three.txt\"ファイルの一部が壊れているため，読み込めない行がありました。");
  EXPECT_EQ(DamagedFileMessage("/elsewhere/three.txt"),
            "\"/elsewhere/three.txt\"ファイルの一部が壊れているため，読み込めない行がありました。");
  DataStore() = DataFileStoreState{};
}

}  // namespace
}  // namespace pm::test
