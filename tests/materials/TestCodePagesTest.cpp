// The pages of test codes and result files and the test choice dialog: pairs
// of tests sharing a key, the code change and its undo, the tests without
// result files and the orphan result files, and the choice of one file of a
// pair line.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "markup/TestCode.h"
#include "materials/MaterialsTestSupport.h"
#include "materials/TestCodeChecks.h"
#include "materials/TestFileChoiceDialog.h"

namespace pm {
namespace {

using test::Has;
using test::HasPrefix;
using test::MaterialFolder;
using test::RunSession;

using test::kKey;
// Starts with the comma after the key, so a key in front of it makes a complete first line. It
// declares 3 questions of which 2 are answerable.
const std::string kRest = ",t:3,2,0010,7\r\nq\r\n";

// Returns the text without its line end. If there is no CR LF, find gives npos and substr returns
// the whole text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find("\r\n")); }

// Three tests of one key (two of one file name in different folders), a
// twin whose key differs only in letter case, a test of "0" answerable
// questions and one without a result file.
void WriteKeyFixture(const MaterialFolder& f) {
  f.WriteTest("テスト/x/a.txt", kKey + kRest);
  f.WriteTest("テスト/y/a.txt", kKey + kRest);
  f.WriteTest("テスト/b.txt", kKey + kRest);
  // Letter case matters differently in the two checks: this key is no twin of the three tests
  // above, yet the test does own their result file.
  f.WriteTest("テスト/case.txt", "2AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAa" + kRest);
  // The second number after the colon is 0, and that is enough to keep this test out of both lists
  // of tests on the result page.
  f.WriteTest("テスト/zero.txt", "2BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB,t:3,0,0010,7\r\nq\r\n");
  f.WriteTest("テスト/nores.txt", "2CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC" + kRest);
  f.Touch("テスト/notes", kKey + kRest);                                      // no extension: no test
  f.Touch("テスト/t.xt", kKey + kRest);                                       // not ".txt": no test
  f.Touch("テスト成績/2aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa_10.txt");      // owned, other case
  f.Touch("テスト成績/2BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB_10.txt");      // its test asks nothing
  f.Touch("テスト成績/2ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ_10.txt");      // no test
  f.Touch("テスト成績/old/2CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC_10.txt");  // not looked at
}

TEST(TestCodeChecks, PairsByKeyAndFileName) {
  MaterialFolder f;
  WriteKeyFixture(f);
  const DuplicatePairs pairs = FindDuplicatePairs(f.file("テスト"));
  // Three tests with one key give three pairs: b with x\a, b with y\a, and x\a with y\a. The first
  // two have different file names, the third has equal ones, which decides the list a pair goes
  // to.
  EXPECT_EQ(pairs.differentName, (std::vector<std::string>{"b.txt === x\\a.txt", "b.txt === y\\a.txt"}));
  EXPECT_EQ(pairs.sameName, (std::vector<std::string>{"x\\a.txt === y\\a.txt"}));
  EXPECT_EQ(FindTwinsOf(f.file("テスト"), f.file("テスト/x/a.txt")),
            (std::vector<std::string>{"b.txt", "y\\a.txt"}));
  // The only other keys that match differ in letter case, and pairs are compared exactly.
  EXPECT_TRUE(FindTwinsOf(f.file("テスト"), f.file("テスト/case.txt")).empty());
}

TEST(TestCodeChecks, ResultFilesOfTests) {
  MaterialFolder f;
  WriteKeyFixture(f);
  // With false, list A holds the tests without a result file. nores.txt is there although old has
  // a file with its key, because subfolders of the results are not searched. List B holds the
  // files that no answerable test owns, so the file of zero.txt is among them.
  ResultScan scan = ScanResultFileLists(f.file("テスト"), f.file("テスト成績"), false);
  EXPECT_EQ(scan.listA, std::vector<std::string>{"nores.txt"});
  EXPECT_EQ(scan.listB, (std::vector<std::string>{"2BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB_10.txt",
                                                  "2ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ_10.txt"}));
  // With true, list A turns into the tests that do have a result file, each joined to it. Four
  // tests share this one file, since case is ignored in this comparison.
  scan = ScanResultFileLists(f.file("テスト"), f.file("テスト成績"), true);
  const std::string r = " === 2aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa_10.txt";
  EXPECT_EQ(scan.listA,
            (std::vector<std::string>{"b.txt" + r, "case.txt" + r, "x\\a.txt" + r, "y\\a.txt" + r}));
}

TEST(TestCodeChecks, LineRules) {
  const std::string line = kKey + ",t:3,2,0010,7";
  const std::string code(kTestCodeLength, 'Q');
  // The first three characters of the key stay and only the code after them is replaced; the rest
  // of the line is kept as it was.
  EXPECT_EQ(FirstLineWithCode(line, code), "2AA" + code + ",t:3,2,0010,7");
  // The count is the text between the first comma after the colon and the next separator or the
  // line's end. It is returned as text so that a declared "0" can be told from an empty result, as
  // for a line without a colon or without that comma.
  struct Case {
    std::string line, count;
  } cases[] = {{kKey + ",t:3,2,0010:7", "2"}, {kKey + ",t:3,0", "0"}, {kKey + ",t", ""}, {"x:3:y", ""}};
  for (const Case& c : cases) EXPECT_EQ(AnswerableCountText(c.line), c.count) << c.line;
  std::string a, b;
  // Splits at " === " and keeps the order, which the choice dialog depends on. A line without that
  // separator gives false.
  EXPECT_TRUE(SplitPairLine("x\\a.txt === b.txt", a, b));
  EXPECT_EQ(a + "|" + b, "x\\a.txt|b.txt");
  EXPECT_FALSE(SplitPairLine("a.txt", a, b));
}

TEST(TestCodeSession, CodeChangeOfTheChosenTestAndItsUndo) {
  MaterialFolder f;
  WriteKeyFixture(f);
  const std::string before = f.ReadTest("テスト/x/a.txt");
  // "choose 1" takes the second file of the pair, counted from 0, so x\a.txt is changed and not
  // b.txt. The yes confirms the change and the no declines to rebuild the page.
  auto out = RunSession(f,
                        "page ts4\nprint lbox4A\nprint lbox4B\nselect lbox4A b.txt === x\\a.txt\nchoose 1\n"
                        "answer yes\nanswer no\nclick btCodeChange\nprint lbox4A\nprint undo\n");
  ASSERT_TRUE(Has(out, "lbox4A=>b.txt === x\\a.txt|b.txt === y\\a.txt"));
  EXPECT_TRUE(Has(out, "lbox4B=x\\a.txt === y\\a.txt"));
  EXPECT_TRUE(Has(out, "dialog=TFormChooseTest"));
  EXPECT_TRUE(HasPrefix(out, "choose1= 【作成日時】"));
  EXPECT_TRUE(Has(out, "box=選択したテストのテストコードを変更します。\\x0D\\x0Aいいですか。"));
  EXPECT_TRUE(Has(out, "box=テストコードを変更しました。\\x0D\\x0A\\x0D\\x0Aこのページを更新しますか。"));
  // Answered No, the pair stays listed until the page is rebuilt.
  EXPECT_TRUE(Has(out, "lbox4A=>b.txt === x\\a.txt|b.txt === y\\a.txt") ||
              Has(out, "lbox4A=*>b.txt === x\\a.txt|b.txt === y\\a.txt"));
  EXPECT_TRUE(Has(out, "undo=0xB"));
  const std::string after = f.ReadTest("テスト/x/a.txt");
  const std::string oldLine = FirstLine(before), newLine = FirstLine(after);
  // The key takes up 40 characters: 3 that stay and 37 that are replaced. Everything from position
  // 40 on must be unchanged.
  EXPECT_EQ(newLine.substr(0, 3), oldLine.substr(0, 3));
  EXPECT_NE(newLine.substr(3, 37), oldLine.substr(3, 37));
  EXPECT_EQ(newLine.substr(40), oldLine.substr(40));
  // The new code cannot be just any text, since the creator class read from the line has to be the
  // same as before.
  EXPECT_EQ(GetTestCreatorClass(newLine), GetTestCreatorClass(oldLine));
  // The remainder begins with the line end, so this also covers the CR LF and all the questions.
  EXPECT_EQ(after.substr(newLine.size()), before.substr(oldLine.size()));
  EXPECT_EQ(f.ReadTest("テスト/b.txt"), kKey + kRest);  // the other of the pair is left
}

TEST(TestCodeSession, UndoRestoresTheFirstLineExactly) {
  MaterialFolder f;
  WriteKeyFixture(f);
  const std::string before = f.ReadTest("テスト/y/a.txt");
  // "enter lbox4B" makes the second list the active one before a row is selected. This time the
  // page is rebuilt on the second yes; the third yes belongs to the undo.
  auto out = RunSession(
      f,
      "page ts4\nenter lbox4B\nselect lbox4B x\\a.txt === y\\a.txt\nchoose 1\nanswer yes\nanswer yes\n"
      "click btCodeChange\nprint lbox4B\nanswer yes\nclick btUndo\n");
  EXPECT_TRUE(Has(out, "lbox4B=")) << "the rebuilt page has no pair of y\\a.txt";
  // Compares the whole file, so the old key has to come back character for character along with
  // everything after it.
  EXPECT_EQ(f.ReadTest("テスト/y/a.txt"), before);
}

TEST(TestCodeSession, CancelInTheChoiceChangesNothing) {
  MaterialFolder f;
  WriteKeyFixture(f);
  const std::string before = f.ReadTest("テスト/y/a.txt");
  // Each of the two buttons opens the choice dialog, so a cancel is queued for each. No
  // confirmation is answered, as none should be asked.
  auto out = RunSession(
      f,
      "page ts4\nenter lbox4B\nselect lbox4B x\\a.txt === y\\a.txt\nchoose cancel\nclick btCodeChange\n"
      "choose cancel\nclick btFileDelete\nprint undo\n");
  EXPECT_EQ(f.ReadTest("テスト/y/a.txt"), before);
  EXPECT_TRUE(f.Exists("テスト/x/a.txt"));
  EXPECT_TRUE(Has(out, "undo=0x0"));
}

TEST(TestCodeSession, DeleteFromAPairMovesTheChosenFileToTheJunkYard) {
  MaterialFolder f;
  WriteKeyFixture(f);
  auto out = RunSession(f,
                        "page ts4\nenter lbox4B\nselect lbox4B x\\a.txt === y\\a.txt\nchoose 1\nanswer yes\n"
                        "click btFileDelete\n");
  EXPECT_TRUE(f.Exists("テスト/x/a.txt"));
  EXPECT_FALSE(f.Exists("テスト/y/a.txt"));
  // Only the file name is kept in the junk yard, not the subfolder y it came from.
  EXPECT_TRUE(f.Exists("がらくた置き場/a.txt"));
}

TEST(TestCodeSession, ThePairsChosenFileIsShownInAPane) {
  MaterialFolder f;
  WriteKeyFixture(f);
  auto out =
      RunSession(f,
                 "page ts4\nenter lbox4B\nselect lbox4B x\\a.txt === y\\a.txt\nchoose 1\nclick btHanei\n"
                 "page ts5\nprint folder A\nprint mflb1\n");
  EXPECT_TRUE(Has(out, "box=［フォルダＡ］に反映させました。"));
  // The pane goes to the folder of the chosen file, テスト/y, because the relative path in the pair
  // line has a folder part.
  EXPECT_TRUE(Has(out, "folderA=テスト/y"));
  EXPECT_TRUE(HasPrefix(out, "mflb1=*>a.txt") || HasPrefix(out, "mflb1=>a.txt"));
}

TEST(TestCodeSession, RenamingTheChosenFileOfAPairRenamesItInEveryPairLine) {
  MaterialFolder f;
  WriteKeyFixture(f);
  // The new name is typed without an extension and .txt is kept from the old one.
  auto out = RunSession(f,
                        "page ts4\nenter lbox4B\nselect lbox4B x\\a.txt === y\\a.txt\nchoose 1\ninput c\n"
                        "click btFileRename\nprint lbox4B\nprint lbox4A\n");
  EXPECT_TRUE(f.Exists("テスト/y/c.txt"));
  // The pair stays in the list of equal file names although the names now differ. The lines are
  // changed in place and pairs are not sorted into the lists again by a rename.
  EXPECT_TRUE(Has(out, "lbox4B=*>x\\a.txt === y\\c.txt"));
  EXPECT_TRUE(Has(out, "lbox4A=>b.txt === x\\a.txt|b.txt === y\\c.txt"));
}

TEST(TestCodeSession, ResultPage) {
  MaterialFolder f;
  WriteKeyFixture(f);
  // Ticking cb3A switches list A to pairs of test and result file, so the row selected afterwards
  // exists only in that form. Choosing 1 then means the result file and not the test.
  auto out = RunSession(f,
                        "page ts3\nprint lbox3A\nprint lbox3B\ncheck cb3A 1\nprint text rb3A\nprint lbox3A\n"
                        "select lbox3A case.txt === 2aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa_10.txt\n"
                        "choose 1\nanswer yes\nclick btFileDelete\n");
  EXPECT_TRUE(Has(out, "lbox3A=>nores.txt") || Has(out, "lbox3A=nores.txt"));
  EXPECT_TRUE(Has(out,
                  "lbox3B=2BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB_10.txt|"
                  "2ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ_10.txt"));
  EXPECT_TRUE(Has(out, "text=Ａ.成績ファイルが存在するテスト"));
  // The second of a test's pair is its result file in テスト成績.
  EXPECT_TRUE(f.Exists("がらくた置き場/2aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa_10.txt"));
  // Deleting the result file leaves the test alone, even though three other tests were joined to
  // the same file.
  EXPECT_TRUE(f.Exists("テスト/case.txt"));
}

TEST(ChooseTestDialog, FieldsKeysAndLabels) {
  MaterialFolder f;
  f.Touch("テスト/a.txt");
  TestFileChoiceDialog dialog;
  // The names, folders and index are set before show, which fills the fields from them. A folder
  // must end with a slash, as the name is put directly after it.
  dialog.ChoiceNames[0] = "a.txt";
  dialog.ChoiceNames[1] = "gone.txt";
  dialog.ChoiceFolders[0] = dialog.ChoiceFolders[1] = f.file("テスト") + "/";
  dialog.ChoiceIndex = 1;
  // Text planted to look like a leftover of an earlier pair. It must be gone after show, since
  // gone.txt has no dates to replace it.
  dialog.secondDatesLabel->setText(QStringLiteral("earlier pair"));
  dialog.show();
  EXPECT_TRUE(dialog.secondTestRadio->isChecked());
  EXPECT_EQ(dialog.firstNameEdit->text(), QStringLiteral("a.txt"));
  EXPECT_TRUE(dialog.firstDatesLabel->text().startsWith(QStringLiteral(" 【作成日時】")));
  EXPECT_TRUE(dialog.firstDatesLabel->text().contains(QStringLiteral(" 【更新日時】")));
  EXPECT_TRUE(dialog.secondDatesLabel->text().isEmpty());  // a missing file shows no dates
  // The first file's group is disabled while the second one is chosen.
  EXPECT_FALSE(dialog.firstNameEdit->parentWidget()->isEnabled());
  // Ctrl twice comes back to the first choice.
  QTest::keyClick(&dialog, Qt::Key_Control);
  EXPECT_TRUE(dialog.firstTestRadio->isChecked());
  QTest::keyClick(&dialog, Qt::Key_Control);
  EXPECT_TRUE(dialog.secondTestRadio->isChecked());
  QTest::keyClick(&dialog, Qt::Key_Control);
  // After three presses the first choice is active again, and its name field is coloured to show
  // that.
  EXPECT_EQ(dialog.firstNameEdit->palette().color(QPalette::Base), QColor(200, 255, 255));
  // Esc leaves the index as it was; F4 confirms.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // The first radio button was active when Esc was pressed, but the index still holds the 1 set at
  // the start: only confirming writes it back.
  EXPECT_EQ(dialog.ChoiceIndex, 1);
  dialog.show();
  // The button is set directly because the dialog is shown a second time with index 1 still
  // stored; F4 then turns the chosen button into index 0.
  dialog.firstTestRadio->setChecked(true);
  QTest::keyClick(&dialog, Qt::Key_F4);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.ChoiceIndex, 0);
}

}  // namespace
}  // namespace pm
