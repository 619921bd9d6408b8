// Answers in readable form and the numeric arguments of internal marks.
#include <gtest/gtest.h>

#include "testrun/MarkerText.h"
#include "testrun/PlainAnswer.h"

namespace pm {
namespace {

using test::M;

// Checks how stored answers turn into readable text, and how the number inside a mark is read and
// the mark cut out. The three flags of a row act independently: symbols such as ";" or "^{}" are
// kept or dropped, alternatives are listed or left out, and letters are lowered. Lowering spares
// marked letters, so "<16>2T<17>2OKYO" becomes "Tokyo".
TEST(MakePlainAnswer, ReadableForms) {
  const struct {
    const char* answer;
    bool keepSymbols, showAlternatives, lowerCase;
    const char* plain;
  } cases[] = {
      {"光<1B>日光<1B>太陽光", false, false, false, "光"},
      {"光<1B>日光<1B>太陽光", false, true, false, "光(日光,太陽光)"},  // ";" is a symbol
      {"光<1B>日光<1B>太陽光", true, true, false, "光;(日光,太陽光)"},
      {"2<15>a<14>b", true, false, false, "a, b"},
      {"<18>,2<19>赤<1C>,1<1D>", true, false, false, "赤"},
      {"<1E>,0<1F>Apple", true, false, true, "apple"},
      {"<16>2T<17>2OKYO", true, false, true, "Tokyo"},
      {"<1A>日<0B>光<1B>陽<0C>", true, true, false, "日光;(陽)"},
      {"<1A>日<0B>光<1B>陽<0C>", true, false, false, "日光"},
      {"x^{2}_1", false, false, false, "x21"},
      {"x^{2}_1", true, false, false, "x^{2}_1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MakePlainAnswer(M(c.answer), c.keepSymbols, c.showAlternatives, c.lowerCase), c.plain)
        << c.answer;
}

TEST(FormatAlternatives, TextWithoutSeparatorIsUnchanged) {
  EXPECT_EQ(FormatAlternatives("日光", false), "日光");
  EXPECT_EQ(FormatAlternatives("日光", true), "日光");
  // The first alternative stays in front and the others share one pair of brackets, separated by
  // commas.
  EXPECT_EQ(FormatAlternatives(M("a<1B>b<1B>c"), true), "a;(b,c)");
  EXPECT_EQ(FormatAlternatives(M("a<1B>b<1B>c"), false), "a");
}

// Argument 0 is the text before the first comma, so ",2" holds its 2 at index 1. The result 9999
// means a complete mark without a usable number, while 0 means that no complete mark was found and
// the text is left alone.
TEST(GetMarkArgument, ReadsAndDeletesTheMark) {
  const std::string open = M("<18>"), close = M("<19>");
  const struct {
    const char* text;
    int argumentIndex;
    bool deleteMark;
    int value;
    const char* after;
  } cases[] = {
      {"<18>,2<19>赤", 1, true, 2, "赤"},
      {"<18>,2<19>赤", 1, false, 2, "<18>,2<19>赤"},
      {"<18><19>赤", 1, true, 9999, "赤"},      // argument missing
      {"<18>,abc<19>赤", 1, true, 9999, "赤"},  // not a number
      {"<18>, 3 <19>", 1, true, 3, ""},
      {"<18>,\"1,2\",-4<19>", 2, true, -4, ""},  // a quoted comma is no separator
      {"赤", 1, true, 0, "赤"},                  // no mark
      {"<18>,2 赤", 1, true, 0, "<18>,2 赤"},    // no terminator
  };
  for (const auto& c : cases) {
    // The call edits its text in place, so each row works on its own copy.
    std::string text = M(c.text);
    EXPECT_EQ(GetMarkArgument(text, open, c.deleteMark, c.argumentIndex, close), c.value) << c.text;
    EXPECT_EQ(text, M(c.after)) << c.text;
  }
}

}  // namespace
}  // namespace pm
