/*
 * Checks how the answer frame setting is read from its short text, then applies the same reader to
 * the sample tests on disk. The first test feeds it literal texts with a count of four brackets.
 * The second takes the setting from field 6 of a file's first line, counts the brackets of each
 * later line, and compares the resulting hint length with the plain answers found there.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Utf8.h"
#include "markup/AnswerFrameSetting.h"
#include "markup/TestFile.h"
#include "support/TestSupport.h"

using namespace pm;

TEST(AnswerFrameSetting, ReadsHintModeAndRangeCutToTheBrackets) {
  struct Case {
    const char* text;
    char mode;
    int first, last, hint;
  } cases[] = {
      {"0", 0, 0, 0, 0},          {"", 0, 0, 0, 0},        {"a0203", 'a', 2, 3, 0}, {"h02", 0, 0, 0, 2},
      {"h01b0104", 'b', 1, 4, 1}, {"a0299", 'a', 2, 4, 0}, {"ax1", 'a', 0, 0, 0},
  };
  for (const auto& c : cases) {
    // With 4 brackets a range running past the end is cut: "a0299" gives 2 to 4. Text that does
    // not parse as a range, as in "ax1", keeps the mode but leaves the range at 0, 0.
    const AnswerFrameSetting f = ReadAnswerFrameSetting(c.text, 4);
    EXPECT_EQ(f.mode, c.mode) << c.text;
    EXPECT_EQ(f.first, c.first) << c.text;
    EXPECT_EQ(f.last, c.last) << c.text;
    EXPECT_EQ(f.defaultHint, c.hint) << c.text;
  }
  const AnswerFrameSetting a = ReadAnswerFrameSetting("a0203", 4);
  // The first argument counts brackets from 0, so the range 2 to 3 covers the indexes 1 and 2.
  EXPECT_FALSE(a.Asks(0, 0));
  EXPECT_TRUE(a.Asks(1, 0));
  EXPECT_TRUE(a.Asks(2, 0));
  const AnswerFrameSetting b = ReadAnswerFrameSetting("b0104", 4);
  EXPECT_TRUE(b.DrawsOne());
  // In mode b the second argument decides which bracket of the range is asked: 3 asks index 2 and
  // not index 1.
  EXPECT_TRUE(b.Asks(2, 3));
  EXPECT_FALSE(b.Asks(1, 3));
}

// The sample tests the program comes with: a default hint (the first
// letters of each answer shown in its frame) must never show a whole answer.
// Every plain bracket asked with the default hint is longer than the hint.
TEST(SampleTests, NoDefaultHintShowsAWholeAnswer) {
  const QDir folder(QString::fromStdString(test::FixturePath("../../programfolder/テスト/10 サンプル")));
  const QStringList files = folder.entryList({QStringLiteral("*.txt")}, QDir::Files);
  // With no files the loop would check nothing and the test would pass.
  ASSERT_FALSE(files.isEmpty());
  for (const QString& name : files) {
    SCOPED_TRACE(name.toStdString());
    // Decoding comes before the bracket scan: a CP932 character can have '[' or ']' as its second
    // byte, whereas UTF-8 never uses those bytes inside a longer character.
    const std::string text = Cp932ToUtf8(ReadRawBytes(folder.filePath(name).toStdString()));
    const std::vector<std::string> lines = SplitTextLines(text);
    ASSERT_FALSE(lines.empty());
    const std::vector<std::string> fields = SplitPropertyFields(PropertyTextOf(lines[0]));
    ASSERT_GT(fields.size(), 6u);
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      if (line.rfind("//", 0) == 0) continue;
      // The top-level brackets holding no mark-up: plain answers, each
      // with an optional reading after ";".
      std::vector<std::string> plain;
      int brackets = 0, depth = 0;
      std::size_t open = 0;
      for (std::size_t k = 0; k < line.size(); ++k) {
        // Only the outermost '[' sets open. In "[a[b]c]" open stays 0 and the bracket closes at
        // the last ']', where depth is back at 0.
        if (line[k] == '[' && depth++ == 0) open = k;
        // The depth test keeps a stray ']' from driving the depth below zero.
        if (line[k] == ']' && depth > 0 && --depth == 0) {
          // Counts brackets with mark-up too, since the setting's range is cut to the number of
          // all top-level brackets.
          ++brackets;
          const std::string inside = line.substr(open + 1, k - open - 1);
          if (inside.find_first_of("[{,") == std::string::npos)
            plain.push_back(inside.substr(0, inside.find(';')));
        }
      }
      const AnswerFrameSetting setting = ReadAnswerFrameSetting(fields[6], brackets);
      if (setting.defaultHint <= 0) continue;
      for (const std::string& answer : plain)
        EXPECT_GT(Utf8ToCodePoints(answer).size(), static_cast<std::size_t>(setting.defaultHint))
            << "line " << i + 1 << ": the hint shows the whole answer " << answer;
    }
  }
}
