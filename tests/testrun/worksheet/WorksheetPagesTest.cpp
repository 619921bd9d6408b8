// Single lines and pages as pixels: the crop and margins of a balloon, the
// framed typing line, the test sheet's brackets and numbers without answer
// text, the answer sheet's bold and underlined answers and explanations, and
// the page counts of both sheets.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <climits>

#include "testrun/worksheet/WorksheetPages.h"
#include "testrun/worksheet/WorksheetTestSupport.h"

namespace pm {
namespace {

bool Dark(QRgb c) { return qGray(c) < 128; }

int DarkPixels(const QImage& image, QRect area) {
  area = area.intersected(image.rect());
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += Dark(image.pixel(x, y)) ? 1 : 0;
  return n;
}

// The lowest row holding a dark pixel, -1 for none.
int LastDarkRow(const QImage& image) {
  for (int y = image.height() - 1; y >= 0; --y)
    for (int x = 0; x < image.width(); ++x)
      if (Dark(image.pixel(x, y))) return y;
  return -1;
}

std::string TokenText(const TokenList& tokens) {
  std::string text;
  for (const CalcToken& m : tokens)
    if (!m.Text.empty() && static_cast<unsigned char>(m.Text[0]) >= 0x20) text += m.Text;
  return text;
}

class Sheets : public ::testing::Test {
 protected:
  Sheets() {
    context.converted.test = &state;
    context.converted.settings.materialFolder = test::FixturePath("markup/テスト素材");
    context.wait = [this](int ms) { waited += ms; };
    context.random = [](int n) { return n - 1; };
    printer.pageDots = QSize(827, 1169);  // A4 at 100 dots per inch
    printer.dpiX = printer.dpiY = 100;
  }
  PageResult Build(const std::vector<std::string>& body, const PrintOptions& options) {
    source.testPath = files.Write("sheet.txt", body);
    return MakePrintPages(options, printer, source, context, pages, items, &numbered);
  }
  test::SheetFiles files;
  LoadedTest state;
  WorksheetContext context;
  WorksheetSource source;
  PrinterPage printer;
  PageImages pages;
  std::vector<std::string> items, numbered;
  int waited = 0;
  // Pages are laid out at their own resolution, whatever the printer's.
  const PrinterScale kLayout{kPageDotsPerInch, kPageDotsPerInch, 100};
};

TEST_F(Sheets, ABalloonAtScaleOneKeepsItsMarginsAndIsCroppedToItsText) {
  QuestionTypesetter t;
  TestLineEnvironment env;
  env.typesetter = &t;
  env.test = &state;
  BalloonPicture balloon;
  balloon.Width = 400;
  balloon.Height = 300;
  balloon.FontSize = 16;
  const DrawnTestLine d = DrawTestLine(balloon, "りんごは[apple]です", true, false, false, env);
  EXPECT_EQ(t.SideMargin, 20);
  EXPECT_EQ(t.TopMargin, 20);
  ASSERT_FALSE(balloon.Bitmap.isNull());
  EXPECT_EQ(balloon.Bitmap.height(), d.height);
  EXPECT_EQ(balloon.Bitmap.width(), d.box.right() + 1);
  EXPECT_LT(balloon.Bitmap.height(), 100);  // cropped, not the drawing area
  EXPECT_EQ(d.box.left(), 20);
  EXPECT_EQ(d.box.top(), 20);
  // The left margin is background; the text is in the picture.
  EXPECT_EQ(DarkPixels(balloon.Bitmap, QRect(0, 0, 19, balloon.Bitmap.height())), 0);
  EXPECT_GT(DarkPixels(balloon.Bitmap, balloon.Bitmap.rect()), 20);
  EXPECT_EQ(TokenText(d.tokens).find("apple"), std::string::npos);  // hidden
  EXPECT_EQ(d.answerFrameCount, 1);

  // Shown, the answer is among the tokens between the highlight markers.
  const DrawnTestLine shown = DrawTestLine(balloon, "りんごは[apple]です", false, false, false, env);
  EXPECT_NE(TokenText(shown.tokens).find("apple"), std::string::npos);
}

TEST_F(Sheets, AHiddenTypingQuestionBeginsWithTheFramedLine) {
  std::vector<std::string> lines;
  const std::string path = files.Write("typing.txt", {"{タイピング}This is a pen."});
  ASSERT_EQ(LoadConvertedText(path, lines, 0, 1, context.converted), 1);
  QuestionTypesetter t;
  TestLineEnvironment env;
  env.typesetter = &t;
  env.test = &state;
  BalloonPicture balloon;
  balloon.Width = 600;
  balloon.Height = 300;
  const DrawnTestLine hidden = DrawTestLine(balloon, lines[0], true, false, false, env);
  EXPECT_EQ(TokenText(hidden.tokens).rfind("下の本文をタイプして下さい。", 0), 0u)
      << TokenText(hidden.tokens);
  EXPECT_EQ(hidden.answerFrameCount, 1);
  const DrawnTestLine shown = DrawTestLine(balloon, lines[0], false, false, false, env);
  EXPECT_EQ(TokenText(shown.tokens).find("下の本文"), std::string::npos);
}

TEST_F(Sheets, TheTestSheetShowsNumberedBracketsAndNoAnswerText) {
  PrintOptions options;
  options.testCopies = 1;
  const PageResult r = Build({"りんごは[apple]です"}, options);
  ASSERT_EQ(r.testPages, 1);
  EXPECT_EQ(r.answerPages, 0);
  EXPECT_EQ(items, std::vector<std::string>{"プレビュー問題　ページ001"});
  EXPECT_EQ(waited, 500);
  EXPECT_EQ(RenderPage(pages, 0).size(), QSize(827, 1169));  // at the printer's resolution
  const QImage page = RenderPage(pages, 0, 1.0);             // in the page's own dots
  EXPECT_EQ(page.size(), QSize(827 * 6, 1169 * 6));

  // The frame's records as the drawing left them (same line, same state).
  QuestionTypesetter t;
  TestLineEnvironment env;
  env.typesetter = &t;
  env.test = &state;
  BalloonPicture balloon;
  balloon.Width = page.width();
  balloon.Height = page.height();
  balloon.FontSize = 12;
  const DrawnTestLine d = DrawTestLine(balloon, numbered[0], true, false, true, env, kLayout);
  ASSERT_EQ(d.answerFrameCount, 1);
  const AnswerFrame f = d.answerFrames[0];
  // Both brackets stand in black, three dots wide.
  const int midY = (f.LeftTop + f.LeftBottom) / 2;
  EXPECT_TRUE(Dark(page.pixel(f.LeftX, midY)));
  EXPECT_TRUE(Dark(page.pixel(f.RightX, (f.RightTop + f.RightBottom) / 2)));
  EXPECT_GE(DarkPixels(page, QRect(f.LeftX - 1, midY, 3, 1)), 3);
  // The frame's number "1" by its left bracket, nothing of the answer inside.
  EXPECT_GT(DarkPixels(page, QRect(f.LeftX + 6, f.LeftTop + 2, 50, 70)), 0);
  const QRect inside(f.LeftX + 60, f.LeftTop + 3, f.RightX - f.LeftX - 64, f.LeftBottom - f.LeftTop - 6);
  ASSERT_GT(inside.width(), 0);
  EXPECT_EQ(DarkPixels(page, inside), 0);
  // No colour on a printed page.
  for (int y = 0; y < page.height(); y += 3)
    for (int x = 0; x < page.width(); x += 3) {
      const QRgb c = page.pixel(x, y);
      ASSERT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)) << x << "," << y;
    }
}

TEST_F(Sheets, AFramedChoiceListLeavesRoomForTheFrameNumber) {
  // "「ねこ」は英語で[dog,[cat],bird]です。" converted, its choices numbered "1." …
  const std::string line =
      "「ねこ」は英語で\x14"
      "dog\x14\x03"
      "cat\x04\x14"
      "bird\x15です。";
  state.choiceSymbols = 1;
  QuestionTypesetter t;
  TestLineEnvironment env;
  env.typesetter = &t;
  env.test = &state;
  env.random = [](int) { return 0; };
  BalloonPicture balloon;
  balloon.Width = 827 * 6;
  balloon.Height = 1169 * 6;
  balloon.FontSize = 12;
  auto firstChoiceLeft = [&](bool numbering, int& numberRight) {
    t.settings.printNumbering = numbering;
    const DrawnTestLine d = DrawTestLine(balloon, line, true, false, true, env, kLayout);
    EXPECT_EQ(d.answerFrameCount, 1);
    const AnswerFrame& f = d.answerFrames.at(0);
    // The frame number stands at the left bracket, two pen widths in.
    const QFontMetrics number(
        TypesetCanvas::fontOf(t.settings.formulaFontName, std::max(8, t.fontSize * 2 / 3)));
    numberRight = f.LeftX + 2 * 3 + number.horizontalAdvance(QStringLiteral("1"));
    for (const CalcToken& m : d.tokens)
      if (m.Left > f.LeftX && !m.Text.empty() && static_cast<unsigned char>(m.Text[0]) >= 0x20 &&
          m.Text != " " && m.Text != "　")
        return m.Left;
    return -1;
  };
  int numberRight = 0;
  const int numbered = firstChoiceLeft(true, numberRight);
  EXPECT_GE(numbered, numberRight) << "the number stands on the first choice";
  // Without numbers the list starts right behind the bracket.
  const int plain = firstChoiceLeft(false, numberRight);
  EXPECT_LT(plain, numbered);
}

TEST_F(Sheets, TheAnswerSheetPrintsAnswersBoldUnderlinedAndExplainedAsAsked) {
  const std::vector<std::string> body{"りんごは[apple]です{解説}{RET}赤い果物です。"};
  PrintOptions options;
  options.answerCopies = 1;
  options.underline = false;
  Build(body, options);
  ASSERT_EQ(pages.Count(), 1);
  const QImage plain = RenderPage(pages, 0);
  options.underline = true;
  Build(body, options);
  const QImage underlined = RenderPage(pages, 0);
  options.explanations = true;
  Build(body, options);
  ASSERT_EQ(items, std::vector<std::string>{"プレビュー解答　ページ001"});
  const QImage explained = RenderPage(pages, 0);

  // The underline adds dark pixels only below the answer.
  const int extra = DarkPixels(underlined, underlined.rect()) - DarkPixels(plain, plain.rect());
  EXPECT_GT(extra, 20);
  // The explanation stands below the line only with explanations on.
  EXPECT_GT(LastDarkRow(explained), LastDarkRow(underlined) + 10);

  // The answer is bold: darker than the same word outside an answer.
  PrintOptions bold;
  bold.answerCopies = 1;
  bold.underline = false;
  bold.numbering = false;
  Build({"apple [apple]"}, bold);
  const QImage both = RenderPage(pages, 0);  // at 100 dots per inch, a sixth of the page's dots
  QuestionTypesetter t;
  TestLineEnvironment env;
  env.typesetter = &t;
  env.test = &state;
  BalloonPicture balloon;
  balloon.Width = both.width() * 6;
  balloon.Height = both.height() * 6;
  const DrawnTestLine d = DrawTestLine(balloon, numbered[0], false, false, true, env, kLayout);
  std::vector<QRect> words;
  for (const CalcToken& m : d.tokens)
    if (m.Text == "apple") words.emplace_back(m.Left / 6, m.Top / 6, m.Width / 6, m.Height / 6);
  ASSERT_EQ(words.size(), 2u);
  EXPECT_GT(DarkPixels(both, words[1]), DarkPixels(both, words[0]) * 11 / 10);
}

// A fraction in an answer prints with the black pen, bar included, and its
// underline runs below the fraction, never through the numerator into the
// bar: the underline adds dark rows in one band at the bottom only.
TEST_F(Sheets, AFractionAnswerPrintsBlackWithOneUnderlineBelowIt) {
  state.displayFormat = 2;
  for (const char* answer : {"[3/4]", "[1/2]", "[5/6]", "[12/5]"}) {
    SCOPED_TRACE(answer);
    PrintOptions options;
    options.answerCopies = 1;
    options.numbering = false;
    options.underline = false;
    Build({std::string("こたえは") + answer}, options);
    ASSERT_EQ(pages.Count(), 1);
    const QImage plain = RenderPage(pages, 0);
    options.underline = true;
    Build({std::string("こたえは") + answer}, options);
    const QImage underlined = RenderPage(pages, 0);
    int coloured = 0, top = INT_MAX, bottom = -1, darkTop = INT_MAX;
    for (int y = 0; y < underlined.height(); ++y) {
      for (int x = 0; x < underlined.width(); ++x) {
        const QColor c = underlined.pixelColor(x, y);
        coloured += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60;
        if (Dark(plain.pixel(x, y))) darkTop = std::min(darkTop, y);
        if (Dark(underlined.pixel(x, y)) != Dark(plain.pixel(x, y))) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
    }
    EXPECT_EQ(coloured, 0) << "pixels in colour on the answer sheet";
    ASSERT_GE(bottom, 0) << "no underline";
    EXPECT_LE(bottom - top, 4) << "underline rows " << top << ".." << bottom << ", the text from " << darkTop;
  }
}

TEST_F(Sheets, OnlyTheAnswerSheetWhenTheTestSheetHasNoCopies) {
  std::vector<std::string> body;
  for (int i = 1; i <= 60; ++i)
    body.push_back("問題" + std::to_string(i) + "は[" + std::to_string(i) + "]です");
  PrintOptions options;
  options.testCopies = 0;
  options.answerCopies = 2;
  options.fontSize = 20;
  const PageResult r = Build(body, options);
  EXPECT_EQ(r.testPages, 0);
  ASSERT_GE(r.answerPages, 2);
  EXPECT_EQ(r.answerCopies, 2);
  ASSERT_EQ(static_cast<int>(items.size()), r.answerPages);
  EXPECT_EQ(items[0], "プレビュー解答　ページ001");
  EXPECT_EQ(items[1], "プレビュー解答　ページ002");
  EXPECT_EQ(pages.Count(), r.answerPages);  // one picture per preview item
  for (int i = 0; i < pages.Count(); ++i)
    EXPECT_GT(DarkPixels(RenderPage(pages, i, 0.5), QRect(0, 0, 414, 585)), 0) << i;
}

TEST_F(Sheets, AQuestionTallerThanAPageGoesAloneAndNoPageIsBlank) {
  std::string tall = "長い問題";
  for (int i = 0; i < 80; ++i) tall += "{RET}" + std::to_string(i) + "行目";
  PrintOptions options;
  options.testCopies = 1;
  const PageResult r = Build({"最初は[a]です", tall, "最後は[b]です"}, options);
  EXPECT_EQ(r.testPages, 3);
  ASSERT_EQ(pages.Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_GT(DarkPixels(RenderPage(pages, i), QRect(0, 0, 827, 400)), 0) << i;
}

TEST_F(Sheets, QuestionsSharingAPictureShowItOnceBesideTheFirst) {
  PrintOptions options;
  options.testCopies = 1;
  Build({"{PIC,ベンゼン環.jpg}この図は[ベンゼン環]です", "a[1]", "{PIC,ベンゼン環.jpg}炭素は[6]個です"},
        options);
  ASSERT_EQ(numbered.size(), 2u);
  EXPECT_EQ(numbered[0].rfind("(1-1) {PIC,ベンゼン環.jpg}", 0), 0u);
  EXPECT_NE(numbered[0].find("{RET}(1-2) 炭素は"), std::string::npos);
  const QImage page = RenderPage(pages, 0);
  QRect blue;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QRgb c = page.pixel(x, y);
      if (qBlue(c) > qRed(c) + 60) blue |= QRect(x, y, 1, 1);
    }
  ASSERT_FALSE(blue.isEmpty());
  EXPECT_LE(blue.height(), 30);  // one picture of 24 pixels at 100 dots per inch
  EXPECT_LE(blue.left(), 25);
}

TEST_F(Sheets, RangeAndRandomChooseWhatIsNumbered) {
  std::vector<std::string> body;
  for (int i = 1; i <= 20; ++i) body.push_back("q" + std::to_string(i));
  PrintOptions options;
  options.testCopies = 1;
  options.first = 3;
  options.last = 7;
  Build(body, options);
  EXPECT_EQ(numbered, (std::vector<std::string>{"(1) q3", "(2) q4", "(3) q5", "(4) q6", "(5) q7"}));

  options.first = 1;
  options.last = 20;
  options.randomOrder = true;
  options.randomCount = 5;
  Build(body, options);  // the draws take the last line each time
  EXPECT_EQ(numbered, (std::vector<std::string>{"(1) q20", "(2) q19", "(3) q18", "(4) q17", "(5) q16"}));
}

TEST_F(Sheets, TheEditorsTextGoesThroughATemporaryFileThatIsRemoved) {
  std::string tempPath;
  source.editorText = [&]() -> std::optional<std::string> {
    return test::SheetProperty() + "\r\n編集中の[問題]\r\n";
  };
  context.showProgress = [&](const std::string& text) { EXPECT_EQ(text, "プレビューを作成中"); };
  std::vector<std::string> progress;
  context.updateProgress = [&](const std::string& text) { progress.push_back(text); };
  PrintOptions options;
  options.testCopies = 1;
  options.answerCopies = 1;
  const PageResult r = MakePrintPages(options, printer, source, context, pages, items, &numbered);
  EXPECT_EQ(r.testPages, 1);
  EXPECT_EQ(r.answerPages, 1);
  EXPECT_EQ(numbered, std::vector<std::string>{"(1) 編集中の[問題]"});
  EXPECT_EQ(progress, (std::vector<std::string>{"テスト 1/1", "解答 1/1"}));
  const QDir temp(QString::fromStdString(PrivateTempFolder()));
  EXPECT_TRUE(temp.entryList({"*PrintTempText*"}, QDir::Files).isEmpty());
}

}  // namespace
}  // namespace pm
