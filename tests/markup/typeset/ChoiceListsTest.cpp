// Choice lists, answer blanks of typing questions, word groups, and the
// readable form of answers.
#include <gtest/gtest.h>

#include <deque>

#include "markup/typeset/AnswerText.h"
#include "markup/typeset/ChoiceLists.h"

namespace pm {
namespace {

// Markers written visibly, so that failures read well.
std::string Visible(const std::string& s) {
  std::string out;
  for (char c : s) {
    // The cast matters: where char is signed, the bytes of a UTF-8 character are negative and
    // would be taken for markers.
    if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "<%02X>", static_cast<unsigned char>(c));
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

// A random source that gives the scripted draws in order (then 0).
RandomBelow Scripted(std::deque<int> draws) {
  // The queue is shared, not held by value, so that copies of the returned source go on from the
  // same place in the script instead of starting over.
  auto shared = std::make_shared<std::deque<int>>(std::move(draws));
  return [shared](int n) {
    if (shared->empty()) return 0;
    const int v = shared->front();
    shared->pop_front();
    // The remainder keeps a scripted draw within the range asked for, so a script written for a
    // longer list still gives a valid index.
    return v % n;
  };
}

// With the draws n -> n every exchange is with itself: the order stays.
RandomBelow Identity() {
  // The count runs on from one list to the next. Two lists of two choices get 0, 1 and then 2 % 2
  // = 0, 3 % 2 = 1, so both keep their order; a list of three after a list of two would start with
  // 2 and be shuffled.
  auto next = std::make_shared<int>(0);
  return [next](int n) { return (*next)++ % n; };
}

TEST(TypesetChoiceSymbol, StylesAndTheirEnds) {
  struct Case {
    int style, n;
    std::string symbol;
  };
  // The number n counts from 0. When the 45 kana or the 26 letters run out, the symbol falls back
  // to the number n + 1, so kana 45 gives "46". Styles 5 to 8 put an opening bracket before the
  // symbol, and a style outside 1 to 8 gives none.
  const Case cases[] = {
      {0, 0, ""},     {1, 0, "1"},    {1, 11, "12"}, {2, 0, "ｱ"},  {2, 2, "ｳ"},   {2, 44, "ﾝ"}, {2, 45, "46"},
      {3, 0, "A"},    {3, 25, "Z"},   {3, 26, "27"}, {4, 25, "z"}, {4, 26, "27"}, {5, 2, "(3"}, {6, 1, "(ｲ"},
      {6, 50, "(51"}, {7, 26, "(27"}, {8, 0, "(a"},  {9, 0, ""},   {-1, 3, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChoiceSymbol(c.style, c.n), c.symbol) << "style " << c.style << " n " << c.n;
  }
}

TEST(TypesetChoiceList, KanaStyleNumbersTheShuffledChoicesInsideOneBracket) {
  std::string text =
      "\x14"
      "375\x14\x03"
      "593\x04\x14"
      "645\x15年，聖徳太子が摂政となる。";
  // Draws 2, 0, 1: exchange 0<->2, 1<->0, 2<->1 gives 593, 375, 645.
  BuildChoiceList(text, 2, Scripted({2, 0, 1}));
  // The marks 03 and 04 travel with their choice 593 to the first place, and the opening one goes
  // before the symbol, not between symbol and choice.
  EXPECT_EQ(Visible(text), "[<03>ｱ<15>593<04>　ｲ<15>375　ｳ<15>645]年，聖徳太子が摂政となる。");
}

TEST(TypesetChoiceList, StyleZeroSeparatesWithCommasAndNoSymbols) {
  std::string text =
      "色は\x14赤\x14\x03青\x04\x15です。\x14"
      "a\x14\x03"
      "b\x04\x15";
  BuildChoiceList(text, 0, Identity());
  // One call converts both lists and leaves the text between them alone. Even without a symbol,
  // the 15 that ends a symbol is written before each choice.
  EXPECT_EQ(Visible(text), "色は[<15>赤，<03><15>青<04>]です。[<15>a，<03><15>b<04>]");
}

TEST(TypesetChoiceList, ManyChoicesNeverUseBracketCharactersAsSymbols) {
  std::string text = "\x14";
  for (int i = 0; i < 30; ++i) text += "c" + std::to_string(i) + (i + 1 < 30 ? "\x14" : "\x15");
  BuildChoiceList(text, 3, Identity());
  EXPECT_EQ(text.find('\\'), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '['), 1);
  EXPECT_EQ(std::count(text.begin(), text.end(), ']'), 1);
  EXPECT_NE(text.find("　27\x15"), std::string::npos) << Visible(text);
}

TEST(TypesetTypingBlanks, BracketsBecomeTheirAnswersAndTheTypingMarkGoes) {
  std::string text = "\x10I [have\x1B've] a [\x03pen\x04,pencil] and [x^{2}].";
  FillAnswerBrackets(text);
  // Three kinds of bracket are covered: an answer with an alternative, a choice whose marked entry
  // is the answer, and a plain answer that keeps its formula signs.
  EXPECT_EQ(Visible(text), "I have;('ve) a pen and x^{2}.");
}

TEST(TypesetWordGroup, WithheldWordsAndTheirNote) {
  // The 3 is the number of brackets in the group and the 1 the number of words withheld from it,
  // which is also the count given in the closing note.
  std::string text = "[\x1E,3,1\x1FI] [am] [a student].";
  std::vector<ReorderWord> words;
  BuildReorderWordGroup(words, text, 2, Identity());
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0].word, "I");
  // Identity order: ｱ I, ｲ am are shown, "a student" is withheld.
  EXPECT_EQ(Visible(text),
            "[ｱ<15>I] [ｲ<15>am] [a student].<0D><03>語群<04>（ｱ<15>I ／ｲ<15>am）<03>※1語不足<04>");
}

TEST(TypesetWordGroup, RunOfLengthZeroLowerCasesTheGroup) {
  std::string text = "[\x1E,0\x1FThis] [is] [a pen].";
  std::vector<ReorderWord> words;
  BuildReorderWordGroup(words, text, 0, Identity());
  ASSERT_EQ(words.size(), 3u);
  EXPECT_TRUE(words[0].lowerCase);
  EXPECT_NE(Visible(text).find("（<15>this／<15>is／<15>a pen）"), std::string::npos) << Visible(text);
}

TEST(TypesetWordGroup, EqualWordsTakeEachOthersSymbolsAsAlternatives) {
  std::string text = "[\x1E,3\x1Fthe] [cat] [the].";
  std::vector<ReorderWord> words;
  BuildReorderWordGroup(words, text, 3, Identity());
  // The note after 0D is cut off, as just the sentence is compared. The first and third words are
  // equal, so either symbol is right in either place: A takes C as its alternative and C takes A.
  EXPECT_EQ(Visible(text).substr(0, Visible(text).find("<0D>")),
            "[A<1B>C<15>the] [B<15>cat] [C<1B>A<15>the].");
}

TEST(TypesetPlainAnswer, ReadableForms) {
  struct Case {
    std::string answer;
    bool keepSymbols, showAlternatives, lowerCase;
    std::string plain;
  };
  // What stands before a 15 is a choice symbol and is dropped, and a 14 between choices becomes a
  // comma. Alternatives after a 1B go into one bracket, or vanish when they are not wanted. The
  // last case turns symbols off, which removes the formula signs and the semicolon too.
  const Case cases[] = {
      {"東京\x1Bとうきょう\x1BTokyo", true, true, false, "東京;(とうきょう,Tokyo)"},
      {"東京\x1Bとうきょう", true, false, false, "東京"},
      {"2\x15ｱ\x14ｲ", true, true, false, "ｱ, ｲ"},
      {"\x18,2\x19"
       "apple\x1C,1\x1D",
       true, true, false, "apple"},
      {"\x1A日\x0B光\x1B陽\x0C", true, true, false, "日光;(陽)"},
      {"The \x16"
       "2USA\x17"
       "2",
       true, true, true, "the USA"},
      {"x^{2}_1;y", false, false, false, "x21y"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Visible(MakePlainAnswer(c.answer, c.keepSymbols, c.showAlternatives, c.lowerCase)), c.plain)
        << Visible(c.answer);
  }
}

TEST(TypesetMarkArgument, ReadsAndDeletes) {
  std::string text =
      "ab\x1C"
      ",3,x\x1D"
      "cd";
  EXPECT_EQ(GetMarkArgument(text, '\x1C', false, 1, '\x1D'), 3);
  // An argument that is no number and one past the end both give 9999, while a missing mark gives
  // 0, so a caller can tell the two apart.
  EXPECT_EQ(GetMarkArgument(text, '\x1C', false, 2, '\x1D'), 9999);
  EXPECT_EQ(GetMarkArgument(text, '\x1C', false, 5, '\x1D'), 9999);
  // The argument is read before the whole span from mark to end mark is deleted, so the same call
  // again finds no mark and gives 0.
  EXPECT_EQ(GetMarkArgument(text, '\x1C', true, 1, '\x1D'), 3);
  EXPECT_EQ(text, "abcd");
  EXPECT_EQ(GetMarkArgument(text, '\x1C', true, 1, '\x1D'), 0);
  std::string open = "a\x1C,-2";
  // Without the end mark nothing is read or deleted, even though the -2 could be read.
  EXPECT_EQ(GetMarkArgument(open, '\x1C', true, 1, '\x1D'), 0);
  EXPECT_EQ(open, "a\x1C,-2");
}

}  // namespace
}  // namespace pm
