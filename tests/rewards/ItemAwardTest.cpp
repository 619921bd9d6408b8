/*
 * Plays item awards end to end: boards are filled by hand, computer players draw from a scripted
 * list, and the stored lines, news and messages are compared with exact text. The ItemSlots tests
 * cover slot counts, weight tables and straights without touching files. The Award tests share a
 * fixture with a temporary folder: Put writes the starting lines, Run resets the player's state
 * and awards the board, then Get and News read back what was stored. Kinds count from 0 here, so
 * kind 8 is the item that the news call number 9.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>

#include "RewardsTestSupport.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/FileLocks.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/DatesAndPoints.h"
#include "foundation/text/Fields.h"
#include "rewards/ItemAward.h"
#include "rewards/TextLines.h"

namespace pm {
namespace {

using test::kCode;
using test::kStars;

// Fields 18 to 23 of a stored line, from the flag to the name. Line supplies fields 0 to 17 in
// front, which is why the tests look for the flag at index 18 and the name at index 23.
const std::string kPlayerTail = "11," + kCode + ",03,02,小３-２組,はなこ";
// Ends in a comma with the name still open; the test appends a computer player's name, which
// becomes field 23.
const std::string kComTail = "00," + kStars + ",**,**,****-****,";

// Scripted draws, each taken modulo the range asked; counts what was used.
struct Script {
  std::vector<int> values;
  std::size_t used = 0;
  // The returned function holds a pointer to this Script, so the Script must stay in place while
  // it is in use. In return, a test may replace values or rewind used after the source was handed
  // out.
  RandomBelow source() {
    return [this](int n) {
      // EXPECT_LT records a failure but does not stop the call, so the next line needs its own
      // bound check and falls back to 0.
      EXPECT_LT(used, values.size()) << "draws exhausted";
      const int v = used < values.size() ? values[used] : 0;
      ++used;
      return n > 0 ? v % n : 0;
    };
  }
};

// Slot i gets kinds[i]; slots past the list keep their default. CountLaneRuns comes last so that
// the runs describe the finished board.
ItemBoard BoardOf(const std::vector<int>& kinds) {
  ItemBoard b;
  for (std::size_t i = 0; i < kinds.size(); ++i) b.ItemSlot[i].Item = kinds[i];
  b.SlotsInUse = static_cast<int>(kinds.size());
  CountLaneRuns(b);
  return b;
}

// A lane-major list: kinds of lane 0 in order go to slots 0, 4, 8, ...,
// the other lanes get distinct fillers that never form a run.
std::vector<int> Lane0(const std::vector<int>& lane) {
  // Fillers are 0 to 2 in even rows and 3 to 5 in odd rows, so neighbours in a lane differ: slot 1
  // gets 1, slot 5 gets 2 + 3 = 5, slot 9 gets 0.
  std::vector<int> kinds(lane.size() * 4);
  for (std::size_t i = 0; i < kinds.size(); ++i)
    kinds[i] = (i % 4 == 0) ? lane[i / 4] : static_cast<int>(i % 3 + (i / 4) % 2 * 3);
  return kinds;
}

// Fields 0 to 9 are item counts, 10 to 15 the straights of length 5 to 10, 16 the points and 17
// the limit flag. The format pads to ten digits: 130 becomes 0000000130, and 1000000000 just fits.
std::string Line(const std::array<long long, 17>& v, const std::string& limit, const std::string& tail) {
  std::string l;
  char buf[32];
  for (long long x : v) {
    std::snprintf(buf, sizeof buf, "%.10lld,", x);
    l += buf;
  }
  return l + limit + "," + tail;
}

TEST(ItemSlots, SlotsInUseAndPositions) {
  // With 7 of 11 the wanted 25 is 40 * 7 / 11 = 25.45 cut to a whole number. Five or ten asked
  // without a target give two slots each, and zero asked must give 0 rather than divide by zero.
  struct Case {
    int pending, asked;
    bool target;
    int want;
  } cases[] = {{40, 40, false, 40}, {20, 20, false, 40}, {5, 5, false, 10},   {5, 5, true, 40},
               {7, 11, false, 25},  {0, 10, false, 0},   {10, 10, false, 20}, {3, 0, true, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(CountSlotsInUse(c.pending, c.asked, c.target), c.want) << c.pending << "/" << c.asked;
  // Slots run four to a row and rows climb the screen: slot 39 is in row 9, and 370 - 9 * 40 = 10.
  ItemBoard b;
  EXPECT_EQ(b.ItemSlot[0].X, 1);
  EXPECT_EQ(b.ItemSlot[1].X, 43);
  EXPECT_EQ(b.ItemSlot[0].Y, 370);
  EXPECT_EQ(b.ItemSlot[39].Y, 10);
}

TEST(ItemSlots, DrawOnEveryWeightBoundary) {
  const ItemTables t;  // cumulative 11211, 9211, 7211, 5211, 3211, 1711, 711, 211, 11, 1
  EXPECT_EQ(t.weights[0], 11211);
  // A draw gets the highest kind whose cumulative weight is still above it. Draw 0 is below 1 and
  // gives kind 9; draw 1 is not, but is below 11, so it gives kind 8. Each pair sits on one side
  // of such a boundary.
  const std::pair<int, int> cases[] = {{0, 9},    {1, 8},    {10, 8},   {11, 7},   {210, 7},  {211, 6},
                                       {710, 6},  {711, 5},  {1710, 5}, {1711, 4}, {3210, 4}, {3211, 3},
                                       {5210, 3}, {5211, 2}, {7211, 1}, {9210, 1}, {9211, 0}, {11210, 0}};
  for (auto [draw, kind] : cases) EXPECT_EQ(ItemKindOfDraw(t.weights, draw), kind) << draw;
  // One draw per empty slot in slot order; slots holding a kind keep it.
  ItemBoard b;
  b.SlotsInUse = 3;
  b.ItemSlot[1].Item = 4;
  // The second value wraps: (9211 + 11211) % 11211 = 9211, which is kind 0. This also shows that
  // the full weight sum is the range asked for.
  Script draws{{0, 9211 + 11211}};
  DrawSlotItems(b, t, draws.source());
  EXPECT_EQ(draws.used, 2u);
  EXPECT_EQ(b.ItemSlot[0].Item, 9);
  EXPECT_EQ(b.ItemSlot[1].Item, 4);
  EXPECT_EQ(b.ItemSlot[2].Item, 0);
}

TEST(ItemSlots, TablesFromTexts) {
  ItemTables t = MakeItemTables(kDefaultItemWeightText, kDefaultItemValueText);
  EXPECT_EQ(t.benchmarkItem, 0);
  EXPECT_EQ(t.chanceScale, 10000);
  EXPECT_EQ(t.values[15], 1000000);
  t = MakeItemTables("1, 5 ,3,x", "");
  EXPECT_EQ(t.benchmarkItem, 2);
  // 1 + 5 + 3 = 9: the spaces around 5 do no harm and the x adds nothing.
  EXPECT_EQ(t.weights[0], 9);
  EXPECT_EQ(t.chanceScale, 1);
  EXPECT_EQ(t.values[0], 0);
}

// Index n of the result counts runs of exactly n + 5 equal kinds in one lane. Six equal kinds are
// therefore one straight of 6, not also one of 5, and a run of 4 counts nowhere.
TEST(ItemSlots, StraightsPerLane) {
  struct Case {
    const char* what;
    std::vector<int> kinds;
    std::array<int, 6> want;
  } cases[] = {
      {"A A A A A B A A", Lane0({1, 1, 1, 1, 1, 2, 1, 1}), {1, 0, 0, 0, 0, 0}},
      {"six equal", Lane0({3, 3, 3, 3, 3, 3}), {0, 1, 0, 0, 0, 0}},
      {"a run of 4 then 5", Lane0({1, 1, 1, 1, 2, 2, 2, 2, 2}), {1, 0, 0, 0, 0, 0}},
      {"four of 4", Lane0({5, 5, 5, 5}), {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(StraightCounts(BoardOf(c.kinds).LaneRuns), c.want) << c.what;
  // Two lanes of 5 and forty equal kinds.
  std::vector<int> two(20);
  // Lane 0 is all 7 and lane 1 all 2; lane 2 alternates 0 and 1, lane 3 alternates 3 and 4, so
  // just two lanes score.
  for (int i = 0; i < 20; ++i) two[i] = i % 4 == 0 ? 7 : i % 4 == 1 ? 2 : (i / 4) % 2 + 3 * (i % 4 == 3);
  EXPECT_EQ(StraightCounts(BoardOf(two).LaneRuns), (std::array<int, 6>{2, 0, 0, 0, 0, 0}));
  // Forty slots make four lanes of ten, hence four straights of 10. Lane 1 starts at slot 1 and
  // ends at 1 + 9 * 4 = 37.
  const ItemBoard forty = BoardOf(std::vector<int>(40, 0));
  EXPECT_EQ(StraightCounts(forty.LaneRuns), (std::array<int, 6>{0, 0, 0, 0, 0, 4}));
  EXPECT_EQ(forty.StraightFirst[1], 1);
  EXPECT_EQ(forty.StraightLast[1], 37);
}

class Award : public ::testing::Test {
 protected:
  void SetUp() override {
    DataStore().MarkerCheckOff = true;
    s.restTimeFolder = dir.path().toStdString() + "/";
    s.playerName = "はなこ";
    s.playerCode = kCode;
    s.schoolYear = 3;
    s.classIndex = 2;
    ctx.state = &s;
    ctx.comTeams = {};
    // Bound to the fixture's own draws, so a test can assign draws.values later and the award
    // still sees them.
    ctx.random = draws.source();
  }
  // ASSERT_TRUE leaves just this helper; the calling test continues after a failed write.
  void Put(const std::string& file, const std::vector<std::string>& lines) {
    ASSERT_TRUE(WriteCryptFile(s.restTimeFolder + file, JoinRestTimeLines(lines)));
  }
  std::vector<std::string> Get(const std::string& file) {
    if (!std::filesystem::exists(s.restTimeFolder + file)) return {};
    return SplitRestTimeLines(ReadCryptFile(s.restTimeFolder + file));
  }
  std::vector<std::string> News() {
    return SplitRestTimeLines(ReadRawFile(s.restTimeFolder + kNewsFileName));
  }
  // The reset comes before each award, so a test may replace files between two runs. The refusal
  // test makes the two calls itself to remove a file in between.
  AwardResult Run(const ItemBoard& b) {
    ResetRewardsForPlayer(s);
    return AwardItems(b, ctx);
  }
  QTemporaryDir dir;
  RestTimeState s;
  Script draws;
  AwardContext ctx;
  MessageTestHook hook;
};

TEST_F(Award, CommonItemsIntoBothFilesOfANewPlayer) {
  const AwardResult r = Run(BoardOf({0, 0, 1, 7}));
  EXPECT_TRUE(r.totalWritten);
  EXPECT_TRUE(r.itemWritten);
  EXPECT_EQ(r.points, 10 + 10 + 10 + 100);
  // A new line's flag "11" loses its contest bit outside the contest.
  const std::string want = Line({2, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 130}, "0",
                                "01," + kCode + ",03,02,小３-２組,はなこ");
  EXPECT_EQ(Get(kItemTotalFileName), std::vector<std::string>{want});
  EXPECT_EQ(Get(kItemFileName), std::vector<std::string>{want});
  EXPECT_TRUE(News().empty());
  EXPECT_EQ(s.fruits[16].Count, 130);
  EXPECT_TRUE(s.tripReloadPending);
}

// Another PC holds the cumulative file beyond the wait: the award is kept,
// without a box, the items page shows it at once, and once the file is free
// both files get exactly what an award on free files writes, once.
TEST_F(Award, AHeldFileKeepsTheAwardAndWritesItOnceLater) {
  const std::string want = Line({2, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 130}, "0",
                                "01," + kCode + ",03,02,小３-２組,はなこ");
  const std::string total = s.restTimeFolder + kItemTotalFileName, item = s.restTimeFolder + kItemFileName;
  // The file must exist, because the holder below opens it with OpenExisting.
  Put(kItemTotalFileName, {});
  // No waiting, so the award gives up on the held file at once instead of stalling the test.
  DataStore().LockWaitMilliseconds = 0;
  DataStore().KeptWriteRetryMilliseconds = 0;  // no timer here
  {
    // Held until the end of this block; after it the kept change can be written.
    auto holder =
        LockedFile::Open(total, FileAccess::ReadWrite, FileShare::Read, FileDisposition::OpenExisting);
    const AwardResult r = Run(BoardOf({0, 0, 1, 7}));
    EXPECT_FALSE(r.totalWritten);
    EXPECT_FALSE(r.itemWritten);
    // Both files, as one change (the item file is taken first).
    EXPECT_EQ(KeptChangePaths(), (std::vector<std::string>{item, total}));
    EXPECT_EQ(s.fruits[16].Count, 130);
    EXPECT_EQ(s.fruits[16].Total, 130);
    EXPECT_EQ(s.fruits[0].Count, 2);
    EXPECT_TRUE(hook.records().empty());
    EXPECT_FALSE(WriteKeptChanges());
  }
  EXPECT_TRUE(WriteKeptChanges());
  // A second call finds nothing left to write. If it applied the award again, the counts below
  // would be doubled.
  EXPECT_TRUE(WriteKeptChanges());
  EXPECT_EQ(Get(kItemTotalFileName), std::vector<std::string>{want});
  EXPECT_EQ(Get(kItemFileName), std::vector<std::string>{want});
  // SetUp does not set these two values, so they are put back here for the tests that follow.
  DataStore().LockWaitMilliseconds = 60000;
  DataStore().KeptWriteRetryMilliseconds = 5000;
}

TEST_F(Award, RareItemsStraightsAndRouletteBonus) {
  // Lanes 0 and 1 each with five of item 2: two straights of 5, one news.
  std::vector<int> kinds(20);
  // In lanes 2 and 3 the kind moves on by 5 % 3 = 2 from row to row, so neighbours differ and no
  // run forms there.
  for (int i = 0; i < 20; ++i) kinds[i] = i % 4 < 2 ? 1 : (i / 4 + i) % 3 + 4;
  kinds[2] = 8;  // item 9
  ItemBoard b = BoardOf(kinds);
  // No slot holds kind 9; the one final item expected below comes from this bonus.
  b.BonusFinalItems = 1;
  b.RankupWon = true;
  b.StraightWon = true;
  b.RouletteBonus = 2000;
  b.StraightMultiplier = 3;
  Put(kItemFileName, {Line({0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 500}, "0",
                           "13," + kCode + ",03,02,小３-２組,はなこ")});
  const AwardResult r = Run(b);
  EXPECT_EQ(r.straights[0], 2);
  EXPECT_EQ(r.items[8], 1);
  EXPECT_EQ(r.items[9], 1);
  const std::vector<std::string> news = News();
  ASSERT_EQ(news.size(), 3u);
  EXPECT_EQ(GetField('\t', news[0], 0), "はなこさん(小３)が，9番アイテムを獲得");
  EXPECT_EQ(GetField('\t', news[1], 0), "快挙！はなこさん(小３)が，最終アイテムを獲得！");
  EXPECT_EQ(GetField('\t', news[2], 0), "快挙！はなこさん(小３)が，ストレート5を2個同時獲得");
  const std::vector<std::string> item = Get(kItemFileName);
  ASSERT_EQ(item.size(), 1u);
  const std::vector<std::string> f = SplitCommaText(item[0]);
  EXPECT_EQ(f[1], "0000000015");  // 5 old + 10 slots
  EXPECT_EQ(f[18], "01");         // flag recomposed
  EXPECT_EQ(PointsFromText(f[16]), 500 + r.points);
  // Rank-up bonus, straight bonus x multiplier, items by value, two straights.
  std::int64_t want = 2000 + 2000 * 3 + 2 * 10000;
  for (int k = 0; k < 10; ++k) want += static_cast<std::int64_t>(ItemTables{}.values[k]) * r.items[k];
  EXPECT_EQ(r.points, want);
}

TEST_F(Award, CapsAndTheLimitNewsOncePerFile) {
  const std::string tail = kPlayerTail;
  Put(kItemTotalFileName, {Line({99999, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 999999990}, "0", tail)});
  Put(kItemFileName, {Line({99998, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 999999990}, "1", tail)});
  // Two items of 10 points: the counts 99999 + 2 and 99998 + 2 both stop at 99999, and 999999990 +
  // 20 stops at 1000000000.
  Run(BoardOf({0, 0}));
  EXPECT_EQ(SplitCommaText(Get(kItemTotalFileName)[0])[0], "0000099999");
  EXPECT_EQ(SplitCommaText(Get(kItemTotalFileName)[0])[16], "1000000000");
  EXPECT_EQ(SplitCommaText(Get(kItemTotalFileName)[0])[17], "1");
  EXPECT_EQ(SplitCommaText(Get(kItemFileName)[0])[0], "0000099999");
  EXPECT_EQ(SplitCommaText(Get(kItemFileName)[0])[17], "1");
  // Only the cumulative file's flag was "0": one limit news.
  const std::vector<std::string> news = News();
  ASSERT_EQ(news.size(), 1u);
  EXPECT_EQ(GetField('\t', news[0], 0), kPointsLimitNews);
  EXPECT_TRUE(s.pointsLimitReached);
  // A second award makes no second news.
  Run(BoardOf({0}));
  EXPECT_EQ(News().size(), 1u);
}

TEST_F(Award, ComputerPlayersWithScriptedDrawsAndTheBenchmarkRule) {
  ctx.comTeams = {"ゼウス", "アテナ", "ナポレオン"};
  ctx.connectedPCs = 3;
  // Player has 10 of item 1 (the benchmark kind 0) in the cumulative file.
  Put(kItemTotalFileName,
      {Line({10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "0", kPlayerTail),
       Line({61, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}, "0", kComTail + "アテナ"),
       Line({60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}, "0", kComTail + "ナポレオン")});
  Put(kItemFileName,
      {Line({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}, "0", kComTail + "ナポレオン")});
  // Two slots. ゼウス: drawn (0), items 9 (draw 1) and final (draw 0), all
  // straight draws below 2000 except one per length except 5 (won).
  std::vector<int> v = {0, 1, 0};
  // A straight of a length needs every one of its draws to win, so a single 5000 loses it. All 5 +
  // 6 + ... + 10 = 45 draws are used even after a loss, as the check on draws.used demands.
  for (int len = 5; len <= 10; ++len)
    for (int d = 0; d < len; ++d) v.push_back(len == 5 || d > 0 ? 0 : 5000);
  // アテナ uses up her draws for slots and straights although the benchmark rule then skips her, so
  // the script must include them.
  v.push_back(0);  // アテナ drawn
  v.insert(v.end(), {9211, 9211});
  for (int d = 0; d < 45; ++d) v.push_back(5000);
  v.push_back(1);  // ナポレオン sits out (draw 1 of 3)
  draws.values = v;
  const AwardResult r = Run(BoardOf({3, 3}));
  EXPECT_EQ(draws.used, v.size());
  ASSERT_EQ(r.coms.size(), 3u);
  EXPECT_TRUE(r.coms[0].drawn);
  EXPECT_EQ(r.coms[0].counts[8], 1);
  EXPECT_EQ(r.coms[0].counts[9], 1);
  EXPECT_EQ(r.coms[0].counts[10], 1);
  EXPECT_EQ(r.coms[0].points, 10000 + 100000 + 10000);
  EXPECT_TRUE(r.coms[1].drawn);
  EXPECT_TRUE(r.coms[1].skipped);  // 61 > 10 + 50
  EXPECT_FALSE(r.coms[2].drawn);
  const std::vector<std::string> news = News();
  ASSERT_EQ(news.size(), 3u);
  EXPECT_EQ(GetField('\t', news[0], 0), "ゼウスさん(一般)が，9番アイテムを獲得");
  EXPECT_EQ(GetField('\t', news[2], 0), "快挙！ゼウスさん(一般)が，ストレート5を獲得");
  // The total file: the player's line, アテナ untouched, ナポレオン untouched,
  // ゼウス appended; the item file gains ゼウス only.
  const std::vector<std::string> total = Get(kItemTotalFileName);
  ASSERT_EQ(total.size(), 4u);
  EXPECT_EQ(SplitCommaText(total[1])[0], "0000000061");
  EXPECT_EQ(SplitCommaText(total[3])[23], "ゼウス");
  EXPECT_EQ(SplitCommaText(total[3])[16], "0000120000");
  const std::vector<std::string> item = Get(kItemFileName);
  // ナポレオン's old line, a new line for the player, who had none here, and ゼウス.
  ASSERT_EQ(item.size(), 3u);
  EXPECT_EQ(SplitCommaText(item[0])[23], "ナポレオン");
  EXPECT_EQ(SplitCommaText(item[2])[23], "ゼウス");
}

TEST_F(Award, BenchmarkAtFiftyAboveStillDraws) {
  ctx.comTeams = {"アテナ"};
  Put(kItemTotalFileName,
      {Line({60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}, "1", kComTail + "アテナ")});
  std::vector<int> v = {0, 9211};
  for (int d = 0; d < 45; ++d) v.push_back(5000);
  draws.values = v;
  const AwardResult r = Run(BoardOf({3}));  // player without a line: old benchmark 0... 60 > 50
  EXPECT_TRUE(r.coms[0].skipped);
  Put(kItemTotalFileName,
      {Line({50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}, "1", kComTail + "アテナ")});
  std::filesystem::remove(s.restTimeFolder + kItemFileName);
  // Rewinds the script, since the skipped player used up the draws in the first run.
  draws.used = 0;
  const AwardResult r2 = Run(BoardOf({3}));
  EXPECT_FALSE(r2.coms[0].skipped);
  const std::vector<std::string> total = Get(kItemTotalFileName);
  // アテナ's line was alone at index 0 and is now at index 1: an updated computer line need not keep
  // its place.
  ASSERT_EQ(total.size(), 2u);
  EXPECT_EQ(SplitCommaText(total[1])[0], "0000000051");
  EXPECT_EQ(SplitCommaText(total[1])[17], "1");  // the old limit flag stays
}

TEST_F(Award, RefusalOnTheCumulativeFileLeavesBothFiles) {
  Put(kItemTotalFileName, {Line({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10}, "0", kPlayerTail)});
  Put(kItemFileName, {Line({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10}, "0", kPlayerTail)});
  // The reset has to run while both files exist; the cumulative file then disappears before the
  // award. Unlike a held file, this is refused with a message and neither file is written.
  ResetRewardsForPlayer(s);
  const std::string before = ReadRawBytes(s.restTimeFolder + kItemFileName);
  std::filesystem::remove(s.restTimeFolder + kItemTotalFileName);
  const AwardResult r = AwardItems(BoardOf({0}), ctx);
  EXPECT_FALSE(r.totalWritten);
  EXPECT_FALSE(r.itemWritten);
  EXPECT_FALSE(std::filesystem::exists(s.restTimeFolder + kItemTotalFileName));
  EXPECT_EQ(ReadRawBytes(s.restTimeFolder + kItemFileName), before);
  ASSERT_EQ(hook.texts().size(), 1u);
  EXPECT_EQ(hook.texts()[0], AgeGuardMessage(kRestPointsWhat));
}

}  // namespace
}  // namespace pm
