/*
 * Runs the text search over real test files in a temporary program folder. The fixture writes them
 * in scrambled form below the test folder and the work-in-progress folder, and each test then
 * adjusts request_ and compares the returned lines. Those lines are either paths relative to the
 * program folder or a notice for a folder without a hit, and TestSearchLinePath turns the first
 * sort back into full paths.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "editor/files/TestSearch.h"
#include "foundation/datastore/DataFileStore.h"
#include "support/TestSupport.h"

namespace pm {
namespace {

// Written as the first line of each fixture file. It holds none of the words searched for below,
// so it cannot cause a hit itself.
const std::string kProperty =
    "200" + std::string("26CD90507") + std::string(28, 'H') + ",0,0,0,0,0,0,0,0,0,0";

// A program folder with scrambled tests in both folders and their
// sub-folders.
class TestSearchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    DataStore().MarkerCheckOff = true;
    request_.programFolder = dir_.path().toStdString();
    request_.testsFolder = request_.programFolder + "/テスト";
    request_.wipFolder = request_.programFolder + "/作りかけテスト";
    Test("テスト/10 算数/たしざん.txt", "1+1=[2]\r\n  りんご[3]こ\r\n");
    Test("テスト/10 算数/たしざん.bak", "1+1=[2]\r\nりんご[2]こ\r\n");
    Test("テスト/20 理科/こんちゅう.txt", "あしは[6]本\r\n");
    Test("テスト/あ.txt", "りんごとみかん\r\n");
    Test("作りかけテスト/したがき/りんご.txt", "りんご[1]\r\n");
    Test("作りかけテスト/みかん.txt", "みかん\r\n");
  }
  void Test(const std::string& relative, const std::string& body) {
    const std::string path = request_.programFolder + "/" + relative;
    // The sub-folders do not exist yet in the temporary folder, so they are made before the file
    // is written.
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    ASSERT_TRUE(WriteCryptFile(path, kProperty + "\r\n" + body, CryptForm::Test, 0));
  }
  QTemporaryDir dir_;
  TestSearchRequest request_;
};

TEST_F(TestSearchFixture, ListsTheTestsHoldingTheTextInBothFolders) {
  request_.text = "りんご";
  request_.wipFolderToo = true;
  std::vector<std::string> progress;
  const auto lines = SearchTests(request_, [&](int done, int total) {
    progress.push_back(std::to_string(done) + "/" + std::to_string(total));
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"テスト/10 算数/たしざん.txt", "テスト/あ.txt",
                                             "作りかけテスト/したがき/りんご.txt"}));
  // The count starts again for each folder and advances per file looked at, hit or not. The backup
  // is not counted while backups are off, which leaves 3 and 2.
  EXPECT_EQ(progress, (std::vector<std::string>{"1/3", "2/3", "3/3", "1/2", "2/2"}));

  // Backups only when asked.
  request_.bak = true;
  request_.wipFolderToo = false;
  EXPECT_EQ(SearchTests(request_),
            (std::vector<std::string>{"テスト/10 算数/たしざん.bak", "テスト/10 算数/たしざん.txt",
                                      "テスト/あ.txt"}));
}

TEST_F(TestSearchFixture, NoHitLinesPerFolderAndTheTextAsTyped) {
  request_.text = "ぶどう";
  request_.wipFolderToo = true;
  EXPECT_EQ(
      SearchTests(request_),
      (std::vector<std::string>{"「テスト」フォルダには，検索文字列を含むテストはありません。",
                                "「作りかけテスト」フォルダには，検索文字列を含むテストはありません。"}));
  // Only the work-in-progress folder: no line for the test folder.
  request_.testFolder = false;
  // テスト/あ.txt holds this word as well, so only the folder choice keeps it out of the result.
  request_.text = "みかん";
  EXPECT_EQ(SearchTests(request_), (std::vector<std::string>{"作りかけテスト/みかん.txt"}));
  // Leading blanks are searched as typed.
  request_.testFolder = true;
  request_.wipFolderToo = false;
  // Only たしざん.txt has two blanks before the word; a trimmed search would also list あ.txt.
  request_.text = "  りんご";
  EXPECT_EQ(SearchTests(request_), (std::vector<std::string>{"テスト/10 算数/たしざん.txt"}));
}

TEST_F(TestSearchFixture, RefusalsAndResultLines) {
  TestSearchRequest r = request_;
  r.text = "x";
  r.testFolder = r.wipFolderToo = false;
  EXPECT_EQ(CheckTestSearch(r), TestSearchRefusal::NoFolder);
  EXPECT_EQ(TestSearchRefusalText(TestSearchRefusal::NoFolder), "検索するフォルダを選択して下さい。");
  r.testFolder = true;
  r.txt = r.bak = false;
  EXPECT_EQ(CheckTestSearch(r), TestSearchRefusal::NoFile);
  r.txt = true;
  // One half-width and one full-width blank: both count as empty here, although blanks next to
  // other text are searched as typed.
  r.text = " 　";
  EXPECT_EQ(CheckTestSearch(r), TestSearchRefusal::EmptyText);
  // A refused request gives no lines, not even the notice for a folder without a hit.
  EXPECT_TRUE(SearchTests(r).empty());

  EXPECT_EQ(TestSearchLinePath(request_, "テスト/あ.txt"), request_.programFolder + "/テスト/あ.txt");
  EXPECT_EQ(TestSearchLinePath(request_, "作りかけテスト\\みかん.txt"),
            request_.programFolder + "/作りかけテスト/みかん.txt");
  // Notices and paths outside the two folders give an empty path, so a caller can tell that there
  // is nothing to open.
  EXPECT_EQ(TestSearchLinePath(request_, "「テスト」フォルダには，検索文字列を含むテストはありません。"), "");
  EXPECT_EQ(TestSearchLinePath(request_, "ほか/あ.txt"), "");
}

TEST_F(TestSearchFixture, AFileThatReadsEmptyStays) {
  // The file has no bytes, not even the property line. It is listed although the word is not in
  // it, and so the notice for the folder does not appear.
  test::WriteBytes(request_.programFolder + "/テスト/から.txt", "");
  request_.text = "ぶどう";
  EXPECT_EQ(SearchTests(request_), (std::vector<std::string>{"テスト/から.txt"}));
}

}  // namespace
}  // namespace pm
