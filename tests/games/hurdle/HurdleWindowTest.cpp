// The hurdle race's window on the offscreen platform.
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
#include "games/hurdle/HurdleWindow.h"

using namespace pm::games;
using pm::games::test::HubPlay;
using pm::games::test::PlayOnceThroughTheHub;
using pm::games::test::RecordingHost;
using pm::games::test::WhenReady;

namespace {
struct HurWindowFixture {
  RecordingHost host;
  SeededGenerators generators{4};
  GameHubWindow hub{host, generators};

  HurWindowFixture() {
    // The window is opened here without the hub's own start of a game, so the kind and the label
    // are set by hand. The reset comes first so that it cannot undo them.
    hub.Hub.ResetForShowing();
    hub.Hub.CurrentKind = 6;
    hub.Hub.MatchLabel = "リーグ戦";
  }
  // Call this before the step that ends the race: the report holds up that step until it is
  // closed, so the click must already be waiting.
  void CloseResultWindow() {
    GameResultWindow& win = hub.ResultWindow();
    WhenReady(
        &win, [&win] { return win.isVisible(); }, [&win] { QTest::mouseClick(win.btClose, Qt::LeftButton); });
  }
};
}  // namespace

TEST(HurdleWindow, TheHurdleCountIsLockedAndEnterJumps) {
  HurWindowFixture f;
  pm::MessageTestHook boxes;
  HurdleWindow w(f.hub);
  w.show();
  EXPECT_EQ(w.size(), QSize(640, 419));
  w.cobHurMax->setCurrentIndex(0);
  // Setting the index from code does not emit activated, which Qt sends only for a user's choice,
  // so it is emitted by hand.
  emit w.cobHurMax->activated(0);
  EXPECT_EQ(w.Model().HurdleCount, 6);
  // A jump in the opening is taken against the first hurdle.
  QTest::keyClick(&w, Qt::Key_Return);
  EXPECT_EQ(w.Model().Ring[0].state[0], kHurdleGood);
  for (int t = 0; t < 200 && w.Model().Opening(); ++t) w.Tick();
  w.cobHurMax->setCurrentIndex(2);
  emit w.cobHurMax->activated(2);
  // The refused choice is also taken back in the box, which shows the first entry again to match
  // the 6 hurdles in play.
  EXPECT_EQ(w.cobHurMax->currentIndex(), 0);
  EXPECT_EQ(w.Model().HurdleCount, 6);
  ASSERT_EQ(boxes.records().size(), 1u);
  EXPECT_EQ(boxes.records()[0].text, "ハードル数を変更できるのは，オープニングのときだけです。");
  QTest::keyClick(&w, Qt::Key_F3);
  EXPECT_TRUE(w.cbAuto->isChecked());
  EXPECT_EQ(f.hub.Hub.ManualPlay, 0);
  f.CloseResultWindow();
  w.close();
  // The mask leaves out the four bits that carry the hurdle option, so only the outcome and the
  // game number 6 are compared.
  EXPECT_EQ(f.hub.Hub.ResultCode & 0xF0FF, 0x1006);
  EXPECT_EQ(w.result(), kQuickModalNo);
  ASSERT_EQ(f.host.records.results.size(), 1u);
  EXPECT_EQ(DigitsFieldValue(f.host.records.results[0].digits, 4), 1) << "the hurdle faced is counted";
}

TEST(HurdleWindow, AnAutomaticRaceRunsToItsReport) {
  HurWindowFixture f;
  HurdleWindow w(f.hub);
  w.cbAuto->setChecked(true);
  w.show();
  f.CloseResultWindow();
  // The race is ticked directly instead of waiting for real time, and the limit ends the loop if
  // the window never closes.
  for (int t = 0; t < 20000 && w.isVisible(); ++t) w.Tick();
  EXPECT_FALSE(w.isVisible());
  ASSERT_EQ(f.host.records.results.size(), 1u);
  EXPECT_EQ(DigitsFieldValue(f.host.records.results[0].digits, 4), 10);
  EXPECT_TRUE(f.hub.Hub.ResultCode & kResultNotManual);
}

TEST(HurdleWindow, TheHubPlaysItAsGameSix) {
  // The game has to be registered before the hub can start it. PlayOnceThroughTheHub takes the
  // registration away again at its end.
  RegisterHurdleRace();
  RecordingHost host;
  const HubPlay play = PlayOnceThroughTheHub<HurdleWindow>(host, 6, [](HurdleWindow& g) {
    EXPECT_EQ(g.windowTitle(), "トーナメント戦 ハードル対決");
    EXPECT_EQ(g.cobHurMax->currentIndex(), 2);
  });
  EXPECT_TRUE(play.seen);
  EXPECT_EQ(play.resultCode & 0xF0FF, 0x1006);
}
