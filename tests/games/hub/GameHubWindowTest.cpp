// The game hub and its result window driven with clicks and keys on the
// offscreen platform, with stub games in place of the real ones.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>

#include "foundation/random/SimpleRandom.h"
#include "games/GameResults.h"
#include "games/hub/GameHubWindow.h"
#include "games/hub/GameResultWindow.h"
#include "games/hub/HubPictures.h"
#include "games/hub/HubTestSupport.h"

using namespace pm::games;
using pm::games::test::RecordingHost;
using pm::games::test::WhenReady;

namespace {

// A copy of what the result window showed, taken while it was open. The hub uses one result window
// for all its showings, so a later game overwrites these values.
struct Shown {
  int kind;
  int outcome;
  std::string headline;
  std::string subline;
  std::string caption;
  bool autoCloseRunning;
  int headlineY;
  std::string link;
};

// Stub games of every kind: each reports the next result of `results` (W or
// L; '-' reports nothing) and the result window is closed by tmAutoClose
// when the hub started it, else by its close button.
class StubGames : public LongGameWindow {
 public:
  // Registers one routine under each of the kinds 1 to 8; kind 9, best of three, gets none because
  // it is made up of the other games. The routines hold `this`, so the stub must be alive while
  // the hub runs, which is why tests declare it before the hub.
  explicit StubGames(std::string results) : results_(std::move(results)) {
    for (int kind = 1; kind <= 8; ++kind)
      RegisterGameWindow(kind, [this](GameHubWindow& hub, const GamePreset& preset, GameReadBack& readBack) {
        return Play(hub, preset, readBack);
      });
  }
  // The registrations outlive a single hub, so they are taken back here; otherwise a later test
  // would call into a destroyed stub.
  ~StubGames() override {
    for (int kind = 1; kind <= 8; ++kind) UnregisterGameWindow(kind);
  }
  // These three overrides are the side that the result window's links act on, once Play has made
  // this object the hub's open long game.
  bool ReplayKept() const override { return replayKept; }
  void ShowBattingData() override { ++battingShown; }
  void SaveReplayManually() override { ++replaysSaved; }

  // One entry for each game started, in playing order, including those that report nothing.
  std::vector<GamePreset> presets;
  std::vector<Shown> shown;
  std::optional<bool> autoChoice;  // handed back by the games that read it back
  bool manual = true;
  bool replayKept = false;
  int battingShown = 0;
  int replaysSaved = 0;
  // Runs while the result window is open, after its state was copied to `shown` and before the
  // stub closes it.
  std::function<void(GameResultWindow&)> inResultWindow;

 private:
  // Stands in for a whole game: notes the preset, hands back the automatic choice if one is set,
  // then reports the next scripted result. A script that has run out counts as '-'.
  GameModal Play(GameHubWindow& hub, const GamePreset& preset, GameReadBack& readBack) {
    presets.push_back(preset);
    // Kinds 7 and 8, baseball and soccer, are the ones whose result window can offer a link into
    // the game.
    if (preset.kind >= 7) hub.SetOpenLongGame(this);
    if (autoChoice) readBack.autoPlay = autoChoice;
    const char r = next_ < results_.size() ? results_[next_++] : '-';
    // Leaves before ReportGameResult, so the hub gets no code and nothing is recorded.
    if (r == '-') return GameModal::Cancel;
    if (!manual) hub.Hub.ManualPlay = 0;
    // A win writes the fields 1 and 5, a loss 0 and 5.
    hub.Hub.ResultDigits = DigitsFields({r == 'W' ? 1 : 0, 5});
    GameResultWindow& win = hub.ResultWindow();
    // Has to be armed before ReportGameResult below, which shows the result window; the lambda
    // then closes it, so that the call can return.
    WhenReady(
        &win, [&win] { return win.isVisible(); },
        [this, &hub, &win] {
          shown.push_back({win.ShownKind, win.Outcome, win.Headline, win.Subline,
                           win.windowTitle().toStdString(), hub.autoCloseTimer->isActive(), win.HeadlineY(),
                           win.LinkText()});
          if (inResultWindow) inResultWindow(win);
          // Calls what the timer would call, which spares the test the five seconds of waiting.
          if (hub.autoCloseTimer->isActive())
            hub.CloseResultAutomatically();
          else
            QTest::mouseClick(win.btClose, Qt::LeftButton);
        });
    // The code joins outcome and kind: a win by hand at kind 1 gives 0x2001, a loss at kind 4
    // gives 0x1004.
    hub.ReportGameResult(GameResultCode(GameModeBits(hub.Hub), r == 'W', preset.kind));
    return r == 'W' ? GameModal::Yes : GameModal::No;
  }
  std::string results_;
  std::size_t next_ = 0;
};

// host and generators come before hub because hub is constructed from them.
struct HubFixture {
  RecordingHost host;
  SeededGenerators generators{7};
  GameHubWindow hub{host, generators};
  // exec() blocks until the hub closes, so `act` is queued first and runs once the hub is visible.
  // It must end in something that closes the hub, a game or a plain close, or exec() does not
  // return. The answer is read afterwards.
  GameHubAnswer RunWith(const GameHubRequest& request, std::function<void()> act) {
    hub.Fill(request);
    WhenReady(
        &hub, [this] { return hub.isVisible(); }, std::move(act));
    hub.exec();
    return hub.Answer();
  }
};

// By default all nine games are enabled: 0x1FF has bits 0 to 8 set, with kind k on bit k - 1.
GameHubRequest League(int options = 0, std::uint16_t enabled = 0x1FF) {
  GameHubRequest r;
  r.MatchLabel = "リーグ戦";
  r.CaptionSuffix = " ～ 本日1回目です。（最大3回まで）";
  r.PlayerName = "たろう";
  r.OptionBits = options;
  r.EnabledGames = enabled;
  return r;
}
}  // namespace

TEST(GameHubWindow, ClosingWithoutAGameGivesTwoAndRecordsNothing) {
  // Three ways to leave: Escape, F4, and 0 for a click on the close button.
  for (int key : {int(Qt::Key_Escape), int(Qt::Key_F4), 0}) {
    StubGames games("");
    HubFixture f;
    // A leftover win must not come back as the answer when this showing plays nothing.
    f.hub.Hub.ResultCode = 0x2001;  // from an earlier showing
    GameHubAnswer a = f.RunWith(League(), [&] {
      EXPECT_EQ(f.hub.windowTitle(), "ゲーム対決 ～ 本日1回目です。（最大3回まで）");
      // The key goes to a child control that has the input, not to the hub itself, so the hub has
      // to notice it there.
      if (key)
        QTest::keyClick(f.hub.bgmPauseBox, static_cast<Qt::Key>(key));
      else
        QTest::mouseClick(f.hub.closeButton, Qt::LeftButton);
    });
    EXPECT_EQ(a.ResultCode, 2) << key;
    EXPECT_TRUE(f.host.records.results.empty());
    EXPECT_TRUE(games.presets.empty());
  }
}

TEST(GameHubWindow, PenaltyKickWonByHandGives0x2001RecordedOnce) {
  StubGames games("W");
  HubFixture f;
  GameHubAnswer a =
      f.RunWith(League(), [&] { QTest::mouseClick(f.hub.GameButton(GameKind::PK), Qt::LeftButton); });
  EXPECT_EQ(a.ResultCode, 0x2001);
  ASSERT_EQ(f.host.records.results.size(), 1u);
  EXPECT_EQ(f.host.records.results[0].code, 0x2001);
  EXPECT_EQ(f.host.records.results[0].digits, DigitsFields({1, 5}));
  ASSERT_EQ(games.presets.size(), 1u);
  EXPECT_EQ(games.presets[0].caption, "リーグ戦 ＰＫ対決");
  ASSERT_EQ(games.shown.size(), 1u);
  EXPECT_EQ(games.shown[0].headline, "勝ちました～");
  EXPECT_EQ(games.shown[0].caption, "ゲーム対決");
  EXPECT_EQ(games.shown[0].headlineY, 32);
}

TEST(GameHubWindow, AGameWithoutAWindowLeavesTheHubWithTwo) {
  // No play routine registered for soccer: the button closes the hub as a
  // game that reports nothing.
  HubFixture f;
  GameHubAnswer a =
      f.RunWith(League(), [&] { QTest::mouseClick(f.hub.GameButton(GameKind::Soccer), Qt::LeftButton); });
  EXPECT_EQ(a.ResultCode, 2);
  EXPECT_FALSE(f.hub.isVisible());
  // The kind is noted as played even though no routine ran for it.
  EXPECT_EQ(f.hub.PlayedKinds, std::vector<int>{8});
}

TEST(GameHubWindow, BestOfThreeWinLossWin) {
  StubGames games("WLW");
  HubFixture f;
  GameHubAnswer a = f.RunWith(
      League(), [&] { QTest::mouseClick(f.hub.GameButton(GameKind::BestOfThree), Qt::LeftButton); });
  // The script runs 1-0, 1-1, 2-1. The first two results leave the match open, so their windows
  // close by timer and carry outcome 2; the third decides it, stays until clicked and carries
  // outcome 0.
  ASSERT_EQ(games.shown.size(), 3u);
  EXPECT_TRUE(games.shown[0].autoCloseRunning);
  EXPECT_TRUE(games.shown[1].autoCloseRunning);
  EXPECT_FALSE(games.shown[2].autoCloseRunning);
  EXPECT_EQ(games.shown[0].subline, "1 勝 0 敗");
  EXPECT_EQ(games.shown[0].caption, "ゲーム対決 （5秒後に自動で閉じます。）");
  EXPECT_EQ(games.shown[0].outcome, 2);
  EXPECT_EQ(games.shown[1].subline, "1 勝 1 敗");
  EXPECT_EQ(games.shown[2].subline, "2 勝 1 敗で勝負あり！");
  EXPECT_EQ(games.shown[2].outcome, 0);
  // The windows show the match's kind 9, not the kind of the quick game just played.
  for (const Shown& s : games.shown) EXPECT_EQ(s.kind, 9);
  // Three different quick games.
  ASSERT_EQ(f.hub.PlayedKinds.size(), 3u);
  std::set<int> kinds(f.hub.PlayedKinds.begin(), f.hub.PlayedKinds.end());
  EXPECT_EQ(kinds.size(), 3u);
  for (int k : kinds) EXPECT_TRUE(IsQuickGame(k));
  // The match is recorded once as a whole; its three games leave no records of their own.
  ASSERT_EQ(f.host.records.results.size(), 1u);
  EXPECT_EQ(f.host.records.results[0].code, 0x2009);
  // A match won 2-1 has its 1 in field 2; one won 2-0 has it in field 1, as the next test checks.
  EXPECT_EQ(DigitsFieldValue(f.host.records.results[0].digits, 2), 1);
  EXPECT_EQ(a.ResultCode, 0x2009);
}

TEST(GameHubWindow, BestOfThreeEndsAfterTwoWinsAndPlaysWhateverIsEnabled) {
  StubGames games("WW");
  HubFixture f;
  // Tournament set: every single game but best of three... yet a match
  // started anyway plays quick games regardless of the bits.
  GameHubAnswer a = f.RunWith(League(0, 0x100), [&] { f.hub.PlayBestOfThree(); });
  // 0x100 sets the bit of best of three and of no quick game, yet two quick games are played. The
  // second win settles the match, so no third game starts.
  EXPECT_EQ(games.shown.size(), 2u);
  EXPECT_EQ(f.hub.PlayedKinds.size(), 2u);
  EXPECT_EQ(a.ResultCode, 0x2009);
  EXPECT_EQ(DigitsFieldValue(a.ResultDigits, 1), 1);
}

TEST(GameHubWindow, EnabledGames255DisablesBestOfThreeUnderTheStopPicture) {
  // 255 is 0x0FF: bits 0 to 7 are set and bit 8, best of three, is clear.
  HubFixture f;
  f.RunWith(League(0, 255), [&] {
    for (QPushButton* b : {f.hub.GameButton(GameKind::PK), f.hub.GameButton(GameKind::HideAndSeek),
                           f.hub.GameButton(GameKind::FootRace), f.hub.GameButton(GameKind::Golf),
                           f.hub.GameButton(GameKind::TargetKick), f.hub.GameButton(GameKind::Hurdles),
                           f.hub.GameButton(GameKind::BaseBall), f.hub.GameButton(GameKind::Soccer)})
      EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(f.hub.GameButton(GameKind::BestOfThree)->isEnabled());
    // A pixmap may hand back its image in another format, and QImage compares formats too, so it
    // is brought to RGB32 before the comparison.
    EXPECT_EQ(f.hub.GamePicture(GameKind::PK)->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              GameButtonPicture(1));
    EXPECT_NE(
        f.hub.GamePicture(GameKind::BestOfThree)->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
        GameButtonPicture(9));
    f.hub.CloseWithoutGame();
  });
  // The same hub is filled again, now with bit 8 set: the button must come back to life and the
  // plain picture must replace the stopped one.
  f.RunWith(League(0, 511), [&] {
    EXPECT_TRUE(f.hub.GameButton(GameKind::BestOfThree)->isEnabled());
    EXPECT_EQ(
        f.hub.GamePicture(GameKind::BestOfThree)->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
        GameButtonPicture(9));
    f.hub.CloseWithoutGame();
  });
}

TEST(GameHubWindow, NoEffectSoundsChecksNoCheers) {
  HubFixture f;
  GameHubAnswer a = f.RunWith(League(), [&] {
    QTest::mouseClick(f.hub.noEffectsBox, Qt::LeftButton);
    EXPECT_TRUE(f.hub.noEffectsBox->isChecked());
    EXPECT_TRUE(f.hub.noCheersBox->isChecked());
    // The link between the boxes works one way: unchecking the effects box leaves the cheers box
    // checked, so the answer carries just that one option.
    QTest::mouseClick(f.hub.noEffectsBox, Qt::LeftButton);
    EXPECT_FALSE(f.hub.noEffectsBox->isChecked());
    EXPECT_TRUE(f.hub.noCheersBox->isChecked());
    f.hub.CloseWithoutGame();
  });
  EXPECT_EQ(a.OptionBits, kOptionNoCheers);
}

TEST(GameHubWindow, OpenSettingsInASingleGameButNotInAnAutomaticMatch) {
  const int options = kOptionAuto | kOptionOpenSettings;
  {
    StubGames games("W");
    HubFixture f;
    f.RunWith(League(options),
              [&] { QTest::mouseClick(f.hub.GameButton(GameKind::FootRace), Qt::LeftButton); });
    ASSERT_EQ(games.presets.size(), 1u);
    EXPECT_TRUE(games.presets[0].openSettingsAtStart);
    EXPECT_TRUE(games.presets[0].autoPlay);
    EXPECT_EQ(games.presets[0].optionItem, 1);
    EXPECT_EQ(games.presets[0].caption, "リーグ戦 かけっこ対決");
  }
  {
    StubGames games("WW");
    HubFixture f;
    f.RunWith(League(options),
              [&] { QTest::mouseClick(f.hub.GameButton(GameKind::BestOfThree), Qt::LeftButton); });
    ASSERT_EQ(games.presets.size(), 2u);
    // A match draws its games, so the check goes by kind. Kinds 1 and 2 are left out; the penalty
    // kick, for one, answers this option with showChoiceFrame.
    for (const GamePreset& p : games.presets)
      if (p.kind != 1 && p.kind != 2) EXPECT_FALSE(p.openSettingsAtStart) << p.kind;
  }
  {
    // Soccer and baseball keep the flag in a single game; the penalty kick
    // takes it as its choice frame.
    StubGames games("WW");
    HubFixture f;
    f.RunWith(League(kOptionOpenSettings),
              [&] { QTest::mouseClick(f.hub.GameButton(GameKind::PK), Qt::LeftButton); });
    EXPECT_TRUE(games.presets[0].showChoiceFrame);
    EXPECT_FALSE(games.presets[0].openSettingsAtStart);
  }
}

TEST(GameHubWindow, TheAutomaticChoiceOfAGameComesBack) {
  StubGames games("L");
  // The request has no options set, so the checked box and kOptionAuto in the answer can come only
  // from what the game handed back.
  games.autoChoice = true;
  HubFixture f;
  GameHubAnswer a =
      f.RunWith(League(), [&] { QTest::mouseClick(f.hub.GameButton(GameKind::Golf), Qt::LeftButton); });
  EXPECT_TRUE(f.hub.autoPlayBox->isChecked());
  EXPECT_EQ(a.OptionBits, kOptionAuto);
  EXPECT_EQ(a.ResultCode, 0x1004);
  // The penalty kick has no automatic box to read back.
  StubGames pk("L");
  pk.autoChoice = true;
  HubFixture g;
  a = g.RunWith(League(), [&] { QTest::mouseClick(g.hub.GameButton(GameKind::PK), Qt::LeftButton); });
  EXPECT_EQ(a.OptionBits, 0);
}

TEST(GameResultWindow, ASingleLostGame) {
  StubGames games("L");
  QImage first, second;
  games.inResultWindow = [&](GameResultWindow& win) {
    // The ticks are made by hand so that the two pictures are one animation step apart; copy()
    // keeps the first from changing with the second.
    win.AnimationTick();
    first = win.Scene().copy();
    win.AnimationTick();
    second = win.Scene().copy();
  };
  HubFixture f;
  f.hub.Hub.MyPicturePath = "";
  f.RunWith(League(), [&] { QTest::mouseClick(f.hub.GameButton(GameKind::FootRace), Qt::LeftButton); });
  ASSERT_EQ(games.shown.size(), 1u);
  EXPECT_EQ(games.shown[0].headline, "負けました...");
  EXPECT_EQ(games.shown[0].subline, "");
  EXPECT_EQ(games.shown[0].headlineY, 32);
  EXPECT_EQ(games.shown[0].outcome, 1);
  // The loss background shows in a corner no sprite covers.
  EXPECT_EQ(first.pixel(2, 150), WinMesBackground(1).pixel(2, 150));
  // The opponent hops (its area changes between two scenes), the own
  // player stands still.
  EXPECT_NE(first.copy(200, 100, 70, 80), second.copy(200, 100, 70, 80));
  EXPECT_EQ(first.copy(60, 110, 70, 70), second.copy(60, 110, 70, 70));
}

TEST(GameResultWindow, LinksAfterBaseballAndSoccer) {
  struct Case {
    const char* button;
    bool replayKept;
    std::string link;
  };
  // The replay link needs both soccer and a kept replay. The penalty kick has no link even with
  // replayKept set, since Play makes only kinds 7 and 8 the open long game.
  const Case cases[] = {{"bbBaseBall", false, "打撃データ表示"},
                        {"bbSoccer", false, ""},
                        {"bbSoccer", true, "ﾘﾌﾟﾚｲ手動保存"},
                        {"bbPK", true, ""}};
  for (const Case& c : cases) {
    StubGames games("W");
    games.replayKept = c.replayKept;
    games.inResultWindow = [&](GameResultWindow& win) {
      // Without a link there is nothing to point at or click.
      if (win.LinkText().empty()) return;
      const QPoint at = win.LinkRect().center();
      QTest::mouseMove(win.scenePanel, at);
      // A move event is also sent straight to the panel, so that the hover does not depend on the
      // platform passing on the cursor's movement. sendEvent returns after the event is handled,
      // so LinkHot can be checked at once.
      QMouseEvent move(QEvent::MouseMove, at, win.scenePanel->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
      QApplication::sendEvent(win.scenePanel, &move);
      EXPECT_TRUE(win.LinkHot());
      QTest::mouseClick(win.scenePanel, Qt::LeftButton, Qt::NoModifier, at);
    };
    HubFixture f;
    f.RunWith(League(), [&] { QTest::mouseClick(f.hub.findChild<QPushButton*>(c.button), Qt::LeftButton); });
    ASSERT_EQ(games.shown.size(), 1u) << c.button;
    EXPECT_EQ(games.shown[0].link, c.link) << c.button;
    // The link clicked must reach its own routine once and leave the other's counter at 0.
    EXPECT_EQ(games.battingShown, c.link == "打撃データ表示" ? 1 : 0);
    EXPECT_EQ(games.replaysSaved, c.link == "ﾘﾌﾟﾚｲ手動保存" ? 1 : 0);
  }
}

TEST(GameResultWindow, ASocketErrorOfTheRecordsStopsTheAnimation) {
  for (RecordAnswer answer : {RecordAnswer::Done, RecordAnswer::SocketError}) {
    StubGames games("W");
    bool running = false;
    // Read while the window is open: with Done the animation runs on, with SocketError it is
    // already stopped.
    games.inResultWindow = [&](GameResultWindow& win) { running = win.animationTimer->isActive(); };
    HubFixture f;
    // Set before the run, because the records are asked when the game reports its result.
    f.host.records.answer = answer;
    f.RunWith(League(), [&] { QTest::mouseClick(f.hub.GameButton(GameKind::PK), Qt::LeftButton); });
    EXPECT_EQ(running, answer == RecordAnswer::Done);
  }
}

TEST(GameResultWindow, KeysCloseAndTheTickCountStays) {
  StubGames games("WW");
  long ticks = -1;
  int closedBy = 0;
  // Called for two showings. The first still finds ticks at -1, steps the animation and notes the
  // count; the second must find the same count.
  games.inResultWindow = [&](GameResultWindow& win) {
    if (ticks < 0) {
      win.AnimationTick();
      ticks = win.TickCount();
    } else {
      EXPECT_EQ(win.TickCount(), ticks) << "the tick count is kept between showings";
    }
    // Escape closes the first showing and F4 the second.
    QTest::keyClick(&win, closedBy++ == 0 ? Qt::Key_Escape : Qt::Key_F4);
  };
  // The hub and its result window live on from one duel to the next.
  HubFixture f;
  f.RunWith(League(), [&] { QTest::mouseClick(f.hub.GameButton(GameKind::PK), Qt::LeftButton); });
  f.RunWith(League(), [&] { QTest::mouseClick(f.hub.GameButton(GameKind::TargetKick), Qt::LeftButton); });
  EXPECT_EQ(games.shown.size(), 2u);
}

TEST(GameHubWindow, KeysOfTheHub) {
  HubFixture f;
  f.host.bgm = BgmPlayerState::Playing;
  // The option starts the hub with the pause box checked, so the first Shift+F2 unchecks it and
  // the second checks it again.
  f.RunWith(League(kOptionBgmPause), [&] {
    QTest::keyClick(f.hub.ownPictureEdit, Qt::Key_F5, Qt::ShiftModifier);
    QTest::keyClick(f.hub.ownPictureEdit, Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(f.host.volumeKeys, 2);
    QTest::keyClick(f.hub.ownPictureButton, Qt::Key_F1);
    EXPECT_EQ(f.host.helps, 1);
    // Shift+F2 flips "BGM一時停止": off resumes nothing that plays, on pauses.
    QTest::keyClick(f.hub.ownPictureButton, Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_FALSE(f.hub.bgmPauseBox->isChecked());
    EXPECT_EQ(f.host.bgm, BgmPlayerState::Playing);
    QTest::keyClick(f.hub.ownPictureButton, Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_TRUE(f.hub.bgmPauseBox->isChecked());
    EXPECT_EQ(f.host.bgm, BgmPlayerState::Paused);
    EXPECT_GT(f.host.keyUps, 0);
    // Ends exec(); without it RunWith would not return.
    QTest::keyClick(f.hub.ownPictureButton, Qt::Key_Escape);
  });
  // Closing the hub lets a paused BGM play on.
  EXPECT_EQ(f.host.bgm, BgmPlayerState::Playing);
}

TEST(GameHubWindow, BgmPausedForAGameOrStoppedInItsRunMode) {
  // In run mode 1 the music is stopped for the game and stays stopped; in mode 0 it is paused and
  // plays on once the hub has closed.
  for (int runMode : {0, 1}) {
    StubGames games("W");
    HubFixture f;
    f.host.bgm = BgmPlayerState::Playing;
    f.host.bgmRunMode = runMode;
    // Neither mode expects Closed, so the check fails if the result window was not reached.
    BgmPlayerState during = BgmPlayerState::Closed;
    // Taken while the result is shown, since closing the hub changes the state again.
    games.inResultWindow = [&](GameResultWindow&) { during = f.host.bgm; };
    f.RunWith(League(kOptionBgmPause),
              [&] { QTest::mouseClick(f.hub.GameButton(GameKind::PK), Qt::LeftButton); });
    EXPECT_EQ(during, runMode == 1 ? BgmPlayerState::Stopped : BgmPlayerState::Paused);
    EXPECT_EQ(f.host.bgm, runMode == 1 ? BgmPlayerState::Stopped : BgmPlayerState::Playing);
  }
}

TEST(GameHubWindow, TeamPictureChoice) {
  HubFixture f;
  std::vector<PictureDialogRequest> asked;
  // One answer for each click below: a name without an ending, a name whose ending has lost its
  // dot, and a cancelled dialog.
  std::deque<std::optional<QString>> answers{QString("/pics/mypic"), QString("/pics/MYPICJPG"), std::nullopt};
  // Replaces the real file dialog and keeps its requests. front() needs an entry, so a further
  // click would need a further answer.
  f.hub.pictureDialog = [&](QWidget*, const PictureDialogRequest& r) {
    asked.push_back(r);
    auto a = answers.front();
    answers.pop_front();
    return a;
  };
  GameHubRequest request = League();
  request.MyPicturePath = "/data/own.bmp";
  request.OpponentPicturePath = "/data/opp.bmp";
  GameHubAnswer a = f.RunWith(request, [&] {
    EXPECT_EQ(f.hub.ownPictureEdit->text(), "own.bmp");
    QTest::mouseClick(f.hub.ownPictureButton, Qt::LeftButton);
    QTest::mouseClick(f.hub.opponentPictureButton, Qt::LeftButton);
    QTest::mouseClick(f.hub.opponentPictureButton, Qt::LeftButton);  // cancelled
    // The boxes show the bare file name while the answer carries the full path. "mypic" gains
    // .bmp, and "MYPICJPG" becomes "MYPIC.jpg". The cancelled third dialog leaves the opponent's
    // choice as it was.
    EXPECT_EQ(f.hub.ownPictureEdit->text(), "mypic.bmp");
    EXPECT_EQ(f.hub.opponentPictureEdit->text(), "MYPIC.jpg");
    f.hub.CloseWithoutGame();
  });
  EXPECT_EQ(a.MyPicturePath, "/pics/mypic.bmp");
  EXPECT_EQ(a.OpponentPicturePath, "/pics/MYPIC.jpg");
  EXPECT_EQ(a.OpponentPictureFile, "MYPIC.jpg");
  // The cancelled dialog counts as asked too.
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].title, "自分チームの画像");
  EXPECT_EQ(asked[1].title, "相手チームの画像");
  // The dialog opens on the picture in use at that moment, here the one from the request.
  EXPECT_EQ(asked[0].fileName, "/data/own.bmp");
  EXPECT_EQ(asked[0].defaultSuffix, "bmp");
  EXPECT_TRUE(asked[0].folder.endsWith("画像と音声/ゲームの選手画像"));
}
