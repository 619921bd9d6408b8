// Judging of typed answers: the table follows the rules of the judge (word
// order, any-order groups, alternatives, several words, choices, required
// groups, the abbreviation list, ignored characters and letter case).
#include <gtest/gtest.h>

#include "testrun/AnswerJudge.h"
#include "testrun/MarkerText.h"
#include "testrun/PlainAnswer.h"

namespace pm {
namespace {

using test::M;

// Feeds typed text and answer lists to the judge and checks the verdict, first through a table of
// rows and then through single tests for what a row can't express. For each row the table test
// expands the markers, makes a judge with default settings and compares its verdict with the
// expected one. The later tests give the judge other settings, call its removal and abbreviation
// steps directly, and hand it damaged entries. Rows are filled by position: a fifth value sets
// ignoreCase and a sixth ignoreCharsOn, so a row that ends after the verdict is judged with letter
// case counting and ignored characters dropped.
struct Case {
  const char* name;
  std::vector<std::string> answers;  // "<NN>" stands for a marker
  std::string typed;
  bool expected;
  bool ignoreCase = false;
  bool ignoreCharsOn = true;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// A failing row is then shown by its name instead of a dump of its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CompareAnswerTable : public ::testing::TestWithParam<Case> {};

// The failure text prints the row as written in the table, with markers still as "<NN>", because
// the expanded control bytes would be unreadable in a log.
TEST_P(CompareAnswerTable, Judges) {
  const Case& c = GetParam();
  std::vector<std::string> answers;
  // A marker becomes one byte here: "<18>,2<19>赤" turns into byte 0x18, the text ",2", byte 0x19
  // and then 赤. Anything that isn't two hex digits in angle brackets passes through unchanged.
  for (const auto& a : c.answers) answers.push_back(M(a));
  AnswerJudge judge;
  EXPECT_EQ(judge.CompareAnswer(answers, M(c.typed), {c.ignoreCase, c.ignoreCharsOn}), c.expected)
      << c.name << ": typed \"" << c.typed << "\"";
}

// A group head with ",2" covers its own entry and the next one. With 赤, 白 in the group and 青 after
// it, "白 赤 青" passes, but "白 青 赤" fails because 青 comes before the group is complete. With two
// groups, "b a d c" passes since each pair is only swapped within itself, while "c a b d" takes c
// too early. In a choice list such as "2<15>a<14>b", one right choice is enough and both may be
// typed in either order, but an additional wrong word, as in "a c", fails the answer.
const Case kCases[] = {
    // Order of the answers.
    {"in order", {"赤", "白"}, "赤 白", true},
    {"wrong order", {"赤", "白"}, "白 赤", false},
    {"missing answer", {"赤", "白"}, "赤", false},
    {"extra word", {"赤"}, "赤 白", false},
    {"extra word after all found", {"赤", "白"}, "赤 白 青", false},
    {"blank typed full-width", {"赤", "白"}, "赤　白", true},
    {"blanks around", {"赤", "白"}, "  赤   白  ", true},
    {"same word twice", {"a", "b", "a"}, "a b a", true},
    {"empty answer list", {}, "なんでも", true},
    {"nothing typed", {"赤"}, "", false},

    // Any-order groups.
    {"group in order", {"<18>,2<19>赤", "白"}, "赤 白", true},
    {"group other order", {"<18>,2<19>赤", "白"}, "白 赤", true},
    {"group after earlier answer", {"日本", "<18>,2<19>赤", "白"}, "日本 白 赤", true},
    {"group before earlier answer", {"日本", "<18>,2<19>赤", "白"}, "赤 日本 白", false},
    {"answer after group in order", {"<18>,2<19>赤", "白", "青"}, "白 赤 青", true},
    {"answer after group too early", {"<18>,2<19>赤", "白", "青"}, "白 青 赤", false},
    {"head in every bracket", {"<18>,2<19>赤", "<18>,2<19>白"}, "白 赤", true},
    {"head without count covers the rest", {"<18><19>a", "b", "c"}, "c a b", true},
    {"second group after first", {"<18>,2<19>a", "b", "<18>,2<19>c", "d"}, "b a d c", true},
    {"second group before first", {"<18>,2<19>a", "b", "<18>,2<19>c", "d"}, "c a b d", false},

    // Alternatives and words.
    {"alternative", {"光<1B>日光<1B>太陽光"}, "太陽光", true},
    {"alternative trimmed", {"光<1B> 日光 "}, "日光", true},
    {"several words", {"in the morning"}, "in the morning", true},
    {"several words, three blanks", {"in the morning"}, "in   the   morning", true},
    {"several words run together", {"in the morning"}, "in themorning", false},
    {"several words need free parts", {"<18>,2<19>morning", "good morning"}, "good morning", false},
    {"two answers of two words", {"good morning", "good night"}, "good morning good night", true},

    // Abbreviations and ignored characters.
    {"won't typed as won't", {"won't"}, "won't", true},
    {"won't typed as will not", {"won't"}, "will not", true},
    {"will not typed as won't", {"will not"}, "won't", true},
    {"I'm typed as I am", {"I'm"}, "I am", true},
    {"I'm typed without its apostrophe", {"I'm"}, "Im", true},
    {"don't typed without its apostrophe in a sentence", {"I don't know"}, "I dont know", true},
    {"Im typed for I am is not the same word", {"I am"}, "Im", false},
    {"sentence typed as written", {"It's a pen."}, "It's a pen.", true},
    {"contraction inside sentence", {"I don't know"}, "I don't know", true},
    {"in at a word start", {"in the morning"}, "in the morning", true},
    {"words with s", {"United States"}, "United States", true},
    {"no blank made inside a word", {"this"}, "thiis", false},
    {"this typed as this", {"this"}, "this", true},
    {"3万 to 30000", {"30000"}, "3万", true},
    {"30000 to 3万", {"3万"}, "30000", true},
    {"full-width digits", {"30000"}, "３万", true},
    {"country short form", {"中華人民共和国"}, "中国", true},
    {"ignored char in answer", {"東京都"}, "東京", true},
    {"ignored char typed", {"東京"}, "東京都", true},
    {"ignored punctuation", {"U.S.A."}, "USA", true},
    {"ignored char alone as a word", {"赤", "白"}, "赤 。 白", true},
    {"other char not ignored", {"東京"}, "東京駅", false},

    // Exact answers: no ignored characters, no abbreviations; width and
    // blanks still normalised.
    {"exact: ignored char counts", {"東京都"}, "東京", false, false, false},
    {"exact: no abbreviation", {"won't"}, "will not", false, false, false},
    {"exact: same text", {"won't"}, "won't", true, false, false},
    {"exact: width normalised", {"ABC"}, "ＡＢＣ", true, false, false},
    {"exact: blanks normalised", {"a b"}, "a   b", true, false, false},

    // Letter case.
    {"full-width capitals, ignore case", {"abc"}, "ＡＢＣ", true, true},
    {"full-width capitals, case counts", {"abc"}, "ＡＢＣ", false, false},
    {"capital answer, ignore case", {"Tokyo"}, "tokyo", true, true},

    // Choice lists: count, list end, right choices.
    {"choice right", {"1<15>593"}, "593", true},
    {"choice wrong", {"1<15>593"}, "375", false},
    {"one of two right choices", {"2<15>a<14>b"}, "a", true},
    {"both right choices", {"2<15>a<14>b"}, "b a", true},
    {"choice with extra word", {"2<15>a<14>b"}, "a c", false},
    {"choice symbol", {"1<15>ｱ"}, "ア", true},

    // Required groups: the entry holds the words, the rest is not compared.
    {"required word inside", {"<1A>日<0B>光<0C>"}, "日光", true},
    {"required word in longer word", {"<1A>日<0B>光<0C>"}, "太陽光", true},
    {"required word missing", {"<1A>日<0B>光<0C>"}, "月", false},
    {"two required groups with alternative", {"<1A><0B>東京<1B>江戸<0C><0B>大阪<0C>"}, "江戸と大阪", true},
    {"second required group missing", {"<1A><0B>東京<1B>江戸<0C><0B>大阪<0C>"}, "江戸と京都", false},

    // Marks inside entries that say nothing about the answer.
    {"hint removed", {"<1C>,2<1D>光"}, "光", true},
    {"word group mark removed", {"<1E>,0<1F>apple"}, "apple", true},
    {"kept-case marks removed", {"<16>2T<17>2okyo"}, "Tokyo", true},
    {"web-link marks removed", {"<16>3Tokyo<17>3"}, "Tokyo", true},
    {"line break in typing answer", {"Hello<0D>world"}, "Hello world", true},
    {"line break typed", {"Hello world"}, "Hello<0D><0A>world", true},
};

// The body of TEST_P runs only for values supplied here. A row added to kCases becomes a test of
// its own without further registration.
INSTANTIATE_TEST_SUITE_P(Judge, CompareAnswerTable, ::testing::ValuesIn(kCases));

// With 300 answers and 300 typed words, a fixed limit on the number of words below that would show
// up as a wrong verdict.
TEST(CompareAnswer, JudgesAnyNumberOfTypedWords) {
  std::vector<std::string> answers;
  std::string typed;
  for (int i = 0; i < 300; ++i) {
    answers.push_back("w" + std::to_string(i));
    // The blank after each word also ends the last one, so adding "extra" below makes a 301st word
    // instead of changing "w299" into "w299extra".
    typed += "w" + std::to_string(i) + " ";
  }
  AnswerJudge judge;
  EXPECT_TRUE(judge.CompareAnswer(answers, typed, {}));
  EXPECT_FALSE(judge.CompareAnswer(answers, typed + "extra", {}));
  // Now 299 answers face 300 typed words, so the unmatched "w299" at the end must make the
  // judgement fail.
  answers.pop_back();
  EXPECT_FALSE(judge.CompareAnswer(answers, typed, {}));
}

TEST(CompareAnswer, UsesTheGivenSettings) {
  JudgeSettings settings;
  // The given characters take the place of the default list instead of adding to it, which is why
  // 都 counts as ordinary text further down.
  settings.ignoredChars = "x ";
  // A line holds the short form, an equals sign and the full form. The second line has an empty
  // full form, and the expectations below must hold with it in the list.
  settings.abbreviationLines = {"NY=New York", "empty="};
  AnswerJudge judge(settings);
  EXPECT_TRUE(judge.CompareAnswer({"New York"}, "NY", {}));
  // The x is dropped from "box", which leaves "bo" on both sides.
  EXPECT_TRUE(judge.CompareAnswer({"box"}, "bo", {}));
  EXPECT_FALSE(judge.CompareAnswer({"東京都"}, "東京", {}));  // 都 is not in this list
  // With letter case ignored, the x of the list also takes the capital X, so "boXes" becomes
  // "boes".
  EXPECT_TRUE(judge.CompareAnswer({"boXes"}, "boes", {true, true}));
}

TEST(RemoveIgnoredChars, RemovesCharactersNotBytes) {
  AnswerJudge judge;
  // "ソ" and "表" hold the byte 0x5C in Shift-JIS; only the real "\" goes.
  EXPECT_EQ(judge.RemoveIgnoredChars("ソ表\\", false, kReplaceAll), "ソ表");
  // With true as the second argument a blank takes the place of each removed character, so words
  // it separated stay apart. With false the neighbours close up.
  EXPECT_EQ(judge.RemoveIgnoredChars("a.b,c", true, kReplaceAll), "a b c");
  // Both 都 and 市 are in the default list and の is not, so only の is left after 東京.
  EXPECT_EQ(judge.RemoveIgnoredChars("東京都の市", false, kReplaceAll), "東京の");
  // Only the first of each character without "replace all".
  EXPECT_EQ(judge.RemoveIgnoredChars("a.b.c", false, 0), "ab.c");
}

TEST(RemoveIgnoredChars, IgnoreCaseMatchesLettersOfTheList) {
  AnswerJudge judge({"q", {}});
  // Without the ignore-case flag the list's "q" takes only the small q at the end, and the capital
  // one stays.
  EXPECT_EQ(judge.RemoveIgnoredChars("aQbq", false, kReplaceAll), "aQb");
  EXPECT_EQ(judge.RemoveIgnoredChars("aQbq", false, kReplaceAll | kReplaceIgnoreCase), "ab");
}

// "It's" must open to "It is" while "States", "this" and "in" stay whole, so a short form may not
// be replaced wherever its letters happen to occur inside a word.
TEST(ApplyAbbreviations, TurnsShortFormsWhereTheTextHoldsThem) {
  AnswerJudge judge;
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"won't", "will not"}, {"I'm", "I am"},   {"don't", "do not"},  {"goin'", "going"},
      {"3万", "30000"},      {"5千", "5000"},   {"this", "this"},     {"in", "in"},
      {"States", "States"},  {"It's", "It is"}, {"韓国", "大韓民国"},
  };
  for (const auto& c : cases) EXPECT_EQ(judge.ApplyAbbreviations(c.in, kReplaceAll), c.out) << c.in;
  // The replacement is spelled as in the list, not as in the text: "WON'T" gives the small letters
  // "will not".
  EXPECT_EQ(judge.ApplyAbbreviations("WON'T", kReplaceAll | kReplaceIgnoreCase), "will not");
  EXPECT_EQ(judge.ApplyAbbreviations("WON'T", kReplaceAll), "WON'T");
}

TEST(JoinParts, JoinsWithSingleBlanks) {
  const std::vector<std::string> parts = {"a", "b", "c", "d"};
  // The numbers are a start index and a count, not a start and an end: 1 and 2 give "b c", and 0
  // and 0 below give nothing instead of "a".
  EXPECT_EQ(JoinParts(parts, 1, 2), "b c");
  // Five parts are asked for from index 3 but only one is left, so the count is cut to what
  // exists.
  EXPECT_EQ(JoinParts(parts, 3, 5), "d");
  EXPECT_EQ(JoinParts(parts, 0, 0), "");
}

}  // namespace
}  // namespace pm

namespace pm {
namespace {

TEST(CompareAnswer, MalformedEntriesAreJudgedWithoutFault) {
  // Markers without their partners, empty counts and empty groups: the judge
  // must give an answer, not fail.
  const char* entries[] = {"<15>",      "<15>a", "x<15>", "<1A><0B>", "<1A><0C>a<0B>", "<18>,2",
                           "<19>a<18>", "<1B>",  "<1C>a", "<16>2",    "<14><14><15>",  "<1A>"};
  AnswerJudge judge;
  for (const char* entry : entries) {
    for (const char* typed : {"", "a", "a b"}) {
      EXPECT_NO_THROW(judge.CompareAnswer({test::M(entry)}, typed, {})) << entry;
      // The second round puts a sound answer behind the damaged entry and turns ignored characters
      // off, so a stray mark is also met with another entry following it and under the other
      // options.
      EXPECT_NO_THROW(judge.CompareAnswer({test::M(entry), "a"}, typed, {true, false})) << entry;
    }
    EXPECT_NO_THROW(MakePlainAnswer(test::M(entry), false, true, true)) << entry;
  }
  // A right choice list needs a right choice typed.
  EXPECT_FALSE(judge.CompareAnswer({test::M("<15>")}, "a", {}));
  // The count in front of the list end promises one right choice, but none follows, so no typed
  // word can satisfy the entry.
  EXPECT_FALSE(judge.CompareAnswer({test::M("1<15>")}, "a", {}));
}

}  // namespace
}  // namespace pm
