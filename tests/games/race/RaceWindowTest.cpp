// The foot race's window on the offscreen platform: the frame's option lock,
// the open list, the pause, early closes, picks by click and the hub's
// button. The timer's ticks are run by the test.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "foundation/platform/Messages.h"
#include "games/GamePictures.h"
#include "games/GameResults.h"
#include "games/hub/GameHubWindow.h"
#include "games/hub/GameResultWindow.h"
#include "games/hub/HubGameTestSupport.h"
#include "games/hub/HubTestSupport.h"
#include "games/race/RaceWindow.h"

using namespace pm::games;
using pm::games::test::HubPlay;
using pm::games::test::PlayOnceThroughTheHub;
using pm::games::test::RecordingHost;
using pm::games::test::WhenReady;

namespace {
// Holds a hub set to kind 3 with a fixed seed and keeps the headlines of the result windows it
// closes. Closing a race brings up such a window, so the tests arm CloseResultWindow before
// run.close().
struct RunFixture {
  RecordingHost host;
  SeededGenerators generators{5};
  GameHubWindow hub{host, generators};
  std::vector<std::string> headlines;

  RunFixture() {
    hub.Hub.ResetForShowing();
    hub.Hub.CurrentKind = 3;
    hub.Hub.MatchLabel = "リーグ戦";
  }
  void CloseResultWindow() {
    GameResultWindow& win = hub.ResultWindow();
    WhenReady(
        &win, [&win] { return win.isVisible(); },
        [this, &win] {
          headlines.push_back(win.Headline);
          QTest::mouseClick(win.btClose, Qt::LeftButton);
        });
  }
};

// Ticks until the model leaves the opening, 200 times at most. An open option list holds the
// opening, so with the list open this returns with the opening still going on and reports nothing.
void EndOpening(RaceWindow& run) {
  for (int t = 0; t < 200 && run.Model().Opening(); ++t) run.Tick();
}
}  // namespace

TEST(RaceWindow, TheLapsChangeOnlyInTheOpening) {
  RunFixture f;
  pm::MessageTestHook boxes;
  RaceWindow run(f.hub);
  run.setWindowTitle("リーグ戦 かけっこ対決");
  run.show();
  EXPECT_EQ(run.size(), QSize(700, 489));
  // In the opening the list sets the laps.
  run.cobRun->setCurrentIndex(3);
  // Sent by hand because setCurrentIndex doesn't emit activated. Index 3 stands for five laps.
  emit run.cobRun->activated(3);
  EXPECT_EQ(run.Model().Laps, 5);
  EXPECT_EQ(f.hub.Hub.OptionIndex, 3);
  EndOpening(run);
  run.cobRun->setCurrentIndex(5);
  emit run.cobRun->activated(5);
  // Index 5 would mean ten laps. The refusal has to put the list back to 3 as well as keep the
  // laps, or the frame would show a distance that isn't being run.
  EXPECT_EQ(run.cobRun->currentIndex(), 3);
  EXPECT_EQ(run.Model().Laps, 5);
  ASSERT_EQ(boxes.records().size(), 1u);
  EXPECT_EQ(boxes.records()[0].text, "走る距離を変更できるのは，オープニングのときだけです。");
  EXPECT_EQ(boxes.records()[0].beep, pm::Beep::Information);
  f.CloseResultWindow();
  run.close();
}

TEST(RaceWindow, TheOpenListKeepsTheOpeningGoing) {
  RunFixture f;
  RaceWindow run(f.hub);
  run.show();
  QTest::keyClick(&run, Qt::Key_F2);
  ASSERT_TRUE(run.OptionListOpen());
  // The opening's own time runs out within these ticks: a single tick after hidePopup ends it, so
  // only the open list was holding it.
  for (int t = 0; t < 120; ++t) run.Tick();
  EXPECT_TRUE(run.Model().Opening());
  // The arrows wrap round the open list.
  QWidget* view = run.cobRun->view();
  // Rows run from 0 to 5, so Down on the last row has to land on 0 and Up from there on 5 again.
  run.cobRun->view()->setCurrentIndex(run.cobRun->model()->index(5, 0));
  QTest::keyClick(view, Qt::Key_Down);
  EXPECT_EQ(run.cobRun->view()->currentIndex().row(), 0);
  QTest::keyClick(view, Qt::Key_Up);
  EXPECT_EQ(run.cobRun->view()->currentIndex().row(), 5);
  run.cobRun->hidePopup();
  run.Tick();
  EXPECT_FALSE(run.Model().Opening());
  f.CloseResultWindow();
  run.close();
}

TEST(RaceWindow, EscPausesWithTheCaptionAndTheKeysGoToTheHub) {
  RunFixture f;
  RaceWindow run(f.hub);
  run.setWindowTitle("リーグ戦 かけっこ対決");
  run.show();
  QTest::keyClick(&run, Qt::Key_Escape);
  EXPECT_EQ(run.windowTitle(), "リーグ戦 かけっこ対決  ※Pause※");
  EXPECT_FALSE(run.tickTimer->isActive());
  QTest::keyClick(&run, Qt::Key_Escape);
  EXPECT_EQ(run.windowTitle(), "リーグ戦 かけっこ対決");
  EXPECT_TRUE(run.tickTimer->isActive());
  QTest::keyClick(&run, Qt::Key_F1);
  EXPECT_EQ(f.host.helps, 1);
  QTest::keyClick(&run, Qt::Key_F6, Qt::ShiftModifier);
  EXPECT_EQ(f.host.volumeKeys, 1);
  // Without Shift the key isn't passed on as a volume key, so the count stays at 1.
  QTest::keyClick(&run, Qt::Key_F6);
  EXPECT_EQ(f.host.volumeKeys, 1);
  f.CloseResultWindow();
  run.close();
}

TEST(RaceWindow, PicksByClickAndKey) {
  RunFixture f;
  RaceWindow run(f.hub);
  run.show();
  EndOpening(run);
  // Each marker has two boxes in a row, so marker 2 starts at index 4 and its sign "2" is index 5.
  // That sign is stored as choice 1.
  const RaceBox b = run.Model().Boxes[2 * 2 + 1];
  QTest::mouseClick(run.scenePanel, Qt::LeftButton, {}, QPoint(b.left + 3, b.top + 3));
  EXPECT_EQ(run.Model().Choices[2], 1);
  // Box 6 is sign "1" of marker 3; the marker is still free, so only the button can be the reason
  // that nothing is picked.
  QTest::mouseClick(run.scenePanel, Qt::RightButton, {},
                    QPoint(run.Model().Boxes[6].left + 3, run.Model().Boxes[6].top + 3));
  EXPECT_EQ(run.Model().Choices[3], kNoChoice);
  // The keys keep their own place in the lap: the mouse pick on marker 2 didn't move it, so this
  // key takes marker 0 and the next one marker 1.
  QTest::keyClick(&run, Qt::Key_1);
  EXPECT_EQ(run.Model().Choices[0], 0);
  QTest::keyClick(run.cobRun, Qt::Key_2);  // the window sees the keys first
  EXPECT_EQ(run.Model().Choices[1], 1);
  f.CloseResultWindow();
  run.close();
}

TEST(RaceWindow, ClosingDuringTheRaceIsALoss) {
  RunFixture f;
  RaceWindow run(f.hub);
  run.setWindowTitle("リーグ戦 かけっこ対決");
  run.show();
  EndOpening(run);
  // Enough to get past the countdown, ticks 0 to 20, so the close falls in the running race.
  for (int t = 0; t < 60; ++t) run.Tick();
  f.CloseResultWindow();
  run.close();
  EXPECT_EQ(f.hub.Hub.ResultCode & 0xF0FF, 0x1003);
  EXPECT_EQ(run.result(), kQuickModalNo);
  EXPECT_EQ(f.headlines, std::vector<std::string>{"負けました..."});
  ASSERT_EQ(f.host.records.results.size(), 1u);
  // Field 5 is the perfect flag, which is cleared as long as the player hasn't done all the laps.
  EXPECT_EQ(DigitsFieldValue(f.host.records.results[0].digits, 5), 0) << "unfinished: not perfect";
}

TEST(RaceWindow, ClosingDuringAWonCelebrationIsAWin) {
  RunFixture f;
  RaceWindow run(f.hub);
  run.show();
  EndOpening(run);
  for (int t = 0; t < 22; ++t) run.Tick();
  // Both runners just before the line on the last lap, the player ahead.
  FootRace& m = run.Model();
  // One lap makes the current lap the last. Stretch 15 has no marker left to pass, and waypoint 9
  // wraps round to 0, the finish point, so reaching it ends the race.
  m.Laps = 1;
  for (int side = 0; side < 2; ++side) {
    RaceRunner& r = m.Runner(side);
    r.Segment = 15;
    r.NextWaypoint = 9;
    r.Y = r.Waypoints[0].y;
    r.DashPattern[15] = 0;
    r.FallTicks = 0;
  }
  // At the plain speed of 4 the player is on the finish point after one step, with the opponent
  // still 26 pixels away. Two runners finishing in the same step within four pixels would go to
  // the photo finish instead and leave Result open.
  m.Own.X = m.Own.Waypoints[0].x - 4;
  m.Opp.X = m.Opp.Waypoints[0].x - 30;
  for (int t = 0; t < 4 && m.FinishCount < 0; ++t) run.Tick();
  ASSERT_EQ(m.Result, 0);
  // The tick that settles the race also gives the interval for the celebration, and the window has
  // to pass it on to its timer.
  EXPECT_EQ(run.tickTimer->interval(), 120);
  run.Tick();
  f.CloseResultWindow();
  run.close();
  EXPECT_EQ(f.hub.Hub.ResultCode & 0xF0FF, 0x2003);
  EXPECT_EQ(run.result(), kQuickModalYes);
}

TEST(RaceWindow, ThePhotoFinishShowsItsPicture) {
  RunFixture f;
  RaceWindow run(f.hub);
  run.show();
  EndOpening(run);
  for (int t = 0; t < 22; ++t) run.Tick();
  FootRace& m = run.Model();
  // The photo finish takes 36 ticks counted from 0, so at 35 the next tick is its last: it draws
  // the winner and sets the count to -999.
  m.PhotoCount = 35;
  m.Own.LapsDone = m.Opp.LapsDone = m.Laps;
  run.Tick();
  ASSERT_EQ(m.PhotoCount, -999);
  // Which picture is due depends on the draw; Result 1 means that the player lost.
  const QImage photo =
      m.Result == 1 ? GamePictureOrResource("ASIMOTOBBMP") : GamePictureOrResource("ASIMOTOABMP");
  const QImage shown = run.Scene().copy(288, 195, photo.width(), photo.height());
  // Both are brought to one format, so that only the pixels can make them differ.
  EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), photo.convertToFormat(QImage::Format_RGB32));
  f.CloseResultWindow();
  run.close();
}

TEST(RaceWindow, TheHubPlaysItAsGameThree) {
  RegisterFootRace();
  RecordingHost host;
  const HubPlay play = PlayOnceThroughTheHub<RaceWindow>(host, 3, [](RaceWindow& g) {
    EXPECT_EQ(g.windowTitle(), "トーナメント戦 かけっこ対決");
    EXPECT_EQ(g.cobRun->currentIndex(), 1);
  });
  EXPECT_TRUE(play.seen);
  // Compared without the mask of the other tests, so the second hex digit counts here too.
  EXPECT_EQ(play.resultCode, 0x1103);
}
