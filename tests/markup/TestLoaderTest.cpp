#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <functional>

#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Utf8.h"
#include "markup/ExpansionHooks.h"
#include "markup/MarkupTestHelpers.h"
#include "markup/TestBodyCheck.h"
#include "markup/TestFile.h"
#include "markup/TestLoader.h"

namespace pm {
namespace {

using test::Visible;

using test::kCode;

// A property text with the given fields 2 to 10 (field 0: version digit,
// "00" and the code; field 1 "0").
std::string Property(char version = '2', std::vector<std::string> fields = {}) {
  fields.resize(9, "0");
  std::string p = std::string(1, version) + "00" + kCode + ",0";
  for (const auto& f : fields) p += "," + f;
  return p;
}

class LoadTestTest : public ::testing::Test {
 protected:
  LoadTestTest() {
    DataStore().MarkerCheckOff = true;
    settings_.materialFolder = test::MaterialFixture();
  }

  std::string Path(const std::string& name) {
    return dir_.filePath(QString::fromStdString(name)).toStdString();
  }

  // Writes a plain CP932 test file and returns its path.
  std::string WritePlain(const std::string& name, const std::string& text) {
    const std::string path = Path(name);
    test::WriteBytes(path, Utf8ToCp932(text));
    return path;
  }

  bool LoadFile(const std::string& path) {
    test_.previousTestPath = test_.testPath;
    test_.testPath = path;
    return LoadTest(test_, settings_);
  }

  QTemporaryDir dir_;
  TestLoadSettings settings_;
  LoadedTest test_;
  MessageTestHook messages_;
};

TEST_F(LoadTestTest, LoadsAPlainTestAndConvertsEveryQuestion) {
  const std::string path = WritePlain("理科.txt", Property() +
                                                      ":3,3,0000\r\n"
                                                      "[375,[593],645]年，聖徳太子が摂政となる。\r\n"
                                                      "光は[光;日光]\r\n"
                                                      "{タイピング}apple\r\n");
  ASSERT_TRUE(LoadFile(path));
  EXPECT_TRUE(messages_.records().empty());
  EXPECT_EQ(test_.title, "理科");
  EXPECT_EQ(test_.testKey, "200" + kCode);
  ASSERT_EQ(test_.questionTable.size(), 3u);
  EXPECT_EQ(Visible(test_.questionTable[0]), "<14>375<14><03>593<04><14>645<15>年，聖徳太子が摂政となる。");
  EXPECT_EQ(Visible(test_.questionTable[1]), "光は[光<1B>日光]");
  EXPECT_EQ(Visible(test_.questionTable[2]), "<10>apple");
  EXPECT_EQ(test_.answerableCount, 3);
  EXPECT_TRUE(test_.errorQuestionList.empty());
}

TEST_F(LoadTestTest, LoadsTheScrambledTestForm) {
  const std::string path = Path("s.txt");
  ASSERT_TRUE(WriteCryptFile(path, Property() + ":1,1,0000\r\n[a]です\r\n", CryptForm::Test, 0));
  ASSERT_EQ(ReadRawBytes(path).find("[a]"), std::string::npos);  // stored scrambled
  ASSERT_TRUE(LoadFile(path));
  ASSERT_EQ(test_.questionTable.size(), 1u);
  EXPECT_EQ(test_.questionTable[0], "[a]です");
}

// The rooms of a load (the file's bytes, its characters, the question
// texts) are kept for the next one: a shorter test after a longer one, in
// either stored form, is itself alone, also after a hostile one whose
// rooms are given back (more lines and characters than are kept) and
// before a longer one again. Which questions have nothing to answer is
// found as they are made, for sound and for faulty questions.
TEST_F(LoadTestTest, EachLoadIsItsOwnTestAfterALongerOne) {
  auto longTest = [this](int lines) {
    std::string body;
    for (int i = 0; i < lines; ++i) body += "{漢字,かんじ}の[読み" + std::to_string(i) + "]を書く。\r\n";
    return WritePlain("long" + std::to_string(lines) + ".txt", Property() + ":0,0,0000\r\n" + body);
  };
  const std::string shortBody =
      "説明だけの行\r\n"       // nothing to answer
      "[375,[593],645]年\r\n"  // a choice group: only its correct choice is marked
      "{タイピング}cat\r\n"    // typed
      "x) 答えなし\r\n"        // faulty, nothing to answer
      "[a\r\n";                // faulty, an answer bracket
  const std::string plainPath = WritePlain("short.txt", Property() + ":0,0,0000\r\n" + shortBody);
  const std::string scrambledPath = Path("short-scrambled.txt");
  ASSERT_TRUE(WriteCryptFile(scrambledPath, Property() + ":0,0,0000\r\n" + shortBody, CryptForm::Test, 0));
  // Over 65,536 lines and a million characters.
  const std::string long300 = longTest(300);
  const struct {
    std::string path;
    std::size_t questions;
  } longer[] = {{long300, 300}, {longTest(70000), 70000}, {long300, 300}};
  for (const auto& [longPath, longQuestions] : longer) {
    for (const std::string& shortPath : {plainPath, scrambledPath}) {
      SCOPED_TRACE(longPath + " then " + shortPath);
      ASSERT_TRUE(LoadFile(longPath));
      ASSERT_EQ(test_.questionTable.size(), longQuestions);
      ASSERT_TRUE(LoadFile(shortPath));
      ASSERT_EQ(test_.questionTable.size(), 5u);
      EXPECT_EQ(test_.questionTable[0], "説明だけの行");
      EXPECT_EQ(Visible(test_.questionTable[1]), "<14>375<14><03>593<04><14>645<15>年");
      EXPECT_EQ(Visible(test_.questionTable[2]), "<10>cat");
      EXPECT_EQ(test_.questionTable[3], "x) 答えなし");
      EXPECT_EQ(test_.questionTable[4], "[a");
      EXPECT_EQ(test_.errorQuestionList, (std::vector<int>{3, 4}));
      EXPECT_EQ(test_.noAnswerFlags, (std::vector<std::uint8_t>{1, 0, 0, 1, 0}));
      EXPECT_EQ(test_.noAnswerCount, 2);
      EXPECT_EQ(test_.answerableCount, 3);
    }
  }
}

TEST_F(LoadTestTest, RefusesDamagedTestsWithTheExactTexts) {
  // A loaded test whose state must survive every refusal.
  ASSERT_TRUE(LoadFile(WritePlain("ok.txt", Property() + ":1,1,0000\r\n[a]\r\n")));
  const LoadedTest before = test_;
  messages_.clear();

  // E01: the check sums of the scrambled property line do not match.
  const std::string damaged = Path("damaged.txt");
  ASSERT_TRUE(WriteCryptFile(damaged, Property() + ":1,1,0000\r\n[b]\r\n", CryptForm::Test, 0));
  std::string bytes = ReadRawBytes(damaged);
  bytes[45] = bytes[45] == '1' ? '2' : '1';  // field 3 of the plain line 1
  test::WriteBytes(damaged, bytes);
  EXPECT_FALSE(LoadFile(damaged));

  // E02: no version digit. E03: a property line of the wrong shape.
  LoadTestSource e02;
  e02.text = "X" + Property().substr(1) + ":1,1,0000\r\n[b]\r\n";
  EXPECT_FALSE(LoadTest(test_, settings_, e02));
  LoadTestSource e03;
  e03.text = Property() + ",extra,fields:1,1,0000\r\n[b]\r\n";
  EXPECT_FALSE(LoadTest(test_, settings_, e03));

  ASSERT_EQ(messages_.records().size(), 3u);
  EXPECT_EQ(messages_.texts()[0], kRefusalE01);
  EXPECT_EQ(messages_.texts()[1], kRefusalE02);
  EXPECT_EQ(messages_.texts()[2], kRefusalE03);
  for (const auto& r : messages_.records()) {
    EXPECT_EQ(r.kind, MsgKind::Warning);
    EXPECT_EQ(r.beep, Beep::Information);
  }
  EXPECT_EQ(test_.questionTable, before.questionTable);
  EXPECT_EQ(test_.testKey, before.testKey);
}

TEST_F(LoadTestTest, ListsEveryFaultyQuestionAndLoadsTheRest) {
  const std::string path =
      WritePlain("faults.txt", Property() +
                                   ":0,0,0000\r\n"
                                   "[a\r\n"                 // 0: unclosed answer bracket
                                   "[b]です\r\n"            // 1: sound, after the unclosed one
                                   "x) [c]\r\n"             // 2: a stray ")"
                                   "{RND} [d] // note\r\n"  // 3: misused mark, note dropped
                                   "{* [ ( { *}[e]\r\n"     // 4: a comment is never a fault
                                   "[f{RET}]\r\n");         // 5: {RET} inside an answer bracket
  ASSERT_TRUE(LoadFile(path));
  EXPECT_EQ(test_.errorQuestionList, (std::vector<int>{0, 2, 3, 5}));
  ASSERT_EQ(messages_.records().size(), 1u);
  EXPECT_EQ(messages_.texts()[0], kBodyErrorNotice);
  ASSERT_EQ(test_.questionTable.size(), 6u);
  EXPECT_EQ(test_.questionTable[0], "[a");
  EXPECT_EQ(test_.questionTable[1], "[b]です");
  EXPECT_EQ(test_.questionTable[3], "{RND} [d]");
  EXPECT_EQ(test_.questionTable[4], "[e]");
  for (const BodyError& e : test_.bodyErrors) EXPECT_FALSE(e.message.empty());
}

TEST_F(LoadTestTest, FaultyDynamicFunctionArgumentsAreFaultsOfTheirQuestion) {
  const std::string path = WritePlain("arguments.txt", Property() +
                                                           ":0,0,0000\r\n"
                                                           "[a]\r\n"
                                                           "{文字列,,2}です[b]\r\n"
                                                           "{年齢,} [c] // an empty date is allowed\r\n");
  ASSERT_TRUE(LoadFile(path));
  EXPECT_EQ(test_.errorQuestionList, (std::vector<int>{1}));
  ASSERT_FALSE(test_.bodyErrors.empty());
  EXPECT_EQ(test_.bodyErrors[0].message, "｛文字列｝の引数Aは省略できません。");

  // A body of one line, sound but for its arguments, and one with a fault of
  // its mark-up.
  ASSERT_TRUE(LoadFile(WritePlain("one.txt", Property() + ":0,0,0000\r\n{文字列,,2}です[b]\r\n")));
  EXPECT_EQ(test_.errorQuestionList, (std::vector<int>{0}));
  ASSERT_TRUE(LoadFile(WritePlain("two.txt", Property() + ":0,0,0000\r\n[b\r\n")));
  EXPECT_EQ(test_.errorQuestionList, (std::vector<int>{0}));
  ASSERT_TRUE(LoadFile(WritePlain("three.txt", Property() + ":0,0,0000\r\n{山羊,やぎ}は[b]\r\n")));
  EXPECT_TRUE(test_.errorQuestionList.empty());
}

TEST_F(LoadTestTest, RemovesCommentsAndBlankLines) {
  const std::string path = WritePlain("comments.txt", Property() +
                                                          ":0,0,0000\r\n"
                                                          "// only a comment\r\n"
                                                          "[a] // a note\r\n"
                                                          "\r\n"
                                                          "   \r\n"
                                                          "before{* one\r\n"
                                                          "two *}after[b]\r\n"
                                                          "last*} [c]\r\n");
  ASSERT_TRUE(LoadFile(path));
  ASSERT_EQ(test_.questionTable.size(), 3u);
  EXPECT_EQ(test_.questionTable[0], "[a]");
  EXPECT_EQ(test_.questionTable[1], "beforeafter[b]");
  EXPECT_EQ(test_.questionTable[2], "last*} [c]");  // a "*}" alone is text (and a stray "}")
  EXPECT_EQ(test_.errorQuestionList, (std::vector<int>{2}));
}

TEST_F(LoadTestTest, AnUnclosedCommentOrDynamicMarkIsReportedAndLoadingEnds) {
  const std::string path = WritePlain("open.txt", Property() +
                                                      ":0,0,0000\r\n"
                                                      "[a]\r\n"
                                                      "今日は{現在,yyyy\r\n"
                                                      "x *} y {* [b]\r\n"
                                                      "[c]\r\n");
  ASSERT_TRUE(LoadFile(path));
  ASSERT_EQ(test_.questionTable.size(), 4u);
  EXPECT_EQ(test_.errorQuestionList, (std::vector<int>{1, 2}));
  bool commentReported = false;
  for (const BodyError& e : test_.bodyErrors)
    if (e.question == 2 && e.message == kUnclosedCommentMessage) commentReported = true;
  EXPECT_TRUE(commentReported);
  EXPECT_EQ(test_.questionTable[3], "[c]");
}

TEST_F(LoadTestTest, ALoneCrOrLfEndsALineAsCrLfDoes) {
  // The property line ended by LF alone, a comment across a lone CR, a
  // line comment before a lone CR, no line end after the last line.
  const std::string path = WritePlain("ends.txt", Property() +
                                                      ":0,0,0000\n"
                                                      "[a]\r"
                                                      "[b] // note\r{漢字,かんじ}{* x\r y *}[c]\n"
                                                      "\r\n"
                                                      "\n"
                                                      "[d]");
  ASSERT_TRUE(LoadFile(path));
  ASSERT_EQ(test_.questionTable.size(), 4u);
  EXPECT_EQ(test_.questionTable[0], "[a]");
  EXPECT_EQ(test_.questionTable[1], "[b]");
  EXPECT_EQ(Visible(test_.questionTable[2]), "<06>漢字,かんじ<07>[c]");
  EXPECT_EQ(test_.questionTable[3], "[d]");
  EXPECT_TRUE(test_.errorQuestionList.empty());
}

TEST_F(LoadTestTest, ControlCharactersOfTheBodyBecomeBlanks) {
  const std::string path = WritePlain("ctl.txt", Property() +
                                                     ":0,0,0000\r\n[a\x14"
                                                     "b]\tc\x01\r\n");
  ASSERT_TRUE(LoadFile(path));
  ASSERT_EQ(test_.questionTable.size(), 1u);
  EXPECT_EQ(test_.questionTable[0], "[a b]\tc ");
}

TEST_F(LoadTestTest, OffersQuestionCountsAndKeepsTheChoiceForTheSameTest) {
  std::string body;
  for (int i = 0; i < 25; ++i) body += "[" + std::to_string(i) + "]\r\n";
  const std::string path = WritePlain("count.txt", Property() + ":25,25,0000\r\n" + body);
  ASSERT_TRUE(LoadFile(path));
  EXPECT_EQ(test_.offeredCounts, (std::vector<int>{10, 20, 25}));
  EXPECT_EQ(test_.askCount, 10);
  test_.questionCountIndex = 2;
  ASSERT_TRUE(LoadFile(path));  // the same test again
  EXPECT_EQ(test_.questionCountIndex, 2);
  EXPECT_EQ(test_.askCount, 25);

  // Property field 5 = 14: "only" (u = 4 -> mode 1, only) and order lock 1.
  const std::string other =
      WritePlain("other.txt", Property('2', {"0", "0", "0", "14"}) + ":25,25,0000\r\n" + body);
  test_.orderBoxChecked = true;
  ASSERT_TRUE(LoadFile(other));
  EXPECT_EQ(test_.offeredCounts, (std::vector<int>{10}));
  EXPECT_EQ(test_.questionCountIndex, 0);
  EXPECT_FALSE(test_.orderBoxEnabled);
  EXPECT_FALSE(test_.orderBoxChecked);
}

TEST_F(LoadTestTest, AHandedOverTextIsExpandedWithTheGivenClockAndKeepsTheEditorsFaults) {
  ExpansionContext clock;
  clock.now = [] { return QDateTime(QDate(2026, 12, 14), QTime(9, 0)); };
  LoadTestSource source;
  source.text = Property() + ":3,3,0000\r\n今日は{現在}です[a]\r\n3+4=[{CAL}]\r\n[b\r\n";
  source.editorErrors = {2};
  source.expansion = &clock;
  std::vector<std::string> progress;
  source.showProgress = [&](const std::string& text) { progress.push_back(text); };
  source.closeProgress = [&] { progress.push_back("closed"); };
  ASSERT_TRUE(LoadTest(test_, settings_, source));
  EXPECT_EQ(progress, (std::vector<std::string>{"{CAL} を計算しています", "closed"}));
  EXPECT_TRUE(messages_.records().empty());  // the editor has reported its faults
  ASSERT_EQ(test_.questionTable.size(), 3u);
  // The date comes from the given clock (its written form is the date mark's).
  EXPECT_EQ(test_.questionTable[0].find("{現在"), std::string::npos);
  EXPECT_NE(test_.questionTable[0].find("2026"), std::string::npos) << test_.questionTable[0];
  EXPECT_EQ(test_.questionTable[1], "3+4=[7]");
  EXPECT_EQ(test_.questionTable[2], "[b");
  EXPECT_EQ(test_.errorQuestionList, (std::vector<int>{2}));
}

TEST(OfferedQuestionCounts, FollowsTheTableOfModes) {
  struct Case {
    int n, mode;
    bool only;
    std::vector<int> items;
  };
  const Case cases[] = {
      {5, 1, false, {5}},
      {10, 1, false, {10}},
      {15, 1, false, {10, 15}},
      {15, 2, false, {15}},
      {20, 1, false, {10, 20}},
      {25, 1, false, {10, 20, 25}},
      {25, 2, false, {20, 25}},
      {25, 3, false, {25}},
      {25, 4, false, {25}},
      {30, 1, false, {10, 20, 30}},
      {40, 1, false, {10, 20, 30, 40}},
      {40, 2, false, {20, 30, 40}},
      {40, 3, false, {30, 40}},
      {40, 4, false, {40}},
      {25, 1, true, {10}},
      {0, 1, false, {0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OfferedQuestionCounts(c.n, 10, 20, 30, c.mode, c.only), c.items) << c.n << " " << c.mode;
}

TEST_F(LoadTestTest, ResolvesTheAutomaticDisplayFormat) {
  ASSERT_TRUE(LoadFile(WritePlain("calc.txt", Property() + ":0,0,0000\r\n1+2=[3]\r\n{2+3}/5=[1]\r\n")));
  EXPECT_EQ(test_.testDisplayFormat, 2);
  ASSERT_TRUE(LoadFile(WritePlain("mixed.txt", Property() + ":0,0,0000\r\n1+2=[3]\r\nx+1=[2]\r\n")));
  EXPECT_EQ(test_.testDisplayFormat, 1);
  ASSERT_TRUE(LoadFile(WritePlain("jp.txt", Property() + ":0,0,0000\r\n3＋4は[7]\r\n")));
  EXPECT_EQ(test_.testDisplayFormat, 1);
  // Property field 2 "b" asks for formula display whatever the questions are.
  ASSERT_TRUE(LoadFile(WritePlain("b.txt", Property('2', {"b"}) + ":0,0,0000\r\nことば[a]\r\n")));
  EXPECT_EQ(test_.testDisplayFormat, 2);
}

TEST(IsFormulaQuestion, LooksAtWhatIsLeftOutsideMarksGroupsAndAnswers) {
  struct Case {
    const char* line;
    const char* forced;
    bool formula;
  } cases[] = {
      {"1+2=[3]", "", true},
      {"x+1=[2]", "", false},
      {"3＋4は[7]", "", false},
      {"{かな}1+1=[あ]", "", true},
      {"1+1=[2]{解説}説明", "", true},
      {"FRA(1,2)+1=[3]", "", true},
      {"1　+　1=[2]", "", true},
      {"１+1=[2]", "", false},
      {"１+1=[2]", "１", true},
      {"[[1]]+{a{b}}=[[x]]", "", true},
      // The brace groups go before the answers: a "]" inside a group
      // closes no answer, and a "}" outside any group stays.
      {"[1{2]x}3", "", true},
      {"FRA([1{2]x}3)", "", true},
      {"1}+[x]", "", true},
      {"{a]}x[b]", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsFormulaQuestion(c.line, c.forced), c.formula) << c.line;
}

TEST_F(LoadTestTest, FuriganaFileIsReadAndForgottenWithTheNextTest) {
  const std::string withFile = Property() + ",\"理科.fri\"";
  ASSERT_TRUE(LoadFile(WritePlain("f1.txt", withFile + ":0,0,0000\r\n{漢字}を読む[a]\r\n")));
  EXPECT_EQ(test_.furiganaLines.size(), 3u);
  EXPECT_EQ(Visible(test_.questionTable[0]), "<06>漢字,かんじ<07>を読む[a]");
  ASSERT_TRUE(LoadFile(WritePlain("f2.txt", Property() + ",\"ない.fri\":0,0,0000\r\n{漢字}[a]\r\n")));
  EXPECT_TRUE(test_.furiganaLines.empty());
  EXPECT_EQ(test_.questionTable[0], "{漢字}[a]");
}

TEST_F(LoadTestTest, AFiveLineTestHasNoAnswerFrameSetting) {
  ASSERT_TRUE(
      LoadFile(WritePlain("five.txt", Property('0', {"0", "0", "0", "0", "3"}) + ":0,0,0000\r\n[a]\r\n")));
  EXPECT_EQ(test_.answerFrameSetting, "0");
  EXPECT_EQ(test_.testAnswerFrameSetting, "0");
}

TEST(ApplyTestProperties, DecodesTheFields) {
  TestLoadSettings settings;
  settings.pictureMaxWidth = 400;
  settings.forcedHalfWidthChars = "＋Ａ";
  struct Case {
    std::vector<std::string> fields;  // fields 2 to 10
    std::function<void(const LoadedTest&)> check;
  };
  const Case cases[] = {
      {{"30e"},
       [](const LoadedTest& t) {
         EXPECT_EQ(t.questionFontSize, 30);
         EXPECT_EQ(t.displayFormat, 2);  // e = 5: 5 mod 3
         EXPECT_TRUE(t.calcOff);         // 5 div 3
         EXPECT_EQ(t.forcedHalfWidthChars, "Ａ");
       }},
      {{"a"},
       [](const LoadedTest& t) {
         EXPECT_EQ(t.displayFormat, 1);
         EXPECT_FALSE(t.calcOff);
         EXPECT_EQ(t.forcedHalfWidthChars, "＋Ａ");
       }},
      {{"0", "250c"},
       [](const LoadedTest& t) {
         EXPECT_EQ(t.pictureMaxWidth, 250);
         EXPECT_EQ(t.furiganaMode, 2);  // c = 3: 3 mod 5 - 1
         EXPECT_TRUE(t.picLockInCheckMode);
       }},
      {{"0", "g"},
       [](const LoadedTest& t) {
         EXPECT_EQ(t.pictureMaxWidth, 400);
         EXPECT_EQ(t.furiganaMode, 1);  // g = 7
         EXPECT_FALSE(t.picLockInCheckMode);
       }},
      {{"0", "0", "3年", "321"},
       [](const LoadedTest& t) {
         EXPECT_EQ(t.testTarget, "3年");
         EXPECT_TRUE(t.endOnWrongAnswer);         // hundreds 3: bit 0
         EXPECT_TRUE(t.clearItemsOnWrongAnswer);  // bit 1
         EXPECT_EQ(t.questionOrderLock, 2);
         EXPECT_EQ(t.questionCountMode, 2);
         EXPECT_FALSE(t.questionCountOnly);
       }},
      {{"0", "0", "0", "0", "h02a0103", "3", "20b", "3", "127"},
       [](const LoadedTest& t) {
         EXPECT_EQ(t.answerFrameSetting, "h02a0103");
         EXPECT_EQ(t.choiceSymbols, 3);
         EXPECT_EQ(t.answerFontSize, 20);
         EXPECT_EQ(t.answerInputMode, 2);
         EXPECT_FALSE(t.ignoreCharsOn);
         EXPECT_FALSE(t.ignoreCase);
         EXPECT_EQ(t.formatChanges, 127);
       }},
  };
  for (const auto& c : cases) {
    LoadedTest t;
    ApplyTestProperties(t, settings, Property('2', c.fields), true);
    c.check(t);
  }
}

TEST(ApplyTestProperties, APartialApplicationKeepsTheRunValuesAndReadsItsOwnVersion) {
  TestLoadSettings settings;
  LoadedTest t;
  ApplyTestProperties(t, settings, Property('2', {"0", "0", "0", "321", "0", "0", "20b", "3", "127"}), true);
  ApplyTestProperties(t, settings, Property('0', {"30a", "0", "0", "0", "5", "4"}), false);
  EXPECT_EQ(t.testKey, "200" + kCode);
  EXPECT_TRUE(t.endOnWrongAnswer);
  EXPECT_EQ(t.answerFontSize, 20);
  EXPECT_FALSE(t.ignoreCase);
  EXPECT_EQ(t.formatChanges, 127);
  EXPECT_EQ(t.questionFontSize, 30);
  EXPECT_EQ(t.choiceSymbols, 4);
  EXPECT_EQ(t.answerFrameSetting, "0");  // the applied text is a five-line test
}

// The bytes of a test file as loading reads them: CP932 decoded straight into
// the body's characters, with the line ends, the control characters and the
// range comments handled in the same walk. Each case is loaded as a plain
// file and in the scrambled test form, which must give the same questions
// and faults (a plain file whose bytes are no plain CP932 is refused, with
// what is wrong and on which line).
const std::string kBytesProperty =
    "200" + std::string("26CD90507") + std::string(28, 'H') + ",0,0,0,0,0,0,0,0,0,0:0,0,0000\r\n";

struct Loaded {
  bool ok = false;
  std::vector<std::string> questions;  // as Visible shows them
  std::vector<std::string> faults;     // "question: message"
  std::vector<std::string> boxes;
};

Loaded LoadBytes(const QTemporaryDir& dir, const std::string& bytes, bool scrambled) {
  const std::string path = dir.filePath(scrambled ? "scrambled.txt" : "plain.txt").toStdString();
  test::WriteBytes(path, scrambled ? EncodeCryptV2(kBytesProperty + bytes, 1) : kBytesProperty + bytes);
  MessageTestHook boxes;
  LoadedTest test;
  test.testPath = path;
  Loaded loaded;
  loaded.ok = LoadTest(test, TestLoadSettings{});
  for (const std::string_view q : test.questionTable) loaded.questions.push_back(Visible(q));
  for (const BodyError& e : test.bodyErrors)
    loaded.faults.push_back(std::to_string(e.question) + ": " + e.message);
  loaded.boxes = boxes.texts();
  return loaded;
}

TEST(LoadBytes, CodesLineEndsControlsAndCommentsDecodeInOneWalk) {
  DataStore().MarkerCheckOff = true;
  const std::string kNoChar = "・";  // what stands for bytes that are no CP932
  struct Case {
    const char* name;
    std::string bytes;
    bool plainCp932;  // the plain file loads (its bytes are plain CP932)
    std::vector<std::string> questions;
    std::vector<std::string> faults;
  } cases[] = {
      {"half-width kana are one byte each",
       "\xB1\xB2\xB3[\xB4]\r\n\xDE\xDF[\xA1]",
       true,
       {"ｱｲｳ[ｴ]", "ﾞﾟ[｡]"},
       {}},
      {"double-byte codes at the edges of the table",
       "\x81\x60\x87\x40\xFA\x40\x81\x5F\xF0\x40[\x82\xA0]",
       true,
       {"～①ⅰ＼" + CodePointsToUtf8(U"\uE000") + "[あ]"},
       {}},
      {"an unassigned code and a pair with a bad second byte",
       "\x85\x40[\x81\x7F]a",
       false,
       {kNoChar + "[" + kNoChar + "]a"},
       {}},
      {"bytes that begin no character",
       "\x80[a]\xA0\xFD\xFE\xFF",
       false,
       {kNoChar + "[a]" + kNoChar + kNoChar + kNoChar + kNoChar},
       {}},
      // The CR is the second byte of a pair: the LF alone ends the line.
      {"a first byte before a line end", "\x82\r\nb[c]", false, {kNoChar, "b[c]"}, {}},
      {"a first byte at the end of the file", "a[1]\x82", false, {"a[1]" + kNoChar}, {}},
      // LF CR is two line ends; the blank line between them is dropped.
      {"CR LF, lone CR, lone LF",
       "a[1]\rb[2]\nc[3]\r\nd[4]\n\re[5]\r\n\r\n",
       true,
       {"a[1]", "b[2]", "c[3]", "d[4]", "e[5]"},
       {}},
      {"NUL and control characters become blanks, TAB stays",
       std::string("a\0b[c]\x01\x1f\t[d]", 12),
       false,
       {"a b[c]  <09>[d]"},
       {}},
      // A comment joins the text around it; "{" before one and "*" after it
      // open another; "/" around one make a line comment.
      {"range comments",
       "a{*x\r\ny*}b[1]\r\n{{*x*}*y*}[z]\r\n/{*c*}/ cut[2]\r\n  {*only*}  \r\n[3]",
       true,
       {"ab[1]", "[z]", "[3]"},
       {}},
      // A line is blank with nothing above a blank before its "//": TABs,
      // control characters and comments taken out count for nothing.
      {"blank lines",
       "\t \r\n \x01\t//x[1]\r\n{*c*}\t\r\n \t{*c*}y[2]\r\n\t//[3]\r\nz[4] \t//",
       true,
       {" <09>y[2]", "z[4]"},
       {}},
      {"a range comment that does not close",
       "p[1]\r\n{*a[2]\r\nb[3]",
       true,
       {"p[1]", "{*a[2]", "b[3]"},
       {"1: 範囲コメント「{*」が閉じていません。"}},
      {"faulty lines keep their text",
       "[a\r\n{b\r\n[c]",
       true,
       {"[a", "{b", "[c]"},
       {"0: 解答カッコ「[ ]」が閉じていません。", "1: 機能カッコ「{ }」が閉じていません。"}},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    for (const bool scrambled : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (scrambled ? " (scrambled)" : " (plain)"));
      const Loaded loaded = LoadBytes(dir, c.bytes, scrambled);
      if (!scrambled && !c.plainCp932) {
        // The refusal says what is wrong with the body's first line (line 2
        // of the file), not that the property line is.
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(
            loaded.boxes,
            std::vector<std::string>{
                c.bytes.find('\0') != std::string::npos
                    ? "テストファイルの2行目にNUL文字（00）があるので，メインモードで表示することができません。"
                    : "テストファイルの2行目にシフトJIS（CP932）の文字ではないバイトがあるので，メインモードで表示することができません。"});
        continue;
      }
      ASSERT_TRUE(loaded.ok);
      EXPECT_EQ(loaded.questions, c.questions);
      EXPECT_EQ(loaded.faults, c.faults);
      EXPECT_EQ(loaded.boxes.size(), c.faults.empty() ? 0u : 1u);
    }
  }
}

// A test kept as plain text with a right property line and a NUL byte or
// bytes that are no CP932 further down is refused with the line that holds
// them; a scrambled test whose property line was changed is still the
// property error.
TEST(LoadBytes, APlainTestWithBytesThatAreNoTextIsRefusedWithItsLine) {
  DataStore().MarkerCheckOff = true;
  const std::string body = "a[1]\r\nb[2]\r\nc[3]\r\n" + std::string(300, 'x') + "[4]\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    std::string box;
  } cases[] = {
      {"a NUL on line 3", "a[1]\r\nb" + std::string(1, '\0') + "[2]\r\nc[3]\r\n",
       "テストファイルの3行目にNUL文字（00）があるので，メインモードで表示することができません。"},
      {"bytes that are no CP932 on line 6 of a longer test", body + "\xFF\xFE[5]\r\n",
       "テストファイルの6行目にシフトJIS（CP932）の文字ではないバイトがあるので，メインモードで表示することができません。"},
      {"a first byte without its second at the end", body + "d[5]\x81",
       "テストファイルの6行目にシフトJIS（CP932）の文字ではないバイトがあるので，メインモードで表示することができません。"},
      {"lines ended by LF alone", "a[1]\nb[2]\n\x80[3]\n",
       "テストファイルの4行目にシフトJIS（CP932）の文字ではないバイトがあるので，メインモードで表示することができません。"},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Loaded loaded = LoadBytes(dir, c.bytes, false);
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.boxes, std::vector<std::string>{c.box});
  }
  // A stored test with its property line changed by hand.
  const std::string path = dir.filePath("changed.txt").toStdString();
  std::string stored = EncodeCryptV2(kBytesProperty + body, 1);
  stored[3] = stored[3] == '2' ? '3' : '2';
  test::WriteBytes(path, stored);
  MessageTestHook boxes;
  LoadedTest test;
  test.testPath = path;
  EXPECT_FALSE(LoadTest(test, TestLoadSettings{}));
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{std::string(kRefusalE01)});
}

// A line far longer than any buffer kept from load to load, after a short
// one and before another: each keeps its own characters.
TEST(LoadBytes, AVeryLongLineBetweenShortOnes) {
  DataStore().MarkerCheckOff = true;
  std::string longLine;
  for (int i = 0; i < 600000; ++i) longLine += "\x8A\xBF";  // 漢
  QTemporaryDir dir;
  for (const bool scrambled : {false, true}) {
    const Loaded loaded = LoadBytes(dir, "a[1]\r\n" + longLine + "[x]\r\nb[2]", scrambled);
    ASSERT_TRUE(loaded.ok);
    ASSERT_EQ(loaded.questions.size(), 3u);
    EXPECT_EQ(loaded.questions[0], "a[1]");
    EXPECT_EQ(loaded.questions[1].size(), 600000u * 3 + 3);
    EXPECT_EQ(loaded.questions[1].substr(0, 6), "漢漢");
    EXPECT_EQ(loaded.questions[1].substr(600000u * 3), "[x]");
    EXPECT_EQ(loaded.questions[2], "b[2]");
    // The next load, a short one, reads its own text.
    const Loaded next = LoadBytes(dir, "c[3]", scrambled);
    EXPECT_EQ(next.questions, std::vector<std::string>{"c[3]"});
  }
}

}  // namespace
}  // namespace pm
