/*
 * Shows questions on a headless-style screen fixture and checks what the display makes of them:
 * the answers it asks for, the marked-up text, the drawn pixels, the labels and the warnings. A
 * case first sets the mode and test fields of the fixture, then calls ShowQuestion, then reads the
 * state left in f.answers, in the display and in the view picture, so the order of these steps
 * matters. DisplayTest takes its questions from a sample file, while HandMadeTest builds them from
 * literals. The remaining cases cover the sound lookup and the small text helpers.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>

#include "app/MainScreenTestSupport.h"
#include "markup/InternalMarkers.h"

namespace pm {
namespace {

using screentest::Fixture;
using screentest::ScreenFixture;

// The limits are strict, so softened letter edges drop out: a pixel halfway between red and white
// is about (255, 128, 128) and fails the green limit. Counts made with it are therefore lower than
// the real ink.
bool IsRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; }
bool IsBlue(QRgb c) { return qBlue(c) > 200 && qRed(c) < 80 && qGreen(c) < 80; }

int CountPixels(const QImage& image, bool (*test)(QRgb)) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += test(image.pixel(x, y)) ? 1 : 0;
  return n;
}

// gtest builds a new fixture object for each test, so modes and counters do not carry over. A
// fatal failure in SetUp keeps the test body from running on an unloaded file.
struct DisplayTest : ::testing::Test {
  ScreenFixture f;
  void SetUp() override { ASSERT_TRUE(f.Load(Fixture("screen-sample.txt"))); }
  // The position counts from 0, while labels and warnings count from 1: position 5 is reported as
  // question 6. The result is false when the question cannot be shown.
  bool Show(int position, bool hide) {
    return f.screen->Display().ShowQuestion(f.answers, position, true, hide);
  }
};

TEST_F(DisplayTest, PracticeModeHidesTheAnswerBehindAFrame) {
  f.mode.practiceMode = true;
  ASSERT_TRUE(Show(0, true));
  EXPECT_EQ(f.answers, std::vector<std::string>{"710"});
  const QuestionDisplay& d = f.screen->Display();
  EXPECT_TRUE(d.FramesShown);
  // A question without a hint gets two blanks whatever the length of its answer: "710" has three
  // digits, yet the frame does not give that away.
  const std::string frame{marker::kFrameOpen, marker::kFrameBlank, marker::kFrameBlank, marker::kFrameClose};
  EXPECT_NE(d.ShownText.find(frame), std::string::npos);
  ASSERT_EQ(d.typesetter.AnswerFrames.size(), 1u);
  const AnswerFrame& a = d.typesetter.AnswerFrames[0];
  // The frame follows the text on the first line, inside the margins.
  EXPECT_GT(a.LeftX, 20);
  EXPECT_GE(a.LeftTop, 20);
  EXPECT_GT(a.RightX, a.LeftX);
  // Its left edge is drawn in the answer colour (the current frame), its
  // inside stays the background.
  const QImage& view = f.screen->QuestionViewPicture();
  // Half the height keeps the samples away from the frame's top and bottom lines, which would be
  // coloured at the centre too.
  const int midY = (a.LeftTop + a.LeftBottom) / 2;
  bool edge = false;
  // Six columns, LeftX - 2 to LeftX + 3, are tried and one red pixel is enough, so the line's
  // thickness and rounding do not decide the result.
  for (int x = a.LeftX - 2; x <= a.LeftX + 3; ++x) edge = edge || IsRed(view.pixel(x, midY));
  EXPECT_TRUE(edge);
  EXPECT_EQ(view.pixel((a.LeftX + a.RightX) / 2, midY), QColor(Qt::white).rgb());
  // Labels: nothing done yet of the six questions with something to answer.
  EXPECT_EQ(f.screen->questionNumberLabel->text(), QStringLiteral("0 / 6"));
  EXPECT_EQ(f.screen->roundLabel->text(), QStringLiteral("1巡目"));
  // The answer itself is nowhere in the answer colour but the frame.
  EXPECT_EQ(d.ShownText.find("710"), std::string::npos);
}

TEST_F(DisplayTest, CheckModeShowsTheAnswersInColourAndTheExplanation) {
  f.mode.checkMode = true;
  ASSERT_TRUE(Show(1, false));  // question 2: two brackets and an explanation
  EXPECT_EQ(f.answers, (std::vector<std::string>{"鎌倉", "源頼朝"}));
  const QuestionDisplay& d = f.screen->Display();
  EXPECT_FALSE(d.FramesShown);
  // The opening mark is a single char, so it is made a string first; adding a char to a literal
  // would move the pointer instead of joining the texts.
  EXPECT_NE(d.ShownText.find(std::string(1, marker::kCorrectOpen) + "鎌倉" + marker::kCorrectClose),
            std::string::npos);
  const QImage& view = f.screen->QuestionViewPicture();
  EXPECT_GT(CountPixels(view, IsRed), 50);   // the answers
  EXPECT_GT(CountPixels(view, IsBlue), 50);  // the explanation
  // Here the label gives the place among all seven questions, not the number done. Position 1
  // reads as 2 on the label and the gauge, while ShownQuestion keeps the index counted from 0.
  EXPECT_EQ(f.screen->questionNumberLabel->text(), QStringLiteral("2 / 7"));
  EXPECT_EQ(f.screen->progressGauge->ValuePos(), 2);
  EXPECT_EQ(f.run.ShownQuestion, 1);

  // The same question in practice mode: frames, no explanation.
  f.mode.checkMode = false;
  // d is a reference to the display, so after the second Show it gives the new frames without
  // being fetched again.
  f.mode.practiceMode = true;
  ASSERT_TRUE(Show(1, true));
  EXPECT_EQ(CountPixels(f.screen->QuestionViewPicture(), IsBlue), 0);
  EXPECT_EQ(d.typesetter.AnswerFrames.size(), 2u);
}

TEST_F(DisplayTest, HintsInTheFrames) {
  f.mode.practiceMode = true;
  const std::string open(1, marker::kFrameOpen), close(1, marker::kFrameClose);
  const std::string blanks{marker::kFrameBlank, marker::kFrameBlank};
  struct Case {
    int position;
    std::string frame;
  };
  // The opening and closing marks are part of the searched text, so a match fixes the whole
  // content of the frame: four dots, or a blank after the dots, would not be found.
  const Case cases[] = {
      {0, open + blanks + close},           // no hint: two blanks
      {2, open + "●●●" + close},            // hint -2: one dot per letter
      {3, open + "さん" + blanks + close},  // hint 2: the first two letters
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Show(c.position, true)) << c.position;
    EXPECT_NE(f.screen->Display().ShownText.find(c.frame), std::string::npos) << c.position;
  }
}

TEST_F(DisplayTest, AnswerOfTwoWordsIsOneFrameOfTwoParts) {
  f.mode.practiceMode = true;
  ASSERT_TRUE(Show(4, true));
  EXPECT_EQ(f.answers, std::vector<std::string>{"good morning"});
  const auto& parts = f.screen->Display().typesetter.AnswerFrameParts;
  // Fatal on purpose, because parts[0] is read next and would be out of range on an empty list.
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0], std::make_pair(0, 1));
}

TEST_F(DisplayTest, QuestionWithoutBracketsIsAnsweredByTheWholeText) {
  f.mode.checkMode = true;
  ASSERT_TRUE(Show(6, false));
  // The answer list is not left empty without brackets: it gets one entry, the full sentence with
  // its closing mark.
  EXPECT_EQ(f.answers, std::vector<std::string>{"東京は日本の首都です。"});
}

TEST_F(DisplayTest, BrokenQuestionShowsTheErrorTextAndOneWarning) {
  f.mode.practiceMode = true;
  MessageTestHook hook;
  EXPECT_FALSE(Show(5, true));
  // One record together with both texts below proves that the heading and the reason stand in the
  // same box, not in two.
  ASSERT_EQ(hook.records().size(), 1u);
  EXPECT_TRUE(hook.saw("メインモードでの表示でエラーが発生しました。　問題番号(6)"));
  EXPECT_TRUE(hook.saw("・カッコが閉じていない。"));
  // The error text stands at the top left of the view.
  const QImage& view = f.screen->QuestionViewPicture();
  // Counts pixels of whatever colour differs from white in a strip of 280 by 40, so the check does
  // not depend on the colour or exact shape of the letters.
  int ink = 0;
  for (int y = 20; y < 60; ++y)
    for (int x = 20; x < 300; ++x) ink += view.pixel(x, y) != QColor(Qt::white).rgb() ? 1 : 0;
  EXPECT_GT(ink, 100);
  EXPECT_EQ(f.screen->Display().DisplayErrorCount, 1);

  // While the editor window is shown no box appears.
  hook.clear();
  // Only the box depends on the editor: the question still counts as not shown, so the result
  // stays false.
  f.mode.editorVisible = true;
  EXPECT_FALSE(Show(5, true));
  EXPECT_TRUE(hook.records().empty());
}

TEST_F(DisplayTest, AnswerBoxFontStaysBetweenTheSentenceSizeAndSixty) {
  f.mode.checkMode = true;
  struct Case {
    int answerFontSize, expected;
  };
  // Sizes are held between 24, the sentence size here, and 60: 80 comes down to 60, 10 goes up to
  // 24, and 30 lies between them and is kept.
  for (const Case& c : {Case{80, 60}, Case{10, 24}, Case{30, 30}}) {
    f.test.answerFontSize = c.answerFontSize;
    Show(0, false);
    EXPECT_EQ(f.screen->Display().AnswerBoxFontSize, c.expected) << c.answerFontSize;
  }
}

TEST(QuestionDisplay, SoundIsLookedUpInTheMaterialFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("テスト素材/音声")));
  QFile sound(dir.path() + QStringLiteral("/テスト素材/音声/ring.wav"));
  ASSERT_TRUE(sound.open(QIODevice::WriteOnly));
  // Four bytes are enough, since the sound is only looked up here and the start is recorded as an
  // action name rather than played.
  sound.write("RIFF");
  sound.close();
  ScreenFixture f(dir.path().toStdString());
  f.test.testPath = dir.path().toStdString() + "/テスト/a.txt";
  f.test.questionTable = {"{SND,ring.wav,11}鳴っているのは[ベル]です。", "{SND,missing.wav}音は[なし]。"};
  // One flag per question, set together with the table before MakeRun builds the run from them.
  f.test.noAnswerFlags = {0, 0};
  f.MakeRun();
  f.mode.practiceMode = true;
  ASSERT_TRUE(f.screen->Display().ShowQuestion(f.answers, 0, true, true));
  const QuestionDisplay& d = f.screen->Display();
  EXPECT_EQ(d.QuestionSoundPath, dir.path().toStdString() + "/テスト素材/音声/ring.wav");
  EXPECT_EQ(d.SoundRepeat, 1);
  EXPECT_FALSE(f.screen->bbSnd->isHidden());
  // Answers hidden: the sound starts at once.
  ASSERT_FALSE(f.actions->names.empty());
  EXPECT_EQ(f.actions->names.back(), "OpenMedia:3:" + d.QuestionSoundPath);
  EXPECT_EQ(d.ShownText.find("{SND"), std::string::npos);

  // A missing sound does not fail the question. The path and the button left by the question
  // before must be cleared, or the old sound could be played for this one.
  ASSERT_TRUE(f.screen->Display().ShowQuestion(f.answers, 1, true, true));
  EXPECT_TRUE(d.QuestionSoundPath.empty());
  EXPECT_EQ(d.MediaErrorText, "<No Sound>");
  EXPECT_TRUE(f.screen->bbSnd->isHidden());
}

TEST(QuestionDisplay, JapaneseInputAndFormulaText) {
  struct Case {
    const char* text;
    bool japanese, formula;
  };
  // Full-width digits ask for Japanese input but full-width operators alone do not, so "３＋４" and
  // "＋－×÷＝" land on opposite sides.
  const Case cases[] = {
      {"12", false, true},     {"apple", false, false},        {"りんご", true, false},
      {"３＋４", true, false}, {"＋－×÷＝", false, true},      {"{解説}x", false, false},
      {"ｱｲｳ", false, true},    {"{PIC,絵.jpg}7", false, false}  // the mark's own letters count,
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NeedsJapaneseInput(c.text, ""), c.japanese) << c.text;
    EXPECT_EQ(IsFormulaText(c.text, ""), c.formula) << c.text;
  }
  // A character named in the second argument no longer counts: the same "３" alone would ask for
  // Japanese input.
  EXPECT_FALSE(NeedsJapaneseInput("３", "３"));
  EXPECT_EQ(RepeatText("●", 3), "●●●");
  EXPECT_EQ(RepeatText("●", -1), "");
}

}  // namespace
}  // namespace pm

namespace pm {
namespace {

struct HandMadeTest : ::testing::Test {
  ScreenFixture f;
  // Replaces the whole table and makes a new run, so a test may call it repeatedly. The flags are
  // sized from the table to keep one per question.
  void Use(std::vector<std::string> questions, const std::string& frameSetting = "0") {
    f.test.testPath = "/tests/hand.txt";
    f.test.questionTable = pm::QuestionTable(questions);
    f.test.noAnswerFlags.assign(f.test.questionTable.size(), 0);
    f.test.testAnswerFrameSetting = frameSetting;
    f.MakeRun();
    f.mode.practiceMode = true;
  }
};

TEST_F(HandMadeTest, AnswerFrameSettingChoosesTheAskedBrackets) {
  struct Case {
    std::string setting;
    int draw;
    std::vector<std::string> asked;
  };
  // After the letters a and b, two-digit numbers give the first and last bracket counted from 1:
  // "a0203" asks 2 to 3, b and c. With "b0103" the choice is among a, b and c, and draw 1, counted
  // from 0, picks b.
  const Case cases[] = {
      {"0", 0, {"a", "b", "c", "d"}},
      {"a0203", 0, {"b", "c"}},
      {"b0103", 1, {"b"}},  // one bracket of the first three, drawn
      {"h01a0203", 0, {"b", "c"}},
      {"x0102", 0, {"b", "c"}},  // another letter counts brackets from 0
  };
  for (const Case& c : cases) {
    Use({"[a][b][c][d]"}, c.setting);
    // Every round shows index 0 again, and a prepared question keeps its earlier choice, so it
    // must be forgotten for the new setting and draw to take effect.
    f.screen->Display().ForgetPrepared();
    f.screen->Display().random = [d = c.draw](int) { return d; };
    ASSERT_TRUE(f.screen->Display().ShowQuestion(f.answers, 0, true, true)) << c.setting;
    EXPECT_EQ(f.answers, c.asked) << c.setting;
  }
  // The drawn bracket stays while the same question is shown again.
  Use({"[a][b][c][d]"}, "b0103");
  f.screen->Display().ForgetPrepared();
  f.screen->Display().random = [](int) { return 2; };
  f.screen->Display().ShowQuestion(f.answers, 0, true, true);
  EXPECT_EQ(f.answers, std::vector<std::string>{"c"});
  // A new draw of 0 would pick a, so the answer staying c shows that nothing was drawn again.
  f.screen->Display().random = [](int) { return 0; };
  f.screen->Display().ShowQuestion(f.answers, 0, true, true);
  EXPECT_EQ(f.answers, std::vector<std::string>{"c"});
}

TEST_F(HandMadeTest, TallQuestionShowsTheMoreArrowAndScrolls) {
  std::string tall = "[答え]";
  for (int i = 0; i < 30; ++i) tall += "{RET}行" + std::to_string(i);
  Use({tall, "短い[問題]"});
  QuestionDisplay& d = f.screen->Display();
  ASSERT_TRUE(d.ShowQuestion(f.answers, 0, true, true));
  const QImage& view = f.screen->QuestionViewPicture();
  const QRgb arrow = qRgb(0x20, 0x60, 0xE0);
  EXPECT_EQ(view.pixel(view.width() - 12, view.height() - 14), arrow);
  EXPECT_TRUE(d.ScrollQuestion(20));
  EXPECT_EQ(d.QuestionScrollTop, 20);
  // Scrolling back 40 from 20 would give -20 and must stop at 0. The return value of this partly
  // possible step is left open; only the final position is fixed.
  EXPECT_FALSE(d.ScrollQuestion(-40) && d.QuestionScrollTop != 0);
  EXPECT_EQ(d.QuestionScrollTop, 0);

  ASSERT_TRUE(d.ShowQuestion(f.answers, 1, true, true));
  EXPECT_NE(f.screen->QuestionViewPicture().pixel(view.width() - 12, view.height() - 14), arrow);
  // The short question fits the view, so there is nothing to scroll and the call reports false.
  EXPECT_FALSE(d.ScrollQuestion(20));
}

}  // namespace
}  // namespace pm
