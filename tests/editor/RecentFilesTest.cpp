// The recent-file lists apart from the menus, telling a test file from a
// plain text, and the plain export of a test's body.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <fstream>

#include "editor/RecentFiles.h"
#include "editor/RefFiles.h"
#include "foundation/datastore/DataFileStore.h"
#include "markup/TestFile.h"

namespace pm {
namespace {

// Googletest builds a new fixture for each test, so files written by one test are not seen by the
// next.
class RecentFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    DataStore().MarkerCheckOff = true;
    root_ = dir_.path().toStdString();
    // mkpath creates the missing parents as well. The export test writes into both folders, and an
    // output stream would not create them.
    QDir().mkpath(QString::fromStdString(root_ + "/テスト/国語"));
    QDir().mkpath(QString::fromStdString(root_ + "/テスト素材"));
  }
  // Binary mode keeps \r\n unchanged on every platform. The temporary stream closes at the end of
  // its statement, so the file is complete when the path is returned.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = root_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  QTemporaryDir dir_;
  std::string root_;
};

TEST_F(RecentFiles, StoredPathsAreRelativeWithBackslashesInsideTheProgramFolder) {
  // The root and the slash after it are removed before the slashes are turned; a path outside the
  // root is stored unchanged.
  EXPECT_EQ(StoredRecentPath(root_, root_ + "/テスト/国語/a.txt"), "テスト\\国語\\a.txt");
  EXPECT_EQ(StoredRecentPath(root_, "/elsewhere/b.txt"), "/elsewhere/b.txt");
  EXPECT_EQ(AbsoluteRecentPath(root_, "テスト\\国語\\a.txt"), root_ + "/テスト/国語/a.txt");
  EXPECT_EQ(AbsoluteRecentPath(root_, "/elsewhere/b.txt"), "/elsewhere/b.txt");
}

TEST_F(RecentFiles, NewestFirstWithoutDuplicatesAndCapped) {
  std::vector<std::string> list;
  for (const char* name : {"a", "b", "c", "d"})
    AddRecentEntry(list, root_, root_ + "/テスト/" + name + ".txt", 3, false);
  // With a cap of 3, adding d pushes out a, the oldest entry.
  EXPECT_EQ(list, (std::vector<std::string>{"テスト\\d.txt", "テスト\\c.txt", "テスト\\b.txt"}));
  // The same file in other letter case moves to the top.
  AddRecentEntry(list, root_, root_ + "/テスト/B.TXT", 3, false);
  // The entry takes the new spelling, and the count stays at 3 because the old b.txt was removed.
  EXPECT_EQ(list, (std::vector<std::string>{"テスト\\B.TXT", "テスト\\d.txt", "テスト\\c.txt"}));
  // A list read whole above its cap loses one entry an addition.
  std::vector<std::string> longList{"x1", "x2", "x3", "x4", "x5"};
  AddRecentEntry(longList, root_, root_ + "/テスト/n.txt", 3, false);
  // Five entries plus the new one make six, and one is dropped. The list is not cut down to the
  // cap of 3 at once.
  EXPECT_EQ(longList.size(), 5u);
  EXPECT_EQ(longList.front(), "テスト\\n.txt");
  // Reference lists drop the last duplicate.
  std::vector<std::string> refer{"テスト\\r.txt", "テスト\\s.txt", "テスト\\r.txt"};
  AddRecentEntry(refer, root_, root_ + "/テスト/r.txt", 9, true);
  // The new r goes in front and the r at the end is removed, while the one at the old front stays:
  // 3 + 1 - 1 = 3. The cap of 9 plays no part.
  EXPECT_EQ(refer, (std::vector<std::string>{"テスト\\r.txt", "テスト\\r.txt", "テスト\\s.txt"}));
}

TEST_F(RecentFiles, ListFilesReadEveryLine) {
  const std::string file = root_ + "/list.txt";
  // The empty line in the middle must not become an entry.
  ASSERT_TRUE(WriteRawFile(file, "テスト\\a.txt\r\n\r\nテスト\\b.txt\r\n"));
  EXPECT_EQ(ReadRecentList(file), (std::vector<std::string>{"テスト\\a.txt", "テスト\\b.txt"}));
  EXPECT_TRUE(ReadRecentList(root_ + "/missing.txt").empty());
  // The first argument is a prefix, not a folder: the list's name is joined to it without a slash.
  EXPECT_EQ(RecentListFile("P/ぺるもら", RecentKind::WorkInProgress), "P/ぺるもら作りかけ履歴.txt");
}

// Each failing row breaks one rule. t1 has the key and ten zeros, eleven items in all; t2 has
// enough items but a key of 39; t3 has a good key but only ten items.
TEST_F(RecentFiles, IsTestFileWantsElevenItemsAndAFortyCharacterKey) {
  const std::string key40(40, 'A');
  const std::string key39(39, 'A');
  const struct {
    const char* name;
    std::string line1;
    bool expected;
  } cases[] = {
      {"t1.txt", key40 + ",0,0,0,0,0,0,0,0,0,0", true},
      {"t2.txt", key39 + ",0,0,0,0,0,0,0,0,0,0,0", false},
      {"t3.txt", key40 + ",0,0,0,0,0,0,0,0,0", false},
      {"t4.txt", "ふつうのメモ", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsTestFile(Write(c.name, c.line1 + "\r\n本文\r\n")), c.expected) << c.name;
  EXPECT_FALSE(IsTestFile(root_ + "/none.txt"));
}

TEST_F(RecentFiles, ExportTestBodyToTempWritesTheBodyAsPlainText) {
  const std::string test = root_ + "/テスト/国語/漢字.txt";
  // The digit 2, two zeros and 37 letters make a key of 40 characters. The first line is the
  // property line; the body starts after its line end.
  ASSERT_TRUE(WriteTestFile(test,
                            "2" + std::string("00") + std::string(37, 'B') +
                                ",0,0,0,0,0,0,0,0,0,0:2,2,0000\r\n一[いち]\r\n二[に]\r\n",
                            std::string(20, '0')));
  const std::string out = ExportTestBodyToTemp(root_ + "/テスト素材", test, "テストの参照 ～ ");
  EXPECT_EQ(out, root_ + "/テスト素材/テストの参照 ～ 漢字.txt");
  // Only the property line is gone; the body keeps its brackets and \r\n line ends.
  EXPECT_EQ(ReadRawFile(out), "一[いち]\r\n二[に]\r\n");
  // A test that cannot be read gives an empty path, which callers can check for.
  EXPECT_EQ(ExportTestBodyToTemp(root_ + "/テスト素材", root_ + "/テスト/none.txt", "p"), "");
}

}  // namespace
}  // namespace pm
