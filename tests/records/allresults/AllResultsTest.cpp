// The all-results report: the report text over fixture trees of tests and
// record files, and the window with its filters, keys and wheel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include "app/AllResultsLink.h"
#include "app/MainWindow.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "players/User.h"
#include "records/allresults/AllResults.h"
#include "records/allresults/AllResultsWindow.h"
#include "settings/SettingsFile.h"
#include "support/MainWindowEnvironment.h"
#include "support/TestSupport.h"
#include "testrun/RecordFile.h"
#include "workstate/WorkState.h"

namespace pm {
namespace {

// The code joins a test to its records: Test() writes it as the first field of a test file, and
// record file names begin with it, followed by an underscore and the number of questions.
const std::string kA = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA1";
const std::string kB = "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB2";

// Gives one run as a record line. The name follows the last blank, so a label that itself holds a
// blank, such as 小３-特別 組, still leaves たろう as the player.
std::string Line(const std::string& time, const std::string& name, const std::string& label = "小３-１組",
                 const std::string& date = "26/12/01") {
  return time + ",9990,9990,0020," + date + ",10:11:12,03,01," + label + " " + name;
}

// Owns a temporary folder with the tests and records folders below it, removed together with its
// files when dir is destroyed. MarkerCheckOff is global state that stays set for as long as the
// tree lives.
class ReportTree {
 public:
  ReportTree() {
    DataStore().MarkerCheckOff = true;
    QDir().mkpath(QString::fromStdString(Records()));
    QDir().mkpath(QString::fromStdString(Tests()));
  }
  // Sets the flag to false instead of restoring an earlier value, so two trees must not overlap:
  // the first one destroyed would clear it for the other.
  ~ReportTree() { DataStore().MarkerCheckOff = false; }
  std::string Tests() const { return dir.path().toStdString() + "/テスト"; }
  std::string Records() const { return dir.path().toStdString() + "/テスト成績"; }
  void Test(const std::string& relative, const std::string& code) {
    const std::string path = Tests() + "/" + relative;
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    test::WriteBytes(path, Utf8ToCp932(code + ",0,0,0,0,0,0,1,0,0,0:2,2,0\r\n1+1=[2]\r\n"));
  }
  void Record(const std::string& name, const std::vector<std::string>& lines) {
    test::WriteBytes(Records() + "/" + name, Utf8ToCp932(JoinRecordLines(lines)));
  }
  // The default limit lies far above the number of runs in the fixtures, so nothing is cut unless
  // a test passes its own limit.
  std::vector<std::string> Report(const std::string& player, int limit = 99999) {
    AllResultsInput in;
    in.testsFolder = Tests();
    in.recordsFolder = Records();
    in.playerName = player;
    in.limit = limit;
    return BuildAllResultsReport(in);
  }
  QTemporaryDir dir;
};

TEST(AllResultsReport, HeadersRecordsAndStandings) {
  ReportTree t;
  t.Test("10 算数/たし算.txt", kA);
  t.Record(kA + "_20.txt", {Line("00:50.0", "はなこ"), Line("01:00.0", "たろう"), Line("01:00.0", "たろう"),
                            Line("01:10.0", "じろう"), Line("01:20.0", "じろう"), Line("01:20.0", "たろう"),
                            Line("01:30.0", "たろうX"), Line("01:40.0", "たろう", "小３-特別 組")});
  // The _a suffix turns into 内容順 in the header. The file gets a number of its own, since the
  // numbers count listed record files and not tests.
  t.Record(kA + "_20_a.txt", {Line("02:00.0", "たろう")});
  t.Record(kA + "_10.TXT", {Line("03:00.0", "はなこ")});  // no run of his: no header
  const std::vector<std::string> expected = {
      "(1) たし算",
      "    (出題数=20問)",
      "    01:00.0  26/12/01  10:11:12  2位",
      "    01:00.0  26/12/01  10:11:12  2位",  // an equal time shares the standing
      "    01:20.0  26/12/01  10:11:12  6位",  // after another player's equal time: its own place
      "    01:40.0  26/12/01  10:11:12  8位",  // a class label holding a blank
      "",
      "(2) たし算",
      "    (出題数=20問, 内容順)",
      "    02:00.0  26/12/01  10:11:12  1位",
      "",
      "－－－ ここまで －－－",
  };
  EXPECT_EQ(t.Report("たろう"), expected);
  // The first choice: the fastest run of each record file.
  const std::vector<std::string> first = t.Report("たろう", AllResultsLimit(0));
  // Each of the two files now takes four lines (two of header, one run, a blank), and the closing
  // line makes nine. The assertion stops the test before the indexing below could run past the
  // end.
  ASSERT_EQ(first.size(), 9u);
  EXPECT_EQ(first[2], "    01:00.0  26/12/01  10:11:12  2位");
  EXPECT_EQ(first[3], "");
  EXPECT_EQ(t.Report("さぶろう"), std::vector<std::string>{"記録はありません。"});
}

TEST(AllResultsReport, OrderCodesAndPads) {
  ReportTree t;
  // Two tests with one code (a special-training copy) list the same records.
  t.Test("10 算数/たし算.txt", kA);
  t.Test("91 特訓テスト/小３/たし算.txt", kA);
  // A first field holding "*" is no test key: it finds nothing.
  t.Test("20 国語/ワイルド.txt", std::string(39, '*') + "A");
  t.Test("20 国語/短い.txt", "ABC");
  t.Record(kA + "_20.txt", {Line("01:00.0", "たろう")});
  // Nine files, _10 to _18, push the numbering past 9: たし算 is 1, these are 2 to 10, and the copy
  // under 91 is 11.
  for (int i = 0; i < 9; ++i)
    t.Record(kB + "_" + std::to_string(10 + i) + ".txt", {Line("00:30.0", "たろう")});
  t.Test("15 理科/b.txt", kB);
  const std::vector<std::string> report = t.Report("たろう");
  std::vector<std::string> headers;
  for (const std::string& line : report)
    if (!line.empty() && line[0] == '(') headers.push_back(line);
  ASSERT_EQ(headers.size(), 11u);
  // Code-point order: "10 算数" < "15 理科" < "91 特訓テスト".
  EXPECT_EQ(headers[0], "(1) たし算");
  EXPECT_EQ(headers[1], "(2) b");
  EXPECT_EQ(headers[10], "(11) たし算");
  // The pad is the digits of k and three blanks.
  EXPECT_NE(std::find(report.begin(), report.end(), "    (出題数=10問)"), report.end());
  // The file for 18 questions is header 10, so two digits and three blanks give a pad of five. The
  // file for 10 questions is header 2 and gets four.
  EXPECT_NE(std::find(report.begin(), report.end(), "     (出題数=18問)"), report.end());
  EXPECT_NE(std::find(report.begin(), report.end(), "     01:00.0  26/12/01  10:11:12  1位"), report.end());
  EXPECT_TRUE(RecordFilesOfCode(t.Records(), std::string(39, '*') + "A").empty());
  EXPECT_TRUE(RecordFilesOfCode(t.Records(), "../" + kA).empty());
}

// The link inside 10 算数 points back to the tests folder, so a walk that entered it would reach
// たし算.txt again on each round.
TEST(AllResultsReport, LinkLoopsAreNotEntered) {
  ReportTree t;
  t.Test("10 算数/たし算.txt", kA);
  t.Record(kA + "_20.txt", {Line("01:00.0", "たろう")});
  ASSERT_TRUE(
      QFile::link(QString::fromStdString(t.Tests()), QString::fromStdString(t.Tests() + "/10 算数/loop")));
  EXPECT_EQ(ListTestFilesInOrder(t.Tests()).size(), 1u);
  EXPECT_EQ(t.Report("たろう").size(), 5u);
}

// ---------------------------------------------------------------------------
// The window.

User MakeUser(int year, int cls, int row, const std::string& name, const std::string& code) {
  User u;
  u.Year = year;
  u.ClassNumber = cls;
  u.ReadingRow = row;
  u.Name = name;
  u.PlayerCode = code;
  return u;
}

// Gives the window three registered players and one record file. The lambdas of Host() capture
// this, so a window made from it must not outlive the fixture; the tests keep theirs as locals.
class ObserveWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir().mkpath(QString::fromStdString(Settings()));
    const std::vector<User> users = {MakeUser(3, 1, 4, "たろう", "P0000000000000000001"),
                                     MakeUser(3, 2, 6, "はなこ", "P0000000000000000002"),
                                     MakeUser(4, 1, 1, "あきら", "P0000000000000000003")};
    std::string text;
    for (const User& u : users) text += UserToLine(u) + "\r\n";
    WriteCryptFile(Settings() + "/登録ユーザー.txt", text);
    tree.Test("10 算数/たし算.txt", kA);
    tree.Record(kA + "_20.txt", {Line("01:00.0", "たろう"), Line("01:05.0", "はなこ")});
  }
  std::string Settings() const { return tree.dir.path().toStdString() + "/設定"; }
  AllResultsHost Host() {
    AllResultsHost h;
    h.settingsFolder = Settings();
    h.testsFolder = tree.Tests();
    h.recordsFolder = tree.Records();
    h.playerName = [] { return std::string("たろう"); };
    h.playerYear = [] { return 3; };
    h.playerClass = [] { return 1; };
    // The mode is read through a callback, so after mainKeyDown flips the flag the window gets the
    // new value when it asks again.
    h.teacherEditMode = [this] { return teacher; };
    h.mainKeyDown = [this](int key, Qt::KeyboardModifiers) {
      if (key == Qt::Key_F3) teacher = !teacher;
    };
    return h;
  }
  ReportTree tree;
  bool teacher = false;
};

TEST_F(ObserveWindow, PupilSeesHisOwnReport) {
  AllResultsWindow w(Host());
  w.Prepare(0, 0, 0, false, "実施したすべてのテストの成績");
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_FALSE(w.playerList->isEnabled());
  EXPECT_FALSE(w.yearCombo->isEnabled());
  EXPECT_EQ(w.playerList->palette().color(QPalette::Text),
            w.palette().color(QPalette::Disabled, QPalette::Text));
  EXPECT_EQ(w.nameTitle->text(), QStringLiteral("小３-１組 たろうさんの全成績"));
  EXPECT_TRUE(w.reportText->toPlainText().contains(QStringLiteral("01:00.0  26/12/01  10:11:12  1位")));
  EXPECT_EQ(QApplication::focusWidget(), w.reportText);
  // <Ctrl> and <Alt> with the list disabled: the report and the count.
  QTest::keyClick(w.reportText, Qt::Key_Alt);
  EXPECT_EQ(QApplication::focusWidget(), w.reportCountCombo);
  QTest::keyClick(w.reportCountCombo, Qt::Key_Control);
  EXPECT_EQ(QApplication::focusWidget(), w.reportText);
  // <F3> switches teacher edit mode and the window follows.
  QTest::keyClick(w.reportText, Qt::Key_F3);
  EXPECT_TRUE(w.MayFilter);
  EXPECT_TRUE(w.playerList->isEnabled());
  // The host's handler does not look at the modifiers, so passing this key on would switch the
  // mode off again.
  QTest::keyClick(w.reportText, Qt::Key_F3, Qt::ShiftModifier);  // ignored with <Shift>
  EXPECT_TRUE(w.MayFilter);
  QTest::keyClick(w.reportText, Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
}

TEST_F(ObserveWindow, TeacherFiltersAndKeys) {
  AllResultsWindow w(Host());
  w.Prepare(0, 0, 0, true, "実施したすべてのテストの成績");
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  ASSERT_EQ(w.playerList->count(), 3);
  EXPECT_EQ(w.playerList->currentItem()->text(), QStringLiteral("小３-１組 たろう"));
  EXPECT_EQ(w.ReportBuilds, 1);
  // The same player and count again: no rebuild. Another count: rebuilt.
  w.ShowSelectedPlayersReport();
  EXPECT_EQ(w.ReportBuilds, 1);
  w.reportCountCombo->setCurrentIndex(8);
  w.ShowSelectedPlayersReport();
  EXPECT_EQ(w.ReportBuilds, 2);
  // School year 3: two players; the remembered entry stays selected.
  w.yearCombo->setCurrentIndex(3);
  w.YearChanged();
  EXPECT_EQ(w.playerList->count(), 2);
  EXPECT_EQ(w.playerList->currentItem()->text(), QStringLiteral("小３-１組 たろう"));
  // Class 2 and reading row 6: only はなこ; the remembered entry is gone.
  w.classCombo->setCurrentIndex(2);
  w.FilterChanged(w.classCombo);
  ASSERT_EQ(w.playerList->count(), 1);
  EXPECT_EQ(w.playerList->item(0)->text(), QStringLiteral("小３-２組 はなこ"));
  // With no row selected, the test has to select row 0 itself further down before it asks for the
  // report of はなこ.
  EXPECT_EQ(w.playerList->currentRow(), -1);
  // The class goes back to 0 first, so the reading row is what singles out はなこ: within year 3 たろう
  // has row 4.
  w.classCombo->setCurrentIndex(0);
  w.readingRowCombo->setCurrentIndex(6);
  w.FilterChanged(w.readingRowCombo);
  ASSERT_EQ(w.playerList->count(), 1);
  w.playerList->setCurrentRow(0);
  w.ShowSelectedPlayersReport();
  EXPECT_EQ(w.nameTitle->text(), QStringLiteral("小３-２組 はなこさんの全成績"));
  // The place is counted over the whole record file, so narrowing the list to one player does not
  // turn 2位 into 1位.
  EXPECT_TRUE(w.reportText->toPlainText().contains(QStringLiteral("01:05.0  26/12/01  10:11:12  2位")));
  // The focus cycles: <Ctrl> list, report, list; <Alt> the four boxes.
  w.FormShow();
  w.reportText->setFocus();
  QTest::keyClick(w.reportText, Qt::Key_Control);
  EXPECT_EQ(QApplication::focusWidget(), w.playerList);
  QTest::keyClick(w.playerList, Qt::Key_Control);
  EXPECT_EQ(QApplication::focusWidget(), w.reportText);
  // The year box stands at both ends to show that the cycle closes. The first key goes to the
  // report, which has the focus after the last <Ctrl>.
  QWidget* order[] = {w.yearCombo, w.classCombo, w.readingRowCombo, w.reportCountCombo, w.yearCombo};
  for (QWidget* expected : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Alt);
    EXPECT_EQ(QApplication::focusWidget(), expected);
  }
}

TEST_F(ObserveWindow, WheelMovesListAndReport) {
  std::vector<std::string> many;
  // Sixty runs make the report longer than the window. The times go from 01:10.0 to 01:49.0 and
  // then start over, which keeps the seconds at two digits and below 60.
  for (int i = 0; i < 60; ++i) many.push_back(Line("01:" + std::to_string(10 + i % 40) + ".0", "たろう"));
  tree.Record(kA + "_30.txt", many);
  AllResultsWindow w(Host());
  w.reportCountCombo->setCurrentIndex(8);  // "全件"
  w.Prepare(0, 0, 0, true, "x");
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QApplication::processEvents();  // the memo lays its text out
  QScrollBar* memo = w.reportText->verticalScrollBar();
  ASSERT_GT(memo->maximum(), 6);
  const auto wheel = [](QWidget* target, int delta) {
    // An angle delta of 120 is one notch in Qt's unit of an eighth of a degree, and a negative one
    // scrolls down. The pixel delta stays empty, as with a plain mouse wheel.
    QWheelEvent e(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
  };
  wheel(w.reportText->viewport(), -120);
  EXPECT_EQ(memo->value(), 3);
  wheel(w.reportText->viewport(), 120);
  EXPECT_EQ(memo->value(), 0);
  QScrollBar* list = w.playerList->verticalScrollBar();
  wheel(w.playerList->viewport(), 120);
  EXPECT_EQ(list->value(), 0);  // never above the top
}

TEST_F(ObserveWindow, OpenedFromTheMainWindow) {
  const std::string settings = tree.dir.path().toStdString() + "/設定/環境設定/ぺるもら環境設定.now";
  QDir().mkpath(QString::fromStdString(tree.dir.path().toStdString() + "/設定/環境設定"));
  DataStore().DataMarkerPath = settings;
  WriteSettingsFile(
      settings,
      test::WholeSettings(
          "[編集モード]\r\n先生用編集パスワード=\r\n[ぺるもら情報]\r\nコード=251201123000ABCDEFGH\r\nバージョン=200\r\n"));
  StartOptions o;
  // The main window finds the tests, records and settings below this folder, so the folder names
  // used by the fixture matter here.
  o.programFolder = tree.dir.path().toStdString();
  o.server = true;
  MainWindow form(o);
  // This is not the player that Host() names, so the entry seen in the hook has to come from the
  // main window's state.
  form.State().CurrentUser = MakeUser(3, 2, 6, "はなこ", "P0000000000000000002");
  form.State().TeacherEditMode = false;
  form.WorkState().PlayerFilter = {3, 0, 0};
  std::string seen;
  // Starts as the opposite of what is expected, so the test also fails if the hook is not called.
  bool filters = true;
  QString caption;
  AllResultsWindow::ShowHook() = [&](AllResultsWindow& w) {
    seen = w.playerList->currentItem() ? w.playerList->currentItem()->text().toStdString() : std::string();
    filters = w.yearCombo->isEnabled();
    caption = w.windowTitle();
    EXPECT_EQ(w.yearCombo->currentIndex(), 3);
    EXPECT_TRUE(w.reportText->toPlainText().contains(QStringLiteral("01:05.0")));
    return 2;
  };
  // <Shift>+<F11> on the records page, through the key map.
  form.Screen()->recordsPanel->setVisible(true);
  form.Screen()->FormKeyDown(nullptr, Qt::Key_F11, Qt::ShiftModifier);
  // The hook is static and captures locals by reference, so it has to be cleared before this test
  // returns.
  AllResultsWindow::ShowHook() = nullptr;
  EXPECT_EQ(seen, "小３-２組 はなこ");
  EXPECT_FALSE(filters);
  EXPECT_EQ(caption, QStringLiteral("実施したすべてのテストの成績"));
  EXPECT_EQ(form.Screen()->allResultsButton->text(), QStringLiteral("実施したすべてのテストの成績"));
}

}  // namespace
}  // namespace pm
