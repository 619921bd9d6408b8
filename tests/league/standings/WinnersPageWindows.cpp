// The winners page and the league list driven with clicks and keys on the
// offscreen platform, over a temporary rest-time folder.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Fields.h"
#include "league/LeagueFiles.h"
#include "league/standings/WinnersPage.h"
#include "rewards/TextLines.h"

using namespace pm;

namespace {

// Real mouse and key events go to a winners page in a shown window, and the tests read back
// captions, page numbers, selections and the tag properties in which the widgets keep their modes.
// Before each test the history files are written again and the window and page are built anew;
// afterwards the window is destroyed. The page gets its folder, settings and treasure ranking
// through host callbacks, so a test can change the page size or record the requested steps without
// a real treasure list.
std::string Pupil(const std::string& name) { return "01,ABCDEFGHIJ0123456789,04,01,小４-１組," + name; }

// All entries are counted as first places, while the sum of places is passed separately and need
// not agree with them.
std::string History(int games, int wins, const std::string& name, int entries, int sum) {
  std::string l = LeagueLine(games, wins, games - wins, SplitCommaText(Pupil(name)));
  for (int i = 0; i < 5; ++i) l += "," + EightDigits(i == 0 ? entries : 0);
  return l + "," + EightDigits(entries) + "," + TwelveDigits(sum);
}

// Qt Test calls the private slots in the order they are declared, with init before and cleanup
// after each one. Q_OBJECT in a source file needs the moc include at its end.
class WinnersPageTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::unique_ptr<QWidget> window_;
  WinnersPage* page_ = nullptr;
  // The steps the page asked the treasure ranking for, in order; nothing is drawn for them.
  std::vector<int> treasureSteps_;
  int linesPerPage_ = 100;

  std::string Folder() const { return dir_.path().toStdString() + "/休み時間/"; }
  void Write(const char* name, const std::vector<std::string>& lines) {
    QVERIFY(WriteCryptFile(Folder() + name, JoinRestTimeLines(lines)));
  }
  // A widget without the property also gives 0, the same as a mode that is off.
  int Tag(QObject* o) { return o->property("tag").toInt(); }
  // Clicks line `line` of a body memo.
  void ClickLine(QPlainTextEdit* memo, int line) {
    // Each row is one text block. The cursor rectangle is in viewport coordinates, so the click
    // goes to the viewport, and the row has to be scrolled into view.
    const QTextBlock block = memo->document()->findBlockByNumber(line);
    QTextCursor c(block);
    const QRect r = memo->cursorRect(c);
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, r.center() + QPoint(4, 0));
  }
  bool Selected(QPlainTextEdit* memo) { return memo->textCursor().hasSelection(); }

 private slots:
  void init() {
    DataStore().MarkerCheckOff = true;
    QDir().mkpath(dir_.filePath(QStringLiteral("休み時間")));
    // Thirty players of the tournament; たろう stands 25th.
    std::vector<std::string> lines;
    // The wins fall from 29 to 0 over the same 30 games, so there are no ties: line i holds player
    // i, with rank i + 1.
    for (int i = 0; i < 30; ++i)
      lines.push_back(History(30, 29 - i, i == 24 ? "たろう" : "player" + std::to_string(i), 5, 10));
    Write(kTournamentHistoryFileName, lines);
    Write(kLeagueHistoryFileName, lines);
    window_ = std::make_unique<QWidget>();
    window_->resize(660, 400);
    auto* tsWinner = new QWidget(window_.get());
    tsWinner->setGeometry(0, 0, 650, 390);
    auto* tre = new QPlainTextEdit(tsWinner);
    tre->setObjectName(QStringLiteral("memoWinnerTre"));
    auto* t = new QPlainTextEdit(tsWinner);
    t->setObjectName(QStringLiteral("memoWinnerT"));
    auto* l = new QPlainTextEdit(tsWinner);
    l->setObjectName(QStringLiteral("memoWinnerL"));
    StandingsHost host;
    host.source = [this] { return StandingsSource{Folder(), "たろう"}; };
    // Reads linesPerPage_ at every call; a test changes the page size by setting the member and
    // refreshing the list.
    host.settings = [this] {
      StandingsSettings cfg;
      cfg.linesPerPage = linesPerPage_;
      return cfg;
    };
    treasureSteps_.clear();
    host.showTreasureRanking = [this](int step) { treasureSteps_.push_back(step); };
    page_ = new WinnersPage(tsWinner, tre, t, l, LeagueListControls{}, std::move(host));
    window_->show();
    // Clicks and focus need a window that is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // Step 0 fills the lists on their saved page, so every test begins with rows to click.
    page_->RefreshTournamentWinners(0);
    page_->RefreshLeagueWinners(0);
  }
  void cleanup() { window_.reset(); }

  void modeButtonsComeBackToTheWinRate() {
    QCOMPARE(page_->lbWinnerL->text(), QStringLiteral("★ リーグ戦●通算勝率 ★"));
    // One click per caption, the last of them back at the start. The league has one mode more than
    // the tournament, the last season.
    const QStringList league = {QStringLiteral("リーグ戦●前回順位"), QStringLiteral("リーグ戦●平均順位"),
                                QStringLiteral("リーグ戦●順位回数"), QStringLiteral("★ リーグ戦●通算勝率 ★")};
    for (const QString& caption : league) {
      QTest::mouseClick(page_->btWinnerL, Qt::LeftButton);
      // Only the beginning is compared, because the last season's caption goes on with a date.
      QCOMPARE(page_->lbWinnerL->text().left(caption.size()), caption);
    }
    QCOMPARE(Tag(page_->btWinnerL), 0);
    QCOMPARE(page_->btWinnerL->text(), QStringLiteral("→前回順位"));
    const QStringList tournament = {QStringLiteral("トーナメント戦●平均順位"),
                                    QStringLiteral("トーナメント戦●順位回数"),
                                    QStringLiteral("★ トーナメント戦●通算勝率 ★")};
    for (const QString& caption : tournament) {
      QTest::mouseClick(page_->btWinnerT, Qt::LeftButton);
      QCOMPARE(page_->lbWinnerT->text(), caption);
    }
    QCOMPARE(Tag(page_->btWinnerT), 0);
    QCOMPARE(page_->btWinnerT->text(), QStringLiteral("→平均順位"));
    QVERIFY(page_->memoWinnerT->statusTip().startsWith(QStringLiteral("トーナメント戦 通算勝率")));
  }

  void aRowClickedTwiceLosesItsHighlight() {
    QPlainTextEdit* memo = page_->memoWinnerT;
    ClickLine(memo, 3);
    QVERIFY(Selected(memo));
    // The memo's tag is 1 while a row is highlighted; it has to change together with the
    // selection.
    QCOMPARE(Tag(memo), 1);
    QCOMPARE(page_->State().SelectedRow[kListTournament].Name, std::string("player3"));
    ClickLine(memo, 3);
    QVERIFY(!Selected(memo));
    QCOMPARE(Tag(memo), 0);
    ClickLine(memo, 3);
    QVERIFY(Selected(memo));
    QCOMPARE(Tag(memo), 1);
    // <Enter> on another line selects it; other characters do nothing.
    QTest::keyClick(memo, Qt::Key_Down);
    QTest::keyClick(memo, Qt::Key_A);
    QTest::keyClick(memo, Qt::Key_Return);
    QCOMPARE(page_->State().SelectedRow[kListTournament].Line, 5);
    QVERIFY(memo->textCursor().selectedText().trimmed().startsWith(QStringLiteral("6位 player5")));
    QVERIFY(Selected(memo));
  }

  void theCaptionShowsThePlayersPageAndARowClickEndsIt() {
    // The list made in init still has all thirty rows on one page, so it is refreshed with the new
    // size. init does not set the value back: later tests run with 10 too.
    linesPerPage_ = 10;
    page_->RefreshLeagueWinners(0);
    QPlainTextEdit* memo = page_->memoWinnerL;
    QCOMPARE(page_->State().page[1], 0);
    // たろう is the 25th: page 2, line 4, selected.
    QTest::mouseClick(page_->lbWinnerL, Qt::LeftButton);
    QCOMPARE(Tag(page_->lbWinnerL), 1);
    // The player is at index 24: 24 / 10 = 2 is the page and 24 % 10 = 4 the line.
    QCOMPARE(page_->State().page[1], 2);
    QVERIFY(Selected(memo));
    QCOMPARE(memo->textCursor().selectedText().contains(QStringLiteral("たろう")), true);
    // A row click ends the own-row mode; the selected row is kept through
    // the page change.
    ClickLine(memo, 1);
    QCOMPARE(Tag(page_->lbWinnerL), 0);
    QCOMPARE(page_->State().SelectedRow[kListLeagueWins].Name, std::string("player21"));
    QTest::mouseClick(page_->spbtnLUp, Qt::LeftButton);
    QCOMPARE(page_->State().page[1], 1);
    QTest::mouseClick(page_->spbtnLDown, Qt::LeftButton);
    QCOMPARE(page_->State().page[1], 2);
    // The row was off the screen on page 1; it is found again by name and highlighted when its
    // page returns.
    QVERIFY(Selected(memo));
    // The caption again: back to the player's page, then out of the mode.
    QTest::mouseClick(page_->spbtnLUp, Qt::LeftButton);
    QTest::mouseClick(page_->lbWinnerL, Qt::LeftButton);
    QCOMPARE(page_->State().page[1], 2);
    QCOMPARE(Tag(page_->lbWinnerL), 1);
    // The caption switches the mode: the first click turned it on, this one turns it off and also
    // takes the highlight away.
    QTest::mouseClick(page_->lbWinnerL, Qt::LeftButton);
    QCOMPARE(Tag(page_->lbWinnerL), 0);
    QCOMPARE(Tag(memo), 0);
  }

  void anArrowHeldInTheHeaderKeepsTheBodyWithIt() {
    QPlainTextEdit* header = page_->memoWinnerTT;
    QPlainTextEdit* body = page_->memoWinnerT;
    // A narrow list, so that the rows scroll.
    page_->spWinner->setSizes({500, 140});
    // Lets the waiting layout events run, so that the scroll bars have their new range before the
    // keys arrive.
    QTest::qWait(0);
    header->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return header->hasFocus(); }));
    // Presses without a release imitate a key held down.
    for (int i = 0; i < 25; ++i) {
      QTest::sendKeyEvent(QTest::KeyAction::Press, header, Qt::Key_Right, QString(), {});
      QVERIFY(page_->tmKeyDownH->isActive());
      // The body follows from the timer and not from the key event, so its position is waited for.
      QVERIFY(QTest::qWaitFor(
          [&] { return body->horizontalScrollBar()->value() == header->horizontalScrollBar()->value(); }));
    }
    // Without this check two bars that both stayed at 0 would pass as well.
    QVERIFY(header->horizontalScrollBar()->value() > 0);
    // The timer stops although the released key is Shift and not the arrow, and the two lists must
    // still be level.
    QTest::sendKeyEvent(QTest::KeyAction::Release, header, Qt::Key_Shift, QString(), {});
    QVERIFY(!page_->tmKeyDownH->isActive());
    QCOMPARE(body->horizontalScrollBar()->value(), header->horizontalScrollBar()->value());
  }

  void theTreasureHeaderSortsByTheTitleUnderTheCaret() {
    const QString header = QStringLiteral("  順位  宝物  名前   ﾄﾗｲ平均  ﾄﾗｲ最小   レア  ");
    page_->memoWinnerTreT->setPlainText(header);
    QTextCursor c = page_->memoWinnerTreT->textCursor();
    // Two characters into the title; the caret alone decides the column.
    c.setPosition(header.indexOf(QStringLiteral("ﾄﾗｲ平均")) + 2);
    page_->memoWinnerTreT->setTextCursor(c);
    page_->memoWinnerTreT->setFocus();
    QTest::keyClick(page_->memoWinnerTreT, Qt::Key_Return);
    // The button's tag keeps the sort key, and the list is then drawn again with step 0.
    QCOMPARE(Tag(page_->btWinnerTre), 5);
    QCOMPARE(treasureSteps_, std::vector<int>{0});
    // Between two titles nothing changes.
    c.setPosition(header.indexOf(QStringLiteral("ﾄﾗｲ最小")) - 1);
    page_->memoWinnerTreT->setTextCursor(c);
    QTest::keyClick(page_->memoWinnerTreT, Qt::Key_Return);
    QCOMPARE(Tag(page_->btWinnerTre), 5);
    QCOMPARE(treasureSteps_.size(), std::size_t{1});
    // The page buttons and the views reach the treasure ranking.
    QTest::mouseClick(page_->spbtnTreDown, Qt::LeftButton);
    QTest::mouseClick(page_->spbtnTreUp, Qt::LeftButton);
    // Down asks for the next page with 1 and up for the previous one with -1.
    QCOMPARE(treasureSteps_, (std::vector<int>{0, 1, -1}));
  }

  void theTitleWidensTheTreasureList() {
    const int narrow = page_->pnWinnerTre->width();
    QVERIFY(!page_->pnTre->isVisible());
    QTest::mouseClick(page_->imWinnerTitle, Qt::LeftButton);
    QVERIFY(page_->pnTre->isVisible());
    QVERIFY(page_->pnWinnerTre->width() > narrow);
    // The selected trip moves with the view.
    page_->memoWinnerTre->setProperty("tag", 1);
    page_->TreasureSelectedRow(false).Name = "はなこ";
    QTest::mouseClick(page_->allTimeTreasuresRadio, Qt::LeftButton);
    QCOMPARE(page_->TreasureSelectedRow(true).Name, std::string("はなこ"));
    QTest::mouseClick(page_->imWinnerTitle, Qt::LeftButton);
    QVERIFY(!page_->pnTre->isVisible());
    // The splitter shares out whole pixels, so the old width may be missed by one or two.
    QVERIFY(qAbs(page_->pnWinnerTre->width() - narrow) <= 2);
  }
};

}  // namespace

// The application object has to exist before the first widget. qExec returns the number of failed
// tests, which becomes the exit code, so 0 means success.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  WinnersPageTest winners;
  return QTest::qExec(&winners, argc, argv);
}
#include "WinnersPageWindows.moc"
