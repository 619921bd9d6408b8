/*
 * Follows a test on disk: its property line is validated, split and joined, its questions are
 * counted, and the whole is written, read back and judged for who may edit it. The 26th character
 * of the property line matters in several places, because it gives the creator class, on which the
 * right to edit depends. Some inputs and results pass through CryptOwnerCode, CryptHeaderValid and
 * the message hook instead of arguments and return values, so these are set up before the call
 * examined.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "markup/MarkupTestHelpers.h"
#include "markup/TestCode.h"
#include "markup/TestFile.h"

namespace pm {
namespace {

using test::kCode;
// Eleven fields, counted from 0: field 0 is "200" and the 37-character code, 40 characters in all,
// and fields 1 to 10 are zero. Tests below change single parts of it to get other lines.
const std::string kValid = "200" + kCode + ",0,0,0,0,0,0,0,0,0,0";

std::string WithField6(const std::string& f6, char version = '2') {
  std::string p = kValid;
  p[0] = version;
  std::vector<std::string> fields = SplitPropertyFields(p);
  fields[6] = f6;
  return JoinPropertyFields(fields);
}

TEST(ValidateTestProperties, ChecksFieldCountKeyAndFrameSetting) {
  const std::string frameOrder = "［解答枠の設定］は，m ≦ n でなければなりません。";
  const std::string hintLow = "ヒントは，”-2”以上でなければなりません。";
  const std::string format = "のいずれかでなければなりません。";
  const std::string count = "1以上の数値でなければなりません。";
  struct Case {
    int version;
    std::string property;
    int result;
    std::string detail;  // a part of the detail text, or "" for none
  };
  // The version passed as an argument decides how field 6 is read: version 0 wants a number from
  // 1, so "12" passes and "0" fails, while version 2 takes forms such as "h01a0103". There 01 ≦ 03
  // holds; "h01b0301" has 03 before 01 and gives 0x10. What follows the colon does not count as
  // fields.
  const Case cases[] = {
      {2, kValid + ":0,0,0000", 0, ""},
      {2, "", 1, ""},
      {2, ":0,0,0000", 1, ""},
      {2, kValid + ",a,b", 2, ""},
      {2, "200" + kCode.substr(2) + "h,0,0,0,0,0,0,0,0,0,0", 0x0C, ""},  // 39 characters
      {2, WithField6("h-2"), 0, ""},
      {2, WithField6("h-1"), 0, ""},
      {2, WithField6("h-3"), 0x10, hintLow},
      {2, WithField6("a0301"), 0x10, frameOrder},
      {2, WithField6("ha1b2"), 0x10, format},
      {2, WithField6("h01a0103"), 0, ""},
      {2, WithField6("h01b0301"), 0x10, frameOrder},
      {2, WithField6("1234"), 0x10, frameOrder},
      {0, WithField6("0", '0'), 0x20, count},
      {0, WithField6("-3", '0'), 0x20, count},
      {0, WithField6("abc", '0'), 0x20, count},
      {0, WithField6("12", '0'), 0, ""},
      {2, WithField6("abc"), 0x10, ""},
      {12, WithField6("abc"), 0, ""},  // no field-6 check outside 0-9
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.property);
    std::string details;
    EXPECT_EQ(CheckTestProperties(c.version, c.property, "見出し", true, details), c.result);
    if (!c.detail.empty()) EXPECT_NE(details.find(c.detail), std::string::npos) << details;
  }
}

TEST(ValidateTestProperties, ShowsTheMessageOnlyForResultsAboveOne) {
  MessageTestHook messages;
  EXPECT_EQ(ValidateTestProperties(2, "", "見出し", true), 1);
  EXPECT_TRUE(messages.records().empty());
  EXPECT_EQ(ValidateTestProperties(2, kValid + ",a,b", "見出し", true), 2);
  ASSERT_EQ(messages.records().size(), 1u);
  EXPECT_EQ(messages.texts()[0], "見出し\r\n\r\n");  // no reasons for a field count
  EXPECT_EQ(messages.records()[0].beep, Beep::Information);
  EXPECT_EQ(ValidateTestProperties(2, WithField6("h-3"), "", true), 0x10);
  EXPECT_EQ(messages.records().size(), 1u);  // no message given, none shown
}

TEST(PropertyLine, FieldsHoldingSeparatorsSurviveAWriteAndARead) {
  std::vector<std::string> fields = SplitPropertyFields(kValid);
  fields[1] = "山田 花子";                // a player name with a blank
  fields[4] = "3年,1組";                  // a comma
  fields.push_back("理科,\"特別\".fri");  // field 11 with a comma and quotes
  const std::string line = JoinPropertyFields(fields);
  // A field with a comma is put in quotes and each quote inside it is doubled; without this the
  // comma would split field 11 in two at the next read.
  EXPECT_NE(line.find(",\"理科,\"\"特別\"\".fri\""), std::string::npos) << line;
  EXPECT_EQ(SplitPropertyFields(line), fields);
  // The name ends at the first quote that is not doubled, so ",rest" is dropped. Without an
  // opening quote there is no name, and without a closing one the rest of the text is taken.
  EXPECT_EQ(ExtractQuotedName("\"理科,\"\"特別\"\".fri\",rest"), "理科,\"特別\".fri");
  EXPECT_EQ(ExtractQuotedName("理科.fri"), "");
  EXPECT_EQ(ExtractQuotedName("\"open"), "open");
}

TEST(CountQuestions, CountsQuestionLinesAndAnswerableOnes) {
  // Four questions: "[a]", "plain text", the line that ends the block comment, and the last. The
  // // line, the empty line and "{*x", which is all comment, do not count. "plain text" has
  // neither a bracket nor a typing mark, so only three can be answered.
  const QuestionCounts c =
      CountQuestions("[a]\r\n// note\r\n\r\nplain text\r\n{*x\r\ny*}{タイピング}b\r\n  c [d] // e\r\n");
  EXPECT_EQ(c.all, 4);
  EXPECT_EQ(c.answerable, 3);
  EXPECT_EQ(FormatCountsPart(4, 3, 0x11), "4,3,0011");
  EXPECT_EQ(StatusBitsOf(kValid + ":4,3,001F"), 0x1Fu);
  EXPECT_EQ(StatusBitsOf(kValid), 0u);
}

class WriteTestFileTest : public ::testing::Test {
 protected:
  WriteTestFileTest() { DataStore().MarkerCheckOff = true; }
  std::string Path(const std::string& name) {
    return dir_.filePath(QString::fromStdString(name)).toStdString();
  }
  QTemporaryDir dir_;
};

// A test that is not there is told so at each load and reads as nothing; one
// that is there but cannot be read (a folder of that name) is told once a
// run and reads as an empty text.
TEST_F(WriteTestFileTest, AFileNotThereOrUnreadableIsToldAndReadsAsNothing) {
  MessageTestHook messages;
  const std::string gone = Path("gone.txt");
  for (int load = 1; load <= 2; ++load) {
    const TestFileRead read = LoadTestFile(gone);
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(read.text.empty());
    ASSERT_EQ(messages.records().size(), static_cast<std::size_t>(load));
    EXPECT_TRUE(messages.saw("ファイルにアクセスできません。"));
    EXPECT_TRUE(messages.saw("gone.txt"));
  }
  messages.clear();
  ASSERT_TRUE(QDir(QString::fromStdString(dir_.path().toStdString())).mkdir("folder.txt"));
  for (int load = 1; load <= 2; ++load) {
    const TestFileRead read = LoadTestFile(Path("folder.txt"));
    EXPECT_TRUE(read.ok);
    EXPECT_TRUE(read.text.empty());
  }
  ASSERT_EQ(messages.records().size(), 1u);
  EXPECT_TRUE(messages.saw("ファイルにアクセスできません。"));
}

TEST_F(WriteTestFileTest, WritesTheTestFormWithCountsClassAndOwner) {
  // 9 + 13 characters put the "A" at index 22 of the code, which is index 25 of the line after
  // "200": the letter that gives creator class 1.
  const std::string teacherCode = "26CD90507" + std::string(13, 'H') + "A" + std::string(14, 'H');
  const std::string property = "200" + teacherCode + ",0,0,0,0,0,0,0,0,0,0";
  const std::string path = Path("算数/たし算.txt");
  // The folder 算数 does not exist yet, so writing has to create it. The counts 9,9 are replaced by
  // those of the body: "[1]" and "2+3" are two questions, one with an answer, hence 2,1. The
  // status 0001 comes back as 0011, with the bit 0x10 added.
  ASSERT_TRUE(WriteTestFile(path, property + ":9,9,0001\r\n[1]\r\n// x\r\n2+3\r\n", "OWNER0000000000000AB"));
  const std::string raw = ReadRawBytes(path);
  EXPECT_EQ(raw.find("[1]"), std::string::npos);  // the body is scrambled
  const TestFileRead read = LoadTestFile(path);
  ASSERT_TRUE(read.ok);
  EXPECT_TRUE(read.headerValid);
  EXPECT_EQ(read.creatorClass, 1);
  EXPECT_EQ(read.ownerCode, "OWNER0000000000000AB");
  EXPECT_EQ(read.text, property + ":2,1,0011\r\n[1]\r\n// x\r\n2+3\r\n");

  // Saving again keeps 0011, makes the backup once and keeps it.
  ASSERT_TRUE(WriteTestFile(path, read.text + "[3]\r\n", ""));
  const std::string backup = Path("算数/たし算.bak");
  ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(backup)));
  const std::string firstBackup = ReadRawBytes(backup);
  // The file now holds the text with "[3]", so a backup made anew by this write would differ from
  // the first one.
  ASSERT_TRUE(WriteTestFile(path, read.text, ""));
  EXPECT_EQ(ReadRawBytes(backup), firstBackup);
  EXPECT_NE(LoadTestFile(path).text.find(":2,1,0011\r\n"), std::string::npos);

  // Writing to the backup's name writes the test beside it.
  ASSERT_TRUE(WriteTestFile(backup, read.text, ""));
  EXPECT_EQ(ReadRawBytes(backup), firstBackup);
}

TEST_F(WriteTestFileTest, ReadsPlainTestsAsTheyAre) {
  const std::string path = Path("plain.txt");
  const std::string text = kValid + ":1,1,0000\r\n[答え]です\r\n";
  // The file holds CP932 and LoadTestFile returns UTF-8, so the equal text below also proves the
  // conversion.
  test::WriteBytes(path, Utf8ToCp932(text));
  const TestFileRead read = LoadTestFile(path);
  EXPECT_TRUE(read.headerValid);
  EXPECT_EQ(read.text, text);
}

TEST(TestCode, MakeTestCodeEncodesTheTimeAndTheCreatorClass) {
  // The first nine characters of a code are the time: two digits of the year, one character each
  // for month, day and hour, where A is 10, then two digits each for minutes and seconds. December
  // 13 gives C and D; in the later time October, the 31st and 23 o'clock give A, V and N.
  const QDateTime when(QDate(2026, 12, 13), QTime(9, 5, 7));
  std::uint32_t counter = 0;
  // A generator that runs through every value, 'O' included.
  auto cycle = [&counter](std::uint32_t n) { return counter++ % n; };
  for (int creatorClass : {0, 1, 2, 3}) {
    for (int i = 0; i < 40; ++i) {
      const std::string code = MakeTestCode(creatorClass, /*teacherEditMode=*/true, when, cycle);
      ASSERT_EQ(code.size(), 37u);
      EXPECT_EQ(code.substr(0, 9), "26CD90507");
      // The time part is left out of the search because day 24 is written as O there. After it an
      // O must not appear: at index 22 it would read as class 2.
      EXPECT_EQ(code.find('O', 9), std::string::npos) << code;
      const std::string property = "200" + code;
      EXPECT_EQ(GetTestCreatorClass(property), creatorClass == 3 ? 1 : creatorClass) << code;
    }
  }
  // Set to false first so that the check below sees MakeTestCode itself raising the flag.
  CryptHeaderValid = false;
  MakeTestCode(0, false, when, cycle);
  EXPECT_TRUE(CryptHeaderValid);
  const QDateTime late(QDate(2031, 10, 31), QTime(23, 59, 58));
  EXPECT_EQ(MakeTestCode(0, false, late, cycle).substr(0, 9), "31AVN5958");
}

TEST(TestCode, CreatorClassFromThe26thCharacter) {
  const std::pair<char, int> cases[] = {{'O', 2}, {'Z', 2}, {'G', 1}, {'A', 1}, {'H', 0}, {'5', 0}};
  for (auto [letter, expected] : cases) {
    std::string property = kValid;
    property[25] = letter;
    EXPECT_EQ(GetTestCreatorClass(property), expected) << letter;
  }
  EXPECT_EQ(GetTestCreatorClass("short"), 0);
}

TEST_F(WriteTestFileTest, EditPermissionFollowsClassesAndOwner) {
  const std::string player = "PLAYER00000000000001";
  const std::string none(20, '0');
  // letter goes to index 22 of the code, index 25 of the line, where the creator class is read. A
  // name in field1 limits the test to a player; "0" leaves it open.
  auto property = [](char letter, const std::string& field1, const std::string& field6 = "0") {
    std::string code = kCode;
    code[22] = letter;
    return "200" + code + "," + field1 + ",0,0,0,0," + field6 + ",0,0,0,0";
  };
  // Writes a test whose code says one class and whose stored form another.
  auto write = [&](const std::string& name, const std::string& prop, int storedClass,
                   const std::string& owner) {
    const std::string path = Path(name);
    // WriteCryptFile is given no owner here; the one stored with the file comes from this global,
    // so it must be set before each write.
    CryptOwnerCode = owner;
    EXPECT_TRUE(WriteCryptFile(path, prop + ":1,1,0000\r\n[a]\r\n", CryptForm::Test, storedClass));
    return path;
  };
  // mayEdit and ownerMatches are separate answers: a teacher may edit a test limited to a player,
  // and ownerMatches is still false.
  struct Case {
    std::string path;
    bool teacher;
    std::string playerCode;
    bool mayEdit, ownerMatches;
  };
  const std::string student = write("s.txt", property('H', "0"), 0, none);
  const std::string faulty = write("f.txt", property('H', "0", "h-3"), 0, none);
  const std::string teacher = write("t.txt", property('A', "0"), 1, none);
  // The letter in the code and the class stored with the file disagree here and in the next one,
  // once each way; a student may edit neither.
  const std::string forged = write("x.txt", property('A', "0"), 0, none);
  const std::string forged2 = write("y.txt", property('H', "0"), 1, none);
  const std::string readOnly = write("r.txt", property('Q', "0"), 0, none);
  const std::string owned = write("o.txt", property('H', "花子"), 0, player);
  // A test limited to a player stays hers when another field is faulty.
  const std::string ownedFaulty = write("of.txt", property('H', "花子", "h-3"), 0, player);
  // Files that are not tests at all have no owner: questions typed in another
  // editor without a property line, an empty file, a picture renamed .txt.
  auto writeRaw = [&](const std::string& name, const std::string& bytes) {
    const std::string path = Path(name);
    WriteRawBytes(path, bytes);
    return path;
  };
  const std::string plain = writeRaw("plain.txt", Utf8ToCp932("りんごは英語で[apple]\r\n1+1=[2]\r\n"));
  const std::string empty = writeRaw("empty.txt", "");
  // The zero bytes are added as separate strings because a literal turned into std::string ends at
  // its first zero.
  const std::string picture =
      writeRaw("picture.txt", std::string("\x89PNG\r\n\x1a\n") + std::string(3, '\0') + "\rIHDR" +
                                  std::string(3, '\0') + "\x10" + std::string(3, '\0') + "\x10\x08\x06" +
                                  std::string(3, '\0') + "\x1f\xf3\xff\xd8");
  // A faulty field 6 takes the right to edit from the student but not from the teacher, and the
  // owner is compared all the same. The test with the letter Q is closed to both.
  const Case cases[] = {
      {ownedFaulty, true, none, true, false}, {ownedFaulty, false, player, false, true},
      {plain, true, none, true, true},        {plain, false, none, false, true},
      {plain, true, player, true, true},      {empty, true, none, true, true},
      {empty, false, player, false, true},    {picture, true, none, false, true},
      {picture, false, player, false, true},  {student, false, none, true, true},
      {student, true, none, true, true},      {faulty, false, none, false, true},
      {faulty, true, none, true, true},       {teacher, false, none, false, true},
      {teacher, true, none, true, true},      {forged, false, none, false, true},
      {forged2, false, none, false, true},    {readOnly, true, none, false, true},
      {readOnly, false, none, false, true},   {owned, false, player, true, true},
      {owned, true, none, true, false},       {owned, false, "OTHER000000000000001", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + (c.teacher ? " teacher" : " student"));
    const EditPermission p = GetEditPermission(c.path, c.teacher, c.playerCode);
    EXPECT_EQ(p.mayEdit, c.mayEdit);
    EXPECT_EQ(p.ownerMatches, c.ownerMatches);
  }
  // The questions typed elsewhere read as they are; the picture is no test.
  EXPECT_EQ(LoadTestFile(plain).text, "りんごは英語で[apple]\r\n1+1=[2]\r\n");
  EXPECT_FALSE(LoadTestFile(plain).notATest);
  EXPECT_FALSE(LoadTestFile(empty).notATest);
  EXPECT_TRUE(LoadTestFile(picture).notATest);
  EXPECT_FALSE(LoadTestFile(owned).notATest);
  MessageTestHook messages;
  const EditPermission missing = GetEditPermission(Path("gone.txt"), true, none);
  // A file that is gone counts as matching its owner although it may not be edited, so missing is
  // what tells this case from a refusal.
  EXPECT_TRUE(missing.missing);
  EXPECT_FALSE(missing.mayEdit);
  EXPECT_TRUE(missing.ownerMatches);
  EXPECT_TRUE(messages.saw("現在開いているテストが見つかりません。"));
}

}  // namespace
}  // namespace pm
