// The record file: its lines, the ranking combo, the whole ranking, the
// update at the end of a run with its standing and trims.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/FileLocks.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "support/TestSupport.h"
#include "testrun/RecordFile.h"

namespace pm {
namespace {

// A line of player `name` with the time, first-try hits, date and indexes.
std::string Line(const std::string& time, const std::string& name, const std::string& date = "26/12/01",
                 int year = 7, int klass = 1, int firstTry = 3, const std::string& label = "小１-1組",
                 const std::string& timeOfDay = "09:00:00") {
  RunRecordValues v;
  v.clockText = time;
  v.firstTryCount = firstTry;
  v.itemHitCount = firstTry;
  v.askCount = 3;
  v.date = date;
  v.timeOfDay = timeOfDay;
  v.year = year;
  v.klass = klass;
  v.classLabel = label;
  v.playerName = name;
  return MakeRecordLine(v);
}

TEST(RecordFile, NameAndLineFormat) {
  EXPECT_EQ(RecordFileName("/p/テスト成績", "1000abc", "10", false), "/p/テスト成績/1000abc_10.txt");
  EXPECT_EQ(RecordFileName("/p/テスト成績/", "1000abc", "全問", true), "/p/テスト成績/1000abc_全問_a.txt");
  EXPECT_EQ(Line("01:05.3", "たろう", "26/12/14", 7, 2, 3, "小１-2組", "10:11:12"),
            "01:05.3,9996,9996,0003,26/12/14,10:11:12,07,02,小１-2組 たろう");
  EXPECT_EQ(MakeRecordCounts(3, 2, 10), "999699970010");
}

TEST(RecordFile, ALabelHoldingABlankDoesNotShiftTheName) {
  const std::string line = Line("00:40.0", "はなこ", "26/12/01", 8, 3, 3, "ひまわり 組");
  const RecordLine r = ParseRecordLine(line);
  EXPECT_EQ(r.name, "はなこ");
  EXPECT_EQ(r.label, "ひまわり 組");
  EXPECT_EQ(r.year, 8);
  EXPECT_EQ(r.klass, 3);
  EXPECT_EQ(RecordLinePlayerName(line), "はなこ");
  // The ranking shows the whole label and the name once.
  const auto entries = FillRankingEntries({line}, {}, true);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0], "１位 00:40.0  ひまわり 組 はなこ  26/12/01");
}

TEST(RecordFile, EmptyLinesAreDroppedWhenRead) {
  EXPECT_EQ(SplitRecordLines("a\r\n\r\nb\n\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_TRUE(SplitRecordLines("\r\n\r\n").empty());
}

TEST(RecordFile, SortIsByTheWholeLineWithoutCaseAndAlikeEverywhere) {
  std::vector<std::string> lines = {Line("00:50.0", "b"), Line("00:40.0", "z"), Line("00:50.0", "A"),
                                    Line("00:40.0", "x", "26/12/01", 7, 1, 2)};
  SortRecordLines(lines);
  // 00:40.0 with more first-try hits first; equal prefixes ordered by name
  // without case ("A" before "b").
  EXPECT_EQ(RecordLinePlayerName(lines[0]), "z");
  EXPECT_EQ(RecordLinePlayerName(lines[1]), "x");
  EXPECT_EQ(RecordLinePlayerName(lines[2]), "A");
  EXPECT_EQ(RecordLinePlayerName(lines[3]), "b");
}

struct RankingCase {
  const char* what;
  RankingFilter filter;
  std::vector<std::string> expected;
};

TEST(RecordFile, RankingComboTable) {
  const std::vector<std::string> lines = {
      Line("00:40.0", "たろう", "26/12/01", 7, 1),
      Line("00:40.0", "はなこ", "26/12/02", 7, 2),
      Line("00:45.0", "たろう", "26/12/03", 7, 1),
      Line("00:50.0", "じろう", "26/12/04", 8, 1, 3, "小２-1組"),
      Line("00:55.0", "さぶろう", "26/12/05", 8, 2, 3, "小２-2組"),
  };
  RankingFilter all;
  RankingFilter best;
  best.onlyBestOfPlayer = true;
  RankingFilter year8;
  year8.year = 8;
  RankingFilter year8class2 = year8;
  year8class2.klass = 2;
  RankingFilter limit;
  limit.rankLimit = 2;
  const RankingCase cases[] = {
      {"equal times share the rank, the next time gets its position",
       all,
       {"１位 00:40.0  小１-1組 たろう  26/12/01", "１位 00:40.0  小１-1組 はなこ  26/12/02",
        "３位 00:45.0  小１-1組 たろう  26/12/03", "４位 00:50.0  小２-1組 じろう  26/12/04",
        "５位 00:55.0  小２-2組 さぶろう  26/12/05"}},
      {"with names shown once only the best line of each player",
       best,
       {"１位 00:40.0  小１-1組 たろう  26/12/01", "１位 00:40.0  小１-1組 はなこ  26/12/02",
        "４位 00:50.0  小２-1組 じろう  26/12/04", "５位 00:55.0  小２-2組 さぶろう  26/12/05"}},
      {"a school-year filter keeps the overall ranks",
       year8,
       {"４位 00:50.0  小２-1組 じろう  26/12/04", "５位 00:55.0  小２-2組 さぶろう  26/12/05"}},
      {"a class filter within the year", year8class2, {"５位 00:55.0  小２-2組 さぶろう  26/12/05"}},
      {"the rank limit stops the list",
       limit,
       {"１位 00:40.0  小１-1組 たろう  26/12/01", "１位 00:40.0  小１-1組 はなこ  26/12/02"}},
  };
  for (const RankingCase& c : cases)
    EXPECT_EQ(FillRankingEntries(lines, c.filter, true), c.expected) << c.what;

  EXPECT_EQ(FillRankingEntries({}, all, true), std::vector<std::string>{"記録なし"});
  EXPECT_EQ(FillRankingEntries({}, all, false), std::vector<std::string>{""});
  RankingFilter year9;
  year9.year = 9;
  EXPECT_EQ(FillRankingEntries(lines, year9, true), std::vector<std::string>{"記録なし"});
}

TEST(RecordFile, RankingComboHoldsAtMost25EntriesAndHalfWidthRanksFrom10) {
  std::vector<std::string> lines;
  for (int i = 0; i < 40; ++i) {
    char time[16];
    std::snprintf(time, sizeof time, "00:%.2d.0", 10 + i);
    lines.push_back(Line(time, "p" + std::to_string(i)));
  }
  const auto entries = FillRankingEntries(lines, {}, true);
  ASSERT_EQ(entries.size(), 25u);
  EXPECT_EQ(entries[8].substr(0, std::string("９位").size()), "９位");
  EXPECT_EQ(entries[9].substr(0, std::string("10位 ").size()), "10位 ");
}

TEST(RecordFile, WholeRankingKeepsThePlayersRowsAndReturnsTheGoodTime) {
  const std::vector<std::string> lines = {
      Line("00:40.0", "はなこ", "26/12/01", 7, 2), Line("00:41.0", "たろう", "26/12/01", 7, 1),
      Line("00:41.0", "じろう", "26/12/01", 8, 1), Line("00:42.0", "たろう", "26/12/02", 7, 1),
      Line("00:43.0", "たろう", "26/12/03", 7, 1),
  };
  std::vector<std::string> ranked;
  RankedListFilter filter;
  filter.goodCount = 2;
  EXPECT_EQ(BuildRankedRecordList(lines, "たろう", filter, ranked), "00:42.0");
  ASSERT_EQ(ranked.size(), 5u);
  EXPECT_EQ(ranked[2].substr(0, 6), "    2,");
  filter.year = 8;
  BuildRankedRecordList(lines, "たろう", filter, ranked);
  ASSERT_EQ(ranked.size(), 1u);
  EXPECT_EQ(ranked[0].substr(0, 6), "    2,");
  filter.includeMyName = true;
  BuildRankedRecordList(lines, "たろう", filter, ranked);
  EXPECT_EQ(ranked.size(), 4u);
}

struct AddCase {
  const char* what;
  std::vector<std::string> before;
  std::string line;
  RecordTrimSettings trims;
  RunStanding standing;
  int rank;
  std::vector<std::string> after;
};

TEST(RecordFile, AddRunRecordTable) {
  const std::string today = "26/12/14";
  const std::string e1 = Line("00:40.0", "a"), e2 = Line("00:41.0", "b"), e3 = Line("00:42.0", "c");
  const std::string slow = Line("00:50.0", "me", today), fast = Line("00:30.0", "me", today);
  const std::string t1 = Line("00:43.0", "d", today), t2 = Line("00:44.0", "e", today);
  RecordTrimSettings three{3, 200};
  const AddCase cases[] = {
      {"the first run ever is a new record", {}, slow, {}, RunStanding::NewRecord, 1, {slow}},
      {"a slower new run keeps the first N - 1 earlier lines and itself",
       {e1, e2, e3},
       slow,
       three,
       RunStanding::PersonalBest,
       4,
       {e1, e2, slow}},
      {"a faster new run keeps itself and the first N - 2 earlier lines",
       {e1, e2, e3},
       fast,
       three,
       RunStanding::NewRecord,
       1,
       {fast, e1}},
      {"today's lines are never trimmed, even beyond the limit",
       {e1, t1, t2},
       slow,
       RecordTrimSettings{1, 200},
       RunStanding::PersonalBest,
       4,
       {t1, t2, slow}},
      {"a limit below 1 counts as 1",
       {e1, e2},
       slow,
       RecordTrimSettings{0, 200},
       RunStanding::PersonalBest,
       3,
       {slow}},
      {"the standing is judged before the trim: a faster line trimmed away in the same update still beats it",
       {e1},
       slow,
       RecordTrimSettings{1, 200},
       RunStanding::PersonalBest,
       2,
       {slow}},
  };
  for (const AddCase& c : cases) {
    const AddRunResult r = AddRunRecordToLines(c.before, c.line, today, "me", c.trims);
    EXPECT_EQ(r.standing, c.standing) << c.what;
    EXPECT_EQ(r.rank, c.rank) << c.what;
    EXPECT_EQ(r.lines, c.after) << c.what;
  }
}

TEST(RecordFile, StandingOfEachAdd) {
  const std::string today = "26/12/14";
  std::vector<std::string> lines = {Line("00:40.0", "other")};
  // A player's first run behind others is a personal best with its rank.
  AddRunResult r = AddRunRecordToLines(lines, Line("00:45.0", "me", today), today, "me", {});
  EXPECT_EQ(r.standing, RunStanding::PersonalBest);
  EXPECT_EQ(r.rank, 2);
  // An equal time with fewer first-try hits sorts after the best: neither,
  // with the player's best time equal to it.
  r = AddRunRecordToLines(r.lines, Line("00:45.0", "me", today, 7, 1, 2, "小１-1組", "10:00:00"), today, "me",
                          {});
  EXPECT_EQ(r.standing, RunStanding::Neither);
  EXPECT_EQ(r.bestTime, "00:45.0");
  // A slower run: neither, the best time stays.
  r = AddRunRecordToLines(r.lines, Line("00:50.0", "me", today), today, "me", {});
  EXPECT_EQ(r.standing, RunStanding::Neither);
  EXPECT_EQ(r.bestTime, "00:45.0");
  // Faster than everybody: a new record.
  r = AddRunRecordToLines(r.lines, Line("00:39.0", "me", today), today, "me", {});
  EXPECT_EQ(r.standing, RunStanding::NewRecord);
}

TEST(RecordFile, PlayerTrimKeepsTheBestKAndTodaysLines) {
  const std::string today = "26/12/14";
  const std::vector<std::string> before = {Line("00:40.0", "me"), Line("00:41.0", "x"), Line("00:42.0", "me"),
                                           Line("00:43.0", "me"), Line("00:44.0", "me", today)};
  const AddRunResult r = AddRunRecordToLines(before, Line("00:45.0", "me", today), today, "me", {5000, 2});
  EXPECT_EQ(r.lines,
            (std::vector<std::string>{Line("00:40.0", "me"), Line("00:41.0", "x"), Line("00:42.0", "me"),
                                      Line("00:44.0", "me", today), Line("00:45.0", "me", today)}));
}

class RecordFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    DataStore().MarkerCheckOff = true;
  }
  void TearDown() override { DataStore().MarkerCheckOff = false; }
  std::string Path(const std::string& name) const {
    return dir_.filePath(QString::fromStdString(name)).toStdString();
  }
  QTemporaryDir dir_;
};

TEST_F(RecordFileOnDisk, SeriesOfAddsGivesTheFixtureByteForByte) {
  const std::string path = Path("key_3.txt");
  const std::string today = "26/12/14";
  // Earlier lines with an empty line among them (dropped when read).
  test::WriteBytes(path, Utf8ToCp932("00:40.0,9997,9997,0003,26/12/01,09:00:00,07,01,小１-1組 じろう\r\n\r\n"
                                     "00:45.0,9997,9997,0003,26/12/01,09:10:00,07,01,小１-1組 たろう\r\n"
                                     "01:20.0,9997,9997,0003,26/12/01,09:20:00,08,01,小２-1組 さぶろう\r\n"));
  const RecordTrimSettings trims{3, 1};
  struct Step {
    std::string line, player;
    RunStanding standing;
    int rank;
  } steps[] = {
      {"00:50.0,9997,9997,0003,26/12/14,10:00:00,07,01,小１-1組 たろう", "たろう", RunStanding::Neither, 0},
      {"00:30.0,9998,9998,0003,26/12/14,10:05:00,08,01,小２-1組 さぶろう", "さぶろう", RunStanding::NewRecord,
       1},
      {"00:35.0,9997,9997,0003,26/12/14,10:07:00,07,01,小１-1組 たろう", "たろう", RunStanding::PersonalBest,
       2},
      {"00:35.0,9998,9998,0003,26/12/14,10:09:00,07,01,小１-1組 たろう", "たろう", RunStanding::Neither, 0},
  };
  for (const Step& s : steps) {
    const AddRunResult r = AddRunRecord(path, s.line, today, s.player, trims);
    EXPECT_EQ(r.standing, s.standing) << s.line;
    if (s.standing == RunStanding::PersonalBest) EXPECT_EQ(r.rank, s.rank);
  }
  EXPECT_EQ(test::ReadBytes(path), test::ReadBytes(test::FixturePath("testrun/records-after-series.txt")));
}

TEST_F(RecordFileOnDisk, CacheReadsAgainOnlyWhenTheFileChanged) {
  const std::string path = Path("k_3.txt");
  RecordRankingCache cache;
  EXPECT_TRUE(cache.Load(path));  // missing: empty
  EXPECT_TRUE(cache.lines.empty());
  AddRunRecord(path, Line("00:40.0", "a", "26/12/14"), "26/12/14", "a", {});
  EXPECT_TRUE(cache.Load(path));
  EXPECT_EQ(cache.lines.size(), 1u);
  EXPECT_FALSE(cache.Load(path));
  AddRunRecord(path, Line("00:41.0", "b", "26/12/14"), "26/12/14", "b", {});
  EXPECT_TRUE(cache.Load(path));
  EXPECT_EQ(cache.lines.size(), 2u);
}

// The add is prepared on the file before it is held; another PC that adds
// its line in that moment is not lost: the add is worked again on the file
// as it is once held, and its standing is judged there.
TEST_F(RecordFileOnDisk, ALineAnotherPCAddsWhileTheFileIsAwaitedIsKept) {
  const std::string path = Path("key_3.txt");
  const std::string today = "26/12/14";
  test::WriteBytes(path, Utf8ToCp932(Line("00:50.0", "a", today) + "\r\n"));
  // Another PC holds the file for its update while this one prepares; it
  // writes a faster line and lets go once this one waits.
  auto other = LockedFile::Open(path, FileAccess::ReadWrite, FileShare::Read, FileDisposition::OpenExisting);
  ASSERT_TRUE(other);
  QTimer::singleShot(0, [&] {
    other->Rewrite(Utf8ToCp932(Line("00:30.0", "c", today) + "\r\n" + Line("00:50.0", "a", today) + "\r\n"));
    other->Close();
  });
  const AddRunResult r = AddRunRecord(path, Line("00:40.0", "b", today), today, "b", {});
  // Prepared on the file without c's line, b's run would have been a new record.
  EXPECT_EQ(r.standing, RunStanding::PersonalBest);
  EXPECT_EQ(r.rank, 2);
  EXPECT_EQ(r.lines, (std::vector<std::string>{Line("00:30.0", "c", today), Line("00:40.0", "b", today),
                                               Line("00:50.0", "a", today)}));
  EXPECT_EQ(SplitRecordLines(Cp932ToUtf8(test::ReadBytes(path))), r.lines);
}

// A record file with damaged lines (a NUL and bytes that are no text, a line
// that is no record, a last line cut short) ranks without them, and an add
// judges the new run on the records alone and keeps each damaged line where
// it stood: before the record that followed it, or at the end. So the file
// is never worse than it was, for this program and for every PC that still
// reads it by position. A damaged line before a record that the trim takes
// goes before the next record that stays.
TEST_F(RecordFileOnDisk, AnAddKeepsDamagedLinesWhereTheyStoodAndOutOfTheRanking) {
  QDir().mkpath(QString::fromStdString(Path("テスト成績")));
  const std::string path = Path("テスト成績/key_5.txt");
  const std::string today = "26/12/14";
  const std::string old = "26/12/01";
  const std::string garbage = std::string("\0\xff\x81garbage,,,", 13);
  const std::string noRecord = "00:0";
  const std::string cut = Utf8ToCp932(Line("01:10.0", "しろう", old)).substr(0, 20);
  test::WriteBytes(path, Utf8ToCp932("00:9\r\n" + Line("00:40.0", "たろう", old) + "\r\n" +
                                     Line("00:45.0", "じろう", old) + "\r\n") +
                             garbage + "\r\n" + Utf8ToCp932(Line("00:50.0", "さぶろう", old)) + "\r\n" +
                             noRecord + "\r\n" + cut);
  MessageTestHook boxes;
  RecordRankingCache cache;
  cache.Load(path);
  EXPECT_EQ(FillRankingEntries(cache.lines, {}, true),
            (std::vector<std::string>{"１位 00:40.0  小１-1組 たろう  26/12/01",
                                      "２位 00:45.0  小１-1組 じろう  26/12/01",
                                      "３位 00:50.0  小１-1組 さぶろう  26/12/01"}));
  EXPECT_TRUE(boxes.saw("ファイルの一部が壊れているため，読み込めない行がありました。"));

  // A new best of じろう: a new record, not behind the two broken lines.
  AddRunResult r = AddRunRecord(path, Line("00:30.0", "じろう", today), today, "じろう", {});
  EXPECT_EQ(r.standing, RunStanding::NewRecord);
  EXPECT_EQ(r.rank, 1);
  EXPECT_EQ(r.lines,
            (std::vector<std::string>{Line("00:30.0", "じろう", today), Line("00:40.0", "たろう", old),
                                      Line("00:45.0", "じろう", old), Line("00:50.0", "さぶろう", old)}));
  const std::string firstLine = Utf8ToCp932(Line("00:30.0", "じろう", today)) + "\r\n";
  EXPECT_EQ(test::ReadBytes(path), firstLine +
                                       Utf8ToCp932("00:9\r\n" + Line("00:40.0", "たろう", old) + "\r\n" +
                                                   Line("00:45.0", "じろう", old) + "\r\n") +
                                       garbage + "\r\n" + Utf8ToCp932(Line("00:50.0", "さぶろう", old)) +
                                       "\r\n" + noRecord + "\r\n" + cut);

  // A personal best behind a record, ranked among the records only.
  r = AddRunRecord(path, Line("00:42.0", "さぶろう", today), today, "さぶろう", {});
  EXPECT_EQ(r.standing, RunStanding::PersonalBest);
  EXPECT_EQ(r.rank, 3);

  // The file trim keeps two records of earlier days: the broken line before
  // さぶろう's old record, which goes, now stands before the next record
  // that stays (none: the end, before the lines that were there).
  RecordTrimSettings trims;
  trims.allKept = 3;
  r = AddRunRecord(path, Line("00:55.0", "ごろう", today), today, "ごろう", trims);
  EXPECT_EQ(r.standing, RunStanding::PersonalBest);
  EXPECT_EQ(r.rank, 6);
  EXPECT_EQ(test::ReadBytes(path), firstLine +
                                       Utf8ToCp932("00:9\r\n" + Line("00:40.0", "たろう", old) + "\r\n" +
                                                   Line("00:42.0", "さぶろう", today) + "\r\n" +
                                                   Line("00:55.0", "ごろう", today) + "\r\n") +
                                       garbage + "\r\n" + noRecord + "\r\n" + cut);
}

TEST_F(RecordFileOnDisk, AFileThatCannotBeOpenedWritesNothing) {
  // A folder in the file's place cannot be opened for update.
  const std::string path = Path("blocked");
  QDir().mkpath(QString::fromStdString(path));
  MessageTestHook hook;
  const AddRunResult r = AddRunRecord(path, Line("00:40.0", "a", "26/12/14"), "26/12/14", "a", {});
  EXPECT_EQ(r.standing, RunStanding::NotWritten);
  EXPECT_TRUE(r.lines.empty());
  EXPECT_TRUE(hook.saw("ファイルにアクセスできません"));
}

}  // namespace
}  // namespace pm
