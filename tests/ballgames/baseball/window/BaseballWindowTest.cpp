// The baseball window driven with keys and clicks on the offscreen
// platform; the ticks are run by the test.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ballgames/baseball/window/BaseballPanel.h"
#include "ballgames/baseball/window/BaseballPictures.h"
#include "ballgames/baseball/window/BaseballWindow.h"
#include "foundation/platform/Messages.h"
#include "games/GameResults.h"
#include "games/hub/GameHubWindow.h"
#include "games/hub/GameResultWindow.h"
#include "games/hub/HubTestSupport.h"

using namespace pm::baseball;
using pm::games::GameHubWindow;
using pm::games::GameResultWindow;
using pm::games::SeededGenerators;
using pm::games::test::RecordingHost;
using pm::games::test::WhenReady;

namespace {
// Game window tests share this set-up. The hub keeps hold of the host and the generators, so both
// are declared before it and outlive it. The fixed seed 5 gives the same draws on each run.
struct BaseBallFixture {
  RecordingHost host;
  SeededGenerators generators{5};
  GameHubWindow hub{host, generators};
  pm::MessageTestHook messages;
  int resultWindows = 0;
  std::function<void(GameResultWindow&)> inResultWindow;

  // Brings the hub to the state in which a game is opened. The kind and the label are set after
  // the reset, so they stand whatever the reset clears.
  BaseBallFixture() {
    hub.Hub.ResetForShowing();
    hub.Hub.CurrentKind = 7;
    hub.Hub.MatchLabel = "リーグ戦";
  }
  // Arms a waiting action, so it is called before the close or the routine that brings the result
  // window up. Once that window is visible the action counts it, runs inResultWindow while it is
  // still open, and then clicks its close button. Without it a test would be left with an open
  // result window and a count of 0.
  void CloseResultWindows() {
    GameResultWindow& win = hub.ResultWindow();
    WhenReady(
        &win, [&win] { return win.isVisible(); },
        [this, &win] {
          ++resultWindows;
          if (inResultWindow) inResultWindow(win);
          QTest::mouseClick(win.btClose, Qt::LeftButton);
        });
  }
  // The automatic box is set before the window is shown. The frame timer is stopped straight after
  // show, so from then on the game moves by the test's own RunTicks calls and not by elapsed time.
  std::unique_ptr<BaseballWindow> Shown(bool automatic = false) {
    auto w = std::make_unique<BaseballWindow>(hub);
    w->setWindowTitle("リーグ戦 野球対決");
    w->cbAuto->setChecked(automatic);
    w->show();
    w->frameTimer->stop();
    return w;
  }
};

// Steps one tick at a time and stops on the first tick after the opening. The limit of 200 turns
// an opening that never ends into a failure instead of a hang. The assertion leaves this helper
// only; the calling test goes on.
void PastOpening(BaseballWindow& w) {
  for (int i = 0; i < 200 && w.Game().opening; ++i) w.RunTicks(1);
  ASSERT_FALSE(w.Game().opening);
}
}  // namespace

// Averages are cut, not rounded: 2 of 3 gives .666. No at-bats gives .000 instead of a division by
// zero. A batter's text is five characters wide, with a leading space unless the average reaches
// 1.000.
TEST(BaseballPanel, AveragesAsTheyAreDrawn) {
  EXPECT_EQ(BatterAverageText(1, 20), " .050");
  EXPECT_EQ(BatterAverageText(3, 3), "1.000");
  EXPECT_EQ(BatterAverageText(0, 0), " .000");
  EXPECT_EQ(BatterAverageText(2, 3), " .666");
  EXPECT_EQ(BatterHitsText(2, 7), " 2/7");
  EXPECT_EQ(TeamAverageText(50), ".050");
  EXPECT_EQ(TeamAverageText(999), ".999");
  // The team text has no place for a whole number, so 1000 thousandths is drawn as .999.
  EXPECT_EQ(TeamAverageText(1000), ".999");
}

// The lines are built from a game alone, without a baseball window. The counts are put into the
// records by hand: 1 hit of 3 course attempts gives 33%, and the other team's 0 attempts must give
// 0%.
TEST(BaseballPanel, StatisticsLinesUseTheirFormats) {
  RecordingHost host;
  SeededGenerators generators{1};
  GameHubWindow hub{host, generators};
  pm::games::GameDraws& draws = hub.Draws();
  HubDraws d(draws);
  BaseballHost plain;
  BaseballGame g(d, hub.Hub, plain);
  g.records[0].average = 50;
  g.records[1].average = 333;
  g.records[0].walks = 3;
  g.records[0].intentionalWalks = 1;
  g.records[1].courseHits = 1;
  g.records[1].courseAttempts = 3;
  const std::vector<PanelLine> lines = StatisticsPanelLines(g, "01:05");
  // Returns the first line that begins with the given head. A missing line comes back as an empty
  // string, so it shows up as a failed comparison.
  const auto find = [&](const std::string& head) {
    for (const PanelLine& l : lines)
      if (l.text.rfind(head, 0) == 0) return l.text;
    return std::string();
  };
  EXPECT_EQ(find("打率"), "打率   .050 .333");
  EXPECT_EQ(find("ﾌｫｱﾎﾞｰﾙ"), "ﾌｫｱﾎﾞｰﾙ 3(1) 0(0) ");
  EXPECT_EQ(find("ｺｰｽ的中"), "ｺｰｽ的中   0%   33% ");
  EXPECT_EQ(find("01:05"), "01:05");
}

// The nine cells lie as on a numeric keypad: 7 at the top left, 5 in the middle, 1 at the bottom
// left, with centres 40 pixels apart. Cell 0 lies below them, and at the same height a point 40
// pixels further right already belongs to no cell.
TEST(BaseballPanel, CourseCellsShareOneTable) {
  EXPECT_EQ(CourseCellAt(645, 410), 7);
  EXPECT_EQ(CourseCellAt(725, 410), 9);
  EXPECT_EQ(CourseCellAt(685, 450), 5);
  EXPECT_EQ(CourseCellAt(645, 490), 1);
  EXPECT_EQ(CourseCellAt(700, 560), 0);
  EXPECT_EQ(CourseCellAt(740, 560), -1) << "the tag-up box";
  EXPECT_TRUE(kTagUpBox.contains(740, 560));
}

TEST(BaseballWindow, ClosingInTheOpeningIsALossWithTheFirstPlateAppearance) {
  BaseBallFixture f;
  auto w = f.Shown();
  ASSERT_TRUE(w->Game().opening);
  f.CloseResultWindows();
  // The game is still in its opening here, so closing has to finish the records by itself before
  // the result goes to the hub.
  w->close();
  EXPECT_EQ(f.resultWindows, 1);
  // Manual play, start item 2: 0x0200 + 0x1007.
  EXPECT_EQ(f.hub.Hub.ResultCode, 0x1207);
  EXPECT_EQ(w->result(), 7);
  EXPECT_GE(w->Game().records[0].plateAppearances, 1);
  EXPECT_EQ(w->Game().records[1].everyInning, 0);
  // The digits are 19 fields of eight characters each.
  EXPECT_EQ(f.hub.Hub.ResultDigits.size(), 19u * 8u);
}

// Innings count from 0, so the value 8 set by item 5 is the ninth. setCurrentIndex does not count
// as a user's choice in Qt, so the click handler is called by hand after it.
TEST(BaseballWindow, TheStartInningChangesOnlyInTheOpening) {
  BaseBallFixture f;
  auto w = f.Shown();
  w->cobInning->setCurrentIndex(5);
  w->cobInningClick(true);
  EXPECT_EQ(w->Game().inning, 8);
  EXPECT_EQ(f.hub.Hub.OptionIndex, 5);
  PastOpening(*w);
  // After the opening the handler must refuse: it shows the message, puts the box back to item 5
  // and leaves the inning alone.
  w->cobInning->setCurrentIndex(0);
  w->cobInningClick(true);
  EXPECT_TRUE(f.messages.saw("開始イニングを変更できるのは，オープニングのときだけです。"));
  EXPECT_EQ(w->cobInning->currentIndex(), 5);
  EXPECT_EQ(w->Game().inning, 8);
  f.CloseResultWindows();
  w->close();
}

// A choice is taken while pendingChoice is kUnsetCell and play is by hand. The test puts that
// value back before each new attempt, because a choice once made blocks the next one.
TEST(BaseballWindow, DigitsAndCellsChooseOnlyByHandAndOnce) {
  BaseBallFixture f;
  auto w = f.Shown(true);
  PastOpening(*w);
  BaseballGame& g = w->Game();
  // Automatic play: a digit key changes nothing.
  g.pendingChoice = kUnsetCell;
  QTest::keyClick(w.get(), Qt::Key_5);
  EXPECT_EQ(g.pendingChoice, kUnsetCell);
  // By hand: a click in cell 8 chooses it, a second click does nothing.
  w->cbAuto->setChecked(false);
  // setChecked does not send the clicked signal, so the handler that follows a real click is
  // called here.
  w->cbAutoClick();
  g.pendingChoice = kUnsetCell;
  const QRect eight = CourseCellRects()[8];
  QTest::mouseClick(w->sceneBox, Qt::LeftButton, {}, eight.center());
  EXPECT_EQ(g.pendingChoice, 8);
  EXPECT_EQ(g.gridPhase, 1);
  QTest::mouseClick(w->sceneBox, Qt::LeftButton, {}, CourseCellRects()[2].center());
  EXPECT_EQ(g.pendingChoice, 8);
  g.pendingChoice = kUnsetCell;
  QTest::keyClick(w.get(), Qt::Key_0);
  // Cell 0 is a choice like the others, not a sign that nothing was chosen.
  EXPECT_EQ(g.pendingChoice, 0);
  // The mouse marks the hovered cell while choosing by hand.
  QTest::mouseMove(w->sceneBox, CourseCellRects()[4].center());
  EXPECT_EQ(w->HoveredCell(), 4);
  f.CloseResultWindows();
  w->close();
}

// ManualPlay goes one way. It is 1 until automatic play is first switched on, then 0 for the rest
// of the game, even after the box is cleared again. The result code therefore still carries
// kResultNotManual at the end.
TEST(BaseballWindow, AutomaticPlayOnceUsedLeavesTheManualFlagClear) {
  BaseBallFixture f;
  auto w = f.Shown(false);
  PastOpening(*w);
  EXPECT_EQ(f.hub.Hub.ManualPlay, 1);
  QTest::keyClick(w.get(), Qt::Key_F3);
  EXPECT_TRUE(w->cbAuto->isChecked());
  EXPECT_EQ(f.hub.Hub.ManualPlay, 0);
  QTest::mouseClick(w->cbAuto, Qt::LeftButton);
  EXPECT_FALSE(w->cbAuto->isChecked());
  EXPECT_EQ(f.hub.Hub.ManualPlay, 0);
  f.CloseResultWindows();
  w->close();
  EXPECT_TRUE(f.hub.Hub.ResultCode & pm::games::kResultNotManual);
}

TEST(BaseballWindow, EscPausesAndPeriodTogglesTheTagUp) {
  BaseBallFixture f;
  auto w = f.Shown();
  // The fixture stopped the timer, but the pause is checked by whether the timer runs, so it is
  // started again for this part.
  w->frameTimer->start();
  QTest::keyClick(w.get(), Qt::Key_Escape);
  EXPECT_EQ(w->windowTitle(), "リーグ戦 野球対決  ※Pause※");
  EXPECT_FALSE(w->frameTimer->isActive());
  QTest::keyClick(w.get(), Qt::Key_Escape);
  EXPECT_EQ(w->windowTitle(), "リーグ戦 野球対決");
  EXPECT_TRUE(w->frameTimer->isActive());
  // Stopped once more, so that no tick of its own can change the flags compared below.
  w->frameTimer->stop();
  // The starting value is read and not assumed. The key must flip it (tag ^ 1) and the click on
  // the box must flip it back.
  const int tag = w->Game().tagUpFlags[1];
  QTest::keyClick(w.get(), Qt::Key_Period);
  EXPECT_EQ(w->Game().tagUpFlags[1], tag ^ 1);
  QTest::mouseClick(w->sceneBox, Qt::LeftButton, {}, kTagUpBox.center());
  EXPECT_EQ(w->Game().tagUpFlags[1], tag);
  // The heading of the batting order switches its column.
  const bool averages = w->AveragesShown();
  QTest::mouseClick(w->sceneBox, Qt::LeftButton, {}, kOrderHeadingBox.center());
  EXPECT_NE(w->AveragesShown(), averages);
  const bool data = w->cbData->isChecked();
  QTest::keyClick(w.get(), Qt::Key_F4);
  EXPECT_NE(w->cbData->isChecked(), data);
  QTest::keyClick(w.get(), Qt::Key_F5, Qt::ShiftModifier);
  EXPECT_EQ(f.host.volumeKeys, 1);
  f.CloseResultWindows();
  w->close();
}

// Runs the game through its registered routine, as the hub would. The routine does not return
// before the game is over, so both waiting actions are armed before it is called: one plays the
// game, the other looks at the result window and closes it.
TEST(BaseballWindow, AWholeGameEndsInTheResultWindowWithItsBattingData) {
  BaseBallFixture f;
  pm::baseball::RegisterBaseBall();
  const auto* routine = pm::games::FindGameWindow(7);
  ASSERT_NE(routine, nullptr);
  pm::games::GamePreset preset;
  preset.kind = 7;
  preset.caption = "リーグ戦 野球対決";
  preset.autoPlay = true;
  preset.optionItem = 4;
  pm::games::GameReadBack readBack;
  bool shown = false;
  // The game window must still be open behind the result window, as the batting data is drawn in
  // it on request.
  f.inResultWindow = [&](GameResultWindow&) {
    auto* w = dynamic_cast<BaseballWindow*>(f.hub.OpenLongGame());
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->BattingDataShown());
    f.hub.OpenLongGame()->ShowBattingData();
    EXPECT_TRUE(w->BattingDataShown());
    shown = true;
  };
  f.CloseResultWindows();
  WhenReady(
      &f.hub, [&f] { return f.hub.OpenLongGame() != nullptr; },
      [&] {
        auto* w = dynamic_cast<BaseballWindow*>(f.hub.OpenLongGame());
        w->frameTimer->stop();
        EXPECT_EQ(w->cobInning->currentIndex(), 4);
        // The loop ends when the finished game hides its window. The 60000 ticks are a limit for a
        // game that does not finish.
        for (int i = 0; i < 60000 && w->isVisible(); ++i) w->RunTicks(1);
      });
  const pm::games::GameModal result = (*routine)(f.hub, preset, readBack);
  EXPECT_TRUE(shown);
  EXPECT_EQ(f.resultWindows, 1);
  const int code = f.hub.Hub.ResultCode;
  // The mask drops the third hex digit, so 0x2207 and 0x2007 count as the same. What is left must
  // be 0x2007, returned as Yes, or 0x1007, returned as No.
  EXPECT_TRUE((code & 0xF0FF) == 0x2007 || (code & 0xF0FF) == 0x1007) << std::hex << code;
  EXPECT_EQ(result, (code & 0x2000) ? pm::games::GameModal::Yes : pm::games::GameModal::No);
  ASSERT_TRUE(readBack.autoPlay.has_value());
  EXPECT_TRUE(*readBack.autoPlay);
  // The registration outlives the window, so it is taken back for the tests that follow.
  pm::games::UnregisterGameWindow(7);
}

// The same pixel is read before and after ShowBattingData. The first reading shows that the yellow
// comes from the table and was not already in the scene.
TEST(BaseballWindow, BattingDataFromTheEleventhInningShowsTheExtendedTable) {
  BaseBallFixture f;
  auto w = f.Shown(true);
  PastOpening(*w);
  BaseballGame& g = w->Game();
  // Ten innings on the stored page, the eleventh under way.
  for (int c = 0; c < 10; ++c) g.extraInnings.push_back({c % 2, 0});
  for (auto& cell : g.cells) cell = {-2, -2};
  g.cells[0] = {1, -1};
  g.inning = 10;
  w->DrawBaseBallScene();
  const QColor yellow(0xFF, 0xFF, 0);
  EXPECT_NE(w->Scene().pixelColor(302, 112), yellow);
  w->ShowBattingData();
  EXPECT_TRUE(w->BattingDataShown());
  EXPECT_EQ(w->Scene().pixelColor(302, 112), yellow);
  // The statistics panel shows too.
  EXPECT_NE(w->Scene().pixelColor(4, 600 - 30), w->Scene().pixelColor(4, 300));
  f.CloseResultWindows();
  w->close();
}
