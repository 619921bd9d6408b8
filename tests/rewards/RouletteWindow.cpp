/*
 * Drives the roulette chance through its real window with Qt Test. Before each test, init empties
 * the data folder, builds a new MainRewards with a repeatable generator and puts items 0 to 3
 * twice each on the board. A test then sets the chances with SetRouletteChance, stores a script
 * and calls RunRouletteChance, which reaches the window through the rouletteShowModal hook. The
 * hook shows the window, notes its title, runs the script and sends Esc if the window is still
 * open. The checks read the window, the animation's counters and board, the awards, the news and
 * the captured message boxes.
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

// The roulette chance with its window, the spins stepped by hand and the
// boxes answered by the hook.
class RouletteWindowTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::shared_ptr<MainRewards> rewards_;
  RewardsFacts facts_;
  SettingsValues settings_;
  // The host hands out the address of this member, so a test that changes the counts after init
  // changes what the roulette code reads.
  TestRunState run_;
  int mode_ = 4;
  // Gets one entry for each showing, taken before the script touches the window, so its size tells
  // how often the window opened.
  std::vector<QString> titles_;
  // Called once for each showing, not once for each test: a script that must act differently the
  // second time has to count for itself.
  std::function<void(RouletteWindow&)> script_;

  TitleAnimation& Anim() { return *rewards_->Animation(); }
  RouletteChance& Chance() { return *rewards_->Roulette(); }
  // Eight slots in use of the kinds given.
  void Slots(std::initializer_list<int> kinds) {
    // Fills the board from slot 0 and sets the number in use to the length of the list. Slots past
    // that length keep what they held, so a shorter list does not clear the rest.
    int i = 0;
    for (int k : kinds) Anim().Board.ItemSlot[static_cast<std::size_t>(i++)].Item = k;
    Anim().Board.SlotsInUse = i;
  }
  // One whole spin: item `kind`, the challenge, start, two ticks, stop,
  // ticks until it ends.
  static void Spin(RouletteWindow& w, int kind, bool rankup) {
    // The choices are clicked only when they are not already checked. A second click could take
    // the choice back, and Spin is called several times on one window, where the choice of the
    // last spin may still stand.
    if (!w.sb[static_cast<std::size_t>(kind)]->isChecked())
      QTest::mouseClick(w.sb[static_cast<std::size_t>(kind)], Qt::LeftButton);
    QToolButton* challenge = rankup ? w.sbRankUpChallenge : w.sbStraightChallenge;
    if (!challenge->isChecked()) QTest::mouseClick(challenge, Qt::LeftButton);
    QTest::mouseClick(w.btStart, Qt::LeftButton);
    // A failing QCOMPARE returns from Spin alone, not from the test, so the script goes on and the
    // test function continues after it.
    QCOMPARE(w.btStart->text(), QStringLiteral("ストップ"));
    // The start click set the window's timer going. Left running, its timeouts could slip in
    // between the calls below and the number of ticks would depend on the machine.
    w.tmRoulette()->stop();  // the test steps the ticks
    w.tmRouletteTimer();
    w.tmRouletteTimer();
    QTest::mouseClick(w.btStart, Qt::LeftButton);
    // The stop click does not end the spin at once, so ticks follow until the title changes or the
    // button loses its stop text or is disabled. The bound of 100 keeps a spin that never ends
    // from hanging the run; the caller's checks then fail instead.
    for (int i = 0; i < 100 && w.btStart->text() == QStringLiteral("ストップ") && w.btStart->isEnabled();
         ++i) {
      const QString before = w.lbTitle->text();
      w.tmRouletteTimer();
      if (w.lbTitle->text() != before) break;
    }
  }

 private slots:
  void init() {
    DataStore().MarkerCheckOff = true;
    // Files written by the test before would otherwise be read as this player's saved data, so the
    // folder is removed and made again.
    QDir(dir_.path()).removeRecursively();
    QDir().mkpath(dir_.path());
    facts_ = {};
    facts_.restTimeFolder = dir_.path().toStdString() + "/";
    facts_.current.Name = "はなこ";
    facts_.current.PlayerCode = "ABCDEFGHIJ0123456789";
    facts_.current.Year = 3;
    facts_.current.ClassNumber = 1;
    settings_ = SettingsValues{};
    run_ = TestRunState{};
    run_.FirstTryCount = 8;
    run_.TestTextLength = 2000;
    mode_ = 4;
    titles_.clear();
    // Tests that set no script of their own get a window that is closed before any spin.
    script_ = [](RouletteWindow& w) { w.close(); };
    // The seed is shared through a pointer because the lambda's own captures are constant: the
    // state can still advance, and copies of the generator go on with one sequence instead of
    // repeating it.
    auto seed = std::make_shared<std::uint32_t>(777);
    RandomBelow random = [seed](int n) {
      *seed = *seed * 1103515245u + 12345u;
      // The lowest bits of such a generator repeat after very few draws, so they are shifted away
      // before the remainder is taken. An n of zero or less gives 0 rather than a division by
      // zero.
      return n > 0 ? static_cast<int>((*seed >> 8) % static_cast<std::uint32_t>(n)) : 0;
    };
    rewards_ = std::make_shared<MainRewards>(random, [this] { return facts_; });
    TitleHost host;
    host.mode = [this] { return mode_; };
    host.settings = [this]() -> const SettingsValues& { return settings_; };
    host.run = [this] { return &run_; };
    host.askedCount = [] { return 4; };
    host.testHasTarget = [] { return false; };
    host.playerName = [] { return std::string("はなこ"); };
    host.testTitle = [] { return std::string("九九の表"); };
    host.pictures = [] {
      TitlePictures p;
      p.items.assign(22, QImage(30, 30, QImage::Format_ARGB32_Premultiplied));
      p.roulette = QImage(30, 30, QImage::Format_ARGB32_Premultiplied);
      return p;
    };
    rewards_->AttachTitleAnimation(host, false);
    rewards_->ResetForPlayer();
    // Stands in for the modal loop, so RunRouletteChance comes back without anyone at the
    // keyboard.
    rewards_->rouletteShowModal = [this](RouletteWindow& w) {
      w.show();
      titles_.push_back(w.lbTitle->text());
      script_(w);
      // A script may leave the window open; this Esc then closes it. A script that closed it
      // itself gets no key, since the next window could otherwise receive it.
      if (w.isVisible()) QTest::keyClick(&w, Qt::Key_Escape);
      // Esc and the close end the showing.
      QVERIFY(!w.isVisible());
    };
    // The board belongs to the MainRewards built above, so it can be filled only now. With two
    // slots for each of items 0 to 3, the buttons from item 4 on have nothing to stand for.
    Slots({0, 1, 2, 3, 0, 1, 2, 3});
  }

  void startAsksForAnItemThenAChallenge() {
    rewards_->SetRouletteChance(1, 0);
    MessageTestHook hook;
    script_ = [](RouletteWindow& w) {
      // With nothing chosen, the first click asks for an item. After item 1 is chosen, the second
      // asks for a challenge, and the button still reads as start because neither click began a
      // spin.
      QTest::mouseClick(w.btStart, Qt::LeftButton);
      QTest::mouseClick(w.sb[1], Qt::LeftButton);
      QTest::mouseClick(w.btStart, Qt::LeftButton);
      QCOMPARE(w.btStart->text(), QStringLiteral("スタート"));
      // Only the kinds drawn in the run can be chosen.
      QVERIFY(w.sb[3]->isEnabled());
      // Item 4 is in none of the eight slots that init filled.
      QVERIFY(!w.sb[4]->isEnabled());
      // Ctrl cycles the challenges, a digit toggles an item.
      QTest::keyClick(&w, Qt::Key_Control);
      QVERIFY(w.sbRankUpChallenge->isChecked());
      QCOMPARE(w.messageLine1->text(),
               QStringLiteral("ルーレットの停止した場所が，選んだアイテムと同じなら"));
      QCOMPARE(w.lbBonus->text(), QStringLiteral("《 成功すると，特別ボーナス 2000 pt 》"));
      QTest::keyClick(&w, Qt::Key_Control);
      QVERIFY(w.sbStraightChallenge->isChecked());
      // The cycle has three states: rank-up, straight, then none again, which also empties the
      // explanation.
      QTest::keyClick(&w, Qt::Key_Control);
      QVERIFY(!w.sbRankUpChallenge->isChecked() && !w.sbStraightChallenge->isChecked());
      QVERIFY(w.messageLine1->text().isEmpty());
      // Digit keys count from 1 and the buttons from 0, so key 3 means sb[2]. Choosing it also
      // releases sb[1], which was clicked earlier.
      QTest::keyClick(&w, Qt::Key_3);
      QVERIFY(w.sb[2]->isChecked());
      QVERIFY(!w.sb[1]->isChecked());
      QTest::keyClick(&w, Qt::Key_5);  // item 5 was not drawn
      QVERIFY(!w.sb[4]->isChecked());
    };
    Chance().RunRouletteChance();
    QCOMPARE(hook.texts().size(), std::size_t{2});
    QCOMPARE(hook.texts()[0], std::string("アイテムを選んで下さい。"));
    QCOMPARE(hook.texts()[1], std::string("チャレンジを選んで下さい。"));
  }

  // Each challenge's explanation fits the room beside the wheel: no line is
  // cut at the window's edge.
  void theExplanationLinesFitTheirRoom() {
    rewards_->SetRouletteChance(1, 0);
    script_ = [](RouletteWindow& w) {
      for (QToolButton* challenge : {w.sbRankUpChallenge, w.sbStraightChallenge}) {
        QTest::mouseClick(challenge, Qt::LeftButton);
        QVERIFY(challenge->isChecked());
        for (QLabel* line : {w.messageLine1, w.messageLine2, w.lbBonus}) {
          // An empty label would pass the width check below without proving anything, so each one
          // must hold text first.
          QVERIFY(!line->text().isEmpty());
          QVERIFY2(line->fontMetrics().horizontalAdvance(line->text()) <= line->contentsRect().width(),
                   qPrintable(line->text()));
          QVERIFY(w.rect().contains(line->geometry()));
        }
      }
    };
    Chance().RunRouletteChance();
  }

  void threeSpinsTitles() {
    // The first number is the spins within one showing, the second the further showings after it.
    // Here three spins share one window, so one title is recorded.
    rewards_->SetRouletteChance(3, 0);
    std::vector<QString> after;
    script_ = [&after](RouletteWindow& w) {
      for (int i = 0; i < 3; ++i) {
        Spin(w, 1, true);
        after.push_back(w.lbTitle->text());
      }
    };
    Chance().RunRouletteChance();
    QCOMPARE(titles_.size(), std::size_t{1});
    QCOMPARE(titles_[0], QStringLiteral("ルーレットチャンス　３回！！！"));
    QCOMPARE(after[0], QStringLiteral("ルーレットチャンス　あと２回"));
    QCOMPARE(after[1], QStringLiteral("ルーレットチャンス　あと１回"));
    QCOMPARE(after[2], QStringLiteral("ルーレットチャンス　終了！"));
    // The counter stands at 0 when the window has closed and the award is still due; the frame
    // stepped below carries it out.
    QCOMPARE(Anim().SpinCounter, 0);
    QCOMPARE(Anim().ExtraChances, 0);
    // The next frame makes the award.
    Anim().tmAnimeTimer();
    QCOMPARE(rewards_->Awards, 1);
    for (const ItemSlotData& slot : Anim().Board.ItemSlot) QVERIFY(slot.Item != 100);
  }

  void closingBeforeStartForfeitsTheExtraChances() {
    rewards_->SetRouletteChance(1, 2);
    // Init's script closes the window unplayed. Both extra chances are dropped with it, so there
    // is one title instead of three.
    Chance().RunRouletteChance();
    QCOMPARE(titles_.size(), std::size_t{1});
    QCOMPARE(titles_[0], QStringLiteral("ルーレットチャンス！"));
    QCOMPARE(Anim().ExtraChances, 0);
    QCOMPARE(Anim().SpinCounter, 0);
  }

  void closingAfterTheEndKeepsThem() {
    rewards_->SetRouletteChance(1, 1);
    int shown = 0;
    script_ = [&shown](RouletteWindow& w) {
      // The first showing plays its spin and is closed by the hook's Esc, which opens the extra
      // chance. The second showing is left alone and closed the same way.
      if (shown++ == 0) Spin(w, 2, true);
    };
    Chance().RunRouletteChance();
    QCOMPARE(titles_.size(), std::size_t{2});
    QCOMPARE(titles_[1], QStringLiteral("ルーレットチャンス　もう１回！"));
    QCOMPARE(Anim().ExtraChances, 0);
  }

  void enterHeldAsTheWindowOpensDoesNotStart() {
    rewards_->SetRouletteChance(1, 0);
    QWidget answerBox;
    answerBox.show();
    // Pressed and not released, so the key is still down when the window opens.
    QTest::keyPress(&answerBox, Qt::Key_Return);  // the key that ended the run
    script_ = [&answerBox](RouletteWindow& w) {
      QTest::mouseClick(w.sb[0], Qt::LeftButton);
      QTest::mouseClick(w.sbRankUpChallenge, Qt::LeftButton);
      w.btStart->setFocus();
      // The held key repeats into the window: nothing starts.
      QTest::keyPress(w.btStart, Qt::Key_Return);
      QCOMPARE(w.btStart->text(), QStringLiteral("スタート"));
      // Both widgets got a press, so both get a release before the next press can count as new.
      QTest::keyRelease(&answerBox, Qt::Key_Return);
      QTest::keyRelease(w.btStart, Qt::Key_Return);
      // A new press starts; holding it does not stop.
      QTest::keyPress(w.btStart, Qt::Key_Return);
      QCOMPARE(w.btStart->text(), QStringLiteral("ストップ"));
      w.tmRoulette()->stop();
      QTest::keyPress(w.btStart, Qt::Key_Return);
      QCOMPARE(w.btStart->text(), QStringLiteral("ストップ"));
      QTest::keyRelease(w.btStart, Qt::Key_Return);
    };
    Chance().RunRouletteChance();
    QCOMPARE(titles_.size(), std::size_t{1});
  }

  void straightWithoutFiveGivesNoNewsNorBonus() {
    rewards_->SetRouletteChance(1, 0);
    // Item 3 lies in two of the eight slots.
    script_ = [](RouletteWindow& w) { Spin(w, 3, false); };
    Chance().RunRouletteChance();
    QVERIFY(!Anim().Board.StraightWon);
    for (const auto& n : rewards_->news)
      QVERIFY(n.text.find("ストレートチャレンジに成功") == std::string::npos);
    QCOMPARE(Anim().Board.BonusFinalItems, 0);
  }

  void finalItemBox() {
    // With the same item in every slot, the wheel stops on the chosen one wherever it ends, so the
    // win does not depend on the generator.
    Slots({9, 9, 9, 9, 9, 9, 9, 9});
    rewards_->SetRouletteChance(1, 0);
    MessageTestHook hook;
    script_ = [](RouletteWindow& w) { Spin(w, 9, true); };
    Chance().RunRouletteChance();
    QCOMPARE(hook.texts().size(), std::size_t{1});
    QCOMPARE(hook.texts()[0],
             std::string("当選したアイテムは最終アイテムなので，これ以上ランクアップできません。\r\n\r\n"
                         "代わりに，最終アイテムの個数を一つ増やします。　v（＾ ＾）v　すごー！"));
    QCOMPARE(Anim().Board.BonusFinalItems, 1);
    QVERIFY(Anim().Board.RankupWon);
    bool news = false;
    // Searches all the entries, so the test does not depend on where in the list the news is
    // placed.
    for (const auto& n : rewards_->news)
      news |= n.text == "ルーレットチャンスで，ランクアップチャレンジに成功";
    QVERIFY(news);
  }

  void plainRunBelowSixtyPercentOffersNoChance() {
    // 59 right against 41 wrong is 59 percent, just under the limit, so the window never opens
    // although two spins and an extra chance were set.
    run_.FirstTryCount = 59;
    run_.MistakeCount = 41;
    rewards_->SetRouletteChance(2, 1);
    Chance().RunRouletteChance();
    QVERIFY(titles_.empty());
    // The chance is over at once, and the frame it runs makes the award.
    QCOMPARE(Anim().ExtraChances, 0);
    QCOMPARE(Anim().SpinCounter, -1);
    QCOMPARE(rewards_->Awards, 1);
  }

  // The window's own modal loop ends with its Esc.
  void execEndsWithEsc() {
    // Without the hook the window runs its real modal loop, and the key has to come from inside
    // that loop.
    rewards_->rouletteShowModal = nullptr;
    rewards_->SetRouletteChance(1, 0);
    // Esc once the window shows (the chance lets pending events run first).
    QTimer esc;
    // An interval of 0 fires on each pass of the event loop, so the handler is polled until the
    // window is up. It stops itself before the key, so that Esc is sent once.
    esc.setInterval(0);
    QObject::connect(&esc, &QTimer::timeout, [this, &esc] {
      if (!Chance().WindowShown()) return;
      esc.stop();
      QTest::keyClick(&Chance().Window(), Qt::Key_Escape);
    });
    esc.start();
    Chance().RunRouletteChance();
    QVERIFY(!Chance().WindowShown());
    QCOMPARE(Anim().SpinCounter, 0);
  }

  void noMoreRouletteUntilThePlayerChange() {
    rewards_->SetRouletteChance(1, 0);
    script_ = [](RouletteWindow& w) {
      w.cbNoRoulette->setChecked(true);
      w.close();
    };
    Chance().RunRouletteChance();
    // The tick outlives the window that held it: it is read back from MainRewards and lasts until
    // ResetForPlayer.
    QVERIFY(rewards_->RouletteSwitchedOff());
    rewards_->ResetForPlayer();
    QVERIFY(!rewards_->RouletteSwitchedOff());
  }
};

}  // namespace

// Needs a QApplication made by the caller, since the tests create widgets. The result is the
// number of failed tests, so 0 means success.
int RunRouletteWindowTests(int argc, char** argv) {
  RouletteWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "RouletteWindow.moc"
