// Converted text: the range with wrap-around, the comments, a random start,
// and the count of lines really delivered.
#include <gtest/gtest.h>

#include "testrun/worksheet/ConvertedText.h"
#include "testrun/worksheet/WorksheetTestSupport.h"

namespace pm {
namespace {

// first counts from 0, and wanted is a number of lines, not an end position.
struct RangeCase {
  const char* name;
  int first;
  int wanted;
  std::vector<std::string> expected;
};

class ConvertedRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ConvertedRange, DeliversTheLinesFromTheStartWrapping) {
  const RangeCase c = GetParam();
  test::SheetFiles files;
  const std::string path = files.Write("five.txt", {"q1", "q2", "q3", "q4", "q5"});
  LoadedTest state;
  ConvertedTextContext context;
  context.test = &state;
  context.textFontSize = 16;
  int draws = 0;
  // Counts the calls; with a given start no draw may happen.
  context.random = [&](int) { return ++draws, 0; };
  // Filled beforehand, so that the cases without lines show that the list is emptied and not just
  // left alone.
  std::vector<std::string> lines{"left over"};
  const int count = LoadConvertedText(path, lines, c.first, c.wanted, context);
  EXPECT_EQ(lines, c.expected);
  EXPECT_EQ(count, static_cast<int>(c.expected.size()));
  EXPECT_EQ(draws, 0);
  if (count > 0) {
    EXPECT_EQ(state.displayFormat, 1);
    EXPECT_EQ(state.questionFontSize, 16);
  }
}

// Of five lines, start 3 with 4 wanted gives q4, q5 and then wraps to q1, q2. Asking for 9 from
// start 2 ends after one full turn. Start 5 is one past the last line and gives none instead of
// wrapping. The case names become parts of the test names, so they have to be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Table, ConvertedRange,
    ::testing::Values(RangeCase{"Range", 1, 3, {"q2", "q3", "q4"}},
                      RangeCase{"WrapsFromTheLastToTheFirst", 3, 4, {"q4", "q5", "q1", "q2"}},
                      RangeCase{"FewerLinesThanAskedGivesEachOnce", 2, 9, {"q3", "q4", "q5", "q1", "q2"}},
                      RangeCase{"StartPastTheEndGivesNone", 5, 3, {}}, RangeCase{"NothingWanted", 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConvertedText, CommentsAreRemovedAcrossLinesAndAtLineEnds) {
  test::SheetFiles files;
  const std::string path = files.Write(
      "comments.txt", {"// only a comment", "ab //x", "before{* one", "two *}after", "plain", "*} stays"});
  ConvertedTextContext context;
  std::vector<std::string> lines;
  // Six lines become four: the comment-only line goes, and the {* *} comment joins its two lines
  // into one. A closing *} without an opening stays as text.
  EXPECT_EQ(LoadConvertedText(path, lines, 0, 10, context), 4);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].substr(0, 2), "ab");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()),
            (std::vector<std::string>{"beforeafter", "plain", "*} stays"}));
  // Before the conversion the rest of a "//" line keeps its line end.
  EXPECT_EQ(RemoveComments({"// only", "ab //x", "a{*b", "c*}d", "   "}),
            (std::vector<std::string>{"ab\r\n", "ad"}));
}

TEST(ConvertedText, FirstMinusOneStartsAtARandomLine) {
  test::SheetFiles files;
  const std::string path = files.Write("five.txt", {"q1", "q2", "q3", "q4", "q5"});
  ConvertedTextContext context;
  int asked = 0;
  context.random = [&](int n) {
    asked = n;
    return 3;
  };
  std::vector<std::string> lines;
  EXPECT_EQ(LoadConvertedText(path, lines, -1, 2, context), 2);
  EXPECT_EQ(asked, 5);
  EXPECT_EQ(lines, (std::vector<std::string>{"q4", "q5"}));

  // A file without lines draws nothing and delivers none.
  const std::string empty = files.Write("empty.txt", {"// nothing here"});
  // Set back to 0 so that a draw would show; lines still holds q4 and q5 here and must come back
  // empty.
  asked = 0;
  EXPECT_EQ(LoadConvertedText(empty, lines, -1, 2, context), 0);
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(lines.empty());
}

TEST(ConvertedText, LinesAreInTheirInternalForm) {
  test::SheetFiles files;
  const std::string path = files.Write("choices.txt", {"3+4=[7]", "{タイピング}This is a pen."});
  ConvertedTextContext context;
  std::vector<std::string> lines;
  ASSERT_EQ(LoadConvertedText(path, lines, 0, 2, context), 2);
  EXPECT_EQ(lines[0], "3+4=[7]");
  EXPECT_NE(lines[1].find('\x10'), std::string::npos);  // the typing marker
  EXPECT_EQ(lines[1].find("{タイピング}"), std::string::npos);
}

TEST(ConvertedText, ReadingsComeFromTheTestsFuriganaFile) {
  // The furigana file is CP932 like every material text: its readings must
  // reach the converted lines as they do in the main mode.
  test::SheetFiles files;
  const std::string path = files.dir.filePath("furigana.txt").toStdString();
  // The first line is the sheet property cut at its first colon, with the furigana file's name put
  // in. The question stands on the second line and arrives as lines[0].
  test::WriteBytes(path, Utf8ToCp932(test::SheetProperty().substr(0, test::SheetProperty().find(':')) +
                                     ",\"理科.fri\":0,0,0000\r\n{漢字}を読む[a]\r\n"));
  ConvertedTextContext context;
  context.settings.materialFolder = test::FixturePath("markup/テスト素材");
  std::vector<std::string> lines;
  ASSERT_EQ(LoadConvertedText(path, lines, 0, 1, context), 1);
  // The word written as {漢字} arrives between 0x06 and 0x07, followed by a comma and its reading.
  EXPECT_NE(lines[0].find("\x06漢字,かんじ\x07"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace pm
