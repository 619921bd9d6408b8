// Golf's window on the offscreen platform: the hole count's lock, F3 and
// automatic play, the mouse aim, early closes and the hub's button.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "foundation/platform/Messages.h"
#include "games/GameResults.h"
#include "games/golf/GolfWindow.h"
#include "games/hub/GameHubWindow.h"
#include "games/hub/GameResultWindow.h"
#include "games/hub/HubGameTestSupport.h"
#include "games/hub/HubTestSupport.h"

using namespace pm::games;
using pm::games::test::HubPlay;
using pm::games::test::PlayOnceThroughTheHub;
using pm::games::test::RecordingHost;
using pm::games::test::WhenReady;

namespace {
// The hub window takes the host and the generators, so both are declared before it. Kind 4 in the
// constructor selects golf, as the result codes checked below show.
struct GolfWindowFixture {
  RecordingHost host;
  SeededGenerators generators{6};
  GameHubWindow hub{host, generators};

  GolfWindowFixture() {
    hub.Hub.ResetForShowing();
    hub.Hub.CurrentKind = 4;
    hub.Hub.MatchLabel = "リーグ戦";
  }
  // Has to be called before the game window is closed. It only sets up a click that waits until
  // the result window is visible, which happens as part of that closing.
  void CloseResultWindow() {
    GameResultWindow& win = hub.ResultWindow();
    WhenReady(
        &win, [&win] { return win.isVisible(); }, [&win] { QTest::mouseClick(win.btClose, Qt::LeftButton); });
  }
};

void EndOpening(GolfWindow& w) {
  // The limit of 200 ticks lets a stuck opening show up as a failed check rather than a hang.
  for (int t = 0; t < 200 && w.Model().Opening; ++t) w.Tick();
}
}  // namespace

TEST(GolfWindow, TheHoleCountIsLockedAfterTheOpening) {
  GolfWindowFixture f;
  pm::MessageTestHook boxes;
  GolfWindow w(f.hub);
  w.show();
  EXPECT_EQ(w.size(), QSize(552, 615));
  w.cobHoleNum->setCurrentIndex(0);
  // Setting the index from code does not emit activated, which Qt keeps for the user's choice, so
  // it is emitted by hand.
  emit w.cobHoleNum->activated(0);
  EXPECT_EQ(w.Model().NeedWins, 3);
  EndOpening(w);
  w.cobHoleNum->setCurrentIndex(4);
  emit w.cobHoleNum->activated(4);
  // The refused choice of 4 is taken back in the box as well, so it keeps showing the count in
  // force.
  EXPECT_EQ(w.cobHoleNum->currentIndex(), 0);
  EXPECT_EQ(w.Model().NeedWins, 3);
  ASSERT_EQ(boxes.records().size(), 1u);
  EXPECT_EQ(boxes.records()[0].text, "ホール数を変更できるのは，オープニングのときだけです。");
  f.CloseResultWindow();
  w.close();
}

TEST(GolfWindow, F3TurnsAutomaticPlayOnAndManualPlayStaysOff) {
  GolfWindowFixture f;
  GolfWindow w(f.hub);
  w.show();
  EndOpening(w);
  EXPECT_EQ(f.hub.Hub.ManualPlay, 1);
  QTest::keyClick(&w, Qt::Key_F3);
  EXPECT_TRUE(w.cbAuto->isChecked());
  EXPECT_EQ(f.hub.Hub.ManualPlay, 0);
  QTest::keyClick(&w, Qt::Key_F3);
  EXPECT_FALSE(w.cbAuto->isChecked());
  EXPECT_EQ(f.hub.Hub.ManualPlay, 0) << "once 0 it stays 0";
  f.CloseResultWindow();
  w.close();
  // Closing before the match is decided is recorded as a loss at golf.
  EXPECT_EQ(f.hub.Hub.ResultCode & 0xF0FF, 0x1004);
  EXPECT_EQ(w.result(), kQuickModalNo);
}

TEST(GolfWindow, TheMouseAimsAndReleasesThePutt) {
  GolfWindowFixture f;
  GolfWindow w(f.hub);
  w.show();
  EndOpening(w);
  GolfMatch& m = w.Model();
  // Wait for the player's own turn.
  for (int t = 0; t < 20000 && !m.PlayerMayAim(); ++t) w.Tick();
  ASSERT_TRUE(m.PlayerMayAim());
  QTest::mousePress(w.scenePanel, Qt::LeftButton, {}, QPoint(250, 120));
  EXPECT_TRUE(m.Aiming);
  EXPECT_EQ(m.AimX, 250);
  QTest::mouseRelease(w.scenePanel, Qt::LeftButton, {}, QPoint(260, 110));
  EXPECT_FALSE(m.Aiming);
  // The point of release decides the aim, not the point of the press.
  EXPECT_EQ(m.AimX, 260);
  EXPECT_EQ(m.PuttCountdown, 10);
  // The putt starts only after the countdown of 10 has run out, one for each tick.
  for (int t = 0; t < 10; ++t) w.Tick();
  EXPECT_EQ(m.PlayBall.State, kBallRolling);
  f.CloseResultWindow();
  w.close();
}

TEST(GolfWindow, TheHubPlaysItAsGameFour) {
  // Registered first so that the hub has a window to open for game 4.
  RegisterGolf();
  RecordingHost host;
  const HubPlay play = PlayOnceThroughTheHub<GolfWindow>(host, 4, [](GolfWindow& g) {
    EXPECT_EQ(g.windowTitle(), "トーナメント戦 ゴルフ対決");
    EXPECT_EQ(g.cobHoleNum->currentIndex(), 1);
  });
  // Without this check, a window that never opened would skip the expectations inside the callback
  // unnoticed.
  EXPECT_TRUE(play.seen);
  EXPECT_EQ(play.resultCode & 0xF0FF, 0x1004);
}
