// Geometry rules of the question layout, measured with the installed fonts
// on the offscreen platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <set>

#include "foundation/text/Utf8.h"
#include "markup/typeset/QuestionTypesetter.h"
#include "markup/typeset/TypesetTestSupport.h"

namespace pm {
namespace {

using test::FindToken;
using test::SetUpTypesetter;

// Left and right edge of the visible tokens strictly between two indices.
std::pair<int, int> Extent(const TokenList& list, int from, int to) {
  // If no token between the two indices is visible, these starting values come back as they are,
  // so callers need a group with some content.
  int left = INT_MAX, right = INT_MIN;
  for (int k = from + 1; k < to; ++k) {
    if (list[k].Width <= 0 || list[k].Text.empty() || static_cast<unsigned char>(list[k].Text[0]) < 0x20)
      continue;
    // The braces of a group are tokens of the list but not part of what is seen, so their places
    // must not widen the measured extent.
    if (list[k].Text == "{" || list[k].Text == "}") continue;
    left = std::min(left, list[k].Left);
    right = std::max(right, list[k].Left + list[k].Width);
  }
  return {left, right};
}

int IndexOfKind(const TokenList& list, int kind, const std::string& text = {}) {
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    // An opening token carries the kind of its group and the closing one the same number negated.
    // The first match wins, so with several groups of one kind the first is meant.
    if (list[i].Kind == kind && (text.empty() || list[i].Text == text)) return i;
  }
  return -1;
}

TEST(TypesetLayout, FractionCentresNumeratorAndDenominator) {
  for (const char* text : {"1/23456", "12345/6", "x/y", "(a+b)/2", "3&1/234"}) {
    SCOPED_TRACE(text);
    QuestionTypesetter t;
    SetUpTypesetter(t, 800, 400, 2);
    t.LayoutText(text);
    const TokenList& list = t.Tokens;
    const int numOpen = IndexOfKind(list, 7), numClose = IndexOfKind(list, -7);
    // The fraction bar has kind 8 as well and comes before the denominator's brace, so the text is
    // needed to find the brace itself.
    const int denOpen = IndexOfKind(list, 8, "{"), denClose = IndexOfKind(list, -8);
    ASSERT_GE(numOpen, 0);
    ASSERT_GT(numClose, numOpen);
    ASSERT_GT(denOpen, numClose);
    ASSERT_GT(denClose, denOpen);
    const auto [nl, nr] = Extent(list, numOpen, numClose);
    const auto [dl, dr] = Extent(list, denOpen, denClose);
    // The sum of both edges is twice the centre, so a difference of 2 allows the centres to be one
    // pixel apart: 100..140 and 110..132 give 240 and 242, centres 120 and 121.
    EXPECT_LE(std::abs((nl + nr) - (dl + dr)), 2)
        << "numerator " << nl << ".." << nr << " denominator " << dl << ".." << dr;
    // The denominator stands below the numerator.
    int numBottom = INT_MIN, denTop = INT_MAX;
    for (int k = numOpen + 1; k < numClose; ++k)
      numBottom = std::max(numBottom, list[k].Top + list[k].Height);
    for (int k = denOpen + 1; k < denClose; ++k) denTop = std::min(denTop, list[k].Top);
    EXPECT_LE(numBottom, denTop + 2);
  }
}

TEST(TypesetLayout, StackedSubAndSuperscriptTakeTheWiderWidth) {
  // The subscript is the wider one in the first text and the superscript in the second, so neither
  // can pass by being used for the width regardless.
  for (const char* text : {"x_{12345}^{2}+y", "x_{1}^{23456}+y"}) {
    SCOPED_TRACE(text);
    QuestionTypesetter t;
    SetUpTypesetter(t, 800, 400, 2);
    t.LayoutText(text);
    const TokenList& list = t.Tokens;
    const int sub = FindToken(list, "_"), sup = FindToken(list, "^");
    // Both scripts are written with braces, so the token after the mark is the opening brace and
    // the first character comes one further on.
    const int subOpen = sub + 1, subClose = IndexOfKind(list, -2);
    const int supOpen = sup + 1, supClose = IndexOfKind(list, -3);
    ASSERT_GE(sub, 0);
    ASSERT_GE(sup, 0);
    EXPECT_EQ(list[sup].Left, list[sub].Left);
    const int subEnd = Extent(list, subOpen, subClose).second;
    const int supEnd = Extent(list, supOpen, supClose).second;
    const int plus = FindToken(list, "＋");
    ASSERT_GE(plus, 0);
    // The text goes on after the wider of the two. Going on after whichever was laid out last
    // would run into the other in one of the texts.
    EXPECT_EQ(list[plus].Left, std::max(subEnd, supEnd));
    // The superscript stands higher than the subscript.
    EXPECT_LT(list[supOpen + 1].Top, list[subOpen + 1].Top);
    EXPECT_LT(list[supOpen + 1].FontSize, list[FindToken(list, "x")].FontSize);
  }
}

// The lines of a laid-out list: visible tokens grouped by line number.
std::map<int, std::vector<const CalcToken*>> Lines(const TokenList& list) {
  // Baseline holds the line number here, counted from 0. The map keeps pointers into the list, so
  // it must not outlive the list or a new layout of it.
  std::map<int, std::vector<const CalcToken*>> lines;
  for (const CalcToken& m : list) {
    if (m.Text.empty() || static_cast<unsigned char>(m.Text[0]) < 0x20 || m.Text == " ") continue;
    // The marks and braces of subscripts, superscripts and roots are left out, or one of them
    // could be taken for the first or last character of a line. The characters inside have other
    // kinds and stay.
    if (m.Kind == 2 || m.Kind == -2 || m.Kind == 3 || m.Kind == -3 || m.Kind == 4 || m.Kind == -4) continue;
    lines[m.Baseline].push_back(&m);
  }
  return lines;
}

TEST(TypesetLayout, SentenceBreaksKeepForbiddenCharactersAndGroups) {
  const std::string sentence =
      "「今日は」、晴れです。水はH_{2}Oと書きます。「面積」は@{2}cm^{2}になります。（かっこ）の中も「ことば」も、正しく折り返されます。あいうえおかきくけこ。";
  const std::u32string startForbidden = U"。、）」";
  const std::u32string endForbidden = U"（「";
  int breaks = 0;
  // The 29 widths move the line end through the sentence, so that breaks fall due at many
  // different characters and groups.
  for (int width = 260; width <= 520; width += 9) {
    SCOPED_TRACE(width);
    QuestionTypesetter t;
    SetUpTypesetter(t, width, 600, 1);
    t.settings.lineStartForbidden = "。、）」";
    t.settings.lineEndForbidden = "（「";
    t.LayoutText(sentence);
    const TokenList& list = t.Tokens;
    const auto lines = Lines(list);
    breaks += static_cast<int>(lines.size()) - 1;
    for (const auto& [line, tokens] : lines) {
      ASSERT_FALSE(tokens.empty());
      const char32_t first = Utf8ToCodePoints(tokens.front()->Text).front();
      const char32_t last = Utf8ToCodePoints(tokens.back()->Text).back();
      // The first line is exempt because no break comes before it, and the last line below because
      // no break follows it.
      if (line > 0) EXPECT_EQ(startForbidden.find(first), std::u32string::npos) << "line " << line;
      if (line + 1 < static_cast<int>(lines.size()))
        EXPECT_EQ(endForbidden.find(last), std::u32string::npos) << "line " << line;
      // Only a character that may not start a line hangs past the margin.
      for (const CalcToken* m : tokens) {
        // A line's first token has nothing before it at which the line could have been broken.
        if (m == tokens.front()) continue;
        if (startForbidden.find(Utf8ToCodePoints(m->Text).front()) != std::u32string::npos) continue;
        EXPECT_LE(m->Left + m->Width, width - t.SideMargin) << m->Text;
      }
    }
    // A subscript group, a root group and a superscript group each stay on one line.
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
      const int kind = list[i].Kind;
      if (!((list[i].Text == "_" && kind == 2) || (list[i].Text == "^" && kind == 3) ||
            (list[i].Text == "@" && kind == 4)))
        continue;
      // The walk starts behind the mark and stops at the closing token of the same kind, so
      // whatever stands inside the group has to share the mark's line.
      int k = i + 1;
      while (k < static_cast<int>(list.size()) && list[k].Kind != -kind) {
        EXPECT_EQ(list[k].Baseline, list[i].Baseline) << "group at " << i;
        ++k;
      }
    }
  }
  // Without any breaks the checks above would pass with nothing to check, so the widths together
  // must give a fair number of them.
  EXPECT_GT(breaks, 40);
}

TEST(TypesetLayout, FormulaDisplayNeverBreaksAndCentresVertically) {
  QuestionTypesetter t;
  SetUpTypesetter(t, 300, 400, 2);
  t.LayoutText("1+2+3+4+5+6+7+8+9+10+11+12=78");
  int top = INT_MAX, bottom = INT_MIN;
  for (const CalcToken& m : t.Tokens) {
    EXPECT_EQ(m.Baseline, 0);
    // Kind 0 is the numbers here. Operators have kind 9 and are left out of the measured height.
    if (m.Kind == 0) {
      top = std::min(top, m.Top);
      bottom = std::max(bottom, m.Top + m.Height);
    }
  }
  const int above = top, below = 400 - bottom;
  EXPECT_GT(above, 100);
  // The gap above and the gap below may differ by twice the top margin, which puts the middle of
  // the formula at most one top margin away from the middle of the canvas.
  EXPECT_LE(std::abs(above - below), 2 * t.TopMargin);
}

TEST(TypesetLayout, ReadingSplitAcrossALineBreak) {
  // "漢字漢字漢字" with its reading, pushed further right each time until it
  // runs over the line end.
  int splits = 0;
  for (int lead = 4; lead <= 14; ++lead) {
    SCOPED_TRACE(lead);
    std::string text;
    for (int k = 0; k < lead; ++k) text += "あ";
    text += "\x06漢字漢字漢字,かんじかんじかんじ\x07です。";
    QuestionTypesetter t;
    SetUpTypesetter(t, 420, 600, 1);
    t.LayoutText(text);
    const TokenList& list = t.Tokens;
    std::vector<int> openers;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
      // The marker between word and reading has the same text as the opening one but kind -20, so
      // the text alone would count it as another opener. More than one opener means that the
      // reading was split.
      if (list[i].Text == "\x06" && list[i].Kind == 20) openers.push_back(i);
    }
    ASSERT_FALSE(openers.empty());
    if (openers.size() > 1) ++splits;
    for (int o : openers) {
      // The search starts behind the opener, so the next 06 is the marker between word and
      // reading, and the 07 after it closes this part.
      const int s = FindToken(list, "\x06", o + 1);
      const int e = FindToken(list, "\x07", s + 1);
      ASSERT_GT(s, o);
      ASSERT_GT(e, s);
      int baseTop = INT_MAX, baseLeft = INT_MAX, readingBottom = INT_MIN, readingLeft = INT_MAX;
      for (int k = o + 1; k < s; ++k) {
        EXPECT_EQ(list[k].Baseline, list[o + 1].Baseline);
        baseTop = std::min(baseTop, list[k].Top);
        baseLeft = std::min(baseLeft, list[k].Left);
      }
      for (int k = s + 1; k < e; ++k) {
        // When a part has no word characters, the token behind the opener is the marker itself,
        // and there is no word line or size to compare with.
        if (o + 1 < s) EXPECT_EQ(list[k].Baseline, list[o + 1].Baseline) << "reading token " << list[k].Text;
        readingBottom = std::max(readingBottom, list[k].Top + list[k].Height);
        readingLeft = std::min(readingLeft, list[k].Left);
      }
      if (o + 1 < s && s + 1 < e) {
        EXPECT_LE(readingBottom, baseTop) << "the reading stands above its word";
        EXPECT_LT(list[s + 1].FontSize, list[o + 1].FontSize);
      }
    }
  }
  // At least one of the leads must have split the reading, or the test has seen just unbroken
  // ones.
  EXPECT_GT(splits, 0);
}

TEST(TypesetLayout, AnswerFrameNearTheRightEdgeStartsTheNextLine) {
  for (int lead = 8; lead <= 16; ++lead) {
    SCOPED_TRACE(lead);
    std::string text;
    for (int k = 0; k < lead; ++k) text += "あ";
    text += "\x01\x05\x05\x02です。";
    QuestionTypesetter t;
    SetUpTypesetter(t, 480, 600, 1);
    t.LayoutText(text);
    const int open = FindToken(t.Tokens, "\x01");
    ASSERT_GE(open, 0);
    const CalcToken& m = t.Tokens[open];
    // A frame that has gone to a later line is what the rule asks for, so just the frames still on
    // the first line are measured.
    if (m.Baseline == 0) {
      const int room = 480 - t.SideMargin - t.LineStartX;
      // The line start drops out of both sides: the frame's right edge must stay three side
      // margins away from the canvas edge, which is 480 - 3 * SideMargin.
      EXPECT_LE(m.Left - t.LineStartX + m.Width, room - 2 * t.SideMargin);
    }
  }
}

TEST(TypesetLayout, PictureCharacterKeepsItsAspectRatio) {
  struct Case {
    int size;  // the written size (0 = the text size)
    int expectedHeight;
  };
  // The three sizes take a picture 20 pixels high both up and down, to 24, 48 and 12.
  for (const Case c : {Case{0, 24}, Case{48, 48}, Case{12, 12}}) {
    QuestionTypesetter t;
    SetUpTypesetter(t, 600, 300, 1);
    t.pictureLoader = [](const std::string& name) {
      // The picture is twice as wide as high, hence the doubled height expected below. Under
      // another name it would be 1 by 20, so a name passed on with its size or marks still
      // attached fails the width check.
      QImage image(name == "wide.png" ? 40 : 1, 20, QImage::Format_RGB32);
      image.fill(Qt::green);
      return image;
    };
    t.LayoutText("あ\x0Ewide.png," + std::to_string(c.size) + "\x0Fい");
    const int pic = IndexOfKind(t.Tokens, 22);
    ASSERT_GE(pic, 0);
    EXPECT_EQ(t.Tokens[pic].Height, c.expectedHeight);
    EXPECT_EQ(t.Tokens[pic].Width, 2 * c.expectedHeight);
    ASSERT_EQ(t.PictureChars.size(), 1u);
    EXPECT_EQ(t.PictureChars[0].name, "wide.png");
  }
}

}  // namespace
}  // namespace pm

namespace pm {
namespace {

TEST(TypesetLayout, TextGoesOnAtFullWidthBelowASidePicture) {
  QuestionTypesetter t;
  test::SetUpTypesetter(t, 600, 600, 1);
  // A picture at the left, 180 pixels wide and reaching down to y = 130.
  t.LineStartX = 200;
  // The text starts at 200 beside the picture, and a line that begins at 130 or lower is to go
  // back to the side margin.
  t.sidePicture = SidePicture{true, 0, 130};
  std::string text;
  for (int k = 0; k < 12; ++k) text += "\x06問題,もんだい\x07の文章が続きます。";
  t.LayoutText(text);
  int besideLines = 0, belowLines = 0;
  int previousLine = -1;
  for (const CalcToken& m : t.Tokens) {
    if (m.Kind != 25 || m.Baseline == previousLine) continue;
    previousLine = m.Baseline;  // the first character of each line
    if (m.Left >= 200) {
      ++besideLines;
      EXPECT_LT(m.Top, 130);
    } else {
      ++belowLines;
      EXPECT_EQ(m.Left, t.SideMargin);
      EXPECT_GE(m.Top, 130);
    }
  }
  // Both sorts of line must occur, or one branch of the loop would never have been checked.
  EXPECT_GE(besideLines, 1);
  EXPECT_GE(belowLines, 2);
  // Every character of the text is still there, once.
  int characters = 0;
  for (const CalcToken& m : t.Tokens) characters += m.Text == "文" ? 1 : 0;
  // The sign stands once in each of the 12 repeats and in none of the readings, so characters lost
  // or laid out twice where the width changes would alter the count.
  EXPECT_EQ(characters, 12);
}

}  // namespace
}  // namespace pm

namespace pm {
namespace {

// Right end of the tokens strictly between two indices.
int RightEnd(const TokenList& list, int from, int to) {
  // Unlike Extent, this leaves no token out, and for an empty stretch it gives INT_MIN, which any
  // position is greater than.
  int right = INT_MIN;
  for (int k = from + 1; k < to; ++k) right = std::max(right, list[k].Left + list[k].Width);
  return right;
}

TEST(TypesetLayout, ReadingsNeverOverlapAndMayPushTheText) {
  for (const bool noOverlap : {false, true}) {
    SCOPED_TRACE(noOverlap);
    QuestionTypesetter t;
    test::SetUpTypesetter(t, 800, 300, 1);
    t.settings.readingNoOverlap = noOverlap;
    // Two one-character words with readings far longer than they are.
    t.LayoutText("\x06字,じじじじじじじじ\x07\x06木,きききききききき\x07の");
    const TokenList& list = t.Tokens;
    // The first opener is token 0, so searching from 1 finds the marker before the first reading.
    // For the second word the inner search finds its opener, and the search one further on finds
    // its marker.
    const int s1 = test::FindToken(list, "\x06", 1);
    const int e1 = test::FindToken(list, "\x07", s1);
    const int s2 = test::FindToken(list, "\x06", test::FindToken(list, "\x06", e1) + 1);
    const int e2 = test::FindToken(list, "\x07", s2);
    ASSERT_GT(e2, s2);
    // This holds with the setting on or off: two neighbouring readings must keep apart either way.
    // The setting decides just whether plain text may stand under an overhanging reading, as
    // checked below.
    EXPECT_GE(list[s2 + 1].Left, RightEnd(list, s1, e1)) << "the second reading starts after the first";
    const int no = test::FindToken(list, "の");
    if (noOverlap) {
      EXPECT_GE(list[no].Left, RightEnd(list, s2, e2));
    } else {
      // Here the reading of eight characters reaches far beyond its one-character word, and the
      // next character follows the word and not the reading.
      EXPECT_LT(list[no].Left, RightEnd(list, s2, e2));
    }
  }
}

TEST(TypesetLayout, LowerReadingStandsBelowItsWord) {
  QuestionTypesetter t;
  test::SetUpTypesetter(t, 800, 300, 1);
  t.LayoutText("\x06漢字,かんじ,kanji\x07です。");
  const TokenList& list = t.Tokens;
  int lower = -1;
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    // Kind 21 opens the lower reading, so the token after it is that reading's first letter.
    if (list[i].Kind == 21) lower = i;
  }
  ASSERT_GE(lower, 0);
  const int base = test::FindToken(list, "漢");
  const int upper = test::FindToken(list, "か");
  ASSERT_GE(base, 0);
  ASSERT_GE(upper, 0);
  EXPECT_LE(list[upper].Top + list[upper].Height, list[base].Top);
  EXPECT_GE(list[lower + 1].Top, list[base].Top + list[base].Height);
  // The lower reading starts flush with the first character of its word.
  EXPECT_EQ(list[lower + 1].Left, list[base].Left);
}

}  // namespace
}  // namespace pm
