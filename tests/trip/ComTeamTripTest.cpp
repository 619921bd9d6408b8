/*
 * Runs StepComTeamTrip against real data files in a temporary folder and reads those files back to
 * see what a round did. Each test writes item lines (points) and trip lines (progress), queues the
 * random draws the round will take, runs one or more rounds, then checks both the returned moves
 * and the stored state. Draws are taken strictly in order, so a queue describes one exact path
 * through the round, and a changed order of Random calls breaks the tests even when the outcome is
 * sensible.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <deque>
#include <filesystem>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Fields.h"
#include "rewards/News.h"
#include "rewards/RestPoints.h"
#include "rewards/TextLines.h"
#include "trip/ComTeamTrip.h"

namespace pm {
namespace {

// Shared ground for the round tests. The members rest and settings are passed to each round, so
// changes a test makes to settings stay in force for its later calls.
class ComTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    DataStore().MarkerCheckOff = true;
    // With no wait, a lock that cannot be had fails at once instead of stalling the test; TearDown
    // puts the long wait back.
    DataStore().LockWaitMilliseconds = 0;
    hook.answerQuestionsOnly(true);
    // The trailing slash matters, because Path appends the file name directly.
    rest.restTimeFolder = dir.path().toStdString() + "/";
    settings.server = true;
    settings.names = {"ゼウス", "アポロン", "アテナ"};
    // The date is fixed because arrival dates and the day count in the homecoming news are
    // compared literally.
    settings.today = QDate(2024, 6, 12);
    settings.home.news.now = QDateTime(QDate(2024, 6, 12), QTime(9, 0));
    // An unexpected extra draw fails the test, and so does a scripted value outside the range
    // asked for. A queued 9999 therefore also proves that the round asked for a range of at least
    // 10000.
    settings.random = [this](int n) {
      if (draws.empty()) {
        ADD_FAILURE() << "no draw left for Random(" << n << ")";
        return 0;
      }
      const int d = draws.front();
      draws.pop_front();
      EXPECT_LT(d, n) << "a scripted draw beyond Random(" << n << ")";
      return d;
    };
  }
  void TearDown() override {
    DataStore().LockWaitMilliseconds = 60000;
    // Every test must leave no file locked, including those where a write fails.
    EXPECT_EQ(LockedFileStackCount(), 0);
  }

  std::string Path(const std::string& file) const { return rest.restTimeFolder + file; }
  void Put(const std::string& file, const std::vector<std::string>& lines) {
    ASSERT_TRUE(WriteCryptFile(Path(file), JoinRestTimeLines(lines)));
  }
  // Reads from disk on each call, so the checks see what a round stored and not what it holds in
  // memory.
  std::vector<std::string> Get(const std::string& file) {
    return SplitRestTimeLines(ReadCryptFile(Path(file)));
  }
  bool Exists(const std::string& file) { return std::filesystem::exists(Path(file)); }

  // Builds a line with sixteen equal counters first, the points as the seventeenth field and the
  // name last.
  static std::string ItemLine(const std::string& name, std::int64_t points) {
    std::string l;
    for (int k = 0; k < 16; ++k) l += "0000000001,";
    return l + TenDigits(points) + ",0,10,********************,**,**,****-****," + name;
  }
  std::string TripLine(const std::string& name, const TripRecord& r) {
    return MakeTreasureLine(r, rest, name, MakeFlagHex(0));
  }
  // A trip standing at `place` with `code`, started on 2024/04/01.
  static TripRecord At(int place, std::uint16_t code) {
    TripRecord r;
    // Places already left hold the number of the next place, the code for leaving without
    // treasure. At(3, 911) gives codes 1, 2, 3 and then 911 at index 3.
    for (int i = 0; i < place; ++i) {
      r.PlaceCodes[i] = static_cast<std::uint16_t>(i + 1);
      r.PlaceDates[i] = "2024/04/01";
    }
    r.PlaceIndex = place;
    r.PlaceCodes[place] = code;
    r.PlaceDates[place] = "2024/05/01";
    // Home has no arrival date, so the first dated place is index 1.
    r.PlaceDates[0].clear();
    return r;
  }
  // The computer player's record in the trip file (none: no line).
  std::optional<TripRecord> Record(const std::string& name) {
    // The first line that belongs to the name wins. An empty result is how the tests see that a
    // trip has ended.
    for (const std::string& line : Get(kTripFileName)) {
      const std::vector<std::string> f = SplitCommaText(line);
      if (!IsTripLineOf(f, name, false)) continue;
      TripRecord r;
      ReadTreasureRecord(&f, false, r, settings.today);
      return r;
    }
    return std::nullopt;
  }

  QTemporaryDir dir;
  RestTimeState rest;
  ComTripSettings settings;
  std::deque<int> draws;
  MessageTestHook hook;
};

TEST_F(ComTrip, TheArrivalEndsTheRoundAndANewTripGetsItsLine) {
  // Nobody has a trip line yet: each starts at home (930) and leaves as
  // soon as it can pay the fare.
  Put(kItemFileName, {ItemLine("ゼウス", 20000), ItemLine("アポロン", 20000), ItemLine("アテナ", 20000)});
  // The first draw names the player before the one that starts: 0 points at ゼウス, so アポロン is first,
  // while 2 in a list of three wraps round to ゼウス.
  draws = {0, 5};  // the round starts after ゼウス; アポロン's arrival prepares nothing
  const ComTripResult got = StepComTeamTrip(rest, settings);
  ASSERT_EQ(got.moves.size(), 1u);
  EXPECT_EQ(got.moves[0].name, "アポロン");
  EXPECT_TRUE(got.moves[0].arrived);
  EXPECT_TRUE(got.moves[0].newLine);
  EXPECT_EQ(got.writes, 1);
  ASSERT_EQ(Get(kTripFileName).size(), 1u);
  const auto r = Record("アポロン");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->PlaceIndex, 1);
  EXPECT_EQ(r->PlaceCodes[0], 1);
  EXPECT_EQ(r->PlaceCodes[1], PlaceCode::StoryFirst);
  EXPECT_EQ(r->PlaceDates[1], "2024/06/12");
  // One fare of 5000 is gone. アテナ could pay as well but keeps 20000, because the first arrival
  // ended the round.
  EXPECT_EQ(GetRestPoints(rest, "アポロン"), 15000);
  EXPECT_EQ(GetRestPoints(rest, "アテナ"), 20000);
  EXPECT_TRUE(draws.empty());
}

TEST_F(ComTrip, ExactDigPointsDigAndWaitWithNothing) {
  Put(kItemFileName, {ItemLine("ゼウス", 5000)});
  Put(kTripFileName, {TripLine("ゼウス", At(3, 911))});
  settings.names = {"ゼウス"};
  // The start; six tries' draws above every threshold: ten tries, more than
  // the chance allows, so nothing is found.
  draws = {0, 9999, 9999, 9999, 9999, 9999, 9999};
  const ComTripResult got = StepComTeamTrip(rest, settings);
  ASSERT_EQ(got.moves.size(), 1u);
  EXPECT_FALSE(got.moves[0].arrived);
  const auto r = Record("ゼウス");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->PlaceIndex, 3);
  EXPECT_EQ(r->PlaceCodes[3], PlaceCode::Done);
  EXPECT_EQ(r->Chances, 1);
  EXPECT_EQ(r->Treasures, 0);
  EXPECT_EQ(GetRestPoints(rest, "ゼウス"), 0);
  EXPECT_FALSE(Exists(kNewsFileName));

  // Without points for the fare it stays, and nothing is written.
  draws = {0};
  // The start is drawn even when nobody can move, so one value must be queued.
  const ComTripResult again = StepComTeamTrip(rest, settings);
  EXPECT_EQ(again.writes, 0);
  EXPECT_EQ(Record("ゼウス")->PlaceCodes[3], PlaceCode::Done);
}

TEST_F(ComTrip, EnoughForThreeTravelsMovesOnePlacePerCall) {
  Put(kItemFileName, {ItemLine("ゼウス", 15000)});
  Put(kTripFileName, {TripLine("ゼウス", At(4, 930))});
  settings.names = {"ゼウス"};
  settings.bonusPercent = 0;
  draws = {0, 5};
  StepComTeamTrip(rest, settings);
  EXPECT_EQ(Record("ゼウス")->PlaceIndex, 5);
  // Twice the story without a dig and without its bonus, then the fare.
  for (int place : {6, 7}) {
    // After the start, the middle two draws settle the story and the last one the arrival. Each
    // call pays one fare, taking the balance from 15000 to 10000, 5000 and 0.
    draws = {0, 1, 50, 5};
    StepComTeamTrip(rest, settings);
    const auto r = Record("ゼウス");
    EXPECT_EQ(r->PlaceIndex, place);
    EXPECT_EQ(r->PlaceCodes[place - 1], place);
  }
  EXPECT_EQ(GetRestPoints(rest, "ゼウス"), 0);
  EXPECT_TRUE(draws.empty());
}

TEST_F(ComTrip, FindsPayTheirBonusInSixtyFourBitsAndTheSuddenFindComesOnLeaving) {
  Put(kItemFileName, {ItemLine("ゼウス", 5000)});
  TripRecord start = At(9, 911);
  start.PreparedFind = 2;
  Put(kTripFileName, {TripLine("ゼウス", start)});
  settings.names = {"ゼウス"};
  settings.bonusPoints = 400000000;
  // A fare of 1 keeps the travel cost visible as the last digit of the total below.
  settings.travelPoints = 1;
  // Start; the first try's draw hits (1 try); class draw 50 with one try: 3
  // treasures; a rare find (0) doubled (Random(6) 1). Leaving: the prepared
  // two, not rare (99); the arrival prepares nothing.
  draws = {0, 5, 50, 0, 1, 99, 5};
  const ComTripResult got = StepComTeamTrip(rest, settings);
  ASSERT_EQ(got.moves.size(), 1u);
  // 3 × 400,000,000 × 2 + 2 × 400,000,000 = 3.2 billion, beyond 32 bits.
  EXPECT_EQ(got.moves[0].points, 5000 - 5000 + 3200000000LL - 1);
  // The move reports its full 3,199,999,999 points, but the balance reads back as 1,000,000,000.
  // The ten-digit field could hold the larger number, so this is a separate ceiling.
  EXPECT_EQ(GetRestPoints(rest, "ゼウス"), 1000000000);
  const auto r = Record("ゼウス");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Treasures, 5);
  EXPECT_EQ(r->RareTreasures, 3);
  EXPECT_EQ(r->SuddenTreasures, 2);
  EXPECT_EQ(r->SuddenFinds, 1);
  EXPECT_EQ(r->MinTries, 1);
  EXPECT_EQ(r->PlaceCodes[9], 510);  // 923 + 2 left with five treasures for place 10
  EXPECT_EQ(r->PlaceIndex, 10);
  EXPECT_EQ(r->PreparedFind, 0);
  const std::string news = ReadRawFile(Path(kNewsFileName));
  // News texts count places from 1, so index 9 is the 10th. The total is still 3 here because the
  // dig is announced before the sudden find adds its two.
  EXPECT_NE(news.find("ゼウスさん(一般)が，10番目の旅行地で，3個の宝物を発見，合計3個に"), std::string::npos);
  EXPECT_NE(news.find("10番目の旅行地で，3個のレア宝物を発見，レア合計3個に"), std::string::npos);
  EXPECT_NE(news.find("10番目の旅行地で，いきなり2個を発見，合計5個に"), std::string::npos);
  EXPECT_NE(ReadRawFile(Path(kNewsTalkFileName)).find("レア宝物を3個発見！"), std::string::npos);
}

// One homecoming: the treasures brought back, and whether they earn a history line and news.
// Twelve do, nine do not, yet the trip and item lines go in both cases.
struct HomeCase {
  int treasures;
  bool history;
};

class ComTripHome : public ComTrip, public ::testing::WithParamInterface<HomeCase> {};

TEST_P(ComTripHome, TheLastPlaceEndsTheTrip) {
  Put(kItemFileName, {ItemLine("ゼウス", 9000), ItemLine("アポロン", 9000)});
  TripRecord last = At(61, 930);
  last.Treasures = GetParam().treasures;
  last.Successes = 4;
  last.Chances = 8;
  Put(kTripFileName, {TripLine("ゼウス", last), TripLine("アポロン", At(2, 930))});
  // Going home takes no arrival draw; a second Random call would fail on the empty queue.
  draws = {2};  // ゼウス first; its return ends the round
  const ComTripResult got = StepComTeamTrip(rest, settings);
  ASSERT_EQ(got.moves.size(), 1u);
  EXPECT_TRUE(got.moves[0].home);
  EXPECT_EQ(got.moves[0].place, 62);
  EXPECT_FALSE(Record("ゼウス"));
  EXPECT_TRUE(Record("アポロン"));
  EXPECT_EQ(GetRestPoints(rest, "ゼウス"), -1);  // the item line went home too
  EXPECT_EQ(GetRestPoints(rest, "アポロン"), 9000);
  EXPECT_EQ(Exists(kTripHistoryFileName), GetParam().history);
  EXPECT_EQ(Exists(kNewsFileName), GetParam().history);
  if (!GetParam().history) return;
  const std::vector<std::string> h = Get(kTripHistoryFileName);
  ASSERT_EQ(h.size(), 1u);
  const std::vector<std::string> f = SplitCommaText(h[0]);
  EXPECT_EQ(f[kTripPlaceField], "0062");
  EXPECT_EQ(f[kTripNameField], "ゼウス");
  EXPECT_EQ(f[kTripDatesField], "2024/06/12");
  EXPECT_NE(
      ReadRawFile(Path(kNewsFileName)).find("ゼウスさん(一般)が，72日ぶりに帰国　（宝物12個，成功率50.0％）"),
      std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Treasures, ComTripHome, ::testing::Values(HomeCase{12, true}, HomeCase{9, false}));

TEST_F(ComTrip, AFullHistoryLosesItsLowestLine) {
  // With room for two lines, the new 12 pushes out ヘラ with 11 and leaves ヘルメス with 15.
  settings.home.historyCount = 2;
  TripRecord eleven = At(5, 930), fifteen = At(5, 930);
  eleven.Treasures = 11;
  fifteen.Treasures = 15;
  Put(kTripHistoryFileName, {TripLine("ヘラ", eleven), TripLine("ヘルメス", fifteen)});
  Put(kItemFileName, {ItemLine("ゼウス", 9000)});
  TripRecord last = At(61, 930);
  last.Treasures = 12;
  Put(kTripFileName, {TripLine("ゼウス", last)});
  settings.names = {"ゼウス"};
  draws = {0};
  StepComTeamTrip(rest, settings);
  const std::vector<std::string> h = Get(kTripHistoryFileName);
  ASSERT_EQ(h.size(), 2u);
  EXPECT_EQ(SplitCommaText(h[0])[kTripNameField], "ゼウス");
  EXPECT_EQ(SplitCommaText(h[1])[kTripNameField], "ヘルメス");
}

TEST_F(ComTrip, OnlyTheServerMovesThemAndAFailedReturnKeepsTheTrip) {
  Put(kItemFileName, {ItemLine("ゼウス", 20000)});
  settings.names = {"ゼウス"};
  settings.server = false;
  // No draws are queued yet, so this also shows that a refused round returns before asking for a
  // random number.
  EXPECT_FALSE(StepComTeamTrip(rest, settings).ran);
  settings.server = true;
  settings.treasureHuntOn = false;
  EXPECT_FALSE(StepComTeamTrip(rest, settings).ran);
  EXPECT_FALSE(Exists(kTripFileName));
  EXPECT_EQ(GetRestPoints(rest, "ゼウス"), 20000);

  // The history cannot be written (a folder in its place): the trip line
  // stays for the next round.
  settings.treasureHuntOn = true;
  TripRecord last = At(61, 930);
  last.Treasures = 12;
  Put(kTripFileName, {TripLine("ゼウス", last)});
  ASSERT_TRUE(std::filesystem::create_directory(Path(kTripHistoryFileName)));
  draws = {0};
  const ComTripResult got = StepComTeamTrip(rest, settings);
  ASSERT_EQ(got.moves.size(), 1u);
  // The move is still listed although the return failed, so callers must look at returned.done
  // before treating the trip as over.
  EXPECT_FALSE(got.moves[0].returned.done);
  ASSERT_TRUE(Record("ゼウス"));
  EXPECT_EQ(Record("ゼウス")->PlaceIndex, 61);
}

}  // namespace
}  // namespace pm
