// The watch list and the special-training tests: the list's rules, the
// organiser with its buttons and drag and drop, the training table and its
// file, the grade folders, and the selection window with training in force,
// its popups, and the main window keeping each player's list.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "TestSelectFixture.h"
#include "app/MainWindow.h"
#include "app/TestSelectLink.h"
#include "app/WorkStateLink.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "players/ClassNames.h"
#include "settings/SettingsFile.h"
#include "support/MainWindowEnvironment.h"
#include "support/TestSupport.h"
#include "testselect/SpecialTraining.h"
#include "testselect/TestSelectionWindow.h"
#include "testselect/WatchList.h"
#include "testselect/WatchListWindow.h"

namespace pm {
namespace {

using test::kKey;

// A test of two questions.
std::string TwoQuestionTestText() {
  return std::string(kKey) + ",0,0,0,0,0,0,1,0,0,0:2,2,0000\r\n1+1=[2]\r\n2+3=[5]\r\n";
}

std::vector<std::string> Grades() { return std::vector<std::string>(YearNames.begin(), YearNames.end()); }

// ---------------------------------------------------------------------------
// The list's rules.

TEST(WatchListRules, EntriesAndTheirTargets) {
  const std::string tests = QDir::cleanPath(QDir::tempPath()).toStdString() + "/ぺるもらテスト";
  const std::vector<std::string> items = {
      "10 さんすう", "10 さんすう\\たしざん.txt", "..\\外", "/etc", "..\\外\\a.txt", kWatchLastChosen,
      kWatchAllTests};
  struct Case {
    int index;
    std::string last, folder, test;
  } cases[] = {
      {0, "", tests + "/10 さんすう", ""},
      {1, "", tests + "/10 さんすう", tests + "/10 さんすう/たしざん.txt"},
      // Outside the test folder: the whole test folder and no test.
      {2, "", tests, ""},
      {3, "", tests, ""},
      {4, "", tests, ""},
      {5, tests + "/20 こくご/かんじ.txt", tests + "/20 こくご", tests + "/20 こくご/かんじ.txt"},
      {5, "/elsewhere/かんじ.txt", tests, ""},
      {5, "", tests, ""},
      {6, tests + "/20 こくご/かんじ.txt", tests, ""},
  };
  for (const Case& c : cases) {
    const WatchTarget t = WatchEntryTarget(items, c.index, tests, c.last);
    EXPECT_EQ(t.folder, c.folder) << c.index << " " << c.last;
    EXPECT_EQ(t.test, c.test) << c.index << " " << c.last;
  }
  EXPECT_EQ(WatchEntryOf(tests, tests + "/10 さんすう/ふくしゅう"), "10 さんすう\\ふくしゅう");
}

TEST(WatchListRules, OrganiserMoves) {
  using V = std::vector<std::string>;
  V v = {"a", "b", "c"};
  EXPECT_EQ(MoveWatchEntryUp(v, 0), 0);  // the top stays
  EXPECT_EQ(v, (V{"a", "b", "c"}));
  EXPECT_EQ(MoveWatchEntryDown(v, 2), 2);  // the bottom stays
  EXPECT_EQ(MoveWatchEntryUp(v, 2), 1);
  EXPECT_EQ(v, (V{"a", "c", "b"}));
  EXPECT_EQ(MoveWatchEntryDown(v, 0), 1);
  EXPECT_EQ(v, (V{"c", "a", "b"}));
  struct Drop {
    int source, target;
    V after;
    int selected;
  } drops[] = {
      {0, 2, {"b", "c", "a", "d"}, 2},                                    // on a later item: after it
      {3, 1, {"a", "d", "b", "c"}, 1},                                    // on an earlier item: before it
      {1, -1, {"a", "c", "d", "b"}, 3},                                   // on no item: to the end
      {1, 9, {"a", "c", "d", "b"}, 3},  {2, 2, {"a", "b", "c", "d"}, 2},  // on itself: nothing
  };
  for (const Drop& d : drops) {
    V items = {"a", "b", "c", "d"};
    EXPECT_EQ(DropWatchEntry(items, d.source, d.target), d.selected) << d.source << "->" << d.target;
    EXPECT_EQ(items, d.after) << d.source << "->" << d.target;
  }
}

// ---------------------------------------------------------------------------
// The training table and its folders.

class TrainingFolder {
 public:
  TrainingFolder() {
    QDir().mkpath(QString::fromStdString(Training()));
    QDir().mkpath(dir.path() + "/設定");
    DataStore().MarkerCheckOff = true;
  }
  ~TrainingFolder() { DataStore().MarkerCheckOff = false; }
  std::string Tests() const { return dir.path().toStdString() + "/テスト"; }
  std::string Training() const { return Tests() + "/91 特訓テスト"; }
  std::string ListFile() const { return dir.path().toStdString() + "/設定/ぺるもら特訓テスト.txt"; }
  std::string Test(const std::string& name) {
    const std::string path = Tests() + "/10 さんすう/" + name;
    QDir().mkpath(QString::fromStdString(Tests() + "/10 さんすう"));
    test::WriteBytes(path, Utf8ToCp932(TwoQuestionTestText()));
    return path;
  }
  QTemporaryDir dir;
};

TEST(SpecialTraining, FileFormatAndReading) {
  TrainingFolder f;
  SpecialTrainingTable t = MakeSpecialTrainingTable(Grades());
  ASSERT_EQ(t.Folders.size(), 15u);
  t.Folders[0].Enabled = 1;
  t.Folders[2].Enabled = 1;
  t.Changed = true;
  ASSERT_TRUE(SaveSpecialTrainingList(t, f.ListFile()));
  const std::string text = ReadCryptFile(f.ListFile());
  EXPECT_EQ(text.substr(0, text.find("小３")), "\"91 特訓テスト\",1\r\n全学年,0\r\n小１,1\r\n小２,0\r\n");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 15);
  EXPECT_NE(test::ReadBytes(f.ListFile()).find(Utf8ToCp932("小１")), 0u);  // stored scrambled
  EXPECT_EQ(test::ReadBytes(f.ListFile()).find(Utf8ToCp932("小１,1")), std::string::npos);

  // Read back by age; a file of more lines than the table sets the table's
  // entries only; a second item that is no number is 0; the low byte counts.
  SpecialTrainingTable r = MakeSpecialTrainingTable(Grades());
  LoadSpecialTrainingList(r, f.ListFile());
  EXPECT_EQ(r.Folders[2].Enabled, 1);
  std::string longer = "\"91 特訓テスト\",257\r\n全学年,x\r\n";
  for (int i = 2; i < 20; ++i) longer += "名" + std::to_string(i) + ",1\r\n";
  ApplySpecialTrainingText(r, longer);
  EXPECT_EQ(r.Folders.size(), 15u);
  EXPECT_EQ(r.Folders[0].Enabled, 1);
  EXPECT_EQ(r.Folders[1].Enabled, 0);
  EXPECT_EQ(r.Folders[14].Name, "名14");
  // A missing file changes nothing.
  QFile::remove(QString::fromStdString(f.ListFile()));
  LoadSpecialTrainingList(r, f.ListFile());
  EXPECT_EQ(r.Folders[14].Name, "名14");
  EXPECT_EQ(r.ListAge, -1);
}

TEST(SpecialTraining, WhichFolderAPlayerTrainsIn) {
  TrainingFolder f;
  SpecialTrainingTable t = MakeSpecialTrainingTable(Grades());
  QDir().mkpath(QString::fromStdString(f.Training() + "/小３"));
  t.Folders[4].Enabled = 1;                                     // 小３
  t.Folders[5].Enabled = 1;                                     // 小４, whose folder is missing
  EXPECT_EQ(SpecialTrainingRoot(t, f.Training(), "小３"), "");  // the master switch off
  t.Folders[0].Enabled = 1;
  EXPECT_EQ(SpecialTrainingRoot(t, f.Training(), "小３"), f.Training() + "/小３");
  EXPECT_EQ(SpecialTrainingRoot(t, f.Training(), "小４"), "");
  EXPECT_EQ(SpecialTrainingRoot(t, f.Training(), "小２"), "");
  EXPECT_EQ(SpecialTrainingRoot(t, f.Training(), ""), "");  // no player
}

TEST(SpecialTraining, DesignatingAndReleasing) {
  TrainingFolder f;
  SpecialTrainingTable t = MakeSpecialTrainingTable(Grades());
  for (auto& e : t.Folders) e.Enabled = 1;
  const std::string a = f.Test("たしざん.txt");
  const std::string b = f.Test("ひきざん.txt");
  const std::vector<std::string> all = Grades();
  const std::vector<std::string> thirteen(all.begin() + 1, all.end());
  // "全学年": the thirteen grade folders made, the test copied into each.
  EXPECT_TRUE(DesignateSpecialTrainingTest(a, f.Training(), thirteen));
  EXPECT_EQ(QDir(QString::fromStdString(f.Training())).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(),
            13);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(f.Training() + "/一般/たしざん.txt")));
  EXPECT_FALSE(DesignateSpecialTrainingTest(b, f.Training(), {"小１"}));  // no folder made
  // The last test of a grade released: its folder goes, its flag clears.
  EXPECT_EQ(ReleaseTrainingTest(t, f.Training() + "/小２/たしざん.txt", f.Training()),
            TrainingRelease::FolderRemoved);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(f.Training() + "/小２")));
  EXPECT_EQ(t.Folders[3].Enabled, 0);
  EXPECT_TRUE(t.Changed);
  // A grade holding another test keeps its folder.
  EXPECT_EQ(ReleaseTrainingTest(t, f.Training() + "/小１/たしざん.txt", f.Training()),
            TrainingRelease::FileDeleted);
  EXPECT_EQ(t.Folders[2].Enabled, 1);
  // The same test in every grade: each emptied folder goes with its flag;
  // 小１ still holds ひきざん.
  f.Test("x");
  DesignateSpecialTrainingTest(a, f.Training(), {"小１"});
  EXPECT_EQ(ReleaseTrainingTestInAllGrades(t, f.Training() + "/小３/たしざん.txt", f.Training(), thirteen),
            TrainingRelease::FolderRemoved);
  EXPECT_EQ(QDir(QString::fromStdString(f.Training())).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("小１")});
  for (int i = 3; i < 15; ++i) EXPECT_EQ(t.Folders[static_cast<std::size_t>(i)].Enabled, 0) << i;
  EXPECT_EQ(t.Folders[2].Enabled, 1);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(f.Training() + "/小１/たしざん.txt")));
  // Every test of a grade.
  EXPECT_EQ(ReleaseTrainingGrade(t, f.Training() + "/小１/ひきざん.txt", f.Training()),
            TrainingRelease::FolderRemoved);
  EXPECT_EQ(t.Folders[2].Enabled, 0);
  // The special-training folder itself is never removed, and the original
  // test is untouched.
  test::WriteBytes(f.Training() + "/直下.txt", "x");
  EXPECT_EQ(ReleaseTrainingTest(t, f.Training() + "/直下.txt", f.Training()), TrainingRelease::FileDeleted);
  EXPECT_TRUE(QFileInfo(QString::fromStdString(f.Training())).isDir());
  EXPECT_EQ(t.Folders[0].Enabled, 1);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(a)));
}

// ---------------------------------------------------------------------------
// The organiser window.

void SendMouse(QWidget* w, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
  QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

TEST(OrganiserWindow, ButtonsDeleteAndDragAndDrop) {
  MessageTestHook boxes;
  WatchListWindow w;
  std::vector<std::string> items;
  for (int i = 0; i < 10; ++i) items.push_back("項目" + std::to_string(i));
  w.SetItems(items);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // Delete without a selection.
  QTest::mouseClick(w.deleteButton, Qt::LeftButton);
  EXPECT_TRUE(boxes.saw("項目を選択して下さい。"));
  // Up at the top, down at the bottom change nothing; in between they move.
  w.list->setCurrentRow(0);
  QTest::mouseClick(w.upButton, Qt::LeftButton);
  EXPECT_EQ(w.Items(), items);
  QTest::mouseClick(w.downButton, Qt::LeftButton);
  EXPECT_EQ(w.Items()[1], "項目0");
  EXPECT_EQ(w.list->currentRow(), 1);
  w.list->setCurrentRow(9);
  QTest::mouseClick(w.downButton, Qt::LeftButton);
  EXPECT_EQ(w.Items()[9], "項目9");
  QTest::mouseClick(w.upButton, Qt::LeftButton);
  EXPECT_EQ(w.Items()[8], "項目9");
  EXPECT_EQ(w.list->currentRow(), 8);
  // Delete asks; No keeps the item, Yes deletes it.
  boxes.clear();
  boxes.answer(MsgResult::No);
  QTest::mouseClick(w.deleteButton, Qt::LeftButton);
  EXPECT_TRUE(boxes.saw("削除します。いいですか。"));
  EXPECT_EQ(w.Items().size(), 10u);
  QTest::mouseClick(w.deleteButton, Qt::LeftButton);
  ASSERT_EQ(w.Items().size(), 9u);
  EXPECT_EQ(w.Items()[8], "項目8");

  // Drag the first row down onto the third: it lands after it.
  QWidget* vp = w.list->viewport();
  w.list->verticalScrollBar()->setValue(0);
  const QPoint r0 = w.list->visualItemRect(w.list->item(0)).center();
  const QPoint r2 = w.list->visualItemRect(w.list->item(2)).center();
  SendMouse(vp, QEvent::MouseButtonPress, r0, Qt::LeftButton);
  SendMouse(vp, QEvent::MouseMove, r2, Qt::LeftButton);
  EXPECT_EQ(w.list->currentRow(), 2);
  SendMouse(vp, QEvent::MouseButtonRelease, r2, Qt::NoButton);
  EXPECT_EQ(w.Items()[0], "項目0");
  EXPECT_EQ(w.Items()[1], "項目2");
  EXPECT_EQ(w.Items()[2], "項目1");
  EXPECT_EQ(w.list->currentRow(), 2);
  // Dropped on itself: nothing moves.
  const std::vector<std::string> before = w.Items();
  SendMouse(vp, QEvent::MouseButtonPress, r2, Qt::LeftButton);
  SendMouse(vp, QEvent::MouseButtonRelease, r2, Qt::NoButton);
  EXPECT_EQ(w.Items(), before);
  // Dropped below the last item: to the end.
  w.list->verticalScrollBar()->setValue(0);
  SendMouse(vp, QEvent::MouseButtonPress, r0, Qt::LeftButton);
  w.DropAt(QPoint(r0.x(), w.list->visualItemRect(w.list->item(8)).bottom() + 200));
  EXPECT_EQ(w.Items().back(), before[0]);
}

TEST(OrganiserWindow, AutoScrollAtTheEdges) {
  WatchListWindow w;
  std::vector<std::string> items;
  for (int i = 0; i < 40; ++i) items.push_back("項目" + std::to_string(i));
  w.SetItems(items);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QScrollBar* bar = w.list->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 2);
  QWidget* vp = w.list->viewport();
  const QPoint r0 = w.list->visualItemRect(w.list->item(0)).center();
  SendMouse(vp, QEvent::MouseButtonPress, r0, Qt::LeftButton);
  // Near the bottom edge: one row down per move.
  SendMouse(vp, QEvent::MouseMove, QPoint(r0.x(), vp->height() - 3), Qt::LeftButton);
  EXPECT_EQ(bar->value(), 1);
  SendMouse(vp, QEvent::MouseMove, QPoint(r0.x(), vp->height() - 3), Qt::LeftButton);
  EXPECT_EQ(bar->value(), 2);
  // In the middle: still.
  SendMouse(vp, QEvent::MouseMove, QPoint(r0.x(), vp->height() / 2), Qt::LeftButton);
  EXPECT_EQ(bar->value(), 2);
  // On the first shown row of a scrolled list: one row up.
  SendMouse(vp, QEvent::MouseMove, r0, Qt::LeftButton);
  EXPECT_EQ(bar->value(), 1);
  SendMouse(vp, QEvent::MouseButtonRelease, r0, Qt::NoButton);
}

// ---------------------------------------------------------------------------
// The selection window.

class SelectionTree {
 public:
  SelectionTree() {
    QDir root(dir.path());
    for (const char* f :
         {"テスト/10 さんすう/ふくしゅう", "テスト/20 こくご", "テスト/91 特訓テスト/小３", "設定"})
      root.mkpath(QString::fromUtf8(f));
    for (const char* t : {"10 さんすう/たしざん.txt", "10 さんすう/ひきざん.txt", "20 こくご/かんじ.txt",
                          "91 特訓テスト/小３/とっくん.txt"})
      test::WriteBytes(Tests() + "/" + t, Utf8ToCp932(TwoQuestionTestText()));
    DataStore().MarkerCheckOff = true;
  }
  ~SelectionTree() { DataStore().MarkerCheckOff = false; }
  std::string Tests() const { return dir.path().toStdString() + "/テスト"; }
  std::string ListFile() const { return dir.path().toStdString() + "/設定/ぺるもら特訓テスト.txt"; }
  void WriteList(bool master, bool grade3) {
    SpecialTrainingTable t = MakeSpecialTrainingTable(Grades());
    t.Folders[0].Enabled = master;
    t.Folders[4].Enabled = grade3;
    t.Changed = true;
    SaveSpecialTrainingList(t, ListFile());
  }
  TestSelectionHost Host() {
    TestSelectionHost h;
    h.testsFolder = Tests();
    h.lastChosenTest = [this] { return lastChosen; };
    h.teacherEditMode = [this] { return teacher; };
    h.playerYearName = [this] { return grade; };
    h.specialTrainingListFile = ListFile();
    return h;
  }
  QTemporaryDir dir;
  std::string lastChosen;
  std::string grade = "小３";
  bool teacher = false;
};

TEST(SelectionWatchList, ChoosingEntriesRootsTheTree) {
  SelectionTree tree;
  MessageTestHook boxes;
  TestSelectionWindow w(tree.Host());
  w.SetWatchEntries({"10 さんすう\\たしざん.txt", "20 こくご", "消えた", "..\\..\\"});
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_EQ(w.watchListCombo->currentText(), QString::fromUtf8(kWatchAllTests));
  w.WatchListChosen(0);
  EXPECT_EQ(w.RootFolder(), tree.Tests() + "/10 さんすう");
  EXPECT_EQ(w.SelectedTest, tree.Tests() + "/10 さんすう/たしざん.txt");
  EXPECT_EQ(w.ftvTestFolder->topLevelItem(0)->text(0), QStringLiteral("10 さんすう"));
  w.WatchListChosen(1);
  EXPECT_EQ(w.RootFolder(), tree.Tests() + "/20 こくご");
  EXPECT_EQ(w.CurrentFolder, tree.Tests() + "/20 こくご");
  // A deleted folder and one outside the test folder root at the test folder.
  w.WatchListChosen(2);
  EXPECT_EQ(w.RootFolder(), tree.Tests());
  w.WatchListChosen(3);
  EXPECT_EQ(w.RootFolder(), tree.Tests());
  // The last chosen test, and the whole test folder.
  tree.lastChosen = tree.Tests() + "/20 こくご/かんじ.txt";
  w.WatchListChosen(4);
  EXPECT_EQ(w.RootFolder(), tree.Tests() + "/20 こくご");
  EXPECT_EQ(w.SelectedTest, tree.lastChosen);
  w.WatchListChosen(5);
  EXPECT_EQ(w.RootFolder(), tree.Tests());
  EXPECT_TRUE(boxes.records().empty());

  // Adding the current folder and the selected test; the test folder itself
  // selects the last entry.
  w.SelectFolderInTree(tree.Tests() + "/10 さんすう/ふくしゅう");
  w.AddCurrentFolderToWatchList();
  EXPECT_EQ(w.watchListCombo->itemText(0), QStringLiteral("10 さんすう\\ふくしゅう"));
  EXPECT_EQ(w.watchListCombo->currentIndex(), 0);
  EXPECT_EQ(w.RootFolder(), tree.Tests());  // selected in code, not applied
  w.SelectFolderInTree(tree.Tests());
  w.AddCurrentFolderToWatchList();
  EXPECT_EQ(w.watchListCombo->currentIndex(), w.watchListCombo->count() - 1);
  EXPECT_EQ(w.watchListCombo->count(), 7);
}

// Folder names that differ only in case are two folders: clicking one in the
// tree and adding it puts that folder's own path on the list (an older entry
// naming the same folder without case gives way to it, as the list's rule is).
TEST(SelectionWatchList, FoldersDifferingInCaseAreTwoEntries) {
  SelectionTree tree;
  MessageTestHook boxes;
  QDir(QString::fromStdString(tree.Tests())).mkpath("Math");
  QDir(QString::fromStdString(tree.Tests())).mkpath("MATH");
  TestSelectionWindow w(tree.Host());
  w.SetWatchEntries({});
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  auto click = [&](const char* name) {
    const QList<QTreeWidgetItem*> found =
        w.ftvTestFolder->findItems(QString::fromUtf8(name), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    w.ftvTestFolder->scrollToItem(found[0]);
    const QRect r = w.ftvTestFolder->visualItemRect(found[0]);
    QTest::mouseClick(w.ftvTestFolder->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(w.CurrentFolder, tree.Tests() + "/" + name);
  };
  for (const char* name : {"MATH", "Math"}) {
    SCOPED_TRACE(name);
    click(name);
    w.AddCurrentFolderToWatchList();
    EXPECT_EQ(w.watchListCombo->itemText(0), QString::fromUtf8(name));
    EXPECT_EQ(w.CurrentFolder, tree.Tests() + "/" + name);
  }
  EXPECT_EQ(w.watchListCombo->count(), 3);
}

// Another folder leaves no test selected: nothing of the test chosen before
// stays in the fields (its counts, its parcel line, its update date).
TEST(SelectionWatchList, AnotherFolderClearsTheChosenTestsFields) {
  SelectionTree tree;
  MessageTestHook boxes;
  TestSelectionWindow w(tree.Host());
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.SelectFolderInTree(tree.Tests() + "/10 さんすう");
  ASSERT_GT(w.testList->count(), 0);
  const QRect r = w.testList->visualItemRect(w.testList->item(0));
  QTest::mouseClick(w.testList->viewport(), Qt::LeftButton, {}, r.center());
  ASSERT_FALSE(w.answerableCountEdit->text().isEmpty());
  ASSERT_FALSE(w.lbTestUpdate->text().isEmpty());
  w.SelectFolderInTree(tree.Tests() + "/20 こくご");
  EXPECT_TRUE(w.SelectedListPath().empty());
  for (QLineEdit* field : {w.chosenTestNameEdit, w.questionCountEdit, w.answerableCountEdit})
    EXPECT_TRUE(field->text().isEmpty()) << field->objectName().toStdString();
  EXPECT_TRUE(w.lbPackInfo->text().isEmpty());
  EXPECT_TRUE(w.lbTestUpdate->text().isEmpty());
}

TEST(SelectionWatchList, OrganiserOkAndCancel) {
  SelectionTree tree;
  MessageTestHook boxes;
  TestSelectionWindow w(tree.Host());
  w.SetWatchEntries({"a", "b", "c"});
  w.watchListCombo->setCurrentIndex(1);
  // OK after deleting the selected entry leaves no selection.
  WatchListWindow::ShowHook() = [](WatchListWindow& o) {
    EXPECT_EQ(o.Items(), (std::vector<std::string>{"a", "b", "c"}));
    o.list->setCurrentRow(1);
    o.DeleteClicked();
    return 1;
  };
  w.OrganiseWatchList();
  EXPECT_EQ(w.WatchItems(), (std::vector<std::string>{"a", "c", kWatchLastChosen, kWatchAllTests}));
  EXPECT_EQ(w.watchListCombo->currentIndex(), -1);
  // Cancel changes nothing; a fixed entry stays selected across OK.
  w.watchListCombo->setCurrentIndex(3);
  WatchListWindow::ShowHook() = [](WatchListWindow& o) {
    o.list->setCurrentRow(1);
    o.MoveUpClicked();
    return 2;
  };
  w.OrganiseWatchList();
  EXPECT_EQ(w.WatchItems()[0], "a");
  WatchListWindow::ShowHook() = [](WatchListWindow& o) {
    o.list->setCurrentRow(1);
    o.MoveUpClicked();
    return 1;
  };
  w.OrganiseWatchList();
  EXPECT_EQ(w.WatchItems(), (std::vector<std::string>{"c", "a", kWatchLastChosen, kWatchAllTests}));
  EXPECT_EQ(w.watchListCombo->currentText(), QString::fromUtf8(kWatchAllTests));
  WatchListWindow::ShowHook() = nullptr;
}

TEST(SelectionTraining, InForceForThePlayersGrade) {
  SelectionTree tree;
  tree.WriteList(true, true);
  MessageTestHook boxes;
  TestSelectionWindow w(tree.Host());
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_TRUE(w.TrainingActive);
  EXPECT_EQ(w.RootFolder(), tree.Tests() + "/91 特訓テスト/小３");
  EXPECT_EQ(w.ftvTestFolder->topLevelItem(0)->childCount(), 0);
  EXPECT_TRUE(w.trainingTitleText->isVisible());
  EXPECT_FALSE(w.watchListCombo->isVisible());
  EXPECT_EQ(w.trainingTitleText->geometry(), w.watchListCombo->geometry());
  EXPECT_EQ(w.testList->count(), 1);
  // No right-click menu.
  QTest::mouseClick(w.testList->viewport(), Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_TRUE(boxes.saw("特訓テスト実施中は，右クリックメニューは使用できません。"));
  EXPECT_FALSE(w.trainingMenu->isVisible());
  w.done(2);

  // Master switch off, or another grade: the whole test folder.
  for (const auto& [master, grade] :
       {std::pair{false, "小３"}, std::pair{true, "小４"}, std::pair{true, ""}}) {
    tree.WriteList(master, true);
    tree.grade = grade;
    w.show();
    EXPECT_FALSE(w.TrainingActive) << grade;
    EXPECT_EQ(w.RootFolder(), tree.Tests()) << grade;
    EXPECT_TRUE(w.watchListCombo->isVisible()) << grade;
    w.done(2);
  }
}

TEST(SelectionTraining, PopupsInTeacherEditMode) {
  SelectionTree tree;
  tree.WriteList(false, false);
  MessageTestHook boxes;
  TestSelectionWindow w(tree.Host());
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // Outside teacher edit mode the special-training items stay hidden.
  w.SelectFolderInTree(tree.Tests() + "/91 特訓テスト");
  w.PrepareFolderMenu();
  EXPECT_FALSE(w.trainingOnAction->isVisible());
  EXPECT_FALSE(w.trainingSeparator->isVisible());
  w.SelectFolderInTree(tree.Tests() + "/10 さんすう");
  w.testList->setCurrentRow(0);
  w.PrepareTrainingMenu();
  EXPECT_FALSE(w.assignTrainingMenu->menuAction()->isVisible());
  EXPECT_FALSE(w.releaseTrainingMenu->menuAction()->isVisible());
  EXPECT_TRUE(w.addTestToWatchListAction->isVisible());
  EXPECT_FALSE(w.trainingMenuSeparator->isVisible());

  tree.teacher = true;
  // The master switch's folder.
  w.SelectFolderInTree(tree.Tests() + "/91 特訓テスト");
  w.PrepareFolderMenu();
  EXPECT_TRUE(w.trainingOnAction->isVisible());
  EXPECT_TRUE(w.trainingSeparator->isVisible());
  EXPECT_EQ(w.trainingOnAction->text(), QStringLiteral("特訓テスト（全体設定） - 有効にする"));
  EXPECT_EQ(w.trainingOffAction->text(), QStringLiteral("特訓テスト（全体設定） - 無効にする"));
  EXPECT_EQ(w.trainingOffAction->toolTip(),
            QStringLiteral("すべての学年について，特訓テストを実施しないようにします。"));
  EXPECT_TRUE(w.trainingOffAction->isChecked());
  w.TrainingSwitchChosen(w.trainingOnAction);
  EXPECT_TRUE(boxes.records().empty());
  // A grade folder: switched on, the information box.
  w.SelectFolderInTree(tree.Tests() + "/91 特訓テスト/小３");
  w.PrepareFolderMenu();
  EXPECT_EQ(w.trainingOnAction->text(), QStringLiteral("特訓テスト（学年設定） - この学年で実施する"));
  EXPECT_EQ(w.trainingOffAction->text(), QStringLiteral("特訓テスト（学年設定） - この学年では実施しない"));
  EXPECT_TRUE(w.trainingOffAction->isChecked());
  w.TrainingSwitchChosen(w.trainingOnAction);
  EXPECT_TRUE(boxes.saw("特訓テストを実施するには，「91 特訓テスト」フォルダの設定も有効にして下さい。"));
  EXPECT_EQ(boxes.records().back().kind, MsgKind::Information);
  // The close writes the changed flags.
  w.done(2);
  SpecialTrainingTable back = MakeSpecialTrainingTable(Grades());
  LoadSpecialTrainingList(back, tree.ListFile());
  EXPECT_EQ(back.Folders[0].Enabled, 1);
  EXPECT_EQ(back.Folders[4].Enabled, 1);

  // The test list's popup: designate outside, release inside.
  tree.grade = "";
  w.show();
  w.SelectFolderInTree(tree.Tests() + "/10 さんすう");
  w.testList->setCurrentRow(0);
  w.PrepareTrainingMenu();
  EXPECT_TRUE(w.assignTrainingMenu->menuAction()->isVisible());
  EXPECT_FALSE(w.releaseTrainingMenu->menuAction()->isVisible());
  EXPECT_TRUE(w.trainingMenuSeparator->isVisible());
  ASSERT_EQ(w.assignTrainingMenu->actions().size(), 14);
  EXPECT_EQ(w.assignTrainingMenu->actions()[0]->text(), QStringLiteral("全学年"));
  w.assignTrainingMenu->actions()[2]->trigger();  // 小２
  EXPECT_TRUE(QFile::exists(QString::fromStdString(tree.Tests() + "/91 特訓テスト/小２/たしざん.txt")));
  EXPECT_TRUE(w.FolderExpanded(tree.Tests()));  // the tree was refreshed
  w.SelectFolderInTree(tree.Tests() + "/91 特訓テスト/小２");
  w.testList->setCurrentRow(0);
  w.PrepareTrainingMenu();
  EXPECT_TRUE(w.releaseTrainingMenu->menuAction()->isVisible());
  EXPECT_FALSE(w.assignTrainingMenu->menuAction()->isVisible());
  EXPECT_FALSE(w.addTestToWatchListAction->isVisible());
  // Releasing the grade's last test: folder removed, the special-training
  // folder selected, nothing asked.
  boxes.clear();
  w.releaseThisTestAction->trigger();
  EXPECT_TRUE(boxes.records().empty());
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(tree.Tests() + "/91 特訓テスト/小２")));
  EXPECT_EQ(w.CurrentFolder, tree.Tests() + "/91 特訓テスト");
  EXPECT_TRUE(w.SelectedTest.empty());
}

// ---------------------------------------------------------------------------
// The main window keeps each player's list.

class MainFolder {
 public:
  MainFolder() {
    QDir root(dir.path());
    for (const char* f :
         {"テスト/10 算数", "テスト/20 国語", "テスト/91 特訓テスト/小３", "画像と音声", "設定/環境設定"})
      root.mkpath(QString::fromUtf8(f));
    test::WriteBytes(Path() + "/テスト/10 算数/たし算.txt", Utf8ToCp932(TwoQuestionTestText()));
    test::WriteBytes(Path() + "/テスト/91 特訓テスト/小３/特訓.txt", Utf8ToCp932(TwoQuestionTestText()));
    DataStore().DataMarkerPath = Path() + "/設定/環境設定/ぺるもら環境設定.now";
    DataStore().MarkerCheckOff = true;
    WriteSettingsFile(
        DataStore().DataMarkerPath,
        test::WholeSettings(
            "[その他]\r\n広告表示=0\r\n[編集モード]\r\n先生用編集パスワード=\r\n[ぺるもら情報]\r\nコード=251201123000ABCDEFGH\r\nバージョン=200\r\n"));
    DataStore().MarkerCheckOff = false;
  }
  std::string Path() const { return dir.path().toStdString(); }
  QTemporaryDir dir;
};

User Player(const std::string& name, const std::string& code, int year) {
  User u;
  u.Name = name;
  u.PlayerCode = code;
  u.Year = year;
  return u;
}

class MainWatchList : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }
  void TearDown() override {
    Stop();
    PlayerWindowTestHook() = nullptr;
  }
  void Start() {
    StartOptions o;
    o.programFolder = folder.Path();
    o.server = true;
    form = std::make_unique<MainWindow>(o);
    window.reset(static_cast<TestSelectionWindow*>(CreateTestSelectionWindow(*form)));
  }
  void Stop() {
    window.reset();
    form.reset();
  }
  void Choose(const User& chosen) {
    PlayerWindowTestHook() = [=](User& c, std::array<int, 3>&) {
      c = chosen;
      return PlayerWindowResult::Chosen;
    };
    btPlayerClick(*form);
  }
  MainFolder folder;
  MessageTestHook boxes;
  std::unique_ptr<MainWindow> form;
  std::unique_ptr<TestSelectionWindow> window;
};

TEST_F(MainWatchList, EachPlayerFindsHisListAgain) {
  Choose(Player("たろう", "P0000000000000000001", 1));
  window->SetWatchEntries({"10 算数", "20 国語"});
  Choose(Player("はなこ", "P0000000000000000002", 2));
  EXPECT_EQ(window->WatchItems(), (std::vector<std::string>{kWatchLastChosen, kWatchAllTests}));
  window->SetWatchEntries({"20 国語\\漢字.txt"});
  EXPECT_EQ(window->Tag, 0);
  Choose(Player("たろう", "P0000000000000000001", 1));
  EXPECT_EQ(window->WatchItems(),
            (std::vector<std::string>{"10 算数", "20 国語", kWatchLastChosen, kWatchAllTests}));
  // After a restart.
  Stop();
  Start();
  Choose(Player("はなこ", "P0000000000000000002", 2));
  EXPECT_EQ(window->WatchItems(),
            (std::vector<std::string>{"20 国語\\漢字.txt", kWatchLastChosen, kWatchAllTests}));
}

TEST_F(MainWatchList, TrainingClosesATestOutsideAtThePlayerSwitch) {
  SpecialTrainingTable t = MakeSpecialTrainingTable(Grades());
  t.Folders[0].Enabled = 1;
  t.Folders[4].Enabled = 1;
  t.Changed = true;
  ASSERT_TRUE(SaveSpecialTrainingList(t, form->State().Paths.SpecialTrainingListFile));
  Choose(Player("たろう", "P0000000000000000001", 1));
  form->Test().testPath = folder.Path() + "/テスト/10 算数/たし算.txt";
  ASSERT_TRUE(form->TestChoice().OpenTest("", false));
  ASSERT_FALSE(form->State().OpenTestPath.empty());
  // A player of 小１ keeps the test.
  Choose(Player("じろう", "P0000000000000000003", 1));
  EXPECT_FALSE(boxes.saw("特訓テストが設定されているので"));
  // A player of 小３ has training in force: the test outside it is closed.
  Choose(Player("さぶろう", "P0000000000000000004", 3));
  EXPECT_TRUE(boxes.saw(
      "選択したプレイヤーの学年に特訓テストが設定されているので，\r\n現在開いているテストを閉じます。"));
  EXPECT_TRUE(form->State().OpenTestPath.empty());
  EXPECT_EQ(window->RootFolder(), folder.Path() + "/テスト/91 特訓テスト/小３");
}

}  // namespace
}  // namespace pm
