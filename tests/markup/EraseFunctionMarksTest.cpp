/*
 * Runs EraseFunctionMarks over short question texts and compares the result with the expected
 * text. On builds a flag set from the named indexes, and Erase supplies a fixed clock and a fixed
 * random source so that the dynamic marks give the same value on every run. The tests cover single
 * flags and pairs, the round trip with no flag set, the factory settings, and readings taken from
 * a furigana table.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <initializer_list>

#include "markup/EraseFunctionMarks.h"
#include "markup/ExpansionHooks.h"
#include "markup/MarkupTestHelpers.h"
#include "markup/QuestionConverter.h"

namespace pm {
namespace {

// Starts with every flag off, so a case names only the flags it needs and the rest are known to be
// false.
FunctionMarkEraseFlags On(std::initializer_list<int> flags) {
  FunctionMarkEraseFlags f{};
  for (int i : flags) f[static_cast<std::size_t>(i)] = true;
  return f;
}

// Takes the text by value because the eraser changes it in place; the caller's text stays as it
// was. Both contexts are locals that the eraser reaches through pointers, so they must live until
// the call returns. Without a furigana argument the context holds a null table.
std::string Erase(std::string text, const FunctionMarkEraseFlags& flags,
                  const FuriganaTable* furigana = nullptr) {
  ExpansionContext expansion;
  expansion.now = [] { return QDateTime(QDate(2026, 12, 14), QTime(9, 30)); };
  // Always draws 0. The table's random marks use equal bounds, as in {RND,3,3}, so their value is
  // 3 in any case.
  expansion.randomBelow = [](std::uint32_t) { return 0u; };
  EraseContext context;
  context.furigana = furigana;
  context.expansion = &expansion;
  EraseFunctionMarks(text, flags, context);
  return text;
}

// One row of the table; name is printed when the row fails, since the texts alone do not tell
// which rule broke.
struct EraseCase {
  const char* name;
  FunctionMarkEraseFlags flags;
  std::string text;
  std::string expected;
};

// Many rows come in pairs: the mark's flag alone keeps the answer bracket, and the bracket flag
// with it removes that too. [375,[593],645] becomes [593] and then 593. Marks with a count reach
// only that many brackets: {順不同,2}[a][b][c] gives ab[c], and a mark inside a bracket counts that
// bracket as the first. The last rows pin down what must survive: comments, blanks before a final
// line break, and marks whose flags are off.
TEST(EraseFunctionMarks, EachFlagRemovesConvertsOrKeepsItsMarks) {
  const EraseCase cases[] = {
      {"{RET} alone leaves every other mark", On({dfMarkRet}), "a{RET}b{CAL}[(1+2)]{RND,1,3}{PIC,a.jpg}",
       "ab{CAL}[(1+2)]{RND,1,3}{PIC,a.jpg}"},
      {"alternatives kept in parentheses", On({dfKeepAlternativeInParens}), "[光;日光;太陽光]",
       "[光(日光,太陽光)]"},
      {"and without the bracket", On({dfKeepAlternativeInParens, dfBracketAlternative}), "[光;日光;太陽光]",
       "光(日光,太陽光)"},
      {"alternatives removed", On({dfMarkAlternative}), "[光;日光;太陽光]", "[光]"},
      {"the correct choice", On({dfMarkChoice}), "[375,[593],645]", "[593]"},
      {"the correct choice without its bracket", On({dfMarkChoice, dfBracketChoice}), "[375,[593],645]",
       "593"},
      {"readings in parentheses", On({dfKeepFuriganaInParens}), "{漢字,かんじ}です", "漢字(かんじ)です"},
      {"readings removed", On({dfMarkFurigana}), "{漢字,かんじ}です", "漢字です"},
      {"subscripts", On({dfMarkSubscript}), "H_{2}O", "H2O"},
      {"required keywords", On({dfMarkRequired}), "[{必答}[a][b]c]", "[abc]"},
      {"a hint in its bracket", On({dfMarkHint}), "[{ヒント,1}abc]", "[abc]"},
      {"any order governs its count of brackets", On({dfMarkUnordered, dfBracketUnordered}),
       "{順不同,2}[a][b][c]", "ab[c]"},
      {"any order counts the bracket holding it first", On({dfMarkUnordered, dfBracketUnordered}),
       "[{順不同,2}赤]と[白]と[青]", "赤と白と[青]"},
      {"reordering counts the bracket holding it first", On({dfMarkReorder, dfBracketReorder}),
       "[{並べ替え,2}a]と[b]と[c]", "aとbと[c]"},
      {"any order kept as frames from its bracket on", On({dfMarkUnordered}), "x[{順不同,1}a]と[b]",
       "x[a]と[b]"},
      {"typing", On({dfMarkTyping}), "[{タイピング}]abc", "[]abc"},
      {"web-linked words", On({dfMarkWeb}), "[{WEB}日本{/WEB}]", "[日本]"},
      {"web-linked words and their bracket", On({dfMarkWeb, dfBracketWeb}), "[{WEB}日本{/WEB}]", "日本"},
      {"a random number kept as its value", On({dfKeepRndResult}), "[{RND,3,3}]", "[3]"},
      {"a random number and its bracket removed", On({dfMarkRnd, dfBracketRnd}), "a[{RND,3,3}]b", "ab"},
      {"a string converted", On({dfConvertString}), "[{文字列,ab,2}]c", "[abab]c"},
      {"plain answer brackets", On({dfBracketPlain}), "[a]と[{B}B{/B}]", "aと{B}B{/B}"},
      {"picture characters", On({dfMarkPicChar}), "x{ｶ.jpg,2}y", "xy"},
      {"line comments stay", On({dfMarkRet}), "a{RET} // {RET}", "a // {RET}"},
      {"range comments stay", On({dfMarkRet}), "{* {RET}\r\n[a] *}b{RET}\r\n", "{* {RET}\r\n[a] *}b\r\n"},
      {"without a final line break the end is trimmed", On({}), "abc  \r\n\r\n", "abc  \r\n\r\n"},
      {"trailing blanks go when the text had no line break", On({}), "abc   ", "abc"},
      // What the eraser must not lose: a picture character whose file is
      // missing, and dynamic marks the flags leave alone.
      {"a missing picture's mark is kept", On({dfMarkFurigana}), "{ｶ.jpg}と{現在,yyyy}",
       "{ｶ.jpg}と{現在,yyyy}"},
  };
  for (const EraseCase& c : cases) EXPECT_EQ(Erase(c.text, c.flags), c.expected) << c.name;
}

// With no flag set the text must come back unchanged, byte for byte. The sample mixes nested
// brackets, a quoted comma, marks with and without a count, and line breaks, so a mark that is
// parsed but written back differently shows up here.
TEST(EraseFunctionMarks, NoFlagGivesEveryWrittenMarkBack) {
  const std::string text =
      "x[a;b]{順不同,2}[c][d]{B}Q{/B}[{必答}[p]q]{ヒント}[r]\r\n"
      "{並べ替え}[s][t]{WEB}w{/WEB}{漢字,かんじ}[{タイピング}]H_{2}O x^{3}\r\n"
      "[a,\"b,c\",[d]] {PIC,p.jpg}{SND,s.mp3}{解説}説明{RET}\r\n";
  EXPECT_EQ(Erase(text, On({})), text);
}

TEST(EraseFunctionMarks, FactorySettingsClearAQuestionOfItsMarks) {
  FunctionMarkEraseFlags factory{};
  // Goes through the settings text instead of setting flags by hand, so the decoding is tested
  // along with the erasing.
  DecodeDeleteSettings(FactoryDeleteSettings(), factory);
  // The order, hint, required and {B} marks go together with the answer brackets, while {RET}
  // stays.
  EXPECT_EQ(Erase("{順不同}[a][b]{ヒント}です[{必答}[x]y]{B}A{/B}{RET}", factory), "abですxyA{RET}");
}

TEST(EraseFunctionMarks, ReadingsFromTheFuriganaFile) {
  // The table's line puts the reading first, the reverse of the mark {漢字,かんじ}.
  const FuriganaTable furigana(std::vector<std::string>{"かんじ,漢字"});  // reading, word
  // A word in braces without a reading takes the file's.
  EXPECT_EQ(Erase("{漢字}を書く", On({dfKeepFuriganaInParens}), &furigana), "漢字(かんじ)を書く");
  // With no flag set the table must not add its reading to the mark that is written back.
  EXPECT_EQ(Erase("{漢字}を書く", On({}), &furigana), "{漢字}を書く");
}

}  // namespace
}  // namespace pm
