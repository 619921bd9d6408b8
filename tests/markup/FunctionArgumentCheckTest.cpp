/*
 * Runs CheckFunctionArguments over short mark-up texts and compares the fault it returns with the
 * expected line, column, question and headline. The first test goes through a table of texts
 * without asking for message boxes; the second answers the boxes through MessageTestHook and
 * follows how an answer ends the check or lets it go on. Dates are judged against a fixed day, so
 * the results do not depend on when the tests run.
 */
#include <gtest/gtest.h>

#include "foundation/platform/Messages.h"
#include "markup/FunctionArgumentCheck.h"

namespace pm {
namespace {

const QDate kToday(2026, 12, 14);

// line and column count from 1, question from 0. A full-width character takes two columns: in
// "{誕生日,2/29}" the brace is column 1, the name 2 to 7 and the comma 8, so the date starts at 9.
struct ArgCase {
  const char* text;
  bool error;
  int line, column, question;
  const char* headline;
};

TEST(FunctionArgumentCheck, FindsTheFirstFaultOfEachKindInOrder) {
  const ArgCase cases[] = {
      {"a{誕生日,2006/2/29}", true, 1, 10, 0, "｛誕生日｝の引数A（日付）に誤りがあります。"},
      {"{誕生日,2008/2/29}{年齢,H20/2/29}", false, 0, 0, 0, ""},
      {"{誕生日,06/3/5,3}", false, 0, 0, 0, ""},
      {"{誕生日,2/3}", false, 0, 0, 0, ""},  // a missing year is this year's
      {"{誕生日,2/29}", true, 1, 9, 0,
       "｛誕生日｝の引数A（日付）に誤りがあります。"},  // 2026 is no leap year
      {"{誕生日,Hx/3/4}", true, 1, 9, 0, "｛誕生日｝の引数A（日付）に誤りがあります。"},
      {"{誕生日,H18/3/5}{誕生日,1/1}", true, 1, 17, 0,
       "｛誕生日｝を指定できるのは，１問につき１つまでです。"},
      {"{誕生日,2008/2/29,-1}", true, 1, 19, 0, "｛誕生日｝の引数Bは，0 以上でなければなりません。"},
      {"{誕生日,2006/3/4,1.5}", true, 1, 18, 0, "｛誕生日｝の引数Bに誤りがあります。"},
      {"{文字列,a,-1}", false, 0, 0, 0, ""},
      {"{文字列,a,-2}", true, 1, 11, 0, "｛文字列｝の引数Bは，-1 以上でなければなりません。"},
      {"{文字列,,2}", true, 1, 9, 0, "｛文字列｝の引数Aは省略できません。"},
      {"{文字列,a", true, 1, 9, 0, "｛文字列｝の引数Aは省略できません。"},  // no "}": an empty mark text
      {"{文字列,a,2}{文字列,,2}", false, 0, 0, 0, ""},                      // only the first mark of a line
      {"x // {文字列,,2}", false, 0, 0, 0, ""},                             // after the comment
      {"{年齢,}", false, 0, 0, 0, ""},
      {"{年齢,2005/13/1}", true, 1, 7, 0, "｛年齢｝の引数A（日付）に誤りがあります。"},
      // The checks run birthday, string, age, each over all lines; a comment
      // line before the faulty question is no question.
      {"q\r\n// note\r\n{文字列,,2}\r\n{誕生日,2/30}", true, 4, 9, 2,
       "｛誕生日｝の引数A（日付）に誤りがあります。"},
  };
  for (const ArgCase& c : cases) {
    const ArgumentCheckResult r = CheckFunctionArguments(c.text, false, kToday);
    EXPECT_EQ(r.error, c.error) << c.text;
    if (!c.error) continue;
    EXPECT_EQ(r.line, c.line) << c.text;
    EXPECT_EQ(r.column, c.column) << c.text;
    EXPECT_EQ(r.questionIndex, c.question) << c.text;
    EXPECT_EQ(r.headline, c.headline) << c.text;
  }
}

TEST(FunctionArgumentCheck, YesReportsTheFaultAndIgnoreLetsTheNextCheckRun) {
  const std::string text = "ab\r\n{誕生日,2/30} x\r\n{文字列,,1}";
  {
    MessageTestHook boxes;
    boxes.answer(MsgResult::Yes);
    const ArgumentCheckResult r = CheckFunctionArguments(text, true, kToday);
    ASSERT_TRUE(r.error);
    // position counts characters, not columns, from the start of the whole text: "ab" with its CR
    // LF is 4, the mark up to its comma 5. lineEnd leaves out the CR LF of the faulty line.
    EXPECT_EQ(r.position, 4 + 5);  // after "{誕生日," of the second line
    EXPECT_EQ(r.lineEnd, 4 + 12);
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_EQ(boxes.records()[0].beep, Beep::Information);
    // Searching backwards from 0 can match only at the start, so the list of causes after this
    // beginning is not compared.
    EXPECT_EQ(boxes.records()[0].text.rfind(
                  "｛誕生日｝の引数A（日付）に誤りがあります。 (2行9列)\r\n\r\n【考えられる原因】", 0),
              0u);
  }
  {
    MessageTestHook boxes;
    // The answers are used in order: No passes over the birthday fault, Yes stops at the string
    // fault, which is therefore the second record.
    boxes.answer(MsgResult::No);
    boxes.answer(MsgResult::Yes);
    const ArgumentCheckResult r = CheckFunctionArguments(text, true, kToday);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.headline, "｛文字列｝の引数Aは省略できません。");
    EXPECT_EQ(boxes.records()[1].text, "｛文字列｝の引数Aは省略できません。 (3行9列)");
  }
  {
    MessageTestHook boxes;
    boxes.answer(MsgResult::No);
    boxes.answer(MsgResult::No);
    const ArgumentCheckResult r = CheckFunctionArguments(text, true, kToday);
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.faultQuestions, (std::vector<int>{1, 2}));  // both still marked faulty
  }
}

}  // namespace
}  // namespace pm
