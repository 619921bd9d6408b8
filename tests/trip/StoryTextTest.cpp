/*
 * Parses marked story text into plain text, a list of spans and a background colour, and looks up
 * the link around a caret position. Span starts and lengths refer to the text with its marks
 * removed. A nesting fault replaces the whole text with one red message.
 */
#include <gtest/gtest.h>

#include "trip/StoryText.h"
#include "trip/TripCityWindow.h"

namespace pm {
namespace {

TEST(StoryText, MarksNestAndLineBreaksBreak) {
  const StoryText t = ParseStoryText("ようこそ<w>大きな<r>宝</r>の島</w>へ！\\n<u>海</u><g>森</g><b>空</b>");
  // The source holds a backslash followed by n, two characters that become one line break. Four
  // characters precede the bold part, so it starts at 4, and the red word inside it at 7.
  EXPECT_EQ(t.text, QStringLiteral("ようこそ大きな宝の島へ！\n海森空"));
  ASSERT_EQ(t.spans.size(), 5u);
  // The bold part encloses the red word: bold first, then red inside it.
  EXPECT_EQ(t.spans[0].mark, StoryMark::Bold);
  EXPECT_EQ(t.spans[0].start, 4);
  EXPECT_EQ(t.spans[0].length, 6);
  EXPECT_EQ(t.spans[1].mark, StoryMark::Red);
  EXPECT_EQ(t.spans[1].start, 7);
  EXPECT_EQ(t.spans[1].length, 1);
  EXPECT_EQ(t.spans[2].mark, StoryMark::Underline);
  EXPECT_EQ(t.spans[3].mark, StoryMark::Green);
  EXPECT_EQ(t.spans[4].mark, StoryMark::Blue);
  EXPECT_FALSE(t.nestingError);
  EXPECT_EQ(t.background, QColor(238, 255, 238));
}

TEST(StoryText, NestingFaultsBecomeTheMessageInRed) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"<w>太字</u>", "<w>..</w> でネストエラーです。"},
      {"<r>赤<b>青</r></b>", "<b>..</b> でネストエラーです。"},
      {"<g>みどりのまま", "<g>..</g> でネストエラーです。"},
      {"とじるだけ</w>", "<w>..</w> でネストエラーです。"},
  };
  for (const Case& c : cases) {
    const StoryText t = ParseStoryText(c.text);
    EXPECT_TRUE(t.nestingError) << c.text;
    // In the second case the blue mark is still open when the red one closes, so the message names
    // the inner mark.
    EXPECT_EQ(t.text, QString::fromUtf8(c.message)) << c.text;
    ASSERT_EQ(t.spans.size(), 1u);
    EXPECT_EQ(t.spans[0].mark, StoryMark::Red);
    EXPECT_EQ(t.spans[0].length, t.text.size());
  }
}

TEST(StoryText, TheFirstBackgroundMarkCounts) {
  // Blue first: EEFFEE is the default pale green.
  StoryText t = ParseStoryText("<bg=EEFFEE>むかしむかし");
  EXPECT_EQ(t.background, QColor(238, 255, 238));
  EXPECT_EQ(t.text, QStringLiteral("むかしむかし"));
  t = ParseStoryText("<bg=E0F0FF>あ<bg=000000>い");
  // E0F0FF is read as blue E0, green F0, red FF. The second background mark is left in the text.
  EXPECT_EQ(t.background, QColor(0xFF, 0xF0, 0xE0));
  EXPECT_EQ(t.text, QStringLiteral("あ<bg=000000>い"));
  // Not hexadecimal: the mark stays visible.
  t = ParseStoryText("<bg=GREEN!>はじまり");
  EXPECT_EQ(t.text, QStringLiteral("<bg=GREEN!>はじまり"));
  EXPECT_EQ(t.background, QColor(238, 255, 238));
}

}  // namespace
}  // namespace pm

namespace pm {
namespace {

TEST(StoryText, TheLinkRoundTheCaret) {
  const QString line = QStringLiteral("くわしくは<http://example.jp/<http://example.jp/a>/b>を見てね");
  // Inside the inner span: the inner address; in the outer part: the outer.
  EXPECT_EQ(FindLinkAtCaret(line, 32), QStringLiteral("http://example.jp/a"));
  EXPECT_EQ(FindLinkAtCaret(line, 8), QStringLiteral("http://example.jp/<http://example.jp/a>/b"));
  EXPECT_EQ(FindLinkAtCaret(line, 2), QString());
  EXPECT_EQ(FindLinkAtCaret(QStringLiteral("<ftp://example.jp/>"), 3), QString());
}

}  // namespace
}  // namespace pm
