/*
 * Checks the arithmetic that places the main form's controls. Screen facts (size, taskbar size,
 * edge and auto-hide) are turned into metrics, and the metrics into control positions. The first
 * tests call the pure functions with plain numbers; the later ones apply the facts to a fixture's
 * screen and read the positions back from its controls. Heights shrink in two steps, so the
 * vertical cases sit around the 734-pixel limit.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

#include "app/MainScreenTestSupport.h"

namespace pm {
namespace {

using screentest::ScreenFixture;

// The 768-pixel screen less the 30-pixel panel leaves 738. That is above the 734 limit, so nothing
// is compressed and the strip and picture keep their full tops, 142 and 248.
TEST(MainFormLayout, StandardScreenWithBottomPanelGivesTheWorkArea) {
  const MainFormMetrics m = ComputeMainFormMetrics(screentest::StandardScreen());
  EXPECT_EQ(m.WorkWidth, 1024);
  EXPECT_EQ(m.WorkHeight, 738);
  EXPECT_EQ(m.WindowWidth, 1024);
  EXPECT_EQ(m.WindowHeight, 738);
  EXPECT_EQ(m.WindowLeft, 0);
  EXPECT_EQ(m.WindowTop, 0);
  EXPECT_EQ(m.Compression, 0);
  EXPECT_EQ(m.StripTop, 142);
  EXPECT_EQ(m.PictureTop, 248);
}

TEST(MainFormLayout, TaskbarEdgesAndAutoHide) {
  struct Case {
    const char* name;
    ScreenFacts facts;
    int width, height, left, top;
  };
  // The facts are screen width and height, auto-hide, taskbar width and height, then the edge: 0
  // left, 1 top, 3 bottom. In the last row 760 - 60 leaves 700, 34 less than 734, so the window
  // starts half of that above the top, at -17.
  const Case cases[] = {
      {"auto-hide covers the screen", {1024, 768, true, 1024, 30, 3}, 1024, 768, 0, 0},
      {"left taskbar narrows the window", {1280, 800, false, 60, 800, 0}, 1220, 800, 0, 0},
      {"top taskbar lowers the height", {1280, 800, false, 1280, 40, 1}, 1280, 760, 0, 0},
      // A work area lower than 734 keeps the window 734 high, centred upward.
      {"short work area", {1024, 760, false, 1024, 60, 3}, 1024, 734, 0, -17},
  };
  for (const Case& c : cases) {
    const MainFormMetrics m = ComputeMainFormMetrics(c.facts);
    EXPECT_EQ(m.WindowWidth, c.width) << c.name;
    EXPECT_EQ(m.WindowHeight, c.height) << c.name;
    EXPECT_EQ(m.WindowLeft, c.left) << c.name;
    EXPECT_EQ(m.WindowTop, c.top) << c.name;
  }
}

// The taskbar is found by comparing the full and the available rectangle: 1280 - 1232 gives a left
// bar of 48. Equal rectangles leave no room for a bar, which is read as auto-hide.
TEST(MainFormLayout, ScreenFactsFromAvailableGeometry) {
  ScreenFacts f = ScreenFactsFromGeometry(QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 738));
  EXPECT_FALSE(f.taskbarAutoHide);
  EXPECT_EQ(f.taskbarEdge, 3);
  EXPECT_EQ(f.taskbarHeight, 30);
  f = ScreenFactsFromGeometry(QRect(0, 0, 1280, 800), QRect(48, 0, 1232, 800));
  EXPECT_EQ(f.taskbarEdge, 0);
  EXPECT_EQ(f.taskbarWidth, 48);
  f = ScreenFactsFromGeometry(QRect(0, 0, 1280, 800), QRect(0, 0, 1280, 800));
  EXPECT_TRUE(f.taskbarAutoHide);
}

// Work heights and the tops of the upper controls they give.
TEST(MainFormLayout, VerticalCompressionMovesTheUpperControls) {
  struct Case {
    int workHeight, e, D, windowHeight;
  };
  // The compression is half of what is missing to 734: 730 lacks 4 and gives 2. 721 lacks 13 and
  // gives 7, which is also the value at 700, so it stops growing there. D is twice that, plus 2 in
  // the rows from 6 upward.
  const Case cases[] = {{738, 0, 0, 738},  {734, 0, 0, 734},  {730, 2, 4, 734},
                        {722, 6, 14, 734}, {721, 7, 16, 734}, {700, 7, 16, 734}};
  for (const Case& c : cases) {
    ScreenFixture f;
    ScreenFacts facts{1024, c.workHeight, false, 1024, 0, 3};
    ReadTaskbarMetrics(*f.screen, facts);
    MainScreen& s = *f.screen;
    SCOPED_TRACE(c.workHeight);
    EXPECT_EQ(s.Metrics.Compression, c.e);
    EXPECT_EQ(s.Metrics.CompressionD, c.D);
    EXPECT_EQ(s.Metrics.WindowHeight, c.windowHeight);
    // The title row moves up by the compression once, the record row by twice as much, and
    // everything from the player button down by D. At 700 the player button thus goes from 100 to
    // 84.
    EXPECT_EQ(s.testNameCaption->y(), 16 - c.e);
    EXPECT_EQ(s.edTitle->y(), 14 - c.e);
    EXPECT_EQ(s.recordCaption->y(), 60 - 2 * c.e);
    EXPECT_EQ(s.recordClassCombo->y(), 58 - 2 * c.e + 38);
    EXPECT_EQ(s.btPlayer->y(), 100 - c.D);
    EXPECT_EQ(s.imTime->y(), 142 - c.D);
    // The strip is moved but not squeezed; its height is the same at every work height.
    EXPECT_EQ(s.imTime->height(), 105);
    EXPECT_EQ(s.questionViewPanel->y(), 248 - c.D);
    EXPECT_EQ(s.leftCharacterColumn->y(), 132 - c.D);
    EXPECT_EQ(s.recordsPanel->y(), 142 - c.D);
  }
}

TEST(MainFormLayout, HorizontalPlacesFollowTheWindowWidth) {
  for (int width : {1024, 1280}) {
    ScreenFixture f;
    // A height of 800 less a 40-pixel bar leaves 760, so no vertical compression mixes into the
    // horizontal check.
    ReadTaskbarMetrics(*f.screen, ScreenFacts{width, 800, false, width, 40, 3});
    MainScreen& s = *f.screen;
    SCOPED_TRACE(width);
    EXPECT_EQ(s.btPlayer->x(), (width - s.btPlayer->width()) / 2 - 4);
    EXPECT_EQ(s.testChoiceButton->x(), s.btPlayer->x() - 159);
    EXPECT_EQ(s.contestButton->x(), s.btPlayer->x() + 412);
    EXPECT_EQ(s.questionViewPanel->x(), 84);
    // At 1024 the view is 858 wide and ends at 942, clear of the right character column, which
    // starts at 949.
    EXPECT_EQ(s.questionViewPanel->width(), width - 2 * 84 + 2);
    // The gauge spans the question view, but ends clear of the page buttons.
    EXPECT_EQ(s.progressGauge->width(),
              std::min(s.questionViewPanel->width(), s.bbUp->x() - 2 - s.progressGauge->x()));
    EXPECT_LT(s.progressGauge->x() + s.progressGauge->width(), s.bbUp->x());
    EXPECT_EQ(s.rightCharacterColumn->x(), width - 73 - 2);
    EXPECT_EQ(s.edTitle->width(), width - 320);
    EXPECT_EQ(s.memoAns->width(), width - 582);
    EXPECT_EQ(s.questionNumberLabel->x() + s.questionNumberLabel->width() / 2,
              s.memoAns->x() + s.memoAns->width() / 2);
    EXPECT_EQ(s.checkModeButton->x(), width - 200);
    EXPECT_EQ(s.bbDown->x(), width - 59);
    EXPECT_EQ(s.recordsPanel->width(), width);
    EXPECT_EQ(s.recordsCloseButton->x(), (width - 958) / 2 + 837);
    EXPECT_EQ(s.adFrameTopRight->x(), width - 175);
  }
}

TEST(MainFormLayout, LowerControlsHangFromTheGaugeAndMoveWithTheStatusBar) {
  ScreenFixture f;
  MainScreen& s = *f.screen;
  f.statusBar = 0;
  LayoutMainForm(s);
  const int g = s.progressGauge->y();
  // The lower controls are measured upward from the window's bottom: 738 - 171 puts the gauge at
  // 567, and the question view gets 567 - 3 - 248 = 316 pixels.
  EXPECT_EQ(g, 738 - 171);
  EXPECT_EQ(s.questionViewPanel->height(), g - 3 - 248);
  EXPECT_EQ(s.questionView->size(), s.questionViewPanel->size());
  EXPECT_EQ(s.QuestionViewPicture().size(), s.questionView->size());
  EXPECT_EQ(s.memoAns->y(), g + 45);
  EXPECT_EQ(s.bbPrev->y(), g + 95);
  EXPECT_EQ(s.bbClose->y(), g + 107);

  f.statusBar = 22;  // the hint button shows the status bar
  // Changing the fixture's number moves nothing by itself; the layout has to run again to ask for
  // the height. The 22 pixels come off the question view, from 316 to 294, while the lower
  // controls keep their distances to the gauge.
  LayoutMainForm(s);
  EXPECT_EQ(s.progressGauge->y(), g - 22);
  EXPECT_EQ(s.memoAns->y(), g - 22 + 45);
  EXPECT_EQ(s.btEditor->y(), g - 22 + 96);
  EXPECT_EQ(s.questionViewPanel->height(), g - 22 - 3 - 248);
}

}  // namespace
}  // namespace pm
