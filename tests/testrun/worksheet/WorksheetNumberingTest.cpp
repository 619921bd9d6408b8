// Question numbers and the merging of questions that share a picture.
#include <gtest/gtest.h>

#include "testrun/worksheet/WorksheetNumbering.h"

namespace pm {
namespace {

// One row of the table: the question lines, the lines expected after numbering, and the number of
// answer brackets per question. An inner list of counts belongs to one numbered line and has one
// entry per question merged into it.
struct NumberingCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::string> numbered;
  std::vector<std::vector<int>> counts;
};

class Numbering : public ::testing::TestWithParam<NumberingCase> {};

// NumberWorksheetLines rewrites its argument in place, so the case is copied first and its lines
// are compared after the call.
TEST_P(Numbering, NumbersAndMerges) {
  NumberingCase c = GetParam();
  const auto counts = NumberWorksheetLines(c.lines);
  EXPECT_EQ(c.lines, c.numbered);
  EXPECT_EQ(counts, c.counts);
}

// In ThreeShareAPicture the middle three lines become one line numbered 2: the picture tag stays
// once, {RET} joins the parts (2-1) to (2-3), and the counts are {1, 2, 1} because part c holds
// two brackets. The next line is then 3, not 5. Sharers need not be neighbours: the later one
// moves up to the first, and the lines left over close the gap in the numbers. A picture behind
// {解説} joins nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, Numbering,
    ::testing::Values(NumberingCase{"WithoutPictures",
                                    {"a[1]", "b[2][3]", "c", "d[4]", "e[5]"},
                                    {"(1) a[1]", "(2) b[2][3]", "(3) c", "(4) d[4]", "(5) e[5]"},
                                    {{1}, {2}, {0}, {1}, {1}}},
                      NumberingCase{
                          "ThreeShareAPicture",
                          {"a[1]", "{PIC x.jpg}b[2]", "{PIC x.jpg}c[3][4]", "{PIC x.jpg}d[5]", "e[6]"},
                          {"(1) a[1]", "(2-1) {PIC x.jpg}b[2]{RET}(2-2) c[3][4]{RET}(2-3) d[5]", "(3) e[6]"},
                          {{1}, {1, 2, 1}, {1}}},
                      NumberingCase{"SharersThatAreNoNeighbours",
                                    {"{PIC x.jpg}a[1]", "b[2]", "{PIC x.jpg}c[3]", "d[4]"},
                                    {"(1-1) {PIC x.jpg}a[1]{RET}(1-2) c[3]", "(2) b[2]", "(3) d[4]"},
                                    {{1, 1}, {1}, {1}}},
                      NumberingCase{"AnExplanationPictureIsNotShared",
                                    {"a[1]{解説}{PIC x.jpg}", "b[2]{解説}{PIC x.jpg}", "c[3]"},
                                    {"(1) a[1]{解説}{PIC x.jpg}", "(2) b[2]{解説}{PIC x.jpg}", "(3) c[3]"},
                                    {{1}, {1}, {1}}},
                      NumberingCase{"TwoGroups",
                                    {"{PIC x.jpg}a", "{PIC y.jpg}b", "{PIC x.jpg}c", "{PIC y.jpg}d"},
                                    {"(1-1) {PIC x.jpg}a{RET}(1-2) c", "(2-1) {PIC y.jpg}b{RET}(2-2) d"},
                                    {{0, 0}, {0, 0}}},
                      NumberingCase{"TheLastLineSharesTheGroup",
                                    {"{PIC x.jpg}a", "{PIC x.jpg}b"},
                                    {"(1-1) {PIC x.jpg}a{RET}(1-2) b"},
                                    {{0, 0}}},
                      NumberingCase{"OneLine", {"a[1]"}, {"(1) a[1]"}, {{1}}},
                      NumberingCase{"NoLines", {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the complete mark goes, whatever its case; the shorter {RE} must survive.
TEST(Numbering, ReturnMarksOfAnyCaseAreRemoved) {
  std::vector<std::string> lines{"a{RET}b{ret}c{Ret}", "{RE}x"};
  RemoveReturnMarks(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"abc", "{RE}x"}));
}

}  // namespace
}  // namespace pm
