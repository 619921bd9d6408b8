#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "markup/QuestionTable.h"

using pm::QuestionTable;

namespace {

std::vector<std::string> Texts(const QuestionTable& table) {
  std::vector<std::string> texts;
  for (std::string_view text : table) texts.emplace_back(text);
  return texts;
}

// Texts added whole and written in place read back as they were, empty ones
// and ones that make the room grow among them, past any number of growths.
TEST(QuestionTable, TextsReadBackInOrderAsTheRoomGrows) {
  QuestionTable table;
  std::vector<std::string> expected;
  for (int i = 0; i < 3000; ++i) {
    std::string text =
        i % 7 == 0 ? std::string() : std::string(static_cast<std::size_t>(i % 50), 'a' + i % 26);
    if (i % 2 == 0) {
      table.push_back(text);
    } else {
      // Room asked for beyond what is written, as the loader asks for four
      // bytes a character.
      char* room = table.Room(4 * text.size() + 1);
      std::memcpy(room, text.data(), text.size());
      table.Close(room + text.size());
    }
    expected.push_back(text);
  }
  ASSERT_EQ(table.size(), expected.size());
  EXPECT_EQ(Texts(table), expected);
  EXPECT_EQ(table.front(), expected.front());
  EXPECT_EQ(table.back(), expected.back());
  EXPECT_EQ(table.at(2999), expected[2999]);
  EXPECT_THROW(table.at(3000), std::out_of_range);
}

// A test loaded over the one before: the table holds the new texts alone,
// and compares equal to a table made of them anew (the room left over from
// the longer texts before is not part of it).
TEST(QuestionTable, TextsWrittenOverLongerOnesAreTheNewOnesAlone) {
  QuestionTable table{"一番目の長い問題文です。[答え]", "二番目の長い問題文です。[答え]"};
  table.clear();
  EXPECT_TRUE(table.empty());
  EXPECT_THROW(table.at(0), std::out_of_range);
  table.push_back("短い[a]");
  EXPECT_EQ(Texts(table), std::vector<std::string>{"短い[a]"});
  EXPECT_EQ(table, QuestionTable{"短い[a]"});
  EXPECT_FALSE(table == (QuestionTable{"短い[a]", ""}));
  EXPECT_FALSE(table == QuestionTable{"短い[b]"});
  EXPECT_EQ(QuestionTable(std::vector<std::string>{"x", "", "y"}), (QuestionTable{"x", "", "y"}));
  EXPECT_FALSE((QuestionTable{"xy", ""}) == (QuestionTable{"x", "y"}));
}

// A table cleared after a text far larger than any ordinary test's (whose
// room it then gives back) takes the next texts in place all the same.
TEST(QuestionTable, TakesTextsInPlaceAfterAHugeOneWasCleared) {
  QuestionTable table;
  table.push_back(std::string(std::size_t{8} << 20, 'x'));
  table.clear();
  char* room = table.Room(3);
  ASSERT_NE(room, nullptr);
  std::memcpy(room, "abc", 3);
  table.Close(room + 3);
  EXPECT_EQ(Texts(table), std::vector<std::string>{"abc"});
}

}  // namespace
