/*
 * Tests the title animation and the award of a finished run without a main window. A TitleHost
 * made of lambdas feeds the animation from the members of the test class, so a test changes a
 * member, steps frames with Frames and reads the animation's public state. Finish sets the counts
 * of an ended run and arms its award. The roulette is replaced by a counter that ends the chance
 * at once, and the clock is fixed, so the same frames give the same result on each run.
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

// The title animation and the award of a finished run, with an injected
// generator and frames stepped by hand.
class TitleAnimationTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::shared_ptr<MainRewards> rewards_;
  RewardsFacts facts_;
  SettingsValues settings_;
  TestRunState run_;
  int mode_ = 0;
  // The number of questions asked; with the counts in run_ it describes the finished run.
  int asked_ = 0;
  // Counts the calls for a roulette; no window opens in these tests.
  int roulettes_ = 0;
  int images_ = 0;
  std::vector<std::pair<std::string, int>> birthdays_;
  bool testChosen_ = false;
  int refusal_ = 0;
  std::string target_;
  bool welcome_ = false;
  bool paintedMascots_ = false;  // mascots of one plain colour, to be found on the picture
  // The last picture the animation handed over, kept so that a test can look at its pixels.
  QImage shown_;

  TitleAnimation& Anim() { return *rewards_->Animation(); }
  void Frames(int n) {
    // Calls the timer's handler directly. No event loop runs, so n is exactly the number of
    // frames.
    for (int i = 0; i < n; ++i) Anim().tmAnimeTimer();
  }
  // A finished test-mode run: `right` first-try answers of `asked`.
  void Finish(int right, int wrong, int asked, int mode) {
    run_.ItemHitCount = right;
    run_.FirstTryCount = right;
    run_.MistakeCount = wrong;
    asked_ = asked;
    // This call arms the award, even with no spins: finishedRunAwardsOnce shows that frames before
    // it award nothing. A test that wants a roulette calls SetRouletteChance again after Finish.
    rewards_->SetRouletteChance(0, 0);
    mode_ = mode;
  }

 private slots:
  void init() {
    DataStore().MarkerCheckOff = true;
    QDir(dir_.path()).removeRecursively();
    QDir().mkpath(dir_.path());
    facts_ = {};
    facts_.restTimeFolder = dir_.path().toStdString() + "/";
    facts_.current.Name = "はなこ";
    facts_.current.PlayerCode = "ABCDEFGHIJ0123456789";
    facts_.current.Year = 3;
    facts_.current.ClassNumber = 1;
    // With the clock fixed at 5 June 2026, this birth date makes the player 11.
    facts_.current.Birth = "2015/04/01";
    settings_ = SettingsValues{};
    settings_.CharacterLines[SettingsValues::kOpening] = {
        "ようこそ{プレイヤー名}さん", "{年齢}才", "", "", "", ""};
    settings_.CharacterLines[SettingsValues::kTestEnd] = {
        "{プレイヤー名}さん", "正解率{正解率}", "", "", "", ""};
    settings_.BirthdayBackground = "{プレイヤー名}さん{年齢}才のお誕生日おめでとう！";
    settings_.RecordBackgrounds = {"すごい！", "やったね！"};
    run_ = TestRunState{};
    mode_ = 0;
    roulettes_ = 0;
    images_ = 0;
    birthdays_.clear();
    testChosen_ = false;
    refusal_ = 0;
    target_.clear();
    welcome_ = false;
    auto seed = std::make_shared<std::uint32_t>(12345);
    // A small generator of our own, so the draws repeat from run to run.
    RandomBelow random = [seed](int n) {
      *seed = *seed * 1103515245u + 12345u;
      // The seed starts at the same value before each test, so a test draws the same numbers
      // whether it runs alone or after others.
      return n > 0 ? static_cast<int>((*seed >> 8) % static_cast<std::uint32_t>(n)) : 0;
    };
    rewards_ = std::make_shared<MainRewards>(random, [this] { return facts_; });
    TitleHost host;
    host.mode = [this] { return mode_; };
    host.settings = [this]() -> const SettingsValues& { return settings_; };
    host.run = [this] { return &run_; };
    host.askedCount = [this] { return asked_; };
    host.testHasTarget = [] { return false; };
    // Modes 1 to 3 count as a running test; the modes 4, 6 and 7 used below do not.
    host.testModeRunning = [this] { return mode_ >= 1 && mode_ <= 3; };
    host.playerName = [] { return std::string("はなこ"); };
    host.playerBirth = [this] { return facts_.current.Birth; };
    host.testTitle = [] { return std::string("九九の表"); };
    host.birthdays = [this] { return birthdays_; };
    host.playerChosen = [] { return true; };
    host.testChosen = [this] { return testChosen_; };
    host.testModeRefusal = [this] { return refusal_; };
    host.testTarget = [this] { return target_; };
    host.welcomeState = [this] { return welcome_; };
    // A fixed clock keeps the texts with date, weekday and time the same on any day.
    host.now = [] { return QDateTime(QDate(2026, 6, 5), QTime(9, 5)); };
    host.showPicture = [this](const QImage& image) {
      ++images_;
      shown_ = image;
    };
    paintedMascots_ = false;
    // The flag is read when the pictures are asked for and not here, so a test can still switch
    // the colour on after init.
    host.pictures = [this] {
      TitlePictures p;
      p.mascots.assign(12, QImage(70, 70, QImage::Format_ARGB32_Premultiplied));
      if (paintedMascots_)
        for (QImage& m : p.mascots) m.fill(QColor(0xFF, 0x00, 0xFF));
      p.items.assign(22, QImage(30, 30, QImage::Format_ARGB32_Premultiplied));
      return p;
    };
    host.startRoulette = [this] {
      ++roulettes_;
      // Ending the chance at once lets the following frames go on to the award, as if the window
      // had been shown and closed.
      Anim().EndRouletteChance();
    };
    rewards_->AttachTitleAnimation(host, false);
    rewards_->ResetForPlayer();
  }

  void finishedRunAwardsOnce() {
    // Frames of mode 4 before any run has ended award nothing.
    run_.ItemHitCount = 4;
    // The mode and the counts already look like a finished run. What is missing is
    // SetRouletteChance, so no award may come.
    asked_ = 4;
    mode_ = 4;
    Frames(3);
    QCOMPARE(rewards_->Awards, 0);
    Finish(4, 0, 4, 4);
    // Far more frames than the award needs, so a second award would show up in the count.
    Frames(30);
    QCOMPARE(rewards_->Awards, 1);
    // -1 is the state after the award; it keeps later frames from awarding again.
    QCOMPARE(Anim().SpinCounter, -1);
    QVERIFY(Anim().TallyBuilt);
    QCOMPARE(Anim().Board.SlotsInUse, 8);
    QVERIFY(QFile::exists(dir_.filePath(QString::fromUtf8(kItemFileName))));
    QVERIFY(QFile::exists(dir_.filePath(QString::fromUtf8(kItemTotalFileName))));
    std::int64_t items = 0;
    for (int k = 0; k < 10; ++k) items += rewards_->State().fruits[static_cast<std::size_t>(k)].Count;
    // Eight slots were in use and the ten kinds together hold eight items, so each slot gave one.
    QCOMPARE(items, std::int64_t{8});
  }

  void switchesOffDrawAndAwardNothing() {
    // The item slots are left out only with all three switches off here, since each of the
    // features may use the items.
    settings_.RouletteChance = settings_.TreasureHunt = settings_.BonusGames = false;
    Finish(4, 0, 4, 4);
    Frames(30);
    QCOMPARE(rewards_->Awards, 0);
    QCOMPARE(Anim().Board.SlotsInUse, 0);
    // The file's absence proves something because init emptied the folder.
    QVERIFY(!QFile::exists(dir_.filePath(QString::fromUtf8(kItemFileName))));
  }

  void placeholdersByMode() {
    // 3 right of 4 asked, with 1 mistake, gives the 75% expected below.
    Finish(3, 1, 4, 4);
    Frames(1);
    QCOMPARE(Anim().LastLines[0], std::string("はなこさん"));
    QCOMPARE(Anim().LastLines[1], std::string("正解率75%"));
    mode_ = 0;
    Frames(1);
    QCOMPARE(Anim().LastLines[0], std::string("ようこそはなこさん"));
    // In mode 0 the age belongs to a birthday. Nobody has one here, so the placeholder becomes
    // empty and just the text after it remains.
    QCOMPARE(Anim().LastLines[1], std::string("才"));
    // Outside mode 0 the age is today's age.
    QCOMPARE(Anim().FillPlaceholders("{年齢}/{日付}/{曜日}/{時刻}", 1, "x", "11"),
             std::string("11/6月5日/金曜日/午前9:05"));
  }

  // A line wider than the mascots' column is drawn smaller, whole: no
  // stroke of it touches the column's edges.
  void aLongLineStaysWholeInTheColumn() {
    // Mode 7 takes its lines from this entry. The settings are handed out by reference, so the
    // change counts from the next frame.
    settings_.CharacterLines[SettingsValues::kCheckMode] = {"かくにんスタート！", "", "", "", "", ""};
    mode_ = 7;
    Frames(1);
    const QImage& title = Anim().Title0;
    int inked = 0;
    for (int y = 0; y < 25 && y < title.height(); ++y)  // the mascots start at 25
      for (int x = 0; x < title.width(); ++x) {
        const QColor c = title.pixelColor(x, y);
        // Picks out the blue strokes of the lettering, including partly covered edge pixels, and
        // passes over the background.
        if (!(c.alpha() > 100 && c.blue() > 120 && c.red() < 90 && c.green() < 90)) continue;
        ++inked;
        QVERIFY2(x > 0 && x < title.width() - 1, qPrintable(QStringLiteral("ink at x=%1").arg(x)));
      }
    // Without any ink the edge check above would never run and the test would pass on an empty
    // picture.
    QVERIFY(inked > 20);
  }

  void characterSwitches() {
    settings_.CharacterLines[SettingsValues::kCheckMode] = {"かくにん", "", "", "", "", ""};
    mode_ = 7;
    Frames(1);
    QCOMPARE(Anim().MascotsDrawn, 6);
    QVERIFY(Anim().LinesShown);
    settings_.ShowCharacterLines = false;
    settings_.ShowCharacter = false;
    // The switches must hold in the opening, after a run, in check mode and in a running test
    // alike, since these take their lines from different places.
    for (int m : {0, 4, 7, 1}) {
      mode_ = m;
      Frames(1);
      QVERIFY(Anim().LastLines.empty());
      QVERIFY(!Anim().LinesShown);
      QCOMPARE(Anim().MascotsDrawn, 0);
    }
  }

  void bannerStagesBeforeTheRoulette() {
    Finish(4, 0, 4, 6);
    // Comes after Finish, which had set the chances to zero.
    rewards_->SetRouletteChance(1, 0);
    rewards_->ShowNewRecordBanner("1");
    std::array<int, 3> steps{};
    while (Anim().BannerStage < 3) {
      // Stage and step are noted before the tick, because a tick that ends a stage changes both.
      // Such a tick does not raise the step by one and is not counted.
      const int stage = Anim().BannerStage;
      const int before = Anim().BannerStep;
      rewards_->tmNewRecordTimer();
      if (Anim().BannerStep == before + 1) ++steps[static_cast<std::size_t>(stage)];
      Frames(1);
      // The frame that follows the last stage may already start the roulette, so the check stops
      // there.
      if (Anim().BannerStage < 3) QCOMPARE(roulettes_, 0);
    }
    // 21 steps in each of the three stages.
    QCOMPARE(steps, (std::array<int, 3>{21, 21, 21}));
    QVERIFY(!rewards_->BannerRunning());
    Frames(2);
    QCOMPARE(roulettes_, 1);
    QCOMPARE(rewards_->Awards, 1);
  }

  // The banner's row of mascots stands whole on a picture as low as a
  // 1024 x 768 screen gives (316 px here): none is cut at the bottom.
  void theBannersMascotsStandWholeOnALowPicture() {
    // Set before the first frame, so that the mascots come in one colour that can be told from the
    // rest of the picture.
    paintedMascots_ = true;
    Finish(4, 0, 4, 6);
    rewards_->ShowNewRecordBanner("1");
    while (Anim().BannerStage < 3) {
      rewards_->tmNewRecordTimer();
      Frames(1);
    }
    Frames(1);
    QVERIFY(Anim().MascotsDrawn > 0);
    QVERIFY(!shown_.isNull());
    int rows = 0;
    for (int y = 0; y < shown_.height(); ++y) {
      bool mascot = false;
      // One pixel of the exact colour is enough to count the row, so the inner loop stops at the
      // first.
      for (int x = 0; x < shown_.width() && !mascot; ++x)
        mascot = shown_.pixelColor(x, y) == QColor(0xFF, 0x00, 0xFF);
      rows += mascot;
    }
    // A mascot is 70 pixels high. Fewer rows would mean that the row is cut, more that the mascots
    // do not stand level.
    QCOMPARE(rows, 70);
  }

  void openingLinesBlinkOnlyForABirthday() {
    mode_ = 0;
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      QVERIFY(Anim().LinesShown);
      QVERIFY(!Anim().BirthdayShown);
    }
    birthdays_ = {{"たろう", 9}};
    int birthday = 0;
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      birthday += Anim().BirthdayShown;
    }
    // Shown in some of the 60 frames but not in all of them: that is the blinking.
    QVERIFY(birthday > 0 && birthday < 60);
  }

  // The opening's notice: a refused test names its reason, a player as
  // "さん"; the welcome box only without a test.
  void openingNoticeBoxes() {
    mode_ = 0;
    Frames(1);
    QCOMPARE(Anim().NoticeBox, 0);
    welcome_ = true;
    Frames(1);
    QCOMPARE(Anim().NoticeBox, 4);
    QCOMPARE(Anim().NoticeLines[0], std::string("ようこそ、いらっしゃいませ～！"));
    // The welcome state stays on; choosing a test is enough to take box 4 away.
    testChosen_ = true;
    Frames(1);
    QCOMPARE(Anim().NoticeBox, 0);
    const struct {
      int reason;
      std::string target, first;
    } cases[] = {
        {1, "小５", "このテストは小５専用なので，"},
        {1, "たろう", "このテストはたろうさん専用なので，"},
        {2, "", "このテストは編集中なので，"},
        {3, "", "このテストは「ヘルプ」の中にあるので，"},
    };
    for (const auto& c : cases) {
      refusal_ = c.reason;
      target_ = c.target;
      Frames(1);
      // The box carries the number of the reason, 1 to 3, while 4 is the welcome box.
      QCOMPARE(Anim().NoticeBox, c.reason);
      QCOMPARE(Anim().NoticeLines[0], c.first);
      QCOMPARE(Anim().NoticeLines[1], std::string("テストモードでは実施できませーん！"));
      QCOMPARE(Anim().NoticeLines.size(), std::size_t{5});
    }
  }
};

}  // namespace

// Returns the number of failures, 0 when all passed; the caller must have made the QApplication.
int RunTitleAnimationTests(int argc, char** argv) {
  TitleAnimationTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "TitleAnimationWindow.moc"
