/*
 * Checks the markup functions that depend on the date, the time or chance: the current time, ages,
 * birthdays and generated strings. The moment, the day or the random draws are passed in, so the
 * expected texts hold whenever the tests run. Options change what happens to the brackets, the
 * mark or the whole line around a result.
 */
#include <gtest/gtest.h>

#include "ScriptedRandom.h"
#include "markup/calc/DynamicFunctions.h"

namespace pm {
namespace {

// The default time is in the afternoon with a one-digit minute and second, so 12-hour forms and
// zero padding both show in the output.
QDateTime At(int y, int m, int d, int h = 14, int n = 5, int s = 3) {
  return QDateTime(QDate(y, m, d), QTime(h, n, s));
}

TEST(NowFunction, FormatLettersAreReadOnceLongestFirst) {
  // Midnight is written as 12 am, not 0. The era changes by the day: 30 April 2019 is still year
  // 31 of 平成, and 1 May is year 1 of 令和.
  struct Case {
    QDateTime now;
    const char* format;
    const char* expected;
  } cases[] = {
      {At(2026, 5, 9), "yyyy/mm/dd", "2026/05/09"},
      {At(2026, 5, 9), "yy年m月d日", "26年5月9日"},
      {At(2026, 5, 9), "hh:nn:ss", "14:05:03"},
      {At(2026, 5, 9), "h時n分s秒", "14時5分3秒"},
      {At(2026, 5, 9), "ii i a A", "02 2 pm PM"},
      {At(2026, 5, 9, 0, 7, 0), "ii a jj", "12 am 午前12"},
      {At(2026, 5, 9), "jj j", "午後02 午後2"},
      // inserted text is never read again: "Sat" keeps its "a", "Thu" its "h"
      {At(2026, 5, 9), "e E k", "Sat SAT 土"},
      {At(2026, 5, 7), "e", "Thu"},
      {At(2026, 5, 5), "e", "Tue"},
      {At(2026, 5, 9), "zzz", "Taurus"},
      {At(2026, 12, 1), "zzz", "Sagittarius"},
      {At(2026, 5, 9), "zz z", "おうし {牡牛,おうし}"},
      {At(2026, 5, 9), "tt t TT T", "うま {午,うま} ひのえ {丙,へい}"},
      {At(2026, 5, 9), "gg年", "令和8年"},
      {At(2019, 4, 30), "gg g", "平成31 平31"},
      {At(2019, 5, 1), "gg g", "令和1 令1"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNow(c.format, c.now), c.expected) << c.format;
}

TEST(NowFunction, ReplacesEveryMarkWithFullWidthSlashes) {
  const QDateTime now = At(2026, 5, 9);
  EXPECT_EQ(ExpandNowFunction("今日は{現在}です。", {}, now), "今日は2026／05／09です。");
  EXPECT_EQ(ExpandNowFunction("{現在,m/d}と{現在,e}", {}, now), "5／9とSat");
  // an answer bracket around the mark goes
  EXPECT_EQ(ExpandNowFunction("今日は[{現在,d}]日", {}, now), "今日は9日");
  // a format holding the mark itself does not loop
  EXPECT_EQ(ExpandNowFunction("{現在,{現在}", {}, now), "{現在");
  // the eraser keeps the bracket as a frame, or removes the mark
  DynamicOptions keep;
  keep.eraser = true;
  // The expected literal is in two pieces because a hex escape takes in every hex digit after it,
  // so "\x019" would be a single character.
  EXPECT_EQ(ExpandNowFunction("[{現在,d}]", keep, now),
            "\x01"
            "9\x02");
  // The eraser option is still on from above; with both set, the mark vanishes and its neighbours
  // join up.
  keep.removeMark = true;
  EXPECT_EQ(ExpandNowFunction("a{現在,d}b", keep, now), "ab");
}

TEST(AgeFunction, AgesSignsAndZodiac) {
  // Stands in for the end date when a mark gives none: from 2005/3/6 to this day is 21 years.
  const QDate today(2026, 5, 9);
  // Someone born on 29 February turns a year older on the 28th in a common year, but not in a leap
  // year: on 2012/2/28 the age is still 3. The year signs follow the calendar year, so 1 January
  // 2000 already counts as 辰.
  struct Case {
    const char* line;
    const char* expected;
  } cases[] = {
      {"{年齢,2005/3/6,2030/5/20}", "25"},
      {"{年齢,2005/3/6}歳", "21歳"},
      {"{年齢,2008/2/29,2009/2/28}", "1"},
      {"{年齢,2008/2/29,2009/2/27}", "0"},
      {"{年齢,2008/2/29,2012/2/28}", "3"},
      {"{年齢,H15/04/05,星座}", "{牡羊,おひつじ}座"},
      {"{年齢,2003/4/5,せいざ}", "おひつじ座"},
      {"{年齢,2003/4/5,Zodiac}", "Aries"},
      {"{年齢,2000/1/1,えと}", "たつ"},
      {"{年齢,2000/1/1,干支}", "{辰,たつ}"},
      {"{年齢,2000/1/1,十干}", "{庚,こう}"},
      {"{年齢,2000/1/1,じっかん}", "かのえ"},
      {"{年齢,2000/1/1,十干十二支}", "{庚,こう}{辰,たつ}"},
      {"{年齢,2000/1/1,かんし}", "かのえたつ"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandAgeFunction(c.line, {}, today), c.expected) << c.line;
  EXPECT_THROW(ExpandAgeFunction("{年齢,H1x/1/1}", {}, today), DynamicFunctionError);
}

TEST(BirthdayFunction, NoticeWindowAndTheDay) {
  // The third field is left empty, so the built-in notice period applies. The message appears only
  // on the day itself, with %age worked out as 2026 - 2008 = 18.
  const char* line = "{誕生日,2008/3/12,,%age歳おめでとう！}は○○さんの誕生日です。";
  EXPECT_EQ(ExpandBirthdayFunction(line, {}, QDate(2026, 3, 1)), "3月12日は○○さんの誕生日です。");
  EXPECT_EQ(ExpandBirthdayFunction(line, {}, QDate(2026, 3, 12)),
            "きょう3月12日は○○さんの誕生日です。{RET}18歳おめでとう！");
  // outside the window: the date, or the line's deletion
  EXPECT_EQ(ExpandBirthdayFunction(line, {}, QDate(2026, 6, 1)), "3月12日は○○さんの誕生日です。");
  // Inside and outside the window the line reads the same, so only this option reveals where the
  // window ends. 27 February is 13 days ahead and the line is still kept.
  DynamicOptions del;
  del.deleteLine = true;
  EXPECT_EQ(ExpandBirthdayFunction(line, del, QDate(2026, 6, 1)), kBirthdayDeleteLine);
  EXPECT_EQ(ExpandBirthdayFunction(line, del, QDate(2026, 2, 27)), "3月12日は○○さんの誕生日です。");
  // the message goes before the explanation
  EXPECT_EQ(
      ExpandBirthdayFunction("{誕生日,2008/3/12,3,\"%seiza,%eto%n\"}です{解説}説明", {}, QDate(2026, 3, 12)),
      "きょう3月12日です{RET}うお座,ねずみ{RET}{解説}説明");
}

TEST(BirthdayFunction, TwentyNinthOfFebruary) {
  // The 70-day window reaches over the new year: from 25 December 2027 it is 66 days to 29
  // February 2028, and a year later 65 days to 28 February 2029.
  const char* line = "{誕生日,2008/2/29,70}";
  // this year's birthday falls on 28 February
  EXPECT_EQ(ExpandBirthdayFunction(line, {}, QDate(2027, 2, 20)), "2月28日(本当は2月29日)");
  EXPECT_EQ(ExpandBirthdayFunction(line, {}, QDate(2027, 2, 28)), "きょう2月28日(本当は2月29日)");
  // the note belongs to the year whose birthday lies in the window
  EXPECT_EQ(ExpandBirthdayFunction(line, {}, QDate(2027, 12, 25)), "2月29日");
  EXPECT_EQ(ExpandBirthdayFunction(line, {}, QDate(2028, 12, 25)), "2月28日(本当は2月29日)");
  EXPECT_EQ(ExpandBirthdayFunction(line, {}, QDate(2028, 2, 29)), "きょう2月29日");
}

TEST(StringFunction, RepeatsRangesAndGroups) {
  // A range is put in ascending order before the draw, so draw 4 from e..a gives "e". An error
  // ends the work on the line, leaving a later mark unexpanded. The count -1 mixes the letters and
  // writes them in lower case: AbC with two draws of 0 gives "bca".
  struct Case {
    const char* line;
    std::vector<std::uint32_t> draws;
    const char* expected;
  } cases[] = {
      {"{文字列,abcde,2}", {}, "abcdeabcde"},
      {"{文字列,abcde,0}x", {}, "x"},
      {"{文字列,ab,1+2}", {}, "ababab"},
      {"{文字列,a..e}", {2}, "c"},
      {"{文字列,e..a}", {4}, "e"},
      {"{文字列,{abcde}}", {1}, "b"},
      {"{文字列,あ..お}", {0}, "あ"},
      {"{文字列,\"a,b\"}", {}, "a,b"},
      {"{文字列,a..あ}", {}, "a..あ：Error (半角文字と全角文字が混在している)"},
      {"{文字列,..a}", {}, "..a：Error (範囲記号\"..\"の両端に文字がない)"},
      {"{文字列,\x7F..a}", {}, "\x7F..a：Error (範囲外の半角文字が指定されている)"},
      {"{文字列,亜..弌}{文字列,x}",
       {},
       "亜..弌：Error (範囲外の全角文字 または 第１水準以外の漢字が指定されている){文字列,x}"},
      // repeat counts that would build a huge text
      {"{文字列,ab,10^9}", {}, "<CAL Error>"},
      // a count that is no whole number counts 1
      {"{文字列,ab,99999999999999999999}", {}, "ab"},
      {"{文字列,AbC,-1}", {0, 0}, "bca"},
  };
  for (const Case& c : cases) {
    // Each row gets its own source, so draws left over from one row cannot reach the next.
    ScriptedRandom random(c.draws);
    EXPECT_EQ(ExpandStringFunction(c.line, {}, random), c.expected) << c.line;
  }
}

}  // namespace
}  // namespace pm
