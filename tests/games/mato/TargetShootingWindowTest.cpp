// The target kick's window on the offscreen platform.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "foundation/platform/Messages.h"
#include "games/GameResults.h"
#include "games/hub/GameHubWindow.h"
#include "games/hub/GameResultWindow.h"
#include "games/hub/HubGameTestSupport.h"
#include "games/hub/HubTestSupport.h"
#include "games/mato/TargetShootingWindow.h"

using namespace pm::games;
using pm::games::test::HubPlay;
using pm::games::test::PlayOnceThroughTheHub;
using pm::games::test::RecordingHost;
using pm::games::test::WhenReady;

namespace {
// Puts the hub in the state the window is built on: kind 5 and a match label. The generators start
// from a fixed seed, so a test's draws repeat. host and generators stand ahead of hub because
// members are built in that order and hub takes both.
struct TargetKickWindowFixture {
  RecordingHost host;
  SeededGenerators generators{9};
  GameHubWindow hub{host, generators};

  TargetKickWindowFixture() {
    hub.Hub.ResetForShowing();
    hub.Hub.CurrentKind = 5;
    hub.Hub.MatchLabel = "リーグ戦";
  }
  // Has to be armed before the step that ends the game: the result window isn't up yet at that
  // point, and the click follows once it is visible.
  void CloseResultWindow() {
    GameResultWindow& win = hub.ResultWindow();
    WhenReady(
        &win, [&win] { return win.isVisible(); }, [&win] { QTest::mouseClick(win.btClose, Qt::LeftButton); });
  }
};
}  // namespace

TEST(TargetShootingWindow, TheWinningScoreIsLockedAndTheClickKicks) {
  TargetKickWindowFixture f;
  pm::MessageTestHook boxes;
  TargetShootingWindow w(f.hub);
  w.show();
  EXPECT_EQ(w.size(), QSize(630, 647));
  w.cobWinPoint->setCurrentIndex(2);
  // setCurrentIndex alone doesn't send activated, which Qt keeps for a user's choice, so the test
  // emits it.
  emit w.cobWinPoint->activated(2);
  EXPECT_EQ(w.Model().WinScore, 30);
  QTest::mouseClick(w.scenePanel, Qt::LeftButton, {}, QPoint(100, 300));
  EXPECT_EQ(w.Model().Ball(0, 0).State, kBallFlying) << "a kick in the opening is taken";
  for (int t = 0; t < 200 && w.Model().Opening(); ++t) w.Tick();
  w.cobWinPoint->setCurrentIndex(0);
  emit w.cobWinPoint->activated(0);
  EXPECT_EQ(w.cobWinPoint->currentIndex(), 2);
  ASSERT_EQ(boxes.records().size(), 1u);
  EXPECT_EQ(boxes.records()[0].text, "決勝点を変更できるのは，オープニングのときだけです。");
  f.CloseResultWindow();
  w.close();
  // The mask drops the second hex digit, where the not-manual flag lies: 0x1805 would also pass as
  // 0x1005.
  EXPECT_EQ(f.hub.Hub.ResultCode & 0xF0FF, 0x1005);
  EXPECT_EQ(w.result(), kQuickModalNo);
}

TEST(TargetShootingWindow, AnAutomaticGameRunsToItsReport) {
  TargetKickWindowFixture f;
  TargetShootingWindow w(f.hub);
  w.cbAuto->setChecked(true);
  w.show();
  f.CloseResultWindow();
  // The cap makes a game that never ends fail at the next check instead of hanging.
  for (int t = 0; t < 50000 && w.isVisible(); ++t) w.Tick();
  EXPECT_FALSE(w.isVisible());
  ASSERT_EQ(f.host.records.results.size(), 1u);
  EXPECT_EQ(f.host.records.results[0].digits.size(), 120u);
  EXPECT_TRUE(f.hub.Hub.ResultCode & kResultNotManual);
  // Either side may win under this seed, so the modal result is checked against the model.
  EXPECT_EQ(w.result(), w.Model().Won() ? kQuickModalYes : kQuickModalNo);
}

TEST(TargetShootingWindow, TheHubPlaysItAsGameFive) {
  RegisterTargetKick();
  RecordingHost host;
  const HubPlay play = PlayOnceThroughTheHub<TargetShootingWindow>(host, 5, [](TargetShootingWindow& g) {
    EXPECT_EQ(g.windowTitle(), "トーナメント戦 まと当て対決");
    EXPECT_EQ(g.cobWinPoint->currentIndex(), 0);
  });
  EXPECT_TRUE(play.seen);
  EXPECT_EQ(play.resultCode & 0xF0FF, 0x1005);
}
