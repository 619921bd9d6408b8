// Painting of laid-out questions, checked by probing pixels of the bitmap.
#include <gtest/gtest.h>

#include <QPicture>
#include <algorithm>
#include <climits>
#include <cmath>

#include "markup/typeset/QuestionTypesetter.h"
#include "markup/typeset/TypesetTestSupport.h"

namespace pm {
namespace {

using test::FindToken;
using test::SetUpTypesetter;

// Lays out short marked-up questions on an off-screen bitmap and then reads single pixels back to
// see what was painted where. A test sets up the typesetter, prepares the frame or link records it
// needs and then lays out the text, which fills in their positions and paints the question. Frames
// and link underlines are drawn afterwards by calls of their own, on the same bitmap. The probe
// positions are worked out from the records and tokens that the layout leaves behind, so the
// checks follow the measured places and not fixed coordinates.
const QColor kRed(255, 0, 0);
// The colour expected of a frame when the current answer part is not one of its parts.
const QColor kPale(255, 0xB0, 0xB0);

// The range is tested before the pixel is read, so a probe that falls outside the bitmap counts as
// a mismatch and does not read outside the image. The colour must match exactly; use IsReddish
// where blended edge pixels are possible.
bool Is(const QImage& image, int x, int y, const QColor& color) {
  return x >= 0 && y >= 0 && x < image.width() && y < image.height() && QColor(image.pixel(x, y)) == color;
}

// Accepts strong red with some blending at the edges. Neither white nor kPale passes, because the
// green of kPale is 0xB0 = 176 and the limit is 120, so a frame in the pale colour counts as not
// reddish.
bool IsReddish(QRgb p) { return qRed(p) > 200 && qGreen(p) < 120 && qBlue(p) < 120; }

// The records must exist before the layout, which writes the frame positions into them. The second
// argument of PrepareAnswerFrames is the number of web link spans, none here.
void LayOutWithFrames(QuestionTypesetter& t, const std::string& text, int frames) {
  t.PrepareAnswerFrames(frames, 0);
  t.LayoutQuestionText(text, Qt::black, true, Qt::white);
}

TEST(TypesetPaint, HiddenAnswerHasAClosedFrameInTheCurrentOrPaleColour) {
  QuestionTypesetter t;
  SetUpTypesetter(t, 600, 200, 1);
  LayOutWithFrames(t, "答えは\x01\x05\x05\x02です。", 1);
  const AnswerFrame f = t.AnswerFrames[0];
  ASSERT_LT(f.LeftX, f.RightX);
  ASSERT_LT(f.LeftTop, f.LeftBottom);
  EXPECT_EQ(f.LeftEndX, f.RightX);  // one line: the first part is the whole frame
  const int midX = (f.LeftX + f.RightX) / 2, midY = (f.LeftTop + f.LeftBottom) / 2;

  struct Probe {
    int current;
    QColor color;
  };
  // With a single frame, part 0 is its own part and gives red, while part 3 belongs to no frame
  // here and gives the pale colour. The bitmap is not cleared between the two rounds, so the
  // second drawing must fully cover the red of the first.
  for (const Probe probe : {Probe{0, kRed}, Probe{3, kPale}}) {
    t.CurrentAnswerPart = probe.current;
    t.DrawAnswerFrames();
    const QImage& image = t.QuestionBitmap;
    EXPECT_TRUE(Is(image, midX, f.LeftTop, probe.color)) << "top";
    EXPECT_TRUE(Is(image, midX, f.LeftBottom, probe.color)) << "bottom";
    EXPECT_TRUE(Is(image, f.LeftX, midY, probe.color)) << "left";
    EXPECT_TRUE(Is(image, f.RightX, midY, probe.color)) << "right";
    EXPECT_TRUE(Is(image, midX, midY, Qt::white)) << "the blanks inside show nothing";
  }
}

TEST(TypesetPaint, FrameOfTwoAnswerPartsShowsThreeDots) {
  QuestionTypesetter t;
  SetUpTypesetter(t, 600, 200, 1);
  t.PrepareAnswerFrames(1, 0);
  // Written after PrepareAnswerFrames, which makes the entry, and before the layout.
  t.AnswerFrameParts[0] = {0, 1};  // an answer of two words
  t.LayoutQuestionText("答えは\x01\x05\x05\x05\x05\x02です。", Qt::black, true, Qt::white);
  // Part 1 is the second part of this frame, so the frame still counts as current and its dots are
  // strong red. Pale dots would fail IsReddish.
  t.CurrentAnswerPart = 1;
  t.DrawAnswerFrames();
  const AnswerFrame f = t.AnswerFrames[0];
  const int m = (f.LeftX + f.LeftEndX) / 2;
  // The pen width is 8% of the opener's height, rounded to the nearest whole number and held
  // between 1 and 5. A height of 24 gives 1.92, so 2 pixels.
  const int p = std::clamp(static_cast<int>(std::nearbyint(t.AnswerFrameHeights[0] * 0.08)), 1, 5);
  const int y = f.LeftBottom - 3 * p + 1;
  // The outer dots are probed one pixel nearer the middle than three pen widths. With p = 2 the
  // probes stand at m - 5, m and m + 5, on the row 5 pixels above the bottom line.
  for (const int x : {m, m - 3 * p + 1, m + 3 * p - 1}) {
    EXPECT_TRUE(IsReddish(t.QuestionBitmap.pixel(x, y))) << "dot at x " << x;
  }
  // A fourth dot at the same spacing would lie here, at m + 12 when p is 2.
  EXPECT_FALSE(IsReddish(t.QuestionBitmap.pixel(m + 6 * p, y))) << "only three dots";
}

TEST(TypesetPaint, FrameOverThreeLinesIsOpenWhereItRunsOn) {
  QuestionTypesetter t;
  SetUpTypesetter(t, 300, 300, 1);
  // The answer has 25 characters of size 24, about 600 pixels, which cannot fit on two lines of a
  // bitmap 300 pixels wide.
  LayOutWithFrames(t, "こたえ\x01あいうえおかきくけこさしすせそたちつてとなにぬねの\x02です。", 1);
  // Only one record was prepared, so a second one must have been added by the layout. The check
  // also guards the index 1 below.
  ASSERT_GE(t.AnswerFrames.size(), 2u) << "a middle line makes an extra record";
  // One record describes both ends of a frame: its Left fields hold the part on the first line and
  // its Right fields the part on the last line. A line in between gets a record of its own, which
  // uses the Left fields for its box and RightStartX for the index of the frame it belongs to.
  const AnswerFrame first = t.AnswerFrames[0];
  const AnswerFrame middle = t.AnswerFrames[1];
  EXPECT_EQ(first.LeftEndX, 300 - 24);
  EXPECT_LT(first.LeftTop, middle.LeftTop);
  EXPECT_LT(middle.LeftTop, first.RightTop);
  EXPECT_EQ(middle.RightStartX, 0) << "the extra record belongs to frame 0";
  EXPECT_EQ(first.RightStartX, t.LineStartX) << "the last part starts at the line start";

  // The middle record has to take its colour from frame 0 as well, since its lines are expected in
  // the same red.
  t.CurrentAnswerPart = 0;
  t.DrawAnswerFrames();
  const QImage& image = t.QuestionBitmap;
  const int firstMid = (first.LeftTop + first.LeftBottom) / 2;
  const int lastMid = (first.RightTop + first.RightBottom) / 2;
  const int middleMid = (middle.LeftTop + middle.LeftBottom) / 2;
  // First part: closed at the left, open at the right end.
  EXPECT_TRUE(Is(image, first.LeftX, firstMid, kRed));
  // Four pixels inside the open end, where the top line must still be running.
  EXPECT_TRUE(Is(image, first.LeftEndX - 4, first.LeftTop, kRed));
  // A closing side would cross this point. Half the height keeps the probe away from the top and
  // bottom lines, which do reach the end.
  EXPECT_FALSE(IsReddish(image.pixel(first.LeftEndX - 1, firstMid)));
  // Middle line: top and bottom lines only.
  EXPECT_TRUE(Is(image, (middle.LeftX + middle.LeftEndX) / 2, middle.LeftTop, kRed));
  EXPECT_TRUE(Is(image, (middle.LeftX + middle.LeftEndX) / 2, middle.LeftBottom, kRed));
  // Both ends of the middle line are probed at half height, because a side drawn at either end
  // would make it look like a separate frame.
  EXPECT_FALSE(IsReddish(image.pixel(middle.LeftX, middleMid)));
  EXPECT_FALSE(IsReddish(image.pixel(middle.LeftEndX - 1, middleMid)));
  // Last part: open at the left, closed at the right.
  EXPECT_FALSE(IsReddish(image.pixel(first.RightStartX, lastMid)));
  EXPECT_TRUE(Is(image, first.RightStartX + 4, first.RightBottom, kRed));
  EXPECT_TRUE(Is(image, first.RightX, lastMid, kRed));
}

TEST(TypesetPaint, CheckModeShowsTheAnswerInColourWithoutFrames) {
  QuestionTypesetter t;
  SetUpTypesetter(t, 600, 200, 1);
  // Check mode: the answer stands between 0x03 and 0x04 and no frame is asked.
  LayOutWithFrames(t, "答えは\x03東京\x04です。", 1);
  // One record was prepared, but the text has no 0x01 to place it. A frame drawn all the same
  // would show up below as red outside the answer.
  t.DrawAnswerFrames();  // records never laid out draw nothing
  const TokenList& list = t.Tokens;
  // The control characters are tokens of their own, so the answer is made up of the tokens
  // strictly between them.
  const int open = FindToken(list, "\x03"), close = FindToken(list, "\x04");
  ASSERT_GE(open, 0);
  ASSERT_GT(close, open);
  QRect answer;
  // Starts from a null rectangle, which has no effect on a union, so the result encloses just the
  // answer's tokens.
  for (int k = open + 1; k < close; ++k)
    answer |= QRect(list[k].Left, list[k].Top, list[k].Width, list[k].Height);
  // Every pixel of the bitmap is classified, so a single red one beyond the answer is noticed, be
  // it from a frame or from a colour that runs on past 0x04.
  int inside = 0, outside = 0;
  for (int y = 0; y < t.QuestionBitmap.height(); ++y) {
    for (int x = 0; x < t.QuestionBitmap.width(); ++x) {
      if (!IsReddish(t.QuestionBitmap.pixel(x, y))) continue;
      (answer.contains(x, y) ? inside : outside)++;
    }
  }
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0);
}

TEST(TypesetPaint, FramePenIsOneToFivePixels) {
  struct Case {
    int openerHeight;
    int expectedWidth;
  };
  // 8% of 3 is 0.24 and rounds to 0, which is raised to 1; 8% of 40 is 3.2 and gives 3; 8% of 400
  // is 32 and is cut to 5.
  for (const Case c : {Case{3, 1}, Case{40, 3}, Case{400, 5}}) {
    QuestionTypesetter t;
    SetUpTypesetter(t, 200, 200, 1);
    t.PrepareAnswerFrames(1, 0);
    // The record is filled in by hand and nothing is laid out, so the opener's height can be
    // chosen freely.
    t.AnswerFrames[0] = AnswerFrame{50, 50, 150, 150, 50, 50, 150, 150};
    t.AnswerFrameHeights[0] = c.openerHeight;
    t.DrawAnswerFrames();
    int thickness = 0;
    // Counts the red pixels of one column through the top line. Rows 40 to 59 leave room for the
    // widest pen around 50 and stay far from the bottom line at 150.
    for (int y = 40; y < 60; ++y) thickness += Is(t.QuestionBitmap, 100, y, kRed) ? 1 : 0;
    EXPECT_EQ(thickness, c.expectedWidth) << "opener height " << c.openerHeight;
  }
}

TEST(TypesetPaint, FractionBarSpansTheWiderPart) {
  QuestionTypesetter t;
  SetUpTypesetter(t, 600, 300, 2, 48);
  t.LayoutQuestionText("1/23456", Qt::black, true, Qt::white);
  const TokenList& list = t.Tokens;
  int numOpen = -1, denOpen = -1, denClose = -1;
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    // Kind 7 opens the numerator, kind 8 with the text "{" opens the denominator and kind -8
    // closes it.
    if (list[i].Kind == 7) numOpen = i;
    if (list[i].Kind == 8 && list[i].Text == "{") denOpen = i;
    if (list[i].Kind == -8) denClose = i;
  }
  ASSERT_GE(numOpen, 0);
  ASSERT_GE(denOpen, 0);
  // The bar lies a tenth of the opener's height below its bottom edge: with a height of 40 it is
  // 44 pixels below Top.
  const int y = list[numOpen].Top + static_cast<int>(std::nearbyint(list[numOpen].Height * 1.1));
  // The inner width of the denominator, from the right edge of its opener to the left edge of its
  // closer. "23456" is wider than "1", so a bar as wide as the numerator would leave the outer
  // probes white.
  const int x1 = list[denOpen].Left + list[denOpen].Width;
  const int x2 = list[denClose].Left;
  for (int x = x1; x < x2; x += 3) {
    const QRgb p = t.QuestionBitmap.pixel(x, y);
    EXPECT_LT(qGray(p), 128) << "bar at x " << x;
  }
  // Nothing of the bar above the numerator.
  EXPECT_EQ(QColor(t.QuestionBitmap.pixel(x1, list[numOpen].Top - 4)), QColor(Qt::white));
}

TEST(TypesetPaint, PictureCharacterLeavesOutItsLowerLeftColour) {
  QuestionTypesetter t;
  SetUpTypesetter(t, 400, 200, 1);
  // The loader hands over a generated image whatever the name is, so the test needs no picture
  // file.
  t.pictureLoader = [](const std::string&) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::green);  // the transparent colour (lower-left pixel)
    // A blue square on pixels 5 to 14 leaves a green border of five pixels on each side, the
    // lower-left corner included.
    for (int y = 5; y < 15; ++y)
      for (int x = 5; x < 15; ++x) image.setPixel(x, y, qRgb(0, 0, 255));
    return image;
  };
  // The number after the comma is the wanted width, so the 20 pixels of the image are drawn 40
  // wide. The probe 2 pixels from the corner then lies in the former green border, where the white
  // background must show through.
  t.LayoutQuestionText("\x0Esquare.png,40\x0F", Qt::black, true, Qt::white);
  ASSERT_EQ(t.PictureChars.size(), 1u);
  const QRect area = t.PictureChars[0].area;
  ASSERT_EQ(area.width(), 40);
  EXPECT_EQ(QColor(t.QuestionBitmap.pixel(area.center())), QColor(Qt::blue));
  EXPECT_EQ(QColor(t.QuestionBitmap.pixel(area.left() + 2, area.top() + 2)), QColor(Qt::white));
}

TEST(TypesetPaint, TallParenthesesAreArcsAsHighAsTheFraction) {
  struct Case {
    const char* text;
    bool tall;
  };
  // The second text has no fraction between its parentheses, so the tall form must not be chosen
  // for it.
  for (const Case c : {Case{"(1/2+1/3)", true}, Case{"(a+b)*2", false}}) {
    SCOPED_TRACE(c.text);
    QuestionTypesetter t;
    SetUpTypesetter(t, 600, 300, 2, 48);
    t.LayoutQuestionText(c.text, Qt::black, true, Qt::white);
    const TokenList& list = t.Tokens;
    const int open = FindToken(list, "("), close = FindToken(list, ")");
    ASSERT_GE(open, 0);
    ASSERT_GT(close, open);
    // The extreme start values let the first token counted set both limits.
    int top = INT_MAX, bottom = INT_MIN;
    for (int k = open + 1; k < close; ++k) {
      // Only tokens of kind 0 count; the marks that open and close the fraction parts have other
      // kinds and must not widen the extent.
      if (list[k].Kind == 0) {
        top = std::min(top, list[k].Top);
        bottom = std::max(bottom, list[k].Top + list[k].Height);
      }
    }
    const CalcToken& lp = list[open];
    const CalcToken& rp = list[close];
    if (!c.tall) {
      EXPECT_EQ(lp.Top, rp.Top);
      continue;
    }
    EXPECT_EQ(rp.Top, top) << "the closing arc starts at the top of the numerator";
    EXPECT_EQ(lp.Top + lp.Height, bottom) << "the opening arc ends at the bottom of the denominator";
    // The left arc has ink near both of its ends.
    auto inkIn = [&](int y0, int y1) {
      for (int y = y0; y < y1; ++y)
        for (int x = lp.Left; x < lp.Left + lp.Width; ++x)
          if (qGray(t.QuestionBitmap.pixel(x, y)) < 128) return true;
      return false;
    };
    // For a height of 100, both the top 20 and the bottom 20 rows must contain ink. A parenthesis
    // of ordinary size in the middle would leave them empty.
    const int h = bottom - top;
    EXPECT_TRUE(inkIn(top, top + h / 5));
    EXPECT_TRUE(inkIn(bottom - h / 5, bottom));
  }
}

TEST(TypesetPaint, WebLinkedWordsGetADottedUnderlineOnlyWhenShown) {
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    QuestionTypesetter t;
    SetUpTypesetter(t, 600, 200, 1);
    // Set before the layout, because the layout decides whether the span is recorded.
    t.settings.webLinkDisplay = shown;
    t.PrepareAnswerFrames(0, 1);
    // The literal is split after each control code because a hexadecimal escape takes in every hex
    // digit that follows: unsplit, the digit 3 would become part of the code.
    t.LayoutQuestionText(
        "首都は\x16"
        "3東京\x17"
        "3です。",
        Qt::black, true, Qt::white);
    const AnswerFrame s = t.WebLinkSpans[0];
    if (!shown) {
      // A span that the layout did not fill keeps -1.
      EXPECT_EQ(s.LeftX, -1);
      continue;
    }
    ASSERT_LT(s.LeftX, s.LeftEndX);
    t.DrawWebLinkUnderlines();
    // Each column of the underline's row is counted as blue or as a gap. A solid line would leave
    // no gaps and a missing one no blue, so both counts must exceed 5.
    int blue = 0, gaps = 0;
    for (int x = s.LeftX; x < s.LeftEndX; ++x) {
      (QColor(t.QuestionBitmap.pixel(x, s.LeftBottom)) == QColor(Qt::blue) ? blue : gaps)++;
    }
    EXPECT_GT(blue, 5);
    EXPECT_GT(gaps, 5) << "dotted, not solid";
  }
}

TEST(TypesetPaint, AnyCanvasGetsTheSamePicture) {
  QuestionTypesetter t;
  SetUpTypesetter(t, 500, 240, 2, 36);
  t.LayoutQuestionText(
      "(1/2+@3)^2=\x03"
      "x_{1}\x04",
      Qt::black, true, Qt::white);
  // A recorded page (as a preview keeps its pages), replayed on a fresh image.
  QPicture page;
  {
    // The inner block ends the painter, and with it the recording, before the picture is replayed.
    QPainter recorder(&page);
    // Paints the tokens of the layout made above, so LayoutQuestionText has to come first.
    t.PaintText(recorder, Qt::black, true);
  }
  QImage replay(t.QuestionBitmap.size(), QImage::Format_RGB32);
  replay.fill(Qt::white);
  {
    QPainter p(&replay);
    p.drawPicture(0, 0, page);
  }
  int differing = 0, ink = 0;
  for (int y = 0; y < replay.height(); ++y) {
    for (int x = 0; x < replay.width(); ++x) {
      const int a = qGray(replay.pixel(x, y)), b = qGray(t.QuestionBitmap.pixel(x, y));
      if (b < 128) ++ink;
      // Grey values may differ by up to 96, which allows for edges that are smoothed differently
      // on the two canvases.
      if (std::abs(a - b) > 96) ++differing;
    }
  }
  // Two blank images would agree as well, so a minimum of ink is required first.
  EXPECT_GT(ink, 200);
  // The limit grows with the ink: 2000 dark pixels allow fewer than 100 that differ.
  EXPECT_LT(differing, ink / 20);
}

}  // namespace
}  // namespace pm

namespace pm {
namespace {

// Mark-up that the converter lets through half-written (unclosed groups,
// closers without openers, marks at the ends) is laid out and painted
// without a crash and without running for ever.
TEST(TypesetPaint, BrokenMarkupIsLaidOutAndPaintedSafely) {
  // Openers and closers are separate entries, so a matching pair arises only by chance.
  const std::vector<std::string> atoms = {"a",
                                          "1",
                                          "x",
                                          "+",
                                          "=",
                                          "/",
                                          "^",
                                          "_",
                                          "@",
                                          "(",
                                          ")",
                                          "{",
                                          "}",
                                          "&",
                                          "\x01",
                                          "\x02",
                                          "\x03",
                                          "\x04",
                                          "\x05",
                                          "\x06",
                                          "\x07",
                                          ",",
                                          "\r",
                                          "あ",
                                          "漢",
                                          "。",
                                          " ",
                                          "\x0Ep.png,0\x0F",
                                          ";",
                                          "\x16"
                                          "3",
                                          "\x17"
                                          "3",
                                          "\x12",
                                          "\x13",
                                          "\""};
  // A fixed seed gives the same texts on every run of a build, so a failure can be repeated.
  std::uint32_t seed = 12345;
  // A linear congruential generator on 32 bits, where overflow simply wraps round. The lowest 8
  // bits are dropped because they repeat after short periods; the result lies between 0 and 65535.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
  for (int iteration = 0; iteration < 600; ++iteration) {
    std::string text;
    // Lengths run from 0 to 23, so the empty text is tried too.
    const int length = static_cast<int>(next() % 24);
    for (int k = 0; k < length; ++k) text += atoms[next() % atoms.size()];
    QuestionTypesetter t;
    test::SetUpTypesetter(t, 120 + static_cast<int>(next() % 300), 160, 1 + static_cast<int>(next() % 2));
    if (next() % 3 == 0) {
      t.sidePicture = SidePicture{true, 0, 60};
      // Set after SetUpTypesetter, which puts LineStartX back to the side margin.
      t.LineStartX = 80;
    }
    // The number of records is drawn without regard to the text, so there may be more openers than
    // records, or records with no opener.
    t.PrepareAnswerFrames(static_cast<int>(next() % 3), static_cast<int>(next() % 2));
    t.LayoutQuestionText(text, Qt::black, true, Qt::white);
    t.DrawAnswerFrames();
    t.DrawWebLinkUnderlines();
    EXPECT_GE(t.QuestionBitmap.height(), 160);
  }
}

}  // namespace
}  // namespace pm
