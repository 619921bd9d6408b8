/*
 * Checks the rules for paths and file names, and the grouping of codes by hyphens. Whether a path
 * lies in a folder is tested on real folders and a real link in a temporary directory, since the
 * answer depends on what the paths resolve to. The name rules work on text alone, and a refusal
 * that shows a message is caught by a hook instead of a box on the screen.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "foundation/platform/Messages.h"
#include "foundation/services/CodeGrouping.h"
#include "foundation/services/FileNameRules.h"

namespace pm {
namespace {

TEST(IsPathInFolder, ComparesCanonicalPathsPartByPart) {
  QTemporaryDir dir;
  const std::string f = dir.path().toStdString() + "/F";
  QDir().mkpath(QString::fromStdString(f + "/a/b"));
  // A sibling whose name merely starts like the folder's, to catch a plain comparison of text.
  QDir().mkpath(dir.path() + "/F2");
  struct Case {
    std::string path;
    // What the call is to return when the path is the folder itself; it has no effect on other
    // paths.
    bool folderValue;
    bool expected;
  } cases[] = {
      {f + "/a/b/c.txt", false, true},       // two levels below
      {f + "/a/new/none.txt", false, true},  // parts that do not exist yet
      {f + "/", false, false},               // the folder itself: the caller's value
      {f + "/", true, true},
      {f, true, true},
      {dir.path().toStdString(), true, false},  // its parent
      {f + "/../x", false, false},              // leaves the folder through ".."
      {f + "/a/../../F2/x", false, false},
      {dir.path().toStdString() + "/F2/x", false, false},  // shares the name's start only
      {"relative/x", false, false},
      {"", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(IsPathInFolder(f, c.path, c.folderValue), c.expected);
  }
}

TEST(IsPathInFolder, LinkOutOfTheFolderIsOutside) {
  QTemporaryDir dir;
  QDir().mkpath(dir.path() + "/F");
  QDir().mkpath(dir.path() + "/outside");
  // Without the link, F/link/x would be an ordinary path inside the folder, so the test stops here
  // if it cannot be made.
  ASSERT_TRUE(QFile::link(dir.path() + "/outside", dir.path() + "/F/link"));
  EXPECT_FALSE(
      IsPathInFolder(dir.path().toStdString() + "/F", dir.path().toStdString() + "/F/link/x", false));
}

TEST(FileNameRules, ForbiddenCharactersWithMessage) {
  MessageTestHook boxes;
  EXPECT_TRUE(CheckFileNameChars("テスト?.txt", true));
  EXPECT_TRUE(boxes.texts().empty());
  EXPECT_FALSE(CheckFileNameChars("テスト?.txt", false));
  ASSERT_EQ(boxes.records().size(), 1u);
  EXPECT_EQ(
      boxes.records()[0].text,
      "ファイル名に，文字 ? を使うことはできません。\r\n\r\n【ファイル名に使えない文字】 \\ / : * ? \" < > |");
  EXPECT_TRUE(CheckFileNameChars("ソ表.txt", false));  // "ソ" and "表" hold 0x5C in CP932 only
  // Each pair of dots becomes one in a single pass, so three dots leave two, and the colon and
  // slash are dropped.
  EXPECT_EQ(CleanFileNameText("a..b...c:d/ソ"), "a.b..cdソ");
}

TEST(FileNameRules, DoubleZeroFolder) {
  // A folder whose name starts with "00" is refused; "a00" and "10" pass.
  EXPECT_FALSE(CheckNoDoubleZeroFolder("/pf/テスト/00 下書き/a.txt"));
  EXPECT_TRUE(CheckNoDoubleZeroFolder("/pf/テスト/10 算数/a.txt"));
  EXPECT_TRUE(CheckNoDoubleZeroFolder("/pf/テスト/a00/x"));
}

TEST(CodeGrouping, GroupsAndUngroups) {
  EXPECT_EQ(GroupCodeBy4("ABCD"), "ABCD");
  EXPECT_EQ(GroupCodeBy4("ABCDEFGH"), "ABCD-EFGH");
  EXPECT_EQ(GroupCodeBy4("ABCDEFGHI"), "ABCD-EFGH-I");
  for (std::string code : {"ABCDEFGH", "ABCDEFGHIJKL", "2512011230ABCDEFGHIJ"})
    EXPECT_EQ(UngroupCode(GroupCodeBy4(code)), code);
  // The hyphen does not follow a group of four, so the text is no grouped code and stays whole.
  EXPECT_EQ(UngroupCode("AB-C"), "AB-C");
}

}  // namespace
}  // namespace pm
