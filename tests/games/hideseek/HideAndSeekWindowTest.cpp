// Hide and seek's scene and window on the offscreen platform: covers in
// front of and behind a giant, the invisible hider, the missing seeker sheet,
// keys and clicks, early closes and the hub's button.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "games/GameResults.h"
#include "games/hideseek/HideAndSeekWindow.h"
#include "games/hideseek/KakurePictures.h"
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
// hub is built from host and generators, so both stay declared above it: members are initialised
// in declaration order and destroyed in reverse.
struct HideAndSeekWindowFixture {
  RecordingHost host;
  SeededGenerators generators{8};
  GameHubWindow hub{host, generators};
  QTemporaryDir folder;
  std::vector<std::string> headlines;

  // Passing false leaves the temporary folder empty and the hub's picture paths unset, which is
  // how a test plays without the sheets.
  explicit HideAndSeekWindowFixture(bool pictures = true) {
    hub.Hub.ResetForShowing();
    hub.Hub.CurrentKind = 2;
    hub.Hub.MatchLabel = "リーグ戦";
    if (pictures) {
      WriteHideAndSeekPictures(folder.path());
      // The slash belongs to the folder string, because file names are appended to it by plain
      // concatenation.
      hub.Hub.GamePictureFolder = folder.path().toStdString() + "/";
      hub.Hub.SamplePicturePath = hub.Hub.GamePictureFolder + "ゲームの選手画像/サンプル選手画像03.bmp";
    }
  }
  // Arms the click rather than making it: WhenReady runs the lambda once the result window is
  // visible. Call it before the w.close() or the tick that ends the game, since that is what
  // brings the result window up. The lambda keeps `this`, so the fixture has to outlive it.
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

// The limit of 100 ticks keeps an opening that does not end from hanging the test.
void EndOpening(HideAndSeekWindow& w) {
  for (int t = 0; t < 100 && w.Model().Opening; ++t) w.Tick();
}

// QRect's right() and bottom() are the last pixels inside, hence <=: QRect(20, 405, 70, 60) is
// read over x 20 to 89 and y 405 to 464. The mask drops the alpha byte of both colours.
bool AllOf(const QImage& scene, QRect r, QRgb colour) {
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if ((scene.pixel(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF)) return false;
  return true;
}
}  // namespace

TEST(HideAndSeekScene, AGiantStandsInFrontOfUpperCoversUntilItTurnsOff) {
  HideAndSeekWindowFixture f;
  HideAndSeekWindow w(f.hub);
  w.show();
  EndOpening(w);
  HideAndSeek& m = w.Model();
  HideAndSeekActor& giant = m.Actors[0];
  giant.Marks = kMarkGiant;
  giant.Place = 5;
  // On the path between places 5 and 6 (upper) and 1 and 2 (lower).
  giant.X = 360;
  giant.Y = 230;
  giant.Arrived = false;
  // A waypoint ahead means the giant is still walking the path; -1 means it has left it for its
  // place.
  giant.NextWaypoint = 3;
  m.SceneStep();
  // Its 110 x 110 sprite at (340, 190) meets the upper covers 5 and 6.
  EXPECT_EQ(m.Scene.coversBehind, (std::vector<int>{5, 6}));
  // Turned off to place 5: only the covers numbered above it stay behind.
  giant.NextWaypoint = -1;
  // Cover 5 drops out because 5 is not above the giant's Place of 5, while 6 is.
  m.SceneStep();
  EXPECT_EQ(m.Scene.coversBehind, (std::vector<int>{6}));
  // Lower covers are never behind it, even where it overlaps them.
  giant.Y = 300;
  giant.NextWaypoint = 2;
  m.SceneStep();
  for (int p : m.Scene.coversBehind) EXPECT_GE(p, 4);
  f.CloseResultWindow();
  w.close();
}

TEST(HideAndSeekScene, AnInvisibleHiderIsNotPaintedUnlessABirdMarkedIt) {
  HideAndSeekWindowFixture f;
  HideAndSeekWindow w(f.hub);
  w.show();
  EndOpening(w);
  HideAndSeek& m = w.Model();
  HideAndSeekActor& own = m.Actors[0];
  own.X = 20;
  own.Y = 400;
  own.Dir = 1;
  own.Arrived = false;
  const QRect spot(20, 405, 70, 60);
  const QRgb field = qRgb(0x66, 0xEE, 0x66);
  // The casts give the single marks the same type as the or-ed pair, since an initializer list
  // needs one element type.
  for (const auto& [marks, painted] :
       {std::pair{int(kMarkInvisible), false}, std::pair{int(kMarkPlain), true},
        std::pair{kMarkInvisible | kMarkBird, true}}) {
    own.Marks = marks;
    for (const bool arrived : {false, true}) {
      own.Arrived = arrived;
      // Changed marks reach the picture in two steps: SceneStep updates the model's scene, then
      // Repaint draws it into the image that w.Scene() returns.
      m.SceneStep();
      w.Repaint();
      EXPECT_EQ(!AllOf(w.Scene(), spot, field), painted) << std::hex << marks << " arrived " << arrived;
    }
  }
  f.CloseResultWindow();
  w.close();
}

TEST(HideAndSeekWindow, AMissingSeekerSheetStillPlays) {
  HideAndSeekWindowFixture f(false);
  HideAndSeekWindow w(f.hub);
  w.setWindowTitle("リーグ戦 かくれんぼ対決");
  w.show();
  EXPECT_EQ(w.size(), QSize(737, 491));
  EXPECT_FALSE(w.SeekerShown());
  EXPECT_FALSE(w.BirdsShown());
  // Armed ahead of the loop because the game ends, and shows its result, inside one of the ticks.
  f.CloseResultWindow();
  for (int t = 0; t < 20000 && w.isVisible(); ++t) w.Tick();
  EXPECT_FALSE(w.isVisible());
  const int code = f.hub.Hub.ResultCode;
  // The mask leaves out the digit holding the not-manual bit 0x0800: a win of 0x2802 compares as
  // 0x2002, a loss of 0x1802 as 0x1002.
  EXPECT_TRUE((code & 0xF0FF) == 0x2002 || (code & 0xF0FF) == 0x1002) << std::hex << code;
  EXPECT_TRUE(code & kResultNotManual) << "nobody chose a place";
  ASSERT_EQ(f.host.records.results.size(), 1u);
  // Ten fields of eight digits.
  EXPECT_EQ(f.host.records.results[0].digits.size(), 80u);
}

TEST(HideAndSeekWindow, KeysAndClicksChooseThePlace) {
  HideAndSeekWindowFixture f;
  HideAndSeekWindow w(f.hub);
  w.setWindowTitle("リーグ戦 かくれんぼ対決");
  w.show();
  EXPECT_TRUE(w.SeekerShown());
  EXPECT_TRUE(w.BirdsShown());
  EndOpening(w);
  ASSERT_TRUE(w.Model().Choosing());
  QTest::keyClick(&w, Qt::Key_F5);  // alone: nothing
  EXPECT_TRUE(w.Model().Choosing());
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_EQ(w.windowTitle(), "リーグ戦 かくれんぼ対決  ※Pause※");
  QTest::keyClick(&w, Qt::Key_Escape);
  // Digit keys count from 1 and places from 0, so key 7 picks place 6.
  QTest::keyClick(&w, Qt::Key_7);
  EXPECT_EQ(w.Model().Actors[0].Place, 6);
  EXPECT_TRUE(w.Model().ManualThisRound);
  EXPECT_FALSE(w.Model().Choosing());
  f.CloseResultWindow();
  w.close();
  EXPECT_EQ(f.hub.Hub.ResultCode & 0xF0FF, 0x1002) << "leaving early loses";
  EXPECT_EQ(w.result(), kQuickModalNo);
}

TEST(HideAndSeekWindow, AClickOnAnOpenCoverPicksIt) {
  HideAndSeekWindowFixture f;
  HideAndSeekWindow w(f.hub);
  w.show();
  EndOpening(w);
  // The cover's rectangle is used directly as panel coordinates; 5 pixels in from its corner is
  // inside the cover.
  const HideAndSeekRect c = HideAndSeekCover(1);
  QTest::mouseClick(w.scenePanel, Qt::LeftButton, {}, QPoint(c.left + 5, c.top + 5));
  EXPECT_EQ(w.Model().Actors[0].Place, 1);
  EXPECT_TRUE(w.Model().ManualThisRound);
  f.CloseResultWindow();
  w.close();
}

TEST(HideAndSeekWindow, TheHubPlaysItAsGameTwo) {
  // The hub starts a game through the routine registered for its kind, so this has to come before
  // the hub plays kind 2.
  RegisterHideAndSeek();
  RecordingHost host;
  const HubPlay play = PlayOnceThroughTheHub<HideAndSeekWindow>(
      host, 2, [](HideAndSeekWindow& g) { EXPECT_EQ(g.windowTitle(), "トーナメント戦 かくれんぼ対決"); });
  EXPECT_TRUE(play.seen);
  EXPECT_EQ(play.resultCode, 0x1002);
}
