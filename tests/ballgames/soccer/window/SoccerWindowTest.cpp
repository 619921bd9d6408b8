// The soccer window driven with keys and clicks on the offscreen platform;
// the loop's ticks are run by the test.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "SoccerWindowTestSupport.h"
#include "ballgames/soccer/window/SoccerWindow.h"
#include "foundation/platform/Messages.h"
#include "games/GameResults.h"
#include "games/hub/GameHubWindow.h"
#include "games/hub/GameResultWindow.h"
#include "games/hub/HubTestSupport.h"
#include "games/penalty/PenaltyKickWindow.h"

using namespace pm::soccer;
using pm::games::GameHubWindow;
using pm::games::GameResultWindow;
using pm::games::kModalNo;
using pm::games::SeededGenerators;
using pm::games::test::RecordingHost;
using pm::games::test::WhenReady;

namespace {
// Plays the soccer window through its keys, boxes and closing, and checks what reaches the match
// state, the hub's result code and the host's records. Each test takes a fixture with fixed seeds,
// gets a window from Shown with its timer stopped, and moves the match with RunTicks, or sets
// fields of Match() directly to reach a state quickly. ReadyToOrder prepares such a state for the
// order keys. Closing a match brings up the hub's result window, so CloseResultWindows has to be
// armed before close(); it also counts the windows it dismisses.
struct SoccerFixture {
  QTemporaryDir dir;
  RecordingHost host;
  SeededGenerators generators{17};
  GameHubWindow hub{host, generators};
  pm::MessageTestHook messages;
  int resultWindows = 0;

  SoccerFixture() {
    hub.Hub.ResetForShowing();
    hub.Hub.CurrentKind = 8;
    hub.Hub.MatchLabel = "リーグ戦";
    QDir(dir.path()).mkpath("ゲームの選手画像");
    hub.Hub.GamePictureFolder = (dir.path() + "/").toStdString();
  }
  QString ReplayFolder() const { return dir.path() + "/ゲームの選手画像/サッカー過去リプレイ"; }
  // Closes the result window each time it shows.
  void CloseResultWindows() {
    GameResultWindow& win = hub.ResultWindow();
    WhenReady(
        &win, [&win] { return win.isVisible(); },
        [this, &win] {
          ++resultWindows;
          QTest::mouseClick(win.btClose, Qt::LeftButton);
        });
  }
  // A window shown with its timer stopped (the test runs the ticks).
  std::unique_ptr<SoccerWindow> Shown(int control = 0, int time = kSecondHalf) {
    auto w = std::make_unique<SoccerWindow>(hub);
    w->setWindowTitle("リーグ戦 サッカー対決");
    w->controlCombo->setCurrentIndex(control);
    w->cobTime->setCurrentIndex(time);
    w->show();
    w->frameTimer->stop();
    return w;
  }
};

// A state in which team 0 may be ordered: play under way, no kick-off
// pending.
void ReadyToOrder(SoccerWindow& w, TeamPlayer holder) {
  PastOpening(w);
  // Sixty ticks of play leave a state that depends on the seeds. The fields below are then set to
  // idle values so that no kick-off, replay, set piece or through ball is in the way, and the
  // scene is drawn again to show the new holder.
  w.RunTicks(60);
  SoccerMatch& m = w.Match();
  m.KickoffPending = 0;
  m.ReplayPlaying = 0;
  m.SetPieceTicks = -1;
  m.SetPieceLocked = 0;
  m.ThroughBallPending = 0;
  m.Possession = holder;
  w.DrawSoccerScene();
}
}  // namespace

// Leaving during the opening still counts as a lost game: the hub gets a code and all 128 digits,
// not the mark of a game that was not played.
TEST(SoccerWindow, ClosingInTheOpeningReportsALossAndWritesNoReplay) {
  SoccerFixture f;
  auto w = f.Shown();
  EXPECT_EQ(w->Match().Opening, 1);
  f.CloseResultWindows();
  w->close();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(f.resultWindows, 1);
  // Manual play, time option 1: 0x0100 + 0x1000 + 8.
  EXPECT_EQ(f.hub.Hub.ResultCode, 0x1108);
  EXPECT_EQ(w->result(), kModalNo);
  EXPECT_EQ(f.hub.Hub.ResultDigits.size(), 128u);
  EXPECT_FALSE(w->ReplayKept());
  // The fixture makes only the parent folder, so the replay folder found here was made by the
  // window.
  EXPECT_TRUE(QDir(f.ReplayFolder()).exists());
  EXPECT_TRUE(QDir(f.ReplayFolder()).entryList(QDir::Files).isEmpty());
}

TEST(SoccerWindow, ClosingMidMatchBeforeADecisionIsALoss) {
  SoccerFixture f;
  auto w = f.Shown(3);
  w->RunTicks(400);
  // The expectations below hold for an undecided match, so the test stops here if 400 ticks ever
  // decide it.
  ASSERT_LT(w->Match().Decided, 0);
  f.CloseResultWindows();
  w->close();
  // The automatic control mode cleared the manual flag at the kick-off.
  EXPECT_EQ(f.hub.Hub.ResultCode, 0x1908);
  EXPECT_EQ(w->result(), kModalNo);
  ASSERT_EQ(f.host.records.results.size(), 1u);
  EXPECT_TRUE(QDir(f.ReplayFolder()).entryList(QDir::Files).isEmpty());
}

TEST(SoccerWindow, PastReplayModeClosesWithCancelAndReportsNothing) {
  SoccerFixture f;
  QDir().mkpath(f.ReplayFolder());
  // An empty index file is enough: the past-replay mode asks that it exists, and without one it
  // answers with a warning.
  QFile index(f.ReplayFolder() + "/過去リプレイ_Index.txt");
  ASSERT_TRUE(index.open(QIODevice::WriteOnly));
  index.close();
  auto w = f.Shown(0, kPastReplay);
  EXPECT_TRUE(w->bbtOpenGoalFile->isEnabled());
  EXPECT_FALSE(w->cbReplay->isEnabled());
  w->close();
  EXPECT_EQ(w->result(), 2);
  EXPECT_EQ(f.resultWindows, 0);
  // No code and no record reach the hub or the host, which sets this mode apart from a match
  // closed early.
  EXPECT_EQ(f.hub.Hub.ResultCode, pm::games::kNoGamePlayed);
  EXPECT_TRUE(f.host.records.results.empty());
}

TEST(SoccerWindow, TheTimeOptionChangesOnlyInTheOpening) {
  SoccerFixture f;
  auto w = f.Shown();
  // In the opening: sudden death is taken over.
  w->cobTime->setCurrentIndex(kSuddenDeath);
  w->cobTimeClick(true);
  // Sudden death puts the clock at 5400 seconds, minute 90; the second half, chosen further down,
  // puts it at 2700, minute 45.
  EXPECT_EQ(w->Match().GameSeconds, 5400);
  EXPECT_EQ(f.hub.Hub.OptionIndex, 2);
  // The past replays without an index file: the warning, nothing else.
  w->cobTime->setCurrentIndex(kPastReplay);
  w->cobTimeClick(true);
  EXPECT_TRUE(f.messages.saw("リプレイファイルが見つかりません。"));
  EXPECT_FALSE(w->bbtOpenGoalFile->isEnabled());
  w->cobTime->hidePopup();
  w->cobTime->setCurrentIndex(kSecondHalf);
  w->cobTimeClick(true);
  EXPECT_EQ(w->Match().GameSeconds, 2700);
  PastOpening(*w);
  f.messages.clear();
  w->cobTime->setCurrentIndex(kFirstHalf);
  w->cobTimeClick(true);
  EXPECT_TRUE(f.messages.saw("試合時間を変更できるのは，オープニングのときだけです。"));
  EXPECT_EQ(w->cobTime->currentIndex(), kSecondHalf);
  // The refused choice puts the box back and must not reset the clock, which may have run on from
  // 2700.
  EXPECT_GE(w->Match().GameSeconds, 2700);
  f.CloseResultWindows();
  w->close();
}

TEST(SoccerWindow, TheHubsAutoBoxStartsAutomaticPlayAndReadsTheLastModeBack) {
  SoccerFixture f;
  // Registered for this test and removed at its end, so that the entry for kind 8 does not stay
  // behind for other tests.
  RegisterSoccer();
  const auto* routine = pm::games::FindGameWindow(8);
  ASSERT_NE(routine, nullptr);
  pm::games::GamePreset preset;
  preset.kind = 8;
  preset.caption = "リーグ戦 サッカー対決";
  preset.autoPlay = true;
  preset.optionItem = 1;
  pm::games::GameReadBack readBack;
  bool checked = false;
  // The routine called below returns after the game window has closed, so the checks are queued
  // first and run while it waits.
  WhenReady(
      &f.hub, [&f] { return f.hub.OpenLongGame() != nullptr; },
      [&] {
        auto* w = dynamic_cast<SoccerWindow*>(f.hub.OpenLongGame());
        ASSERT_NE(w, nullptr);
        w->frameTimer->stop();
        EXPECT_EQ(w->controlCombo->currentIndex(), 3);
        EXPECT_EQ(w->cobTime->currentIndex(), 1);
        PastOpening(*w);
        EXPECT_EQ(f.hub.Hub.ManualPlay, 0);
        // "マウス" later does not make the game a manual one again.
        w->controlCombo->setCurrentIndex(0);
        w->controlComboChange();
        EXPECT_EQ(w->Match().ControlMode, 0);
        EXPECT_EQ(f.hub.Hub.ManualPlay, 0);
        // A failed ASSERT leaves just this lambda. The flag tells the test outside that the steps
        // above were reached and passed.
        checked = true;
        f.CloseResultWindows();
        w->close();
      });
  const pm::games::GameModal result = (*routine)(f.hub, preset, readBack);
  EXPECT_TRUE(checked);
  EXPECT_EQ(result, pm::games::GameModal::No);
  ASSERT_TRUE(readBack.autoPlay.has_value());
  // The mode read back is the last one chosen, the mouse, although the result still counts as not
  // manual.
  EXPECT_FALSE(*readBack.autoPlay);
  // The mask drops the bits 0x0F00, where the time option and the manual flag lie: 0x1908 would
  // become 0x1008, a loss in game 8.
  EXPECT_EQ(f.hub.Hub.ResultCode & 0xF0FF, 0x1008);
  EXPECT_TRUE(f.hub.Hub.ResultCode & pm::games::kResultNotManual);
  pm::games::UnregisterGameWindow(8);
}

TEST(SoccerWindow, EnterSpringsTheTrapOrShoots) {
  SoccerFixture f;
  auto w = f.Shown(0);
  ReadyToOrder(*w, {1, 3});
  // Saved first, since the play before may have changed it; ^ 1 turns 0 into 1 and 1 into 0.
  const int trap = w->Match().TrapSprung[0];
  QTest::keyClick(w.get(), Qt::Key_Return);
  EXPECT_EQ(w->Match().TrapSprung[0], trap ^ 1);
  EXPECT_FALSE(w->Orders().ShotOrdered);
  // Team 0 on the ball: Enter is a click into the opponent's goal.
  w->Match().Possession = {0, 4};
  w->Match().SelectedPlayer = 4;
  w->Match().Players[0][4].State = acDribble;
  QTest::keyClick(w.get(), Qt::Key_Return);
  EXPECT_TRUE(w->Orders().ShotOrdered);
  EXPECT_EQ(w->Match().Players[0][4].State, acShoot);
  // ActionB is 6 for this shot, while the power shot of key 7 leaves 7 there.
  EXPECT_EQ(w->Match().Players[0][4].ActionB, 6);
  EXPECT_EQ(w->Match().TrapSprung[0], trap ^ 1);
  f.CloseResultWindows();
  w->close();
}

TEST(SoccerWindow, DigitKeysClickAtThePlayersAndSevenIsThePowerShot) {
  SoccerFixture f;
  auto w = f.Shown(1);
  ReadyToOrder(*w, {0, 2});
  SoccerMatch& m = w->Match();
  m.SelectedPlayer = 2;
  m.Players[0][2].State = acDribble;
  // Keep the receiver clear of team-mates so that the click finds him.
  m.Players[0][5].X = 150;
  m.Players[0][5].Y = 200;
  // The box is set by hand because no tick follows the move. X is its middle and Y its lower edge,
  // so it spans 115 to 185 across and 130 to 200 down.
  m.Players[0][5].BodyRect = {m.Players[0][5].X - 35, m.Players[0][5].Y - 70, m.Players[0][5].X + 35,
                              m.Players[0][5].Y};
  w->DrawSoccerScene();
  QTest::keyClick(w.get(), Qt::Key_5);
  EXPECT_EQ(m.Players[0][2].State, acPass);
  // The order is kept with the passer, ActionA naming the receiver. The selection moves on to 5 at
  // once, before any tick has moved the ball.
  EXPECT_EQ(m.Players[0][2].ActionA, 5);
  EXPECT_EQ(m.SelectedPlayer, 5);
  // 5 again: the chosen player keeps the ball.
  m.Possession = {0, 5};
  QTest::keyClick(w.get(), Qt::Key_5);
  EXPECT_EQ(m.Players[0][5].State, acDribble);
  EXPECT_EQ(w->Orders().LastClickedPlayer, 5);
  // 7: the power shot while team 0 holds the ball.
  QTest::keyClick(w.get(), Qt::Key_7);
  EXPECT_EQ(m.PowerShotMark[0], 1);
  EXPECT_EQ(m.Players[0][5].ActionB, 7);
  // Not while the other team holds it.
  m.PowerShotMark[0] = 0;
  m.Possession = {1, 1};
  QTest::keyClick(w.get(), Qt::Key_7);
  EXPECT_EQ(m.PowerShotMark[0], 0);
  // Automatic play takes no orders.
  w->controlCombo->setCurrentIndex(3);
  w->controlComboChange();
  // Team 0 gets the ball back, which leaves the control mode as the reason why the key does
  // nothing.
  m.Possession = {0, 5};
  QTest::keyClick(w.get(), Qt::Key_7);
  EXPECT_EQ(m.PowerShotMark[0], 0);
  f.CloseResultWindows();
  w->close();
}

TEST(SoccerWindow, FunctionKeysToggleOnlyEnabledBoxesAndEscPauses) {
  SoccerFixture f;
  auto w = f.Shown();
  PastOpening(*w);
  const bool speed = w->cbReplaySpeed->isChecked();
  QTest::keyClick(w.get(), Qt::Key_F4);
  EXPECT_EQ(w->cbReplaySpeed->isChecked(), speed) << "disabled in a match";
  QTest::keyClick(w.get(), Qt::Key_F6);
  EXPECT_FALSE(w->cbPlayer->isChecked());
  QTest::keyClick(w.get(), Qt::Key_F8);
  EXPECT_TRUE(w->shotTrailCheck->isChecked());
  // Switching the replays off disables the shot trail box but keeps its tick, so the F8 that
  // toggled it a moment ago is now ignored.
  QTest::keyClick(w.get(), Qt::Key_F7);
  EXPECT_FALSE(w->cbReplay->isChecked());
  EXPECT_FALSE(w->shotTrailCheck->isEnabled());
  QTest::keyClick(w.get(), Qt::Key_F8);
  EXPECT_TRUE(w->shotTrailCheck->isChecked()) << "disabled: unchanged";
  // F5 moves the control box on from 0 to 1 and applies the mode to the match; with Shift the key
  // goes to the volume instead.
  QTest::keyClick(w.get(), Qt::Key_F5);
  EXPECT_EQ(w->controlCombo->currentIndex(), 1);
  EXPECT_EQ(w->Match().ControlMode, 1);
  QTest::keyClick(w.get(), Qt::Key_F5, Qt::ShiftModifier);
  EXPECT_EQ(f.host.volumeKeys, 1);
  QTest::keyClick(w.get(), Qt::Key_F1);
  EXPECT_EQ(f.host.helps, 1);
  // Shown stopped the timer. It has to run here, because the pause shows in the timer stopping at
  // the first Esc and starting again at the second.
  w->frameTimer->start();
  QTest::keyClick(w.get(), Qt::Key_Escape);
  EXPECT_EQ(w->windowTitle(), "リーグ戦 サッカー対決  ※Pause※");
  EXPECT_FALSE(w->frameTimer->isActive());
  EXPECT_TRUE(w->isVisible());
  QTest::keyClick(w.get(), Qt::Key_Escape);
  EXPECT_EQ(w->windowTitle(), "リーグ戦 サッカー対決");
  EXPECT_TRUE(w->frameTimer->isActive());
  // Stopped again so that no tick of its own comes in while the window closes.
  w->frameTimer->stop();
  f.CloseResultWindows();
  w->close();
}

TEST(SoccerWindow, TeamPicturesUseTheWholeSheet) {
  SoccerFixture f;
  // A sheet of 16 frames: eight figures in the shuffle, seven drawn.
  QImage sheet(16 * 70, 70, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  // The middle pixel of each frame carries the frame's number as its red value, so a frame can be
  // recognised after the shuffle.
  for (int k = 0; k < 16; ++k) sheet.setPixel(k * 70 + 35, 35, qRgb(k, 0, 0));
  const QString path = f.dir.path() + "/wide.bmp";
  ASSERT_TRUE(sheet.save(path, "BMP"));
  // Set before Shown, because the figures and frames are checked as soon as it returns.
  f.hub.Hub.MyPicturePath = path.toStdString();
  auto w = f.Shown();
  EXPECT_EQ(w->Figures()[0].order.size(), 8u);
  EXPECT_EQ(w->Painter().TeamFrameCount[0], 14);
  EXPECT_EQ(w->Painter().teamFrames[0].size(), 28u);
  // The first figure of each team goes to the result window.
  EXPECT_EQ(f.hub.ResultWindow().MyPlayerIndex, w->Figures()[0].order[0]);
  EXPECT_EQ(f.hub.ResultWindow().OpponentPlayerIndex, w->Figures()[1].order[0]);
  // Frame 2k of the list is figure order[k]'s first frame.
  const QImage& frame = w->Painter().teamFrames[0][2];
  EXPECT_EQ(qRed(frame.pixel(35, 35)), 2 * w->Figures()[0].order[1]);
  f.CloseResultWindows();
  w->close();
}

TEST(SoccerWindow, AWholeAutomaticMatchIsDrawnAndReported) {
  SoccerFixture f;
  auto w = f.Shown(3, kSuddenDeath);
  f.CloseResultWindows();
  // The limit keeps a match that never ends from hanging the test; normally the window hides
  // itself when the match is over.
  for (int i = 0; i < 20000 && w->isVisible(); ++i) w->RunTicks(1);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(f.resultWindows, 1);
  const int code = f.hub.Hub.ResultCode;
  // Either side may win, so both codes pass: 0x2000 marks a win, 0x1000 a loss. The dialog's
  // result has to agree with whichever came out.
  EXPECT_TRUE((code & 0xF0FF) == 0x2008 || (code & 0xF0FF) == 0x1008) << std::hex << code;
  EXPECT_EQ(w->result(), (code & 0x2000) ? pm::games::kModalYes : kModalNo);
  EXPECT_TRUE(w->ReplayKept());
  // The scene shows the end of the match.
  EXPECT_EQ(w->Scene().pixelColor(5, 500), QColor(0, 255, 0));
  EXPECT_EQ(w->Scene().pixelColor(5, 80), QColor(0x80, 0, 0));
}
