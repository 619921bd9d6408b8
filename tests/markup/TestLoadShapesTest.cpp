// Test files are outside input (parcels, downloads, a pupil's own tests):
// whatever their shape, loading one costs about as much as its size. Each
// case is a shape that once made loading grow with the square of the line.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <regex>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Utf8.h"
#include "markup/ExpansionHooks.h"
#include "markup/FindBraceMark.h"
#include "markup/MarkupTestHelpers.h"
#include "markup/QuestionConverter.h"
#include "markup/TestBodyCheck.h"
#include "markup/TestCode.h"
#include "markup/TestFile.h"
#include "markup/TestLoader.h"

namespace pm {
namespace {

std::string Repeated(std::string_view piece, int times) {
  std::string s;
  s.reserve(piece.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

class HostileShapes : public ::testing::Test {
 protected:
  HostileShapes() {
    DataStore().MarkerCheckOff = true;
    settings_.materialFolder = test::MaterialFixture();
    clock_.now = [] { return QDateTime(QDate(2026, 12, 15), QTime(9, 0)); };
    clock_.randomBelow = [](std::uint32_t) { return 0u; };
  }

  // Loads a plain test of one property line and the body, from its file (so
  // that the body check runs).
  bool LoadBody(const std::string& body) {
    const std::string path = dir_.filePath("hostile.txt").toStdString();
    const std::string property =
        "200" + std::string("26CD90507") + std::string(28, 'H') + ",0,0,0,0,0,0,0,0,0,0:0,0,0000\r\n";
    test::WriteBytes(path, Utf8ToCp932(property + body + "\r\n"));
    test_ = LoadedTest{};
    test_.testPath = path;
    LoadTestSource source;
    source.expansion = &clock_;
    return LoadTest(test_, settings_, source);
  }

  QTemporaryDir dir_;
  TestLoadSettings settings_;
  LoadedTest test_;
  ExpansionContext clock_;
  MessageTestHook messages_;
};

// Marks misused thousands deep: the misuse is reported by its place on the
// line, once for all the marks misused inside one another. A copy of its
// text in each message made the messages of one line grow with the square
// of its length (7,000 brackets: 152 MB), and a message for each bracket
// closed too deep gave the teacher thousands of lines for one fault.
TEST_F(HostileShapes, MisuseMessagesNameThePlaceNotTheText) {
  const int n = 7000;
  auto place = [](int from, int to) {
    return "機能文字の使い方に誤りがあります（" + std::to_string(from) + "〜" + std::to_string(to) +
           "文字目）。";
  };
  struct Case {
    const char* name;
    std::string body;
    std::vector<std::string> misuse;  // the misuse messages, in order
  } cases[] = {
      // Every bracket from the third "[" on is three deep: one place from the
      // third "[" (character 7) to the "]" that closes it.
      {"answer brackets", "1+1=" + Repeated("[", n) + "2" + Repeated("]", n), {place(7, 2 * n + 3)}},
      // Only the innermost "{RND,1,2}" has its arguments; the marks around it,
      // with one comma each, are misused: one place from the first "{" to the last "}".
      {"nested random numbers", Repeated("{RND,", n) + "1,2" + Repeated("}", n), {place(1, 6 * n + 3)}},
      // Two places apart on one line, each of brackets four deep.
      {"two places", "[[[[a]]]]と[[[[b]]]]", {place(3, 7), place(13, 17)}},
      // A misused mark and brackets misused around it make one place; a
      // second picture apart from them another.
      {"a mark inside misused brackets",
       "{PIC,a.bmp}x{PIC,b.bmp}[[[{RET,1}]]]",
       {place(13, 23), place(26, 34)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(LoadBody(c.body));
    ASSERT_EQ(test_.errorQuestionList, std::vector<int>{0});
    std::vector<std::string> misuse;
    std::size_t bytes = 0;
    for (const BodyError& e : test_.bodyErrors) {
      bytes += e.message.size();
      if (e.message.rfind("機能文字の使い方", 0) == 0) misuse.push_back(e.message);
    }
    EXPECT_EQ(misuse, c.misuse);
    // The messages of the line grow with its length, not with its square.
    EXPECT_LT(bytes, 100 * c.body.size());
    // The faulty line stays in the table as written.
    EXPECT_TRUE(test_.questionTable.front() == c.body);
  }
}

// The places the misuse messages name: ranges that overlap make one, from
// the first start to the last end, standing where the first of them stood.
TEST(MisusePlaces, OverlappingRangesMakeOnePlace) {
  using Ranges = std::vector<std::pair<int, int>>;
  const struct {
    const char* name;
    Ranges ranges, places;
  } cases[] = {
      {"none", {}, {}},
      {"apart, in their order", {{10, 12}, {0, 3}}, {{10, 12}, {0, 3}}},
      {"nested, innermost first", {{5, 6}, {4, 7}, {3, 8}}, {{3, 8}}},
      {"touching stay apart", {{0, 3}, {3, 5}}, {{0, 3}, {3, 5}}},
      {"overlapping", {{0, 4}, {2, 6}}, {{0, 6}}},
      {"a chain", {{0, 4}, {3, 8}, {7, 9}}, {{0, 9}}},
      {"a place where its first range stood", {{10, 12}, {0, 3}, {11, 14}}, {{10, 14}, {0, 3}}},
  };
  for (const auto& c : cases) EXPECT_EQ(MisusePlaces(c.ranges), c.places) << c.name;
}

// 26,000 reading groups on one line were converted one a pass, each pass
// walking the line from its start: one walk takes them all, each character once.
TEST_F(HostileShapes, ReadingGroupsAreConvertedInOneWalk) {
  const int n = 26000;
  const std::vector<std::string> furiganaLines = {"よみ,読", "{b},a", "x,c"};
  const FuriganaTable furigana(furiganaLines);
  struct Case {
    const char* name;
    std::string line;
    std::string expected;  // as the markers show
  } cases[] = {
      // No reading: each group keeps its braces.
      {"groups without readings", Repeated("{z}", n) + "=[x]", Repeated("{z}", n) + "=[x]"},
      {"written readings", Repeated("{字,じ}", n) + "[x]", Repeated("<06>字,じ<07>", n) + "[x]"},
      {"readings from the furigana file", Repeated("{読}", n) + "[x]",
       Repeated("<06>読,よみ<07>", n) + "[x]"},
      // A reading holding braces is walked again: its group finds no reading of its own.
      {"a reading holding braces", Repeated("{a}", n) + "[x]", Repeated("<06>a,{b}<07>", n) + "[x]"},
      // Marks that keep their braces, and formula braces, between the groups.
      {"marks and formula braces", Repeated("{B}x{/B}^{2}{c}", n / 4) + "[x]",
       Repeated("<16>2x<17>2^{2}<06>c,x<07>", n / 4) + "[x]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConversionContext context;
    context.furigana = &furigana;
    std::size_t steps = 0;
    context.readingWalkSteps = &steps;
    const std::string converted = test::Visible(ConvertQuestionLine(c.line, CalcMode::Load, context));
    EXPECT_TRUE(converted == c.expected) << converted.substr(0, 200);
    const std::size_t characters = Utf8ToCodePoints(c.line).size();
    EXPECT_GE(steps, characters / 2);  // the walk ran
    EXPECT_LE(steps, 4 * characters);
  }
}

// A reading that holds its own word would grow the line without end: the
// walk stops after as many groups as the line allowed passes (4 a character
// and 16), as it always did.
TEST_F(HostileShapes, AReadingHoldingItsOwnWordStops) {
  const FuriganaTable furigana(std::vector<std::string>{"{a},a"});
  ConversionContext context;
  context.furigana = &furigana;
  const std::string converted = ConvertQuestionLine("{a}", CalcMode::Load, context);
  // 28 groups: each took the "{a}" of the reading before it.
  std::string expected = "{a}";
  for (int i = 0; i < 4 * 3 + 16; ++i) expected = "<06>a," + expected + "<07>";
  EXPECT_EQ(test::Visible(converted), expected);
}

// Many marks of one kind on a line, and many range comments: each shape
// loads whole, with the result a few marks give, repeated.
TEST_F(HostileShapes, ManyMarksOfOneKindLoadWhole) {
  const int n = 20000;
  struct Case {
    const char* name;
    std::string body;
    std::string first;  // the start of the converted question (markers shown)
    std::size_t questions;
  } cases[] = {
      {"range comments", Repeated("{**}", n) + "1=[1]", "1=[1]", 1},
      // Each comment removed joins a "{" and a "*" into the next one.
      {"range comments joined into one", Repeated("{", n) + "*a" + Repeated("*}*", n) + "}1=[1]", "*}1=[1]",
       1},
      {"required keywords", "[" + Repeated("{必答}", n) + "日[光]]", "[<1A><1A><1A>", 1},
      {"choice groups", Repeated("[a,\"b,c\",[d]]", n / 4), "<14>a<14>b,c<14><03>d<04><15><14>a", 1},
      {"options in brackets", "[" + Repeated("{順不同,2}", n / 2) + "x]", "[<18>,2<19><18>,2<19>", 1},
      {"bold and web ranges", "[" + Repeated("{B}x{/B}{WEB}y{/WEB}", n / 4) + "x]",
       "[<16>2x<17>2<16>3y<17>3<16>2x", 1},
      {"typing marks", Repeated("{タイピング}", n) + "abc", "<10><10><10>", 1},
      {"dates unclosed", Repeated("{現在", n) + "}[x]", "", 1},
      {"dates", Repeated("{現在}", n) + "[x]", "2026／12／152026／12／15", 1},
      {"dates in answer brackets", Repeated("[{現在}]", n), "2026／12／152026／12／15", 1},
      {"ages", Repeated("{年齢,2000/1/1}", n / 4) + "[x]", "262626", 1},
      {"strings", Repeated("[{文字列,ab}]", n / 4) + "[x]", "ababab", 1},
      {"many lines", Repeated("1+1=[2]\r\n", n), "1+1=[2]", static_cast<std::size_t>(n)},
      // Calculation marks: each looks back for its formula only as far as
      // the mark before it, and the line is rebuilt once a pass.
      {"calculations of the formula before them", Repeated("1+2=[{CAL}] ", n / 4), "1+2=[3] 1+2=[3] 1+2=[3] ",
       1},
      {"calculations of their own formulas", Repeated("{CAL,1+2}", n / 4) + "=[x]", "333333", 1},
      {"calculations inside parentheses", "x(" + Repeated("2*3={CAL} ", n / 4) + ")", "x(2*3=6 2*3=6 ", 1},
      {"divisions shown", Repeated("6#I2=[{CAL}]", n / 4), "6#2=[3]6#2=[3]", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(LoadBody(c.body));
    ASSERT_EQ(test_.questionTable.size(), c.questions);
    EXPECT_EQ(test::Visible(test_.questionTable.front()).substr(0, c.first.size()), c.first);
  }
}

// The dynamic functions of a line are those of the line as it stands after
// its comment is cut, wherever they are among its braces; the argument check
// reads the whole line.
TEST_F(HostileShapes, DynamicFunctionsAreThoseOfTheLineAsItStands) {
  const struct {
    const char* name;
    std::string body;
    std::string question;
    std::vector<std::string> errors;
  } cases[] = {
      {"a mark in the comment", "{現在}[x] // {年齢,xx}", "2026／12／15[x]", {}},
      {"after many braces", Repeated("{a}", 20) + "{現在}[x]", Repeated("{a}", 20) + "2026／12／15[x]", {}},
      {"blanks before the comment", "{年齢,2000/1/1}歳[a]   // 年齢", "26歳[a]", {}},
      {"unclosed at the line end",
       "x[y]{現在",
       "x[y]{現在",
       {"機能カッコ「{ }」が閉じていません。", "機能文字「{現在」が閉じていません。"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(LoadBody(c.body));
    ASSERT_EQ(test_.questionTable.size(), 1u);
    EXPECT_EQ(test_.questionTable[0], c.question);
    std::vector<std::string> errors;
    for (const BodyError& e : test_.bodyErrors) errors.push_back(e.message);
    EXPECT_EQ(errors, c.errors);
  }
}

// The mark search gives what a plain search gives, from every start, on lines
// of few and of many "{" (past the first few it looks for the character after
// the brace instead), in UTF-8 and in wide text.
std::string BracesBeforeMark(int braces, std::string_view tail) {
  std::string s;
  for (int i = 0; i < braces; ++i) s += i % 3 == 0 ? "{a}現" : i % 3 == 1 ? "{現" : "{{";
  return s + std::string(tail);
}

// A file beyond the largest test is refused unread, by the main window's
// load and by every reader of test files, with one box that says so; a test
// of the largest size is read. The files are sparse: the size alone counts.
TEST_F(HostileShapes, AFileBeyondTheLargestTestIsRefusedUnread) {
  const std::string property =
      "200" + std::string("26CD90507") + std::string(28, 'H') + ",0,0,0,0,0,0,0,0,0,0:0,0,0000\r\n";
  for (const long long size : {kLargestTestFileBytes + 1, kLargestTestFileBytes}) {
    const std::string path = dir_.filePath(QStringLiteral("big%1.txt").arg(size)).toStdString();
    test::WriteBytes(path, property + "1+1=[2]\r\n");
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.resize(size));
    messages_.clear();
    const bool beyond = size > kLargestTestFileBytes;
    const TestFileRead read = LoadTestFile(path);
    EXPECT_EQ(read.tooLarge, beyond) << size;
    EXPECT_EQ(read.ok, !beyond) << size;
    EXPECT_EQ(read.text.empty(), beyond) << size;
    if (!beyond) continue;
    // The owner check before the load reads nothing and shows nothing.
    messages_.clear();
    EXPECT_TRUE(GetEditPermission(path, false, std::string(20, '0')).ownerMatches);
    EXPECT_TRUE(messages_.texts().empty());
    test_ = LoadedTest{};
    test_.testPath = path;
    messages_.clear();
    LoadTestSource source;
    source.expansion = &clock_;
    EXPECT_FALSE(LoadTest(test_, settings_, source));
    ASSERT_EQ(messages_.texts().size(), 1u);
    EXPECT_TRUE(messages_.saw("ファイルが大きすぎるので，テストとして開くことができません。"));
    EXPECT_TRUE(messages_.saw("16MB"));
  }
}

TEST(FindBraceMark, FindsWhatAPlainSearchFinds) {
  const struct {
    const char* name;
    std::string text;
  } texts[] = {
      {"none", "光合成には日光が必要です。"},
      {"at the start", "{現在}と{現在}"},
      {"after a few braces", BracesBeforeMark(3, "{現在}x")},
      // Around the number of braces compared before the search turns to the
      // character after them.
      {"after seven braces", BracesBeforeMark(7, "{現在}")},
      {"after eight braces", BracesBeforeMark(8, "{現在}")},
      {"after nine braces", BracesBeforeMark(9, "{現在}")},
      {"after many braces", BracesBeforeMark(40, "x{現在}{現在")},
      {"a brace before the mark's brace", BracesBeforeMark(12, "{{現在}")},
      {"the name without its brace", BracesBeforeMark(12, "現在{現}在{現在")},
  };
  const std::string marks[] = {"{現在", "{現在}", "{CAL"};
  for (const auto& t : texts) {
    const std::u32string wide = Utf8ToCodePoints(t.text);
    for (const std::string& mark : marks) {
      const std::u32string wideMark = Utf8ToCodePoints(mark);
      for (std::size_t from = 0; from <= t.text.size() + 1; ++from)
        ASSERT_EQ(FindBraceMark(t.text, mark, from), t.text.find(mark, from))
            << t.name << " " << mark << " " << from;
      for (std::size_t from = 0; from <= wide.size() + 1; ++from)
        ASSERT_EQ(FindBraceMark(wide, wideMark, from), wide.find(wideMark, from))
            << t.name << " " << mark << " " << from;
    }
  }
}

}  // namespace
}  // namespace pm
