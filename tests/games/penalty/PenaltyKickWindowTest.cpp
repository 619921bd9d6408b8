// The penalty kick's window driven with keys on the offscreen platform; the
// timer's ticks are run by the test.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "games/GameResults.h"
#include "games/hub/GameHubWindow.h"
#include "games/hub/GameResultWindow.h"
#include "games/hub/HubGameTestSupport.h"
#include "games/hub/HubTestSupport.h"
#include "games/penalty/PenaltyKickWindow.h"

using namespace pm::games;
using pm::games::test::HubPlay;
using pm::games::test::PlayOnceThroughTheHub;
using pm::games::test::RecordingHost;
using pm::games::test::WhenReady;

namespace {
// Holds a hub set to kind 1 with a fixed seed, and collects the headline of each result window it
// closes. A test can so check both what the window said and how often it came up.
struct PKFixture {
  RecordingHost host;
  SeededGenerators generators{21};
  GameHubWindow hub{host, generators};
  std::vector<std::string> headlines;

  PKFixture() {
    hub.Hub.ResetForShowing();
    hub.Hub.CurrentKind = 1;
    hub.Hub.MatchLabel = "リーグ戦";
  }
  // Closes the result window once it shows.
  void CloseResultWindow() {
    GameResultWindow& win = hub.ResultWindow();
    WhenReady(
        &win, [&win] { return win.isVisible(); },
        [this, &win] {
          // Read while the window is still up, since the click below closes it.
          headlines.push_back(win.Headline);
          QTest::mouseClick(win.btClose, Qt::LeftButton);
        });
  }
};
}  // namespace

TEST(PenaltyKickWindow, AGamePlayedWithKeysIsReportedAndRecorded) {
  PKFixture f;
  PenaltyKickWindow pk(f.hub, PKOptions{});
  int setUps = 0;
  // The window has its own handler on onSetUp, so the counter wraps it and calls it first;
  // replacing it outright would cut the window off from the set-ups. The wrapping is done before
  // show(), which already sets up the first kick, as the count of 1 shows.
  auto previous = pk.Model().onSetUp;
  pk.Model().onSetUp = [&] {
    previous();
    ++setUps;
  };
  pk.show();
  ASSERT_EQ(setUps, 1);
  f.CloseResultWindow();
  int handled = 0;
  for (int t = 0; t < 20000 && pk.isVisible(); ++t) {
    // True once per set-up, so the two keys are sent a single time for each kick and the other
    // ticks just let it run.
    if (setUps > handled) {
      handled = setUps;
      // The first key after a set-up is dropped; the second one chooses.
      QTest::keyClick(&pk, Qt::Key_3);
      EXPECT_FALSE(pk.Model().ManualThisKick);
      QTest::keyClick(&pk, Qt::Key_2);
      EXPECT_TRUE(pk.Model().ManualThisKick);
      // Key 2 stands for direction 0, the middle of -1, 0 and 1. On an own kick (side 0) it sets
      // where the ball goes, on the opponent's kick where the keeper dives.
      EXPECT_EQ(pk.Model().KickingSide == 0 ? pk.Model().KickDir : pk.Model().KeeperDir, 0);
    }
    pk.Tick();
  }
  EXPECT_FALSE(pk.isVisible());
  const int code = f.hub.Hub.ResultCode;
  // Every kick had a choice, so the code carries no not-manual flag; one kick left without a
  // choice would give 0x2801 or 0x1801.
  EXPECT_TRUE(code == 0x2001 || code == 0x1001) << std::hex << code;
  EXPECT_EQ(pk.result(), code == 0x2001 ? kModalYes : kModalNo);
  ASSERT_EQ(f.host.records.results.size(), 1u);
  EXPECT_EQ(f.host.records.results[0].digits.size(), 80u);
  EXPECT_EQ(f.headlines.size(), 1u);
  // The sounds of a game: the opening, kicks, catches, cheers.
  std::set<std::string> heard;
  for (auto& r : f.host.sounds.requests) heard.insert(r.name);
  EXPECT_TRUE(heard.count("OPENING"));
  EXPECT_TRUE(heard.count("KICK"));
  EXPECT_TRUE(heard.count("TACKLE"));
}

TEST(PenaltyKickWindow, ClosingEarlyIsALoss) {
  PKFixture f;
  PenaltyKickWindow pk(f.hub, PKOptions{});
  pk.show();
  pk.RunTicks(80);
  f.CloseResultWindow();
  pk.close();
  // No direction was chosen in these ticks, so the not-manual flag may be set; the mask takes it
  // out, and 0x1801 counts as 0x1001.
  EXPECT_EQ(f.hub.Hub.ResultCode & 0xF0FF, 0x1001);
  EXPECT_EQ(f.headlines, std::vector<std::string>{"負けました..."});
}

TEST(PenaltyKickWindow, OneKickModeRefusesTheCloseBox) {
  PKFixture f;
  PKOptions o;
  o.oneKick = true;
  o.kickingSide = o.yesSide = 0;
  PenaltyKickWindow pk(f.hub, o);
  pk.setWindowTitle("ＰＫ");
  pk.show();
  // The close is refused and the window stays up, so only the ticks below can bring the kick to
  // its end.
  pk.close();
  EXPECT_TRUE(pk.isVisible());
  for (int t = 0; t < 500 && pk.isVisible(); ++t) pk.Tick();
  EXPECT_FALSE(pk.isVisible());
  EXPECT_TRUE(f.host.records.results.empty()) << "no report in one-kick mode";
  // The seed settles whether the kick scores, so both outcomes are allowed: Decision 2 has to
  // answer Yes, anything else No.
  EXPECT_EQ(pk.result(), pk.Model().score.Decision == 2 ? kModalYes : kModalNo);
}

TEST(PenaltyKickWindow, PauseAndTheChoiceFrameKeys) {
  PKFixture f;
  PenaltyKickWindow pk(f.hub, PKOptions{});
  pk.setWindowTitle("リーグ戦 ＰＫ対決");
  pk.show();
  pk.Tick();
  // Esc works as a switch: the first press stops the timer and adds the mark to the caption, the
  // second has to restore the very same caption and start the timer again.
  QTest::keyClick(&pk, Qt::Key_Escape);
  EXPECT_EQ(pk.windowTitle(), "リーグ戦 ＰＫ対決  ※Pause※");
  EXPECT_FALSE(pk.tickTimer->isActive());
  QTest::keyClick(&pk, Qt::Key_Escape);
  EXPECT_EQ(pk.windowTitle(), "リーグ戦 ＰＫ対決");
  EXPECT_TRUE(pk.tickTimer->isActive());
  // Compared with the state before the key, so the test doesn't depend on how the box starts out.
  const bool before = pk.showChoiceBox->isChecked();
  QTest::keyClick(&pk, Qt::Key_F2);
  EXPECT_NE(pk.showChoiceBox->isChecked(), before);
  QTest::keyClick(&pk, Qt::Key_F5, Qt::ShiftModifier);
  EXPECT_EQ(f.host.volumeKeys, 1);
  QTest::keyClick(&pk, Qt::Key_F1);
  EXPECT_EQ(f.host.helps, 1);
  f.CloseResultWindow();
  pk.close();
}

TEST(PenaltyKickWindow, TheHubPlaysItAsGameOne) {
  RegisterPenaltyKick();
  RecordingHost host;
  const HubPlay play = PlayOnceThroughTheHub<PenaltyKickWindow>(
      host, 1, [](PenaltyKickWindow& g) { EXPECT_EQ(g.windowTitle(), "トーナメント戦 ＰＫ対決"); });
  // Leave at once: a loss, reported and recorded.
  EXPECT_EQ(play.resultCode, 0x1001);
  EXPECT_EQ(host.records.results.size(), 1u);
}

TEST(PenaltyKickWindow, OneKickForSoccer) {
  PKFixture f;
  f.hub.Hub.MyPicturePath.clear();
  OneKickResult r;
  bool ticked = false;
  // PlayOneKick makes its own window and returns only when the kick is over, so the steps that
  // play it are armed beforehand. They look the window up among the top-level widgets because the
  // test holds no reference to it.
  WhenReady(
      &f.hub,
      [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* pk = qobject_cast<PenaltyKickWindow*>(w); pk && pk->isVisible()) return true;
        return false;
      },
      [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* pk = qobject_cast<PenaltyKickWindow*>(w); pk && pk->isVisible()) {
            EXPECT_EQ(pk->windowTitle(), "ＰＫ");
            // The orders hold the 4 and the 2 given to PlayOneKick below, one kicker for each
            // side.
            EXPECT_EQ(pk->Model().Order[0], std::vector<int>{4});
            EXPECT_EQ(pk->Model().Order[1], std::vector<int>{2});
            // The player dives where the kick was drawn to go.
            QTest::keyClick(pk, Qt::Key_1);  // dropped: pending at the set-up
            // Goes straight to the model, past the key handling that drops the first key. KickDir
            // is still the drawn direction here, so the dive equals AimedDir, which is checked
            // after the return.
            pk->Model().ChooseDirection(pk->Model().KickDir);
            for (int t = 0; t < 500 && pk->isVisible(); ++t) pk->Tick();
            ticked = true;
          }
      });
  r = PlayOneKick(f.hub, 1, 4, 2, 30);
  // Without this check the test couldn't tell a kick played by the steps above from one that ended
  // without them.
  EXPECT_TRUE(ticked);
  EXPECT_EQ(r.KeeperDir, r.AimedDir);
  // Saved unless the ball slipped off the keeper's hands.
  EXPECT_EQ(r.yes, r.KickDir != r.KeeperDir);
  EXPECT_TRUE(f.host.records.results.empty());
}
