// The tournament's page driven with clicks on the offscreen platform, over
// a temporary rest-time folder, with a scripted hub.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <deque>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "league/tournament/TournamentPage.h"

using namespace pm;

namespace {

// Qt Test runs each private slot as a test case, with init before it and cleanup after it. The
// slots talk to the page through real clicks, while the members below stand in for the hub: s_
// holds the points, results_ the scripted duels and duelsToday_ the day's count. One object serves
// the whole run, so anything a slot leaves in dir_ is still there for the next one.
class TournamentPageTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  // Owns the widgets of one test. edit_ is a child of this window and dies with it, so the raw
  // pointers below hold only between init and cleanup.
  std::unique_ptr<QWidget> window_;
  TournamentPage* page_ = nullptr;
  QLineEdit* edit_ = nullptr;
  RestTimeState s_;
  // Duel results handed out from the front, one per duel played; a test fills it before it clicks
  // the duel button.
  std::deque<int> results_;
  int duelsToday_ = 0;
  int drawn_ = 0;

  // Built afresh on each call: state points at the shared s_, so changes to the points last, while
  // duelsToday is a copy of the count at that moment. A new count reported through setDuelsToday
  // is therefore seen only by the next context.
  TournamentContext Context() {
    TournamentContext c;
    c.state = &s_;
    c.cfg.comTeams = {"C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7"};
    c.duelsToday = duelsToday_;
    // The draws count up, so that every draw loop finds its seat.
    c.draw = [this](int n) { return drawn_++ % n; };
    return c;
  }

 private slots:
  // Puts all shared state back before the page is built, because the page gets callbacks that read
  // s_, duelsToday_ and drawn_.
  void init() {
    DataStore().MarkerCheckOff = true;
    QDir().mkpath(dir_.filePath(QStringLiteral("休み時間")));
    s_ = RestTimeState{};
    s_.restTimeFolder = dir_.path().toStdString() + "/休み時間/";
    s_.playerName = "たろう";
    s_.playerCode = "ABCDEFGHIJ0123456789";
    s_.schoolYear = 4;
    s_.classIndex = 1;
    s_.fruits[kPointsField].Count = 50000;
    duelsToday_ = 0;
    drawn_ = 0;
    results_.clear();
    window_ = std::make_unique<QWidget>();
    window_->resize(320, 280);
    edit_ = new QLineEdit(window_.get());
    edit_->setObjectName(QStringLiteral("edTmSankaPoint"));
    edit_->setText(QStringLiteral("5000"));
    TournamentHost host;
    host.context = [this] { return Context(); };
    host.setDuelsToday = [this](int d) { duelsToday_ = d; };
    // An empty script answers 2, which the page takes as no game played: the round stays open and
    // the day's count does not move.
    host.playDuel = [this](int) {
      if (results_.empty()) return 2;
      const int r = results_.front();
      results_.pop_front();
      return r;
    };
    page_ = new TournamentPage(window_.get(), edit_, std::move(host));
    window_->show();
    // The clicks and the focus checks need a window that is really on show.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  void cleanup() { window_.reset(); }

  void theRulesShowUntilATournamentStarts() {
    // The framed title's yellow box lies in the picture's top middle.
    const QImage& shown = page_->Shown();
    QCOMPARE(page_->State().TournamentRound, 0);
    bool yellow = false;
    // Scans row 40 from x = 150 to 329 and stops at the first pure yellow pixel, so the box's
    // exact edges need not be known.
    for (int x = 150; x < 330 && !yellow; ++x) yellow = shown.pixelColor(x, 40) == QColor(0xFF, 0xFF, 0x00);
    QVERIFY(yellow);
    QVERIFY(!page_->imTm->pixmap().isNull());
  }

  void theDuelButtonWithoutATournamentAsksForTheEntry() {
    MessageTestHook boxes;
    QTest::mouseClick(page_->bbTmGame, Qt::LeftButton);
    // Comparing the whole list also proves that exactly one box appeared.
    QCOMPARE(boxes.texts(), std::vector<std::string>{kEnterFirst});
    QCOMPARE(duelsToday_, 0);
  }

  void aRunningTournamentSendsTheStartToTheDuelButton() {
    MessageTestHook boxes;
    QTest::mouseClick(page_->entryButton, Qt::LeftButton);
    QCOMPARE(page_->State().TournamentRound, 1);
    // 50000 points less the 5000 in the entry field.
    QCOMPARE(s_.fruits[kPointsField].Count, 45000);
    QVERIFY(!edit_->isEnabled());
    QCOMPARE(page_->entryButton->text(), QStringLiteral("対戦中"));
    QVERIFY(page_->prizeLabel->text().startsWith(QStringLiteral("今回ボーナス　1位=")));
    QVERIFY(!page_->prizeLabel->text().contains(QLatin1Char('?')));
    QTest::mouseClick(page_->entryButton, Qt::LeftButton);
    QCOMPARE(boxes.texts(), std::vector<std::string>{kTournamentRunning});
    // Focus may arrive only after events have been processed, so this polls instead of checking
    // once.
    QVERIFY(QTest::qWaitFor([&] { return page_->bbTmGame->hasFocus(); }));
    // No game: the round stays open and no duel is counted.
    QTest::mouseClick(page_->bbTmGame, Qt::LeftButton);
    // results_ is still empty here, so the duel returned 2.
    QCOMPARE(page_->State().TournamentRound, 1);
    QCOMPARE(duelsToday_, 0);
  }

  void theSpinButtonStepsTheDigitLeftOfTheCaret() {
    edit_->setFocus();
    // The caret's place picks the step: behind "50" in 5000 the digit to its left is the hundreds,
    // so one click adds 100. The two clicks down then go 5100, 5000, 4900, which also covers the
    // borrow from the thousands.
    edit_->setCursorPosition(2);  // after "50"
    QTest::mouseClick(page_->entryPointsUp, Qt::LeftButton);
    QCOMPARE(edit_->text(), QStringLiteral("5100"));
    QTest::mouseClick(page_->entryPointsDown, Qt::LeftButton);
    QTest::mouseClick(page_->entryPointsDown, Qt::LeftButton);
    QCOMPARE(edit_->text(), QStringLiteral("4900"));
  }

  void fiveStepsOfTheTimerLeaveTheMedals() {
    MessageTestHook boxes;
    QTest::mouseClick(page_->entryButton, Qt::LeftButton);
    // The player wins all three rounds.
    results_ = {0x2001, 0x2001, 0x2001};
    for (int i = 0; i < 3; ++i) QTest::mouseClick(page_->bbTmGame, Qt::LeftButton);
    QCOMPARE(page_->State().TournamentRound, 4);
    QCOMPARE(duelsToday_, 3);
    QVERIFY(edit_->isEnabled());
    QCOMPARE(page_->entryButton->text(), QStringLiteral("開始する"));
    QVERIFY(page_->tmTm->isActive());
    // Calls the timer's handler directly instead of waiting for its interval; after the fifth call
    // the timer must have stopped itself.
    for (int i = 0; i < 5; ++i) page_->tmTmTimer();
    QVERIFY(!page_->tmTm->isActive());
    const QImage medal = TournamentMedal(0);
    const int seat = page_->State().PlacedSeats[0];
    // The medal's top left corner lies at x = 7, y = 14 + 30 * seat, and its pixel (11, 13) is
    // compared. For seat 4 that is the point (18, 147).
    QCOMPARE(page_->Shown().pixelColor(7 + 11, 14 + 30 * seat + 13), medal.pixelColor(11, 13));
    // The silver medal at place 2's seat.
    const int second = page_->State().PlacedSeats[1];
    QCOMPARE(page_->Shown().pixelColor(7 + 11, 14 + 30 * second + 13), TournamentMedal(1).pixelColor(11, 13));
  }
};

}  // namespace

// The application object must exist before init creates the first widget. The exit code is qExec's
// result, which is zero when no test failed.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TournamentPageTest tournament;
  return QTest::qExec(&tournament, argc, argv);
}
#include "TournamentWindows.moc"
