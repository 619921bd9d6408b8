// The records page: the player's table, the whole ranking with its pages
// and filters, the links between the views, the cache, on the main window
// with fixture record files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegion>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "app/MainWindow.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Cp932.h"
#include "records/GraphScroll.h"
#include "records/RecordsPage.h"
#include "settings/SettingsFile.h"
#include "support/MainWindowEnvironment.h"
#include "support/TestSupport.h"
#include "testrun/RecordFile.h"

namespace pm {
namespace {

const char* const kKey = "20026CE910005JL42FA5J3177DYRB4A6B1Y3DC7K";

std::string Line(const std::string& time, const std::string& date, const std::string& clock,
                 const std::string& label, const std::string& name, int year = 1, int klass = 1) {
  char y[8], k[8];
  std::snprintf(y, sizeof y, "%02d", year);
  std::snprintf(k, sizeof k, "%02d", klass);
  return time + ",9997,9997,0003," + date + "," + clock + "," + y + "," + k + "," + label + " " + name;
}

std::vector<std::string> Ranked(const std::vector<std::string>& lines, const std::string& player) {
  std::vector<std::string> ranked;
  RankedListFilter filter;
  BuildRankedRecordList(lines, player, filter, ranked);
  return ranked;
}

TEST(RecordsPageRules, PlayerTableInTheOrderOfTheRuns) {
  const std::vector<std::string> lines = {
      Line("00:50.0", "26/12/10", "09:00:00", "小１-１組", "はなこ"),
      Line("01:00.0", "26/12/12", "09:00:00", "小１-１組", "たろう"),
      Line("01:10.0", "26/12/11", "09:00:00", "小１-１組", "たろう"),
      // A class label holding a blank shifts nothing.
      Line("01:20.0", "26/12/13", "09:00:00", "小１-ひまわり 組", "たろう"),
  };
  const PlayerRecordTable t = BuildPlayerRecordTable(Ranked(lines, "たろう"), "たろう");
  ASSERT_EQ(t.lines.size(), 3u);
  EXPECT_EQ(t.lines[0], "    3位　01:10.0　26/12/11");
  EXPECT_EQ(t.lines[1], "    2位　01:00.0　26/12/12");
  EXPECT_EQ(t.lines[2], "    4位　01:20.0　26/12/13");
  EXPECT_EQ(t.title, "    2位　01:00.0　26/12/12");
  EXPECT_EQ(t.bestTime, "01:00.0");
  EXPECT_EQ(t.entries[0], "    3位,01:10.0,26/12/11");
  EXPECT_TRUE(BuildPlayerRecordTable(Ranked(lines, "じろう"), "じろう").lines.empty());
}

TEST(RecordsPageRules, EqualRunsLinkToTheirOwnRows) {
  const std::vector<std::string> lines = {
      Line("01:00.0", "26/12/12", "09:00:00", "小１-１組", "たろう"),
      Line("01:00.0", "26/12/12", "10:00:00", "小１-１組", "たろう"),
      Line("01:05.0", "26/12/12", "11:00:00", "小１-２組", "じろう"),
  };
  const std::vector<std::string> ranked = Ranked(lines, "たろう");
  const PlayerRecordTable t = BuildPlayerRecordTable(ranked, "たろう");
  ASSERT_EQ(t.lines.size(), 2u);
  ASSERT_EQ(t.lines[0], t.lines[1]);
  EXPECT_EQ(RankingIndexOfTableLine(t.lines, 0, ranked, "たろう"), 0);
  EXPECT_EQ(RankingIndexOfTableLine(t.lines, 1, ranked, "たろう"), 1);
  // The ranking rows: the player's carry their occurrence.
  const std::vector<RankingRow> rows = WholeRankingRows(ranked, 0, 50, "たろう");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].occurrence, 0);
  EXPECT_EQ(rows[1].occurrence, 1);
  EXPECT_EQ(rows[2].occurrence, -1);
  EXPECT_EQ(rows[2].text, "    3位　01:05.0　26/12/12　小１-２組 じろう");
  EXPECT_EQ(TableLineOfRankingRow(t.lines, rows[1].text, rows[1].occurrence), 1);
  EXPECT_EQ(TableLineOfRankingRow(t.lines, rows[2].text, rows[2].occurrence), -1);
}

TEST(RecordsPageRules, PagesOfTheRanking) {
  std::vector<std::string> lines;
  for (int i = 0; i < 120; ++i) {
    char t[16];
    std::snprintf(t, sizeof t, "01:%02d.%d", i / 10, i % 10);
    lines.push_back(Line(t, "26/12/12", "09:00:00", "小１-１組", "p" + std::to_string(i)));
  }
  const std::vector<std::string> ranked = Ranked(lines, "p0");
  EXPECT_EQ(WholeRankingRows(ranked, 0, 50, "p0").size(), 50u);
  EXPECT_EQ(WholeRankingRows(ranked, 2, 50, "p0").size(), 20u);
  EXPECT_EQ(WholeRankingRows(ranked, 1, 50, "p0").front().text.substr(0, 8), "   51位");
  EXPECT_EQ(StepRankingPage(0, -1, 120, 50), 0);
  EXPECT_EQ(StepRankingPage(1, 1, 120, 50), 2);
  EXPECT_EQ(StepRankingPage(2, 1, 120, 50), 2);  // no page past the last
}

// A main window with a 3-question test and its record file.
class RecordsWindow {
 public:
  RecordsWindow() {
    QDir root(dir.path());
    root.mkpath("テスト/10 さんすう");
    root.mkpath("設定/環境設定");
    test::WriteInstalledSettings(Path());
    testPath = Path() + "/テスト/10 さんすう/たしざん.txt";
    test::WriteBytes(testPath,
                     Utf8ToCp932(std::string(kKey) +
                                 ",0,0,0,0,0,0,1,0,0,0:3,3,0000\r\n1+1=[2]\r\n2+3=[5]\r\n3+4=[7]\r\n"));
    StartOptions o;
    o.programFolder = Path();
    o.server = true;
    o.environment = test::FixedTestEnvironment();
    form = std::make_unique<MainWindow>(o);
    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->Screen()->btPlayer->setText(QStringLiteral("たろう"));
    form->State().CurrentUser.Name = "たろう";
    form->State().CurrentUser.Year = 1;
    form->Test().testPath = testPath;
    EXPECT_TRUE(form->TestChoice().OpenTest("", true));
  }
  std::string Path() const { return dir.path().toStdString(); }
  std::string RecordPath() const { return Path() + "/テスト成績/" + kKey + "_3.txt"; }
  void WriteRecords(const std::vector<std::string>& lines) {
    QDir(dir.path()).mkpath("テスト成績");
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    test::WriteBytes(RecordPath(), Utf8ToCp932(text));
  }
  RecordsPage& Page() { return *form->findChild<RecordsPage*>(); }
  MainScreen& Screen() { return *form->Screen(); }
  QTemporaryDir dir;
  std::string testPath;
  std::unique_ptr<MainWindow> form;
};

// The character columns start above the page: while it is up, nothing of
// them shows above it (a sliver of the title animation did).
TEST(RecordsPageWindow, TheCharacterColumnsShowNothingAboveThePage) {
  RecordsWindow w;
  MainScreen& s = w.Screen();
  const auto shownAbovePage = [&](const QLabel* column) {
    const QRegion shown = column->mask().isEmpty() ? QRegion(column->rect()) : column->mask();
    return !(shown.translated(column->pos()) & QRect(0, 0, s.width(), s.recordsPanel->y())).isEmpty();
  };
  ASSERT_LT(s.leftCharacterColumn->y(), s.recordsPanel->y());
  w.Page().OpenOrClosePage();
  EXPECT_FALSE(shownAbovePage(s.leftCharacterColumn));
  EXPECT_FALSE(shownAbovePage(s.rightCharacterColumn));
  w.Page().OpenOrClosePage();  // closed: the columns whole again
  EXPECT_TRUE(s.leftCharacterColumn->mask().isEmpty());
  EXPECT_TRUE(s.rightCharacterColumn->mask().isEmpty());
}

TEST(RecordsPageWindow, NoRunsAndNoFile) {
  RecordsWindow w;
  w.Page().OpenOrClosePage();
  EXPECT_FALSE(w.Screen().recordsPanel->isHidden());
  EXPECT_EQ(w.Screen().personalRecordsCaption->text(), QStringLiteral("たろうさんの成績"));
  EXPECT_EQ(w.Screen().personalRecordsText->toPlainText(), QStringLiteral("記録はありません。"));
  EXPECT_EQ(w.Screen().everyonesRankingText->toPlainText(), QStringLiteral("記録なし"));
  EXPECT_EQ(w.Page().Graph()->ViewPicture.width(), 0);  // no record file: no picture
  w.Page().OpenOrClosePage();                           // the second click closes the page
  EXPECT_TRUE(w.Screen().recordsPanel->isHidden());
  // Another player's runs only: no table, but the whole ranking.
  w.WriteRecords({Line("00:50.0", "26/12/10", "09:00:00", "小１-１組", "はなこ")});
  w.Page().OpenOrClosePage();
  EXPECT_EQ(w.Screen().personalRecordsText->toPlainText(), QStringLiteral("記録はありません。"));
  EXPECT_TRUE(w.Page().Graph()->Dots.empty());
  EXPECT_TRUE(w.Screen().everyonesRankingText->toPlainText().contains(QStringLiteral("はなこ")));
  // The graph is only cleared in the table's colour: no headline, captions
  // or legend of an empty graph.
  const QImage picture = w.Page().Graph()->ViewPicture;
  ASSERT_FALSE(picture.isNull());
  const QColor table = w.Screen().personalRecordsText->palette().color(QPalette::Base);
  int others = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) others += picture.pixelColor(x, y) != table;
  EXPECT_EQ(others, 0);
  EXPECT_TRUE(w.Page().Graph()->BestCaptionRect.isNull());
}

TEST(RecordsPageWindow, LinksCacheAndTitles) {
  RecordsWindow w;
  w.WriteRecords({
      Line("01:00.0", "26/12/12", "09:00:00", "小１-１組", "たろう"),
      Line("01:00.0", "26/12/12", "10:00:00", "小１-１組", "たろう"),
      Line("01:05.0", "26/12/11", "11:00:00", "小１-２組", "じろう"),
      Line("01:30.0", "26/12/13", "11:00:00", "小１-１組", "たろう"),
  });
  RecordsPage& page = w.Page();
  page.OpenOrClosePage();
  EXPECT_EQ(page.Builds, 1);
  ASSERT_EQ(page.Graph()->Dots.size(), 3u);
  EXPECT_EQ(page.Graph()->BestIndexes.size(), 2u);
  // The second of two equal runs selects the second matching ranking row.
  QTextEdit* table = w.Screen().personalRecordsText;
  QTextCursor c(table->document()->findBlockByNumber(1));
  table->setTextCursor(c);
  EXPECT_EQ(w.Screen().everyonesRankingText->textCursor().blockNumber(), 1);
  // The ranking row of the player's third run selects its table line.
  QTextEdit* ranking = w.Screen().everyonesRankingText;
  ranking->setTextCursor(QTextCursor(ranking->document()->findBlockByNumber(3)));
  EXPECT_EQ(table->textCursor().blockNumber(), 2);
  // The best title visits each of its runs.
  const QPoint title = page.Graph()->BestCaptionRect.center();
  std::vector<int> visited;
  for (int i = 0; i < 3; ++i) {
    page.GraphClicked(title.x(), title.y());
    visited.push_back(table->textCursor().blockNumber());
  }
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 0}));
  // Opening again without a new run does not rebuild; a new line does.
  page.ClosePage();
  page.OpenOrClosePage();
  EXPECT_EQ(page.Builds, 1);
  page.ClosePage();
  RecordTrimSettings trims;
  AddRunRecord(w.RecordPath(), Line("00:59.0", "26/12/14", "12:00:00", "小１-１組", "たろう"), "26/12/14",
               "たろう", trims);
  page.OpenOrClosePage();
  EXPECT_EQ(page.Builds, 2);
  EXPECT_EQ(page.Graph()->Dots.size(), 4u);
}

TEST(RecordsPageWindow, FilterPagesAndCoveredControls) {
  RecordsWindow w;
  std::vector<std::string> lines;
  for (int i = 0; i < 60; ++i) {
    char t[16];
    std::snprintf(t, sizeof t, "01:%02d.%d", i / 10, i % 10);
    const int klass = 1 + i % 2;
    lines.push_back(Line(t, "26/12/12", "09:00:00", klass == 1 ? "小１-１組" : "小１-２組",
                         i == 3 ? "たろう" : "p" + std::to_string(i), 1, klass));
  }
  SortRecordLines(lines);
  w.WriteRecords(lines);
  w.form->State().Settings.RankingRows = 25;
  RecordsPage& page = w.Page();
  page.OpenOrClosePage();
  QTextEdit* ranking = w.Screen().everyonesRankingText;
  EXPECT_EQ(ranking->document()->blockCount(), 25);
  // The page buttons move by "テスト順位表示数" rows.
  w.Screen().spbtnTest->setValue(-1);  // down: the next page
  EXPECT_EQ(page.WholeRankingPage, 1);
  EXPECT_TRUE(ranking->document()->firstBlock().text().startsWith(QStringLiteral("   26位")));
  w.Screen().spbtnTest->setValue(1);
  EXPECT_EQ(page.WholeRankingPage, 0);
  // Class 2 of 小１: the overall ranks stay.
  w.Screen().rankingGradeCombo->setCurrentIndex(1);
  page.YearFilterChanged();
  w.Screen().rankingClassCombo->setCurrentIndex(2);
  page.ClassFilterChanged();
  EXPECT_EQ(ranking->document()->firstBlock().text().left(6), QStringLiteral("    2位"));
  EXPECT_TRUE(ranking->document()->firstBlock().text().contains(QStringLiteral("２組")));
  // The question controls under the page pass the focus on.
  w.Screen().checkModeButton->setFocus();
  QCoreApplication::processEvents();
  EXPECT_NE(QApplication::focusWidget(), w.Screen().checkModeButton);
}

TEST(RecordsPageWindow, ArrowKeysOfTheTwoTexts) {
  RecordsWindow w;
  std::vector<std::string> lines;
  for (int i = 0; i < 14; ++i)
    lines.push_back(Line("01:" + std::to_string(10 + i) + ".0", "26/12/0" + std::to_string(1 + i % 9),
                         "09:00:00", "小１-１組", "たろう"));
  w.WriteRecords(lines);
  RecordsPage& page = w.Page();
  page.OpenOrClosePage();
  ASSERT_EQ(page.Graph()->Dots.size(), 14u);
  QTextEdit* table = w.Screen().personalRecordsText;
  QTextEdit* ranking = w.Screen().everyonesRankingText;
  table->setFocus();
  table->setTextCursor(QTextCursor(table->document()->findBlockByNumber(0)));
  // Up on the first line stays there; Right is Down.
  QTest::keyClick(table, Qt::Key_Up);
  EXPECT_EQ(table->textCursor().blockNumber(), 0);
  QTest::keyClick(table, Qt::Key_Right);
  EXPECT_EQ(table->textCursor().blockNumber(), 1);
  EXPECT_EQ(page.KeyboardScrolling, 0);  // the key-up ends the keyboard scroll
  // With <Ctrl> ten lines at once; never past the last run's line.
  QTest::keyClick(table, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(table->textCursor().blockNumber(), 11);
  QTest::keyClick(table, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(table->textCursor().blockNumber(), 13);
  QTest::keyClick(table, Qt::Key_Down);
  EXPECT_EQ(table->textCursor().blockNumber(), 13);
  EXPECT_EQ(table->textCursor().positionInBlock(), 0);
  QTest::keyClick(table, Qt::Key_Left);
  EXPECT_EQ(table->textCursor().blockNumber(), 12);
  // The ranking follows the table, and the table follows the ranking's keys.
  const int row = ranking->textCursor().blockNumber();
  ranking->setFocus();
  QTest::keyClick(ranking, Qt::Key_Up);
  EXPECT_EQ(ranking->textCursor().blockNumber(), row - 1);
  EXPECT_NE(table->textCursor().blockNumber(), 12);
  ranking->setTextCursor(QTextCursor(ranking->document()->findBlockByNumber(0)));
  QTest::keyClick(ranking, Qt::Key_Left);
  EXPECT_EQ(ranking->textCursor().blockNumber(), 0);
}

// Counts the treasure hunt's calls that closing the records panel and the
// check button make.
struct CountingHunt : TreasureHuntServices {
  int ends = 0, saves = 0;
  void EndExcavationChance() override { ++ends; }
  void SaveTreasureData() override { ++saves; }
};

TEST(RecordsPageWindow, ClosingThePanelAndTheCheckButtonEndADigChance) {
  RecordsWindow w;
  auto hunt = std::make_shared<CountingHunt>();
  w.form->Services().treasure = hunt;
  w.Page().OpenOrClosePage();
  w.Page().ClosePage();
  EXPECT_EQ(hunt->saves, 1);
  const int afterClose = hunt->ends;
  EXPECT_GE(afterClose, 1);
  w.Screen().checkModeButton->click();
  EXPECT_GT(hunt->ends, afterClose);
}

}  // namespace
}  // namespace pm
