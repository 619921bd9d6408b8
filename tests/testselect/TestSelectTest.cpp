// The test selection window and the mode handling of the main window: the
// watch list and notice rules, the automatic-progress times, TestSelectionWindow on a
// fixture test tree driven with clicks and keys, and the main window's test
// choice, mode buttons, range popup, next and previous and auto progress.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "TestSelectFixture.h"
#include "app/MainWindow.h"
#include "foundation/controls/ValueGauge.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "settings/SettingsFile.h"
#include "support/TestSupport.h"
#include "testselect/RunModes.h"
#include "testselect/TestSelectionWindow.h"

namespace pm {
namespace {

using test::kKey;

std::string TestText(const std::string& target = "0", const std::string& item5 = "0") {
  return std::string(kKey) + ",0,0,0," + target + "," + item5 +
         ",0,1,0,0,0:3,3,0000\r\n1+1=[2]\r\n2+3=[5]\r\n3+4=[7]\r\n";
}

// ---------------------------------------------------------------------------
// Window-free rules.

TEST(WatchList, EntriesRootTheTree) {
  const std::vector<std::string> items = {"10 さんすう", "10 さんすう/たしざん.txt", kWatchLastChosen,
                                          kWatchAllTests};
  struct Case {
    int index;
    std::string folder, test;
  } cases[] = {
      {0, "/p/テスト/10 さんすう", ""},
      {1, "/p/テスト/10 さんすう", "/p/テスト/10 さんすう/たしざん.txt"},
      {2, "/p/テスト/20 こくご", "/p/テスト/20 こくご/かんじ.txt"},
      {3, "/p/テスト", ""},
  };
  for (const Case& c : cases) {
    const WatchTarget t = WatchEntryTarget(items, c.index, "/p/テスト", "/p/テスト/20 こくご/かんじ.txt");
    EXPECT_EQ(t.folder, c.folder) << c.index;
    EXPECT_EQ(t.test, c.test) << c.index;
  }
}

TEST(WatchList, AddingMovesToTopAndKeepsTen) {
  std::vector<std::string> items = {"a", "b", kWatchLastChosen, kWatchAllTests};
  items = AddWatchEntry(items, "b", "/t");
  EXPECT_EQ(items, (std::vector<std::string>{"b", "a", kWatchLastChosen, kWatchAllTests}));
  items = AddWatchEntry(items, "B", "/t");  // the same folder without case
  EXPECT_EQ(items.front(), "B");
  EXPECT_EQ(items.size(), 4u);
  for (int i = 0; i < 12; ++i) items = AddWatchEntry(items, "f" + std::to_string(i), "/t");
  ASSERT_EQ(items.size(), 12u);
  EXPECT_EQ(items[0], "f11");
  EXPECT_EQ(items[9], "f2");
  EXPECT_EQ(items[10], kWatchLastChosen);
  EXPECT_EQ(items[11], kWatchAllTests);
}

TEST(ContestNotice, FirstRuleThatApplies) {
  const std::string contest = "/p/テスト/90 全国大会";
  EXPECT_EQ(ContestNoticeFor("/p/テスト/10 さんすう", contest, true, false, 2, 2), "");
  EXPECT_EQ(ContestNoticeFor(contest, contest, false, false, 2, 2), "");
  EXPECT_NE(ContestNoticeFor(contest + "/小学生", contest, true, false, 0, 0).find("参加しない設定"),
            std::string::npos);
  EXPECT_NE(ContestNoticeFor(contest, contest, true, true, 1, 1).find("参加コード登録"), std::string::npos);
  EXPECT_NE(ContestNoticeFor(contest, contest, true, true, 0, 1).find("プレイヤー登録"), std::string::npos);
  EXPECT_EQ(ContestNoticeFor(contest, contest, true, true, 0, 0), "");
}

TEST(AutoProgress, TimesFromTheKeptText) {
  struct Case {
    std::string text;
    bool valid;
    std::string q, a;
  } cases[] = {
      {"0010 0005", true, "10秒", "5秒"},
      {"０１００　０１３０", true, "1分", "1分30秒"},  // full width, full-width blank
      {"0010", true, "10秒", "10秒"},                  // the answer time repeats the question time
      {"  0000   0010 ", true, "しない", "10秒"},
      {"0060 0010", false, "", ""},  // 60 seconds are no stopwatch digits
      {"10 5", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    const AutoProgressAsk ask = ReadAutoProgressTimes(c.text);
    EXPECT_EQ(ask.valid, c.valid) << c.text;
    if (!c.valid) continue;
    EXPECT_EQ(ask.questionText, c.q) << c.text;
    EXPECT_EQ(ask.answerText, c.a) << c.text;
  }
  EXPECT_EQ(AutoProgressTimeText(125), "2分5秒");
  EXPECT_EQ(RangeModeWord(true, true), "確練");
  EXPECT_EQ(RangeModeWord(false, true), "練習");
  EXPECT_EQ(RangeModeWord(true, false), "確認");
}

// ---------------------------------------------------------------------------
// The selection window on a fixture tree.

class TestTree {
 public:
  TestTree() {
    QDir root(dir.path());
    for (const char* f :
         {"テスト/10 さんすう/ふくしゅう", "テスト/20 こくご", "テスト/90 全国大会", "テスト/.かくし"})
      root.mkpath(QString::fromUtf8(f));
    test::WriteBytes(Tests() + "/10 さんすう/たしざん.txt", Utf8ToCp932(TestText("0", "150")));
    test::WriteBytes(Tests() + "/10 さんすう/ひきざん.txt", Utf8ToCp932(TestText()));
    test::WriteBytes(Tests() + "/10 さんすう/からっぽ.txt", "");
    test::WriteBytes(Tests() + "/10 さんすう/メモ.doc", "x");
    test::WriteBytes(Tests() + "/90 全国大会/たいかい.txt", Utf8ToCp932(TestText()));
  }
  std::string Tests() const { return dir.path().toStdString() + "/テスト"; }
  TestSelectionHost Host() {
    TestSelectionHost h;
    h.testsFolder = Tests();
    h.contestFolder = Tests() + "/90 全国大会";
    h.playerChosen = [] { return true; };
    h.contestParticipation = [] { return false; };
    h.lastChosenTest = [this] { return lastChosen; };
    h.setLastChosenTest = [this](const std::string& p) { lastChosen = p; };
    h.mainKeyDown = [this](int key, Qt::KeyboardModifiers) { mainKeys.push_back(key); };
    return h;
  }
  QTemporaryDir dir;
  std::string lastChosen;
  std::vector<int> mainKeys;
};

int RowOf(QListWidget* list, const char* name) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text() == QString::fromUtf8(name)) return i;
  return -1;
}

void ClickRow(QListWidget* list, int row) {
  const QRect r = list->visualItemRect(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

TEST(TestSelectionWindowTest, FolderChangeTestClickAndOk) {
  TestTree tree;
  MessageTestHook boxes;
  TestSelectionWindow w(tree.Host());
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // The first showing roots the tree at the test folder; no notice.
  EXPECT_EQ(w.RootFolder(), tree.Tests());
  EXPECT_TRUE(boxes.records().empty());
  EXPECT_TRUE(w.NoticesArmed);
  // Hidden folders are not shown: the root holds three folders.
  ASSERT_EQ(w.ftvTestFolder->topLevelItemCount(), 1);
  EXPECT_EQ(w.ftvTestFolder->topLevelItem(0)->childCount(), 3);

  ASSERT_TRUE(w.SelectFolderInTree(tree.Tests() + "/10 さんすう"));
  EXPECT_EQ(w.CurrentFolder, tree.Tests() + "/10 さんすう");
  EXPECT_EQ(w.testList->count(), 3);  // the .txt files only
  EXPECT_EQ(w.edTestRule->text(), QStringLiteral("※テストを選択して下さい。"));
  EXPECT_TRUE(w.FolderExpanded(tree.Tests() + "/10 さんすう"));

  ClickRow(w.testList, RowOf(w.testList, "たしざん.txt"));
  EXPECT_EQ(w.chosenTestNameEdit->text(), QStringLiteral("たしざん"));
  EXPECT_EQ(w.questionCountEdit->text(), QStringLiteral("3"));
  EXPECT_EQ(w.answerableCountEdit->text(), QStringLiteral("3"));
  EXPECT_EQ(w.edTestRule->text(), QStringLiteral("●全枠回答 ●まちがったらテスト終了"));
  EXPECT_EQ(w.lbPackInfo->text(), QStringLiteral("なし"));
  EXPECT_EQ(w.lbTestUpdate->text().size(), 8);  // yy/mm/dd
  EXPECT_EQ(w.SelectedTest, tree.Tests() + "/10 さんすう/たしざん.txt");

  // An empty test is shown in light red, not in a box.
  ClickRow(w.testList, RowOf(w.testList, "からっぽ.txt"));
  EXPECT_EQ(w.edTestRule->text(), QStringLiteral("※設問がありません。"));
  EXPECT_NE(w.edTestRule->palette().color(QPalette::Base), w.palette().color(QPalette::Button));
  EXPECT_TRUE(boxes.records().empty());

  ClickRow(w.testList, RowOf(w.testList, "ひきざん.txt"));
  QTest::mouseClick(w.btOK, Qt::LeftButton);
  EXPECT_EQ(w.result(), 1);
  EXPECT_EQ(w.SelectedTest, tree.Tests() + "/10 さんすう/ひきざん.txt");
  EXPECT_EQ(tree.lastChosen, w.SelectedTest);
}

TEST(TestSelectionWindowTest, OkWithoutTestAndKeys) {
  TestTree tree;
  MessageTestHook boxes;
  TestSelectionWindow w(tree.Host());
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  w.SelectFolderInTree(tree.Tests() + "/10 さんすう");
  // <F4> with no test chosen: the notice, the window stays.
  QTest::keyClick(w.testList, Qt::Key_F4);
  EXPECT_TRUE(boxes.saw("テスト一覧をクリックして，テストを選択して下さい。"));
  EXPECT_TRUE(w.isVisible());
  // <Ctrl>: list to watch list, tree to list, else to the tree.
  w.testList->setFocus();
  QTest::keyClick(w.testList, Qt::Key_Control);
  EXPECT_EQ(QApplication::focusWidget(), w.watchListCombo);
  QTest::keyClick(w.watchListCombo, Qt::Key_Control);
  EXPECT_EQ(QApplication::focusWidget(), w.ftvTestFolder);
  QTest::keyClick(w.ftvTestFolder, Qt::Key_Control);
  EXPECT_EQ(QApplication::focusWidget(), w.testList);
  // <Alt> is swallowed (the popup of the focused list is no window test).
  // <Shift>+<F5> goes to the main window's key map.
  QTest::keyClick(w.testList, Qt::Key_F5, Qt::ShiftModifier);
  EXPECT_EQ(tree.mainKeys, std::vector<int>{Qt::Key_F5});
  // Typed characters do not search the list.
  ClickRow(w.testList, RowOf(w.testList, "ひきざん.txt"));
  QTest::keyClicks(w.testList, "ta");
  EXPECT_EQ(w.SelectedTest, tree.Tests() + "/10 さんすう/ひきざん.txt");
  // <Enter> in the list is OK.
  QTest::keyClick(w.testList, Qt::Key_Return);
  EXPECT_EQ(w.result(), 1);
  EXPECT_FALSE(w.isVisible());
  // <Esc> cancels.
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QTest::keyClick(w.testList, Qt::Key_Escape);
  EXPECT_EQ(w.result(), 2);
}

TEST(TestSelectionWindowTest, TestFolderCollapsesAndContestNotice) {
  TestTree tree;
  MessageTestHook boxes;
  TestSelectionWindow w(tree.Host());
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.SelectFolderInTree(tree.Tests() + "/10 さんすう/ふくしゅう");
  EXPECT_TRUE(w.FolderExpanded(tree.Tests() + "/10 さんすう"));
  w.SelectFolderInTree(tree.Tests());
  EXPECT_FALSE(w.FolderExpanded(tree.Tests() + "/10 さんすう"));
  EXPECT_TRUE(w.FolderExpanded(tree.Tests()));
  EXPECT_TRUE(boxes.records().empty());
  // Entering the contest folder with participation off.
  w.SelectFolderInTree(tree.Tests() + "/90 全国大会");
  ASSERT_EQ(boxes.records().size(), 1u);
  EXPECT_EQ(boxes.records()[0].kind, MsgKind::Information);
  EXPECT_NE(boxes.records()[0].text.find("全国大会に参加しない設定になっているので"), std::string::npos);
  // Not while the window is being shown (NoticesArmed still clear): a
  // window opening on a contest test shows no notice.
  boxes.clear();
  TestSelectionWindow w2(tree.Host());
  w2.SelectedTest = tree.Tests() + "/90 全国大会/たいかい.txt";
  w2.NoticesArmed = false;
  w2.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w2));
  EXPECT_EQ(w2.CurrentFolder, tree.Tests() + "/90 全国大会");
  EXPECT_EQ(w2.chosenTestNameEdit->text(), QStringLiteral("たいかい"));
  EXPECT_TRUE(boxes.records().empty());
}

// A test another PC took away after the list was shown: choosing it tells
// that it is not found, each time, and chooses nothing.
TEST(TestSelectionWindowTest, TestTakenAwayAfterTheListIsToldEachTime) {
  TestTree tree;
  const std::string gone = tree.Tests() + "/20 こくご/なくなる.txt";
  test::WriteBytes(gone, Utf8ToCp932(TestText()));
  MessageTestHook boxes;
  TestSelectionWindow w(tree.Host());
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.SelectFolderInTree(tree.Tests() + "/20 こくご");
  ASSERT_TRUE(QFile::remove(QString::fromStdString(gone)));
  for (int choice = 1; choice <= 2; ++choice) {
    ClickRow(w.testList, 0);
    ASSERT_EQ(boxes.records().size(), static_cast<std::size_t>(choice));
    EXPECT_EQ(boxes.records().back().text, "テストが見つかりません。");
    EXPECT_TRUE(w.questionCountEdit->text().isEmpty());
    EXPECT_TRUE(w.SelectedTest.empty());
  }
}

TEST(TestSelectionWindowTest, UnreadableTestIsRefused) {
  TestTree tree;
  const std::string bad = tree.Tests() + "/20 こくご/こわれた.txt";
  test::WriteBytes(bad, "x");
  QFile::setPermissions(QString::fromStdString(bad), QFileDevice::Permissions());
  MessageTestHook boxes;
  TestSelectionWindow w(tree.Host());
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.SelectFolderInTree(tree.Tests() + "/20 こくご");
  ClickRow(w.testList, 0);
  if (QFileInfo(QString::fromStdString(bad)).isReadable())
    GTEST_SKIP() << "running as a user who reads every file";
  EXPECT_TRUE(boxes.saw("[E01]"));
  EXPECT_TRUE(w.questionCountEdit->text().isEmpty());
  EXPECT_TRUE(w.SelectedTest.empty());
}

}  // namespace
}  // namespace pm
