/*
 * Checks how rest points and news are kept in files, without any window. Most tests share a
 * fixture with a temporary folder, a RestTimeState for one player and a hook that records message
 * boxes. They write item files line by line, call the function under test and read the files back.
 * Saving depends on order: ResetRewardsForPlayer notes the state of the item file, LoadRestPoints
 * fills the counts, and a save compares against both. The news tests check the sentences, the
 * stored lines and the filtered rows.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>

#include "RewardsTestSupport.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/DatesAndPoints.h"
#include "foundation/text/Fields.h"
#include "rewards/News.h"
#include "rewards/RestPoints.h"
#include "rewards/TextLines.h"
#include "support/TestSupport.h"

namespace pm {
namespace {

using test::kCode;
using test::kStars;

const std::string kComTail = "10,********************,**,**,****-****,";

// Builds one item file line: fields 0 to 15 are counts of 1, field 16 the points, 17 a fixed 0, 18
// the flag, 19 the code, 20 to 22 year, class and class text, 23 the name. yc must therefore bring
// exactly three fields. A count takes eleven characters with its comma, so the points start at
// character 176.
std::string Line(std::int64_t points, const std::string& flag, const std::string& name, const std::string& id,
                 const std::string& yc = "**,**,****-****") {
  std::string l;
  for (int k = 0; k < 16; ++k) l += "0000000001,";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10lld", static_cast<long long>(points));
  return l + buf + ",0," + flag + "," + id + "," + yc + "," + name;
}

class Rewards : public ::testing::Test {
 protected:
  void SetUp() override {
    DataStore().MarkerCheckOff = true;
    // The closing slash is needed, since file names are appended directly to this folder.
    s.restTimeFolder = dir.path().toStdString() + "/";
    s.playerName = "はなこ";
    s.playerCode = kCode;
    s.schoolYear = 3;
    s.classIndex = 2;
  }
  // The assertion inside ends only this helper, not the test that called it; a failed write is
  // reported but the test runs on.
  void Put(const std::string& file, const std::vector<std::string>& lines) {
    ASSERT_TRUE(WriteCryptFile(s.restTimeFolder + file, JoinRestTimeLines(lines)));
  }
  std::vector<std::string> Get(const std::string& file) {
    return SplitRestTimeLines(ReadCryptFile(s.restTimeFolder + file));
  }
  bool Exists(const std::string& file) { return std::filesystem::exists(s.restTimeFolder + file); }
  QTemporaryDir dir;
  RestTimeState s;
  // Collects the message boxes, so a test can demand exactly one box or none.
  MessageTestHook hook;
};

TEST_F(Rewards, FlagsComposeBitZeroAndContestMark) {
  struct Case {
    const char* flag;
    int mark;
    const char* want;
  } cases[] = {{"12", 0, "00"},  {"12", 16, "10"}, {"13", 0, "01"}, {"13", 16, "11"},
               {"03", 16, "01"}, {"zz", 16, "00"}, {"", 16, "00"},  {"1f", 16, "11"}};
  // The result is the old flag reduced to bit 0 and the given mark. "13" with 16 keeps both bits
  // and gives "11", with 0 only "01"; "03" has no mark to keep, so 16 does not add one. Text that
  // is no hex number counts as 0.
  for (const Case& c : cases) EXPECT_EQ(ComposeFlagHex(c.flag, c.mark), c.want) << c.flag << " " << c.mark;
  EXPECT_EQ(MakeFlagHex(1), "11");
  EXPECT_EQ(MakeFlagHex(0), "10");
  EXPECT_EQ(MakeFlagHex(2), "10");  // only 1 is a registered player
  EXPECT_EQ(ContestMarkOf(0), 16);
  EXPECT_EQ(ContestMarkOf(1), 0);
}

TEST_F(Rewards, IdentityTailCases) {
  // The untouched contestState gives no mark, so "10" comes out as "00"; state 0 lets the mark
  // through in the next check.
  EXPECT_EQ(FormatIdentityTail(s, 0, "10", "ロボ"), "00," + kStars + ",**,**,****-****,ロボ");
  s.contestState = 0;
  EXPECT_EQ(FormatIdentityTail(s, 0, "10", "ロボ"), "10," + kStars + ",**,**,****-****,ロボ");
  EXPECT_EQ(FormatIdentityTail(s, 1, "11", "はなこ"), "11," + kCode + ",03,02,小３-２組,はなこ");
  // No current player: the previous one, only while its name is on the button.
  s.playerCode = "00000000000000000000";
  EXPECT_EQ(FormatIdentityTail(s, 1, "11", "はなこ"), "");
  s.previousCode = kCode;
  s.previousName = "はなこ";
  s.previousYear = 4;
  s.previousClass = 1;
  EXPECT_EQ(FormatIdentityTail(s, 1, "11", "はなこ"), "11," + kCode + ",04,01,小４-１組,はなこ");
  std::vector<std::string> list;
  AddIdentityFields(s, 1, "11", list, "はなこ");
  EXPECT_EQ(list.size(), 6u);
  s.previousName = "たろう";
  list.clear();
  // When neither the current nor the previous player fits, the flag field is still added, here
  // "13" reduced to "11", but no identity follows. FormatIdentityTail gives an empty text in that
  // situation, so the two differ.
  AddIdentityFields(s, 1, "13", list, "はなこ");
  EXPECT_EQ(list, std::vector<std::string>{"11"});
  // A blank in a name is quoted by the comma text.
  EXPECT_EQ(FormatIdentityTail(s, 0, "10", "ロボ 2"), "10," + kStars + ",**,**,****-****,\"ロボ 2\"");
}

TEST_F(Rewards, GetRestPointsFindsOnlyComputerLines) {
  EXPECT_EQ(GetRestPoints(s, "ロボ"), -1);  // no file
  // The registered line of the same name is passed over, and of the two computer lines the first
  // wins, 70 and not 90. The short line "1,2,x" stands last, so the search for an absent name has
  // to get past it.
  Put(kItemFileName, {Line(50, "11", "ロボ", kCode, "03,02,小３-２組"), Line(70, "10", "ロボ", kStars),
                      Line(90, "12", "ロボ", kStars), "1,2,x"});
  EXPECT_EQ(GetRestPoints(s, "ロボ"), 70);
  EXPECT_EQ(GetRestPoints(s, "だれ"), -1);
  Put(kItemFileName, {Line(50, "11", "ロボ", kCode, "03,02,小３-２組")});
  EXPECT_EQ(GetRestPoints(s, "ロボ"), -1);
}

TEST_F(Rewards, AddRestPointsTable) {
  struct Case {
    const char* what;
    std::vector<std::string> before;
    std::string name;
    std::int64_t amount;
    int contest;
    std::vector<std::string> item;  // expected item file
    // Whether the total file, empty at the start, receives a line. A gain adds one; the negative
    // amount goes to the item file alone.
    bool totalTouched;
  };
  const std::string reg = Line(5, "11", "ロボ", kCode, "03,02,小３-２組");
  // The sixteen counts of a newly made computer line, all zero, unlike the ones that Line()
  // writes.
  const std::string zeros =
      "0000000000,0000000000,0000000000,0000000000,0000000000,0000000000,0000000000,"
      "0000000000,0000000000,0000000000,0000000000,0000000000,0000000000,0000000000,"
      "0000000000,0000000000,";
  const std::vector<Case> cases = {
      {"changed in place, flag 12 -> 00",
       {Line(10, "12", "ロボ", kStars)},
       "ロボ",
       5,
       2,
       {Line(15, "00", "ロボ", kStars)},
       true},
      {"changed in place, flag 12 -> 10 when ready",
       {Line(10, "12", "ロボ", kStars)},
       "ロボ",
       5,
       0,
       {Line(15, "10", "ロボ", kStars)},
       true},
      {"only a registered line: a new computer line",
       {reg},
       "ロボ",
       7,
       2,
       {reg, zeros + "0000000007,0," + "00," + kStars + ",**,**,****-****,ロボ"},
       true},
      {"negative amount on a new line",
       {},
       "ロボ",
       -300,
       2,
       {zeros + "-0000000300,0,00," + kStars + ",**,**,****-****,ロボ"},
       false},
      {"cap",
       {Line(999999990, "10", "ロボ", kStars)},
       "ロボ",
       20,
       0,
       {Line(1000000000, "10", "ロボ", kStars)},
       true},
      {"two large amounts never wrap",
       {Line(2000000000, "10", "ロボ", kStars)},
       "ロボ",
       2000000000,
       0,
       {Line(1000000000, "10", "ロボ", kStars)},
       true},
      {"only the first of two lines",
       {Line(1, "10", "ロボ", kStars), Line(2, "10", "ロボ", kStars)},
       "ロボ",
       3,
       0,
       {Line(4, "10", "ロボ", kStars), Line(2, "10", "ロボ", kStars)},
       true},
      {"points not a number",
       {Line(0, "10", "ロボ", kStars).replace(176, 10, "abc")},
       "ロボ",
       3,
       0,
       {Line(3, "10", "ロボ", kStars)},
       true},
  };
  // The sum is limited to 1000000000: 999999990 + 20 would be 1000000010. Two amounts of
  // 2000000000 make 4000000000, more than 32 bits with a sign can hold, and must still end at the
  // limit. Points that are not a number count as 0, so "abc" plus 3 gives 3.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put(kItemFileName, c.before);
    // An empty list still makes the file, which matters because AddRestPoints gives up when the
    // item file is missing.
    Put(kItemTotalFileName, {});
    s.contestState = c.contest;
    EXPECT_TRUE(AddRestPoints(s, c.name, c.amount));
    EXPECT_EQ(Get(kItemFileName), c.item);
    EXPECT_EQ(Get(kItemTotalFileName).size(), c.totalTouched ? 1u : 0u);
    // Both files must be off the lock stack again, whichever way the case went.
    EXPECT_EQ(LockedFileStackCount(), 0);
  }
}

TEST_F(Rewards, AddRestPointsWithoutItemFileCreatesNothing) {
  // Without an item file the call fails, and the total file is not made either, so no points end
  // up in just one of the two.
  EXPECT_FALSE(AddRestPoints(s, "ロボ", 5));
  EXPECT_FALSE(Exists(kItemFileName));
  EXPECT_FALSE(Exists(kItemTotalFileName));
}

TEST_F(Rewards, AddRestPointsFailedPushLeavesCallersFileOnStack) {
  // The item "file" is a folder: the push fails, and the caller's own file
  // must stay pushed.
  std::filesystem::create_directory(s.ItemFile());
  const std::string own = s.restTimeFolder + "宝探し.txt";
  ASSERT_TRUE(PushLockedFile(own));
  hook.answerQuestionsOnly(true);
  EXPECT_FALSE(AddRestPoints(s, "ロボ", 5));
  // Exactly the caller's file is left. WriteLockedRaw takes no path, so the text arriving in that
  // file shows that it is still the one being written to.
  EXPECT_EQ(LockedFileStackCount(), 1);
  EXPECT_TRUE(WriteLockedRaw("still mine"));
  EXPECT_TRUE(PopLockedFile(own));
  EXPECT_EQ(test::ReadBytes(own), "still mine");
}

TEST_F(Rewards, SaveRestPointsRewritesPlayersLineAndFlag) {
  const std::string com = Line(9, "10", "はなこ", kStars);
  // A computer player with the same name stands first, to show that the save finds the line by
  // more than the name.
  Put(kItemFileName, {com, Line(1, "13", "はなこ", kCode, "03,02,小３-２組")});
  Put(kItemTotalFileName, {Line(1, "13", "はなこ", kCode, "03,02,小３-２組")});
  ResetRewardsForPlayer(s);
  LoadRestPoints(s);
  for (int k = 0; k < 17; ++k) {
    // Count and Total get different values to tell the files apart: SaveRestPoints writes Count to
    // the item file, SaveRestPointsTotal writes Total to the total file.
    s.fruits[k].Count = 2;
    s.fruits[k].Total = 3;
  }
  s.contestState = 2;
  ASSERT_TRUE(SaveRestPoints(s));
  std::vector<std::string> f = SplitCommaText(Get(kItemFileName)[1]);
  // State 2 drops the mark from "13" but keeps bit 0, giving "01"; with state 0 the total file's
  // line becomes "11".
  EXPECT_EQ(f[18], "01");
  EXPECT_EQ(f[16], "0000000002");
  EXPECT_EQ(Get(kItemFileName)[0], com);
  s.contestState = 0;
  ASSERT_TRUE(SaveRestPointsTotal(s));
  f = SplitCommaText(Get(kItemTotalFileName)[0]);
  EXPECT_EQ(f[18], "11");
  EXPECT_EQ(f[0], "0000000003");
  // A second save passes although the file is newer now.
  EXPECT_TRUE(SaveRestPoints(s));
  EXPECT_TRUE(hook.records().empty());
}

TEST_F(Rewards, SaveWithoutPlayersLineRewritesUnchanged) {
  Put(kItemFileName, {Line(9, "10", "はなこ", kStars)});
  const std::string before = ReadCryptFile(s.ItemFile());
  ResetRewardsForPlayer(s);
  // Finding no line of the player is no error: the save succeeds, adds no line, and leaves the
  // computer player of the same name alone.
  EXPECT_TRUE(SaveRestPoints(s));
  EXPECT_EQ(ReadCryptFile(s.ItemFile()), before);
}

TEST_F(Rewards, AgeGuardRefusesOlderOrMissingFile) {
  Put(kItemFileName, {Line(1, "11", "はなこ", kCode, "03,02,小３-２組")});
  // Notes the item file's time, or that there is none. Later saves are measured against this, so
  // the test calls it again whenever it wants a new starting point.
  ResetRewardsForPlayer(s);
  // Replaced by an older copy.
  const auto old = std::filesystem::last_write_time(s.ItemFile()) - std::chrono::hours(1);
  std::filesystem::last_write_time(s.ItemFile(), old);
  const std::string bytes = test::ReadBytes(s.ItemFile());
  s.fruits[0].Count = 77;
  // A refused save leaves the bytes as they are and shows one box; the 77 set above stays in
  // memory only.
  EXPECT_FALSE(SaveRestPoints(s));
  EXPECT_EQ(test::ReadBytes(s.ItemFile()), bytes);
  ASSERT_EQ(hook.records().size(), 1u);
  EXPECT_TRUE(hook.saw("データファイルが不正です。\r\n\r\n休み時間ポイントを更新できません。"));
  // Deleted after it existed at the player change.
  std::filesystem::remove(s.ItemFile());
  EXPECT_FALSE(SaveRestPoints(s));
  EXPECT_FALSE(Exists(kItemFileName));
  // Missing at the player change too: the save makes it.
  ResetRewardsForPlayer(s);
  EXPECT_TRUE(SaveRestPoints(s));
  EXPECT_TRUE(Exists(kItemFileName));
}

#ifdef PELMORA_DEV
// One player on two PCs (the running-player list was cleared by a restart
// of the server's program): a save books the change made here since the
// values were read on what the file holds then, never the values held here
// over what the other PC booked meanwhile. The other PC is another process.
TEST_F(Rewards, ASaveBooksItsChangeOnWhatAnotherPcWroteMeanwhile) {
  struct Case {
    const char* name;
    int kind;             // the field changed (16: the points)
    std::int32_t start;   // what the file holds when this PC reads it
    std::int32_t there;   // what the other PC saves
    std::int32_t change;  // the change made here
    std::int32_t want;
  } cases[] = {
      {"points: +10 there, -20 here", 16, 60, 70, -20, 50},
      {"points: -50 there, -20 here spends only what is left", 16, 60, 10, -20, 0},
      {"an item: +2 there, +1 here", 3, 5, 7, 1, 8},
      {"nothing changed here keeps the other PC's value", 16, 60, 75, 0, 75},
  };
  // Replaces the fixture's folder, because the other process is given a data folder and looks for
  // the rest-time folder inside it.
  QTemporaryDir program;
  QDir(program.path()).mkpath("休み時間");
  s.restTimeFolder = program.path().toStdString() + "/休み時間/";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string line;
    for (int k = 0; k < 17; ++k) line += TenDigits(k == c.kind ? c.start : 1) + ",";
    // The line carries this player's name, code, year and class, the same values the other process
    // gets as arguments, so both work on one line.
    line += "0,11," + kCode + ",03,02,小３-２組,はなこ";
    for (const char* file : {kItemFileName, kItemTotalFileName}) Put(file, {line});
    ResetRewardsForPlayer(s);
    LoadRestPoints(s);
    ASSERT_EQ(s.fruits[c.kind].Count, c.start);

    QProcess other;
    other.start(QStringLiteral(PELMORA_DEV),
                {"points", "save", "--data", program.path(), "--player", "はなこ", "--code",
                 QString::fromStdString(kCode), "--year", "3", "--class", "2",
                 QStringLiteral("count.%1=%2").arg(c.kind).arg(c.there)});
    ASSERT_TRUE(other.waitForFinished(60000));
    ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
    // Makes sure the other process really changed the file; without that the merge below would not
    // be tested.
    ASSERT_EQ(PointsFromText(SplitCommaText(Get(kItemFileName)[0])[c.kind]), c.there);

    // Only the difference from the value read is booked. In the first case 60 was read and becomes
    // 40 here, a change of -20; the file holds 70 by now, so 50 is saved. In the second, 10 - 20
    // would be below zero and 0 is saved.
    s.fruits[c.kind].Count += c.change;
    ASSERT_TRUE(SaveRestPoints(s));
    EXPECT_EQ(PointsFromText(SplitCommaText(Get(kItemFileName)[0])[c.kind]), c.want);
    // The merged value also comes back into memory, so that a later save starts from what the file
    // holds.
    EXPECT_EQ(s.fruits[c.kind].Count, c.want);
    // The other fields are left as the file holds them.
    EXPECT_EQ(PointsFromText(SplitCommaText(Get(kItemFileName)[0])[c.kind == 16 ? 0 : 16]), 1);
  }
  EXPECT_TRUE(hook.records().empty());
}
#endif

// The two item files are saved as one: when the total file cannot be
// written, the item file is put back as it was (one box), so the two never
// disagree; once both can be written both take the change.
TEST_F(Rewards, BothItemFilesTakeTheChangeOrNeither) {
  const std::string line = Line(60, "11", "はなこ", kCode, "03,02,小３-２組");
  Put(kItemFileName, {line});
  Put(kItemTotalFileName, {line});
  ResetRewardsForPlayer(s);
  LoadRestPoints(s);
  const std::string item = test::ReadBytes(s.ItemFile());
  const std::string total = test::ReadBytes(s.ItemTotalFile());
  // Something in the place of the total file's replacement.
  const QString blocker = QString::fromStdString(s.restTimeFolder + "." + kItemTotalFileName + ".pmtmp");
  // A folder under the temporary name keeps the replacement file from being made, so the total
  // file fails after the item file's turn.
  ASSERT_TRUE(QDir().mkpath(blocker));
  s.fruits[16].Count += 10;
  s.fruits[16].Total += 10;
  EXPECT_FALSE(SaveRestPointsBoth(s));
  EXPECT_EQ(test::ReadBytes(s.ItemFile()), item);
  EXPECT_EQ(test::ReadBytes(s.ItemTotalFile()), total);
  ASSERT_EQ(hook.records().size(), 1u);
  EXPECT_TRUE(hook.saw("\"" + std::string(kItemTotalFileName) + "\""));
  ASSERT_TRUE(QDir(blocker).removeRecursively());
  // The counts are not raised again: the failed save must leave the +10 pending, so that this one
  // brings 60 to 70 in both files. Had it been taken as booked, the files would stay at 60.
  EXPECT_TRUE(SaveRestPointsBoth(s));
  EXPECT_EQ(SplitCommaText(Get(kItemFileName)[0])[16], "0000000070");
  EXPECT_EQ(SplitCommaText(Get(kItemTotalFileName)[0])[16], "0000000070");
  EXPECT_EQ(s.fruits[16].Count, 70);
}

TEST_F(Rewards, LoadRestPointsReadsPlayersLines) {
  Put(kItemFileName,
      {Line(9, "10", "はなこ", kStars), Line(1000000000, "11", "はなこ", kCode, "03,02,小３-２組")});
  // The player's own line is read, not the computer line of the same name above it. There is no
  // total file, so Total stays 0, and that is no error.
  LoadRestPoints(s);
  EXPECT_EQ(s.fruits[16].Count, 1000000000);
  EXPECT_EQ(s.fruits[0].Count, 1);
  EXPECT_EQ(s.fruits[16].Total, 0);
}

// --- news ---------------------------------------------------------------

TEST(NewsStamp, JapaneseWordsWhateverTheLocale) {
  // Month and day are padded with a blank to two places, the hour with a zero. The clock has
  // twelve hours: midnight is 午前12:00 and 12:59 is 午後12:59. The same day in two years shows that
  // the weekday follows the full date.
  struct Case {
    QDateTime when;
    const char* want;
  } cases[] = {
      {QDateTime(QDate(2026, 6, 5), QTime(9, 5)), " 6/ 5(金)午前09:05"},
      {QDateTime(QDate(2024, 6, 5), QTime(9, 5)), " 6/ 5(水)午前09:05"},
      {QDateTime(QDate(2026, 12, 20), QTime(13, 30)), "12/20(日)午後01:30"},
      {QDateTime(QDate(2026, 10, 1), QTime(0, 0)), "10/ 1(木)午前12:00"},
      {QDateTime(QDate(2026, 1, 10), QTime(12, 59)), " 1/10(土)午後12:59"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNewsStamp(c.when), c.want);
}

TEST(NewsText, Variants) {
  RestTimeState s;
  s.playerName = "はなこ";
  s.schoolYear = 3;
  NewsSettings cfg;
  // The event, the full sentence for the news file, and the two talk lines, who and what. Without
  // a name the player's own name and year are used; a named event shows brackets only if its last
  // field is set.
  struct Case {
    NewsEvent e;
    const char* text;
    const char* who;
    const char* what;
  } cases[] = {
      {{1, std::nullopt, 0, 0, "新記録", std::nullopt},
       "はなこさん(小３)が，新記録",
       "はなこさん(小３)が，",
       "新記録"},
      {{2, "ロボ", 0, 0, "当たり", "一般"}, "ロボさん(一般)が，当たり", "ロボさん(一般)が，", "当たり"},
      {{5, "ロボ", 0, 0, "1位", std::nullopt}, "ロボさんが，1位", "ロボさんが，", "1位"},
      {{3, "ロボ", 1, 8, "", std::nullopt},
       "ロボさんが，9番アイテムを獲得",
       "ロボさんが，",
       "9番アイテムをとったよ。"},
      {{3, "ロボ", 2, 8, "", std::nullopt},
       "ロボさんが，9番アイテムを2個同時獲得",
       "ロボさんが，",
       "9番アイテムを2個とった～"},
      {{3, "ロボ", 1, 7, "", std::nullopt}, "", "ロボさんが，", ""},
      {{3, "ロボ", 1, 9, "", std::nullopt},
       "快挙！ロボさんが，最終アイテムを獲得！",
       "ロボさんが，",
       "最終アイテムを出した～！"},
      {{3, "ロボ", 3, 9, "", std::nullopt},
       "快挙！ロボさんが，最終アイテムを3個同時獲得",
       "ロボさんが，",
       "最終アイテムを3個出した～！"},
      {{3, "ロボ", 1, 10, "", std::nullopt},
       "快挙！ロボさんが，ストレート5を獲得",
       "ロボさんが，",
       "ストレート5を出した～！"},
      {{3, "ロボ", 1, 13, "", std::nullopt},
       "快挙！ロボさんが，ストレート8を獲得",
       "ロボさんが，",
       "ストレート8を出した～！すごー！"},
      {{3, "ロボ", 2, 14, "", std::nullopt},
       "希有！ロボさんが，ストレート9を2個同時獲得",
       "ロボさんが，",
       "ストレート9を2個出した～！すごー！"},
      {{3, "ロボ", 1, 15, "", std::nullopt},
       "奇跡！ロボさんが，ストレート10を獲得",
       "ロボさんが，",
       "ストレート10を出した～！すごー！"},
      {{3, "ロボ", 0, 16, "限界", std::nullopt}, "限界", "ロボさんが，", "限界"},
      {{0, "新しいリーグ戦", 0, 0, "始まるよ", "が"},
       "新しいリーグ戦さん(が)が，始まるよ",
       "新しいリーグ戦が",
       "始まるよ"},
      {{1, "ロボ", 0, 0, "a\tb\nc", std::nullopt}, "ロボさんが，a b c", "ロボさんが，", "a b c"},
  };
  // For event 3 the third field is how many were won and the fourth the item's index: 8 is called
  // 9番, 9 the final item, and 10 to 15 a straight of index minus 5. Index 16 passes its text on
  // unchanged. Tabs and line breaks in a text become blanks, because the news file separates its
  // columns by tabs and its entries by lines.
  for (const Case& c : cases) {
    EXPECT_EQ(NewsText(s, cfg, c.e), c.text);
    const auto talk = NewsTalkLines(s, cfg, c.e);
    EXPECT_EQ(talk.first, c.who);
    EXPECT_EQ(talk.second, c.what);
  }
}

TEST(NewsText, RarityAtTheBoundary) {
  // weights 999 and 1: 1/1000 is rare, 2/1000 is not.
  std::array<int, 10> w{};
  w[0] = 1000;
  w[9] = 1;
  EXPECT_TRUE(IsRareItem(w, 9));
  w[9] = 2;
  EXPECT_FALSE(IsRareItem(w, 9));
  // With the default weights the border lies between items 7 and 8, which agrees with the
  // sentences above: item 8 makes news, item 7 gives an empty text.
  const auto d = DefaultItemWeights();
  EXPECT_EQ(d[0], 11211);
  EXPECT_TRUE(IsRareItem(d, 8));
  EXPECT_FALSE(IsRareItem(d, 7));
}

TEST_F(Rewards, NewsFileAndTalkFileCaps) {
  NewsSettings cfg;
  // A fixed time makes the stamp in the stored line predictable.
  cfg.now = QDateTime(QDate(2024, 6, 5), QTime(9, 5));
  for (int i = 0; i < 101; ++i)
    ASSERT_TRUE(AddNews(s, cfg, {1, "p" + std::to_string(i), 0, 0, "x", std::nullopt}));
  std::vector<std::string> lines = SplitRestTimeLines(ReadRawFile(s.restTimeFolder + kNewsFileName));
  // New entries go to the end and the oldest fall out at the front: of p0 to p100, p0 is gone. The
  // file is read raw, unlike the item files, which go through the crypt functions.
  ASSERT_EQ(lines.size(), 100u);
  EXPECT_EQ(lines.front(), "p1さんが，x\t 6/ 5(水)午前09:05\t1");
  // The limit follows the setting: 100 lines kept plus 250 new ones are cut to 300.
  cfg.newsCount = 300;
  for (int i = 0; i < 250; ++i) AddNews(s, cfg, {1, "q", 0, 0, "x", std::nullopt});
  EXPECT_EQ(SplitRestTimeLines(ReadRawFile(s.restTimeFolder + kNewsFileName)).size(), 300u);

  for (int i = 0; i < 21; ++i)
    ASSERT_TRUE(AddNewsTalk(s, cfg, {1, "p" + std::to_string(i), 0, 0, "x", std::nullopt}));
  lines = SplitRestTimeLines(ReadRawFile(s.restTimeFolder + kNewsTalkFileName));
  // An event takes two talk lines, so 21 events make 42, and the limit of 40 drops the first event
  // whole. A pair is not split, and the first line is still a "who" line.
  ASSERT_EQ(lines.size(), 40u);
  EXPECT_EQ(lines[0], "p1さんが，");
  EXPECT_EQ(lines[39], "x");
}

TEST(NewsRows, BoxesAndFirstLine) {
  const std::string file =
      "aさんが，t\t 6/ 5(水)午前09:05\t1\r\n"
      "はなこさん(小３)が，r\t 6/ 5(水)午前09:06\t2\r\n"
      "無印\t 6/ 5(水)午前09:07\r\n"
      "宝\t 6/ 5(水)午前09:08\t6\r\n"
      "はなこさん(小３)が，t2\t 6/ 5(水)午前09:09\t1\r\n";
  int first = 0;
  // Rows run from newest to oldest, with the stamp moved in front of the text. The last argument
  // receives the index of the first row that names the player.
  std::vector<std::string> rows = NewsRows(file, {true, true, true, true, true, true}, "はなこ", first);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], " 6/ 5(水)午前09:09 はなこさん(小３)が，t2");
  EXPECT_EQ(first, 0);
  // A box's position is not simply the kind minus one: kind 1 answers to box 0 and kind 2 to box
  // 1, but kind 6 to box 3. A line without a kind, like 無印, is shown with kind 1.
  struct Case {
    std::array<bool, 6> boxes;
    std::vector<std::string> texts;
  } cases[] = {
      {{true, false, false, false, false, false}, {"t2", "無印", "t"}},
      {{false, true, false, false, false, false}, {"r"}},
      {{false, false, false, true, false, false}, {"宝"}},
      {{false, false, true, false, false, false}, {}},
      {{false, false, false, false, true, false}, {}},
      {{false, false, false, false, false, true}, {}},
  };
  for (const Case& c : cases) {
    rows = NewsRows(file, c.boxes, "はなこ", first);
    ASSERT_EQ(rows.size(), c.texts.size());
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_NE(rows[i].find(c.texts[i]), std::string::npos);
  }
  rows = NewsRows(file, {false, true, false, false, false, false}, "はなこ", first);
  EXPECT_EQ(first, 0);
  // The only row left does not name the player, so the index is set to -1 and no earlier result
  // remains in it.
  rows = NewsRows(file, {false, false, false, true, false, false}, "はなこ", first);
  EXPECT_EQ(first, -1);
}

}  // namespace
}  // namespace pm
