/*
 * Checks small helpers on tables of plain values: completing file names, splitting separated lists
 * and placing a window. For placement, the panel's edge and thickness are derived from the full
 * and the available screen area, and the window's top is then worked out from them.
 */
#include <gtest/gtest.h>

#include "games/GamePlacement.h"
#include "games/GameText.h"

using namespace pm::games;

TEST(GameText, ForceExtension) {
  struct Case {
    const char* name;
    const char* allowed;
    const char* expected;
  };
  // An existing extension stays even if it is not in the list. Without one, trailing letters that
  // match an allowed extension in either case become it, so "teamABCJPG" turns into "teamABC.jpg".
  // Otherwise the first allowed extension is added, and an empty name stays empty.
  const Case cases[] = {
      {"", "bmp,jpg", ""},
      {"a.png", "bmp,jpg", "a.png"},
      {"ab", "bmp,jpg", "ab.bmp"},
      {"xBMP", "bmp,jpg", "x.bmp"},
      {"team", "bmp,jpg", "team.bmp"},
      {"teamABCJPG", "bmp,jpg", "teamABC.jpg"},
      {"mypic", "bmp,jpg", "mypic.bmp"},
      {"MYPICJPG", "bmp,jpg", "MYPIC.jpg"},
      {"/home/pics/team", "bmp,jpg", "/home/pics/team.bmp"},
      {"/home/pics/teamjpg", "bmp,jpg", "/home/pics/team.jpg"},
      // Only the last path component decides whether there is an extension.
      {"/home/my.pics/team", "bmp,jpg", "/home/my.pics/team.bmp"},
      {"リプレイ", "pms", "リプレイ.pms"},
      {"goalPMS", "pms", "goal.pms"},
  };
  for (const Case& c : cases) EXPECT_EQ(ForceExtension(c.name, c.allowed), c.expected) << c.name;
}

TEST(GameText, CsvItems) {
  EXPECT_EQ(CountCsvItems(",", "  "), 0);
  EXPECT_EQ(CountCsvItems(",", ""), 0);
  EXPECT_EQ(CountCsvItems(",", "bmp,jpg"), 2);
  // Empty items between separators count, but a wholly blank text has none.
  EXPECT_EQ(CountCsvItems(",", " a,,b "), 3);
  EXPECT_EQ(CountCsvItems("::", "a::::b"), 3);
  // Separators are matched from the left without overlap, so the third colon belongs to the second
  // item.
  EXPECT_EQ(CountCsvItems("::", "a:::b"), 2);
  EXPECT_EQ(GetCsvItem(",", "bmp,jpg", 0), "bmp");
  EXPECT_EQ(GetCsvItem(",", "bmp,jpg", 1), "jpg");
  EXPECT_EQ(GetCsvItem(",", "bmp,jpg", 2), "");
  // Items keep their spaces, an index past the end gives an empty text, and an empty separator
  // leaves the text whole.
  EXPECT_EQ(GetCsvItem(",", " a , b ", 1), " b ");
  EXPECT_EQ(GetCsvItem(",", "", 0), "");
  EXPECT_EQ(GetCsvItem("", "abc", 0), "abc");
}

TEST(GamePlacement, CenterAboveTaskbarPerEdge) {
  struct Case {
    const char* name;
    PanelFacts panel;
    int top;
  };
  // Screen 768 high, window 513 high, currently at 40.
  const Case cases[] = {
      {"auto-hide", {PanelEdge::None, 0}, (768 - 513) / 2 - 8},
      {"top", {PanelEdge::Top, 30}, (768 - 30 - 513) / 2 + 30},
      {"bottom", {PanelEdge::Bottom, 40}, (768 - 40 - 513) / 2 - 8},
      {"left", {PanelEdge::Left, 60}, 40},
      {"right", {PanelEdge::Right, 60}, 40},
  };
  // For the bottom panel, (768 - 40 - 513) / 2 is 107 in whole numbers, less 8 gives 99. Panels at
  // the sides leave the current top of 40 unchanged.
  for (const Case& c : cases) EXPECT_EQ(CenterAboveTaskbar(768, 513, c.panel, 40), c.top) << c.name;
  // A window taller than the room never goes above the screen.
  EXPECT_EQ(CenterAboveTaskbar(600, 700, {PanelEdge::Bottom, 40}, 10), 0);
  EXPECT_EQ(CenterAboveTaskbar(600, 700, {PanelEdge::None, 0}, 10), 0);
  // The limit at 0 also applies where the current top would be kept.
  EXPECT_EQ(CenterAboveTaskbar(600, 700, {PanelEdge::Left, 40}, -30), 0);
}

TEST(GamePlacement, PanelFromScreenGeometry) {
  const QRect screen(0, 0, 1024, 768);
  struct Case {
    QRect available;
    PanelEdge edge;
    int thickness;
  };
  // The thickness is the part the available area lacks: 768 - 728 = 40 at the bottom, 1024 - 960 =
  // 64 at the right.
  const Case cases[] = {
      {QRect(0, 0, 1024, 768), PanelEdge::None, 0},  {QRect(0, 0, 1024, 728), PanelEdge::Bottom, 40},
      {QRect(0, 30, 1024, 738), PanelEdge::Top, 30}, {QRect(64, 0, 960, 768), PanelEdge::Left, 64},
      {QRect(0, 0, 960, 768), PanelEdge::Right, 64},
  };
  for (const Case& c : cases) {
    PanelFacts p = PanelFromScreen(screen, c.available);
    EXPECT_EQ(p.edge, c.edge);
    EXPECT_EQ(p.thickness, c.thickness);
  }
}
