/*
 * Clicks through the rest-time panel in a real window and checks what it shows. Before each test,
 * init() writes two item files of five lines into an emptied folder, builds the widgets the panel
 * expects, and attaches them to a new MainRewards. From there the panel reads the files through
 * the folder in facts_, fills the memo and reports its captions through the host callbacks. The
 * tests then switch pages or click cells and lines, and compare the widgets with the ranking
 * state. A QApplication must exist before the tests run.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "players/ClassNames.h"
#include "rewards/MainRewards.h"
#include "rewards/RewardsWindowTests.h"
#include "rewards/TextLines.h"
#include "rewards/leaguetable/LeagueStandingsWindow.h"
#include "rewards/panel/ItemsPage.h"
#include "rewards/panel/NewsPage.h"
#include "rewards/panel/RestTimePanel.h"
#include "rewards/roulette/RouletteChance.h"
#include "settings/SettingsValues.h"
#include "testrun/RunState.h"

using namespace pm;

namespace {

// The rest-time panel switch, its pages and the items page.
class RestTimePanelTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  // Owns the widgets that c_ and memo_ point to, through Qt's parent links. init() replaces it, so
  // a widget pointer kept from an earlier test dangles.
  std::unique_ptr<QWidget> window_;
  std::shared_ptr<MainRewards> rewards_;
  RewardsFacts facts_;
  RestTimePanelControls c_;
  QPlainTextEdit* memo_ = nullptr;
  // The last caption the panel asked its host for; no real title bar is involved.
  std::string caption_;

  ItemsPage& Items() { return *rewards_->ItemsTab(); }
  RestTimePanel& Panel() { return *rewards_->Panel(); }
  // A click on line n of the memo.
  void ClickLine(int n) {
    // cursorRect() answers in viewport coordinates, so the click must go to the viewport and not
    // to the memo itself. Line n counts from 0 and must exist and be in view.
    const QTextBlock block = memo_->document()->findBlockByNumber(n);
    const QRect r = memo_->cursorRect(QTextCursor(block));
    QTest::mouseClick(memo_->viewport(), Qt::LeftButton, {}, r.center());
  }

 private slots:
  void init() {
    DataStore().MarkerCheckOff = true;
    // The folder is shared by all tests of this object, so it is emptied first; otherwise one test
    // could read files left by another.
    QDir(dir_.path()).removeRecursively();
    QDir().mkpath(dir_.path());
    facts_ = {};
    facts_.restTimeFolder = dir_.path().toStdString() + "/";
    facts_.current.Name = "はなこ";
    facts_.current.PlayerCode = "ABCDEFGHIJ0123456789";
    facts_.current.Year = 3;
    facts_.current.ClassNumber = 1;
    std::vector<std::string> lines;
    for (int i = 0; i < 5; ++i) {
      std::string l;
      for (int k = 0; k < 17; ++k)
        l += (k == 16 || (k == 2 && i == 1) ? "000000" + std::to_string(1000 + i) : "0000000000") + ",";
      l += i == 2 ? "0,01,ABCDEFGHIJ0123456789,03,01,小３-１組,はなこ"
                  : "0,00,********************,**,**,****-****,p" + std::to_string(i);
      lines.push_back(l);
    }
    QVERIFY(WriteCryptFile(facts_.restTimeFolder + kItemFileName, JoinRestTimeLines(lines)));
    QVERIFY(WriteCryptFile(facts_.restTimeFolder + kItemTotalFileName, JoinRestTimeLines(lines)));
    window_ = std::make_unique<QWidget>();
    window_->resize(1024, 600);
    c_ = {};
    c_.bbRestTime = new QPushButton(QStringLiteral("休み時間"), window_.get());
    c_.pnPersonalRecords = window_.get();
    c_.pnTestRecords = new QWidget(window_.get());
    c_.rePersonalRecords = new QTextEdit(window_.get());
    c_.bbTalk = new QPushButton(window_.get());
    c_.bbContestRanking = new QPushButton(window_.get());
    c_.pnRestTime = new QWidget(window_.get());
    c_.pnRestTime->setGeometry(0, 40, 680, 420);
    // Hidden explicitly, because showing the window would otherwise show this child too and the
    // panel would start switched on.
    c_.pnRestTime->hide();
    c_.pcFruit = new QTabWidget(c_.pnRestTime);
    c_.pcFruit->setGeometry(0, 0, 650, 410);
    QWidget** pages[] = {&c_.tsFruit, &c_.tsLg, &c_.tsMap, &c_.tsWinner, &c_.tsNews};
    for (QWidget** page : pages) {
      *page = new QWidget;
      c_.pcFruit->addTab(*page, QStringLiteral("x"));
    }
    memo_ = new QPlainTextEdit(c_.tsFruit);
    auto* news = new QTextEdit(c_.tsNews);
    // The facts are fetched through a callback that copies facts_ at the time of the call.
    rewards_ = std::make_shared<MainRewards>(RandomBelow{}, [this] { return facts_; });
    rewards_->AttachNewsPage(c_.tsNews, news, {});
    RestTimePanelHost host;
    host.setCaption = [this](const std::string& t) { caption_ = t; };
    host.restoreCaption = [this] { caption_ = "ぺるもら"; };
    rewards_->AttachRestTimePanel(c_, memo_, host, {});
    window_->show();
  }

  void switchTogglesCaptionsAndTheMapTimer() {
    QCOMPARE(c_.pcFruit->tabText(0), QStringLiteral(" アイテム談話室 "));
    QCOMPARE(c_.pcFruit->tabText(4), QStringLiteral(" ニュース "));
    Panel().bbRestTimeClick(true);
    QVERIFY(Panel().RestTimeShown());
    QCOMPARE(c_.bbRestTime->text(), QStringLiteral("勉強時間"));
    QCOMPARE(caption_, std::string("休み時間モード"));
    QVERIFY(Panel().tmMap()->isActive());
    QVERIFY(c_.pnTestRecords->isHidden());
    // The same call switches back: the button names the mode it leads to, while the caption names
    // the mode in force.
    Panel().bbRestTimeClick(true);
    QVERIFY(!Panel().RestTimeShown());
    QCOMPARE(c_.bbRestTime->text(), QStringLiteral("休み時間"));
    QCOMPARE(caption_, std::string("ぺるもら"));
    QVERIFY(!Panel().tmMap()->isActive());
    QVERIFY(!c_.pnTestRecords->isHidden());
  }

  void eachPageSetsItsInterval() {
    Panel().bbRestTimeClick(true);
    const std::pair<QWidget*, int> pages[] = {
        {c_.tsMap, 100}, {c_.tsWinner, 500}, {c_.tsNews, 500}, {c_.tsLg, 1000}, {c_.tsFruit, 100}};
    // Neighbours in the list differ, so after the first step every step is a real page change;
    // QTabWidget signals nothing when the current page is set again. On tsLg the interval becomes
    // 1000 but the timer rests.
    for (auto [page, interval] : pages) {
      c_.pcFruit->setCurrentWidget(page);
      QCOMPARE(Panel().tmMap()->interval(), interval);
      QCOMPARE(Panel().tmMap()->isActive(), page != c_.tsLg);
    }
  }

  void cellClickRanksByThatKind() {
    Panel().bbRestTimeClick(true);
    // Before a cell is clicked the memo ranks by points, all five lines, highest first.
    QCOMPARE(memo_->toPlainText().split(QLatin1Char('\n')).size(), 5);
    QVERIFY(memo_->toPlainText().startsWith(QStringLiteral("1004pt p4")));
    QTest::mouseClick(Items().imFruitBack, Qt::LeftButton, {}, Items().CellRects[2].center());
    QCOMPARE(rewards_->Ranking().shownKind, 2);
    QCOMPARE(memo_->toPlainText(), QStringLiteral("1001個 p1"));
    QCOMPARE(Items().lbFruit->text(), QStringLiteral("3番ｱｲﾃﾑ (10pt)"));
    QCOMPARE(Items().CellCaptions[2], std::string("0個"));  // the player holds none
    QCOMPARE(Items().CellCaptions[16], std::string("休み時間ポイント 1,002 pt"));
  }

  // The rest-time points' name is wider than the label at the page's font:
  // it is shown on one line, not broken inside the word.
  void theItemNameFitsItsLabel() {
    Panel().bbRestTimeClick(true);
    QFont pageFont = Items().lbFruit->parentWidget()->font();
    pageFont.setPointSize(12);  // the name is then wider than the label
    Items().lbFruit->parentWidget()->setFont(pageFont);
    // Checks the premise: with a font too narrow to overflow the label, the test would pass
    // without showing anything.
    QVERIFY(QFontMetrics(pageFont).horizontalAdvance(QStringLiteral("休み時間ポイント")) >
            Items().lbFruit->width());
    QTest::mouseClick(Items().imFruitBack, Qt::LeftButton, {}, Items().CellRects[16].center());
    QCOMPARE(Items().lbFruit->text(), QStringLiteral("休み時間ポイント"));
    QVERIFY(QFontMetrics(Items().lbFruit->font()).horizontalAdvance(Items().lbFruit->text()) <=
            Items().lbFruit->width());
  }

  void lineClicksToggleTheSelection() {
    Panel().bbRestTimeClick(true);
    ClickLine(1);
    QVERIFY(memo_->textCursor().hasSelection());
    QCOMPARE(rewards_->Ranking().views[0].selectedName, std::string("p3"));
    ClickLine(1);
    QVERIFY(!memo_->textCursor().hasSelection());
    ClickLine(1);
    QVERIFY(memo_->textCursor().hasSelection());
    // "積算" keeps the selected name selected.
    QTest::mouseClick(Items().rbFruitTotal, Qt::LeftButton);
    // Both files were written with the same lines, so p3 is found in the total ranking as well.
    QCOMPARE(rewards_->Ranking().views[1].selectedName, std::string("p3"));
    QVERIFY(memo_->textCursor().hasSelection());
    QVERIFY(memo_->textCursor().selectedText().contains(QStringLiteral("p3")));
  }
};

}  // namespace

// Returns qExec's count of failed tests, which main() adds to those of the other windows.
int RunRestTimePanelTests(int argc, char** argv) {
  RestTimePanelTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "RestTimePanelWindow.moc"
