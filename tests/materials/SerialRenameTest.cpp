// The serial renaming: the pattern table through pelmora-dev serialRename, the
// logic's digit strips and sorts, and the window's OK checks, replacement,
// dragging and sorting by file times.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "foundation/platform/Messages.h"
#include "materials/MaterialsTestSupport.h"
#include "materials/SerialRenameNames.h"
#include "materials/SerialRenameWindow.h"

namespace pm {
namespace {

using test::MaterialFolder;

// Passes the three patterns and, only when given, the digit boxes to the renban command, with the
// names as its input text. Leaving out --boxes makes the command use its own defaults, which the
// first rows of the table rely on.
std::vector<std::string> SerialRename(const QStringList& patterns, const std::string& names,
                                      const QString& boxes = {}) {
  QStringList args{"renban"};
  args << patterns;
  if (!boxes.isEmpty()) args << "--boxes" << boxes;
  return test::RunPelmoraDev(args, names);
}

TEST(SerialRename, PatternTable) {
  struct Case {
    const char* name;
    // Patterns for the head, the body and the numbering part, in that order. A lone "-" stands for
    // an empty pattern, while inside a longer pattern such as "?-**" the dash is ordinary text.
    QStringList patterns;
    // Nine flags in three groups for head, body and numbering part, each group giving left, inner
    // and right digits. So "100100001" strips the left digits of the first two parts and the right
    // digits of the third.
    QString boxes;
    std::string input;
    std::vector<std::string> expected;
  } cases[] = {
      {"default pattern, no blank",
       {"?**", "?", "?"},
       {},
       "abc.txt\nxyz.jpg\nq.mp3\n",
       {"01 abc.txt", "02 xyz.jpg", "03 q.mp3"}},
      {"one blank: the head's right digits go",
       {"?**", "?", "?"},
       {},
       "暗記02 九州地方.txt\n02 北海道.txt\n",
       {"暗記01 九州地方.txt", "02 北海道.txt"}},
      {"two blanks: what follows the second is dropped",
       {"?**", "?", "?"},
       {},
       "05 本文 おまけ.txt\n",
       {"01 本文.txt"}},
      {"numbering part",
       {"?", "?", "?"},
       {},
       "02 九州地方_001.txt\nabc_7_8.txt\n",
       {"九州地方_001.txt", "abc_7.txt"}},
      {"left and right digit boxes",
       {"?", "?", "?"},
       "100100001",
       "01a02b03 04c05d06_07e08f09.txt\n",
       {"a02b03 c05d06_07e08f.txt"}},
      {"inner digit boxes",
       {"?", "?", "?"},
       "010010010",
       "01a02b03 04c05d06_07e08f09.txt\n",
       {"01ab03 04cd06_07ef09.txt"}},
      {"two star runs: the longer one", {"-", "**a*", "-"}, {}, "x.txt\ny.txt\n", {"01a*.txt", "02a*.txt"}},
      {"folder parts kept",
       {"?**", "?", "?"},
       {},
       "AAA\\BBB\\c.txt\nd.txt\n",
       {"AAA\\BBB\\01 c.txt", "02 d.txt"}},
      {"empty patterns", {"-", "-", "-"}, {}, "x.txt\n", {".txt"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SerialRename(c.patterns, c.input, c.boxes), c.expected) << c.name;
  std::string hundred;
  // One hundred names take the counter past the two digits that "**" asks for. The star count is a
  // minimum width: 99 is followed by 100, neither cut nor wrapped.
  for (int i = 0; i < 100; ++i) hundred += "f" + std::to_string(i) + ".txt\n";
  const auto out = SerialRename({"**", "-", "-"}, hundred);
  ASSERT_EQ(out.size(), 100u);
  // The blank belongs to a head that is not empty, so it stays even though the body pattern is
  // empty here.
  EXPECT_EQ(out[0], "01 .txt");
  EXPECT_EQ(out[98], "99 .txt");
  EXPECT_EQ(out[99], "100 .txt");
}

TEST(SerialRename, StripsAndStarRuns) {
  // The three flags strip the left, inner and right digit runs. Inner means a run with other text
  // on both sides, so "02" goes in the third check while "01" and "03" stay.
  EXPECT_EQ(StripDigitRuns("01a02b03", true, false, false), "a02b03");
  EXPECT_EQ(StripDigitRuns("01a02b03", false, false, true), "01a02b");
  EXPECT_EQ(StripDigitRuns("01a02b03", false, true, false), "01ab03");
  EXPECT_EQ(StripDigitRuns("01a02b03", true, true, true), "ab");
  EXPECT_EQ(StripDigitRuns("123", true, true, true), "");
  // The result is the length of the longest run, not its position: the runs here are 2, 3 and 1
  // stars long. The next check shows the upper limit of 99.
  EXPECT_EQ(FindStarRun("a**b***c*"), 3);
  EXPECT_EQ(FindStarRun(std::string(120, '*')), 99);
  EXPECT_EQ(ApplySerialPattern("?-**", "x", 7), "x-07");
}

// The temporary folder is declared first and so is destroyed last, after the window that works on
// files in it.
struct SerialRenameWindowTest : ::testing::Test {
  MaterialFolder f;
  SerialRenameWindow form;
  MessageTestHook hook;
  void Load(const std::vector<std::string>& names) {
    for (const std::string& n : names) f.Touch("A/" + n);
    form.LoadRenameItems(f.file("A/"), names);
    form.show();
  }
};

TEST_F(SerialRenameWindowTest, OkWithAnExistingTargetSelectsThatRow) {
  // The third name already has a number. Its head "01" loses its digits before the new number is
  // put in, which gives "03 b.txt".
  Load({"a.txt", "b.txt", "01 b.txt"});
  form.SetPatterns("?**", "?", "?");
  form.btRenameClick();
  ASSERT_EQ(form.NewNames(), (std::vector<std::string>{"01 a.txt", "02 b.txt", "03 b.txt"}));
  // The file is created after the new names were made, so the clash can only be found by looking
  // at the disk when OK is clicked.
  f.Touch("A/02 b.txt");
  EXPECT_FALSE(form.btOKClick());
  EXPECT_TRUE(hook.saw("すでに存在するファイルがあります。"));
  EXPECT_TRUE(form.newNamesList->item(1)->isSelected());
  EXPECT_FALSE(form.newNamesList->item(0)->isSelected());
}

TEST_F(SerialRenameWindowTest, ASeparatorTypedByHandIsRefusedAndItsRowSelected) {
  Load({"a.txt", "b.txt"});
  // The new names must be filled in first, since the edits below overwrite one row of that list.
  form.btRenameClick();
  form.newNamesList->setCurrentRow(1);
  form.edEdit->setText("sub\\x.jpg");
  form.btEditClick();
  EXPECT_FALSE(form.btOKClick());
  EXPECT_TRUE(hook.saw("ファイル名に，文字 \\ を使うことはできません。"));
  EXPECT_TRUE(form.newNamesList->item(1)->isSelected());
  form.edEdit->setText("00x.jpg");
  form.btEditClick();
  EXPECT_FALSE(form.btOKClick());
  EXPECT_TRUE(hook.saw("\"00\" で始まる名前を指定することはできません。"));
  // Row 1 is still the current row after both refusals, so this edit replaces the refused name
  // without selecting the row again.
  form.edEdit->setText("x.jpg");
  form.btEditClick();
  hook.answer(MsgResult::Ok);
  EXPECT_TRUE(form.btOKClick());
}

TEST_F(SerialRenameWindowTest, ReplacementSelectOnlyWithoutARowAndItsUndo) {
  Load({"cat1.txt", "cat2.txt"});
  form.replaceFromEdit->setText("cat");
  form.replaceToEdit->setText("dog");
  form.cbRepSelectOnly->setChecked(true);
  // With no current row, "selected only" has nothing to work on and the names must stay as they
  // are, not fall back to all rows.
  form.oldNamesList->setCurrentRow(-1);
  form.btRepClick();
  EXPECT_EQ(form.Items()[0].name, "cat1");
  form.cbRepSelectOnly->setChecked(false);
  form.btRepClick();
  EXPECT_EQ(form.oldNamesList->item(1)->text().toStdString(), "dog2.txt");
  form.btRepUndoClick();
  EXPECT_EQ(form.oldNamesList->item(0)->text().toStdString(), "cat1.txt");
  EXPECT_EQ(form.oldNamesList->item(1)->text().toStdString(), "cat2.txt");
}

TEST_F(SerialRenameWindowTest, DraggingTheSecondRowOntoTheFourth) {
  Load({"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"});
  // Pending layout work is done first so that the row rectangles read below are the final ones.
  // They are in viewport coordinates, which is why the mouse events go to the viewport.
  QApplication::processEvents();
  QWidget* view = form.oldNamesList->viewport();
  const QPoint from = form.oldNamesList->visualItemRect(form.oldNamesList->item(1)).center();
  const QPoint to = form.oldNamesList->visualItemRect(form.oldNamesList->item(3)).center();
  QTest::mousePress(view, Qt::LeftButton, {}, from);
  QTest::mouseMove(view, to);
  QTest::mouseRelease(view, Qt::LeftButton, {}, to);
  std::vector<std::string> order;
  for (const RenameItem& item : form.Items()) order.push_back(item.itemText);
  // The dragged row takes the place of the row it is dropped on and the rows between move up by
  // one. The items and the visible list are both checked, as they must stay in step.
  EXPECT_EQ(order, (std::vector<std::string>{"a.txt", "c.txt", "d.txt", "b.txt", "e.txt"}));
  EXPECT_EQ(form.oldNamesList->item(3)->text().toStdString(), "b.txt");
}

TEST_F(SerialRenameWindowTest, SortByCreationUsesTheFileTimes) {
  Load({"y.txt", "x.txt"});
  // Loading again replaces the items and adds a name that was not created on disk.
  form.LoadRenameItems(f.file("A/"), {"y.txt", "x.txt", "gone.txt"});
  const QFileInfo y(QString::fromStdString(f.file("A/y.txt")));
  // Some file systems keep no creation time, so the last change stands in for it.
  const QDateTime yt = y.birthTime().isValid() ? y.birthTime() : y.lastModified();
  EXPECT_EQ(form.Items()[0].created, yt.toMSecsSinceEpoch());
  EXPECT_EQ(form.Items()[2].created, 0);  // not found: no times
  // The sort follows those times, older first, whatever the names.
  std::vector<RenameItem> items = form.Items();
  // Times set by hand make the order certain, as the two real files may be created within the same
  // millisecond. Ascending order gives 100, 200, 300, or x, gone, y.
  items[0].created = 300, items[1].created = 100, items[2].created = 200;
  SortRenameItems(items, RenameSortKey::Created);
  EXPECT_EQ(items[0].itemText, "x.txt");
  EXPECT_EQ(items[1].itemText, "gone.txt");
  EXPECT_EQ(items[2].itemText, "y.txt");
  form.sortByFileNameRadio->setChecked(true);
  form.btSortClick();
  EXPECT_EQ(form.oldNamesList->item(0)->text().toStdString(), "gone.txt");
}

TEST(SerialRenameSession, ThreeFilesRenamedInOneOperationAndUndone) {
  MaterialFolder f;
  for (const char* n : {"a.txt", "b.txt", "c.txt"}) f.Touch(std::string("A/") + n);
  // The script answers the undo question before clicking btUndo, because the answer has to be
  // waiting when the box comes up. The last command prints the pane again, so the last output line
  // shows the state after the undo.
  const auto out = test::RunSession(f,
                                    "pane A A\nenter mflb1\nselect mflb1 a.txt\nselect mflb1 b.txt\n"
                                    "select mflb1 c.txt\nrenban ?** ? ?\nclick btFileRename\nprint mflb1\n"
                                    "print undo\nanswer yes\nclick btUndo\nprint mflb1\n");
  EXPECT_TRUE(test::Has(out, "renban=01 a.txt"));
  EXPECT_TRUE(test::Has(out, "renban=03 c.txt"));
  EXPECT_TRUE(test::HasPrefix(out, "mflb1=*01 a.txt|*02 b.txt|*03 c.txt"));
  EXPECT_TRUE(test::Has(out, "undo=0x4"));
  EXPECT_EQ(out.back().rfind("mflb1=", 0), 0u);
  EXPECT_NE(out.back().find("a.txt"), std::string::npos);
  // Needed besides the check above, since "01 a.txt" also contains "a.txt" and would pass it
  // without any undo.
  EXPECT_EQ(out.back().find("01 a.txt"), std::string::npos);
  EXPECT_TRUE(f.Exists("A/a.txt"));
  EXPECT_FALSE(f.Exists("A/01 a.txt"));
}

}  // namespace
}  // namespace pm
