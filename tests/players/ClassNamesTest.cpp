/*
 * Checks the class name helpers on plain vectors of list lines, without touching a file. A list is
 * one line of thirteen counts followed by a block per school: a "name,code" line, the class labels
 * and an empty closing line. Loading turns the block of one school into tables by school year,
 * which then feed the combo items, while saving and removing return a whole new list. Stepping
 * works on the label text alone.
 */
#include <gtest/gtest.h>

#include "players/ClassNames.h"

using namespace pm;

TEST(ClassNames, Labels) {
  EXPECT_EQ(ClassNoToLabel(3), "３組");
  EXPECT_EQ(ClassNoToLabel(12), "12組");
  // A custom label gets the default one appended in brackets, unless both are equal, as on the
  // next line.
  EXPECT_EQ(ClassNoToLabel(1, "Ａ組"), "Ａ組（１組）");
  EXPECT_EQ(ClassNoToLabel(3, "３組"), "３組");
  // Year 7 is 中１ because the six 小 years come before it.
  EXPECT_EQ(MakeClassLabel(7, 1), "中１-１組");
}

TEST(ClassNames, DefaultTablesWithoutAFile) {
  ClassTables t = LoadClassNames({}, false, "");
  ASSERT_EQ(t.tables[1].size(), 10u);
  EXPECT_EQ(t.tables[1][3], "小１-３組");
  auto items = ClassComboItems(t, 1, false);
  EXPECT_EQ(items[0], "全体");
  // Row 0 holds "全体" or the blank entry, so the row index equals the class number.
  EXPECT_EQ(items[3], "３組");
  EXPECT_EQ(ClassComboItems(t, 1, true)[0], "");
  EXPECT_EQ(ClassComboItems(t, 0, false), std::vector<std::string>{"全体"});
}

TEST(ClassNames, SchoolBlockGivesCustomClassesAndOtherYearsStayEmpty) {
  std::vector<std::string> lines = {
      "3,0,0,0,0,0,0,0,0,0,0,0,0", "みどり小,AB1-CD234", "小１-Ａ組", "小１-Ｂ組", "小１-１組", "",
      "Green,ZZ9-YY888",           "小２-松組",          ""};
  auto schools = SchoolsOfList(lines);
  ASSERT_EQ(schools.size(), 2u);
  EXPECT_EQ(schools[0].code, "AB1-CD234");
  ClassTables t = LoadClassNames(lines, true, "みどり小");
  auto items = ClassComboItems(t, 1, true);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[1], "Ａ組（１組）");
  // The bracketed number is the position in the block, not the number in the name: "１組" stands
  // third here.
  EXPECT_EQ(items[3], "１組（３組）");
  // A school with its own block gets no default classes for a year it doesn't list; only the blank
  // row remains.
  EXPECT_EQ(ClassComboItems(t, 2, true), std::vector<std::string>{""});
  // The school name is compared without the case of ASCII letters.
  ClassTables g = LoadClassNames(lines, true, "GREEN");
  EXPECT_EQ(ClassComboItems(g, 2, false)[1], "松組（１組）");
}

TEST(ClassNames, SavingReplacesTheBlockMovesItToTheEndAndRecountsLineZero) {
  std::vector<std::string> lines = {"2,0,0,0,0,0,0,0,0,0,0,0,0",
                                    "A,AAA-AAAAA",
                                    "小１-１組",
                                    "小１-２組",
                                    "",
                                    "B,BBB-BBBBB",
                                    "小２-１組",
                                    ""};
  auto saved = SaveSchoolBlock(lines, "A", {"小１-Ａ組", "小１-Ｂ組", "小１-Ｃ組"}, "NEW-CODE1");
  // The counts follow the new content: three 小１ classes of A and one 小２ class of B.
  std::vector<std::string> expected = {"3,1,0,0,0,0,0,0,0,0,0,0,0",
                                       "B,BBB-BBBBB",
                                       "小２-１組",
                                       "",
                                       "A,AAA-AAAAA",
                                       "小１-Ａ組",
                                       "小１-Ｂ組",
                                       "小１-Ｃ組",
                                       ""};
  EXPECT_EQ(saved, expected);
  auto added = SaveSchoolBlock({}, "C", {"一般-１組"}, "CCC-CCCCC");
  EXPECT_EQ(added[1], "C,CCC-CCCCC");
  // 一般 is counted in the last of the thirteen fields.
  EXPECT_EQ(added[0], "0,0,0,0,0,0,0,0,0,0,0,0,1");
}

TEST(ClassNames, StepClassNameStopsAtTheLastSymbolOfAPattern) {
  EXPECT_EQ(StepClassName("小１-１組", ClassPattern::Number, 0, 1), "小１-２組");
  // One digit is written full-width, two digits half-width.
  EXPECT_EQ(StepClassName("小１-９組", ClassPattern::Number, 0, 1), "小１-10組");
  EXPECT_EQ(StepClassName("小１-３組", ClassPattern::Number, 1, 0), "小２-１組");
  // A year step restarts at class 1, even for 一般, which has no year after it.
  EXPECT_EQ(StepClassName("一般-３組", ClassPattern::Number, 1, 0), "一般-１組");
  EXPECT_EQ(StepClassName("小１-１組", ClassPattern::Number, 0, -1), "小１-１組");
  EXPECT_EQ(StepClassName("小１-Ｙ組", ClassPattern::Letter, 0, 1), "小１-Ｚ組");
  EXPECT_EQ(StepClassName("小１-Ｚ組", ClassPattern::Letter, 0, 1), "小１-Ｚ組");
  EXPECT_EQ(StepClassName("小１-Ⅸ組", ClassPattern::Roman, 0, 1), "小１-Ⅹ組");
  EXPECT_EQ(StepClassName("小１-Ⅹ組", ClassPattern::Roman, 0, 1), "小１-Ⅹ組");
  EXPECT_EQ(StepClassName("小１-松組", ClassPattern::Free, 0, 1), "小１-松組");
}

TEST(ClassNames, RemovingOneSchoolKeepsTheOthersAndTheLastOneEmptiesTheList) {
  std::vector<std::string> lines = {"2,1,0,0,0,0,0,0,0,0,0,0,0",
                                    "A,AAA-AAAAA",
                                    "小１-１組",
                                    "小１-２組",
                                    "",
                                    "B,BBB-BBBBB",
                                    "小２-１組",
                                    ""};
  auto rest = RemoveSchoolBlock(lines, "A");
  EXPECT_EQ(rest, (std::vector<std::string>{"0,1,0,0,0,0,0,0,0,0,0,0,0", "B,BBB-BBBBB", "小２-１組", ""}));
  // With no school left the counts line goes too.
  EXPECT_TRUE(RemoveSchoolBlock(rest, "B").empty());
}
