/*
 * Checks the texts sent to the contest for a treasure trip and for item totals, and how the
 * contest's answer is written back into a trip record. The text and sync functions are called
 * directly. The sending tests go through Rewards, which joins a ContestRewardRecords to a
 * NationalContest on the fixture's host and collects the answers. A treasure record is first
 * queued and then sent, and the send runs on in the background, so a test waits for it before
 * reading the log or the answers.
 */
#include <gtest/gtest.h>

#include "ContestFixture.h"
#include "contest/records/RewardRecords.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Fields.h"

using namespace pm;
using pm::test::ContestFixture;
using pm::test::RunUntil;

namespace {

// Fixed, so that the expected dates hold: 2026/12/14 for the place reached and 2026/12/13 for
// those before it.
const QDate kToday(2026, 12, 14);

// A treasure answer's data part with place `place` in field 11.
std::string TripData(const std::string& place, const std::string& treasures = "5") {
  // Counted from zero with the leading tag included, the place is item 12, the index the tests
  // below pass to GetDelimitedItem.
  return "TRESURE\t" + treasures + "\t0\t3\t4\t20\t0\t7\t1\t2\t1\t1\t" + place;
}

// The treasure answers' data parts the contest hands on.
struct TreasureAnswers : ContestRecordServices {
  std::vector<std::string> data;
  void SyncTreasureWithContest(const std::string& d) override { data.push_back(d); }
};

// The callbacks capture this, so a Rewards must stay where it was made. The records are declared
// last and so destroyed before the contest they ask for.
struct Rewards {
  ContestFixture f;
  std::shared_ptr<TreasureAnswers> answers = std::make_shared<TreasureAnswers>();
  std::unique_ptr<NationalContest> contest;
  std::string lastTotals;
  std::unique_ptr<ContestRewardRecords> records;
  Rewards() {
    ContestHost host = f.Host();
    // Has to be set before the host is moved into the contest.
    host.records = answers;
    contest = std::make_unique<NationalContest>(std::move(host));
    ContestRewardRecords::Host h;
    h.contest = [this] { return contest.get(); };
    h.lastItemTotals = [this] { return lastTotals; };
    h.setLastItemTotals = [this](const std::string& t) { lastTotals = t; };
    records = std::make_unique<ContestRewardRecords>(h);
  }
  void WaitSent() {
    RunUntil([&] { return !contest->Sender().Exchange().Running(); });
  }
};

}  // namespace

TEST(RewardRecords, RecordTexts) {
  // Two digits each for 03 and 12, one each for 1, 0 and 1, then two for 07.
  EXPECT_EQ(TreasureRecordText(3, 12, 1, 0, 1, 7), "031210107");
  EXPECT_EQ(TreasureRecordText(0, 0, 0, 0, 1, 61), "000000161");
  // Eight groups of four digits, then the sum padded to twelve: 1234 becomes 000000001234.
  EXPECT_EQ(ItemRecordText({1, 2, 3, 4, 5, 6, 7, 8}, 1234), "00010002000300040005000600070008000000001234");
  // A total above 9999 widens its group and shifts the rest.
  EXPECT_EQ(ItemRecordText({12345, 0, 0, 0, 0, 0, 0, 0}, 12345),
            "12345" + std::string(28, '0') + "000000012345");
  EXPECT_EQ(ItemTotalsText({1, 0, 0, 0, 0, 0, 0, 12345}), "1 0 0 0 0 0 0 12345");
}

TEST(RewardRecords, TheContestsPlaceMovesTheTripForward) {
  TripRecord trip = TripRecord::NewTrip();
  trip.PlaceIndex = 5;
  for (int i = 1; i <= 5; ++i) {
    trip.PlaceCodes[i] = 925;
    trip.PlaceDates[i] = "2026/12/01";
  }
  // Starts empty, so the check below shows that the sync leaves place 0 undated.
  trip.PlaceDates[0].clear();
  ASSERT_EQ(SyncTripWithContest(trip, TripData("07"), kToday), TripSync::Moved);
  EXPECT_EQ(trip.PlaceIndex, 7);
  EXPECT_EQ(trip.PlaceCodes[0], 1);
  EXPECT_EQ(trip.PlaceDates[0], "");
  for (int i = 1; i < 7; ++i) {
    // Codes 925 of the places already visited are overwritten too: places 1 to 6 get 2 to 7.
    EXPECT_EQ(trip.PlaceCodes[i], (i + 1) % 62) << i;
    EXPECT_EQ(trip.PlaceDates[i], "2026/12/13") << i;
  }
  EXPECT_EQ(trip.PlaceCodes[7], PlaceCode::Done);
  EXPECT_EQ(trip.PlaceDates[7], "2026/12/14");
  EXPECT_EQ(trip.PlaceCodes[8], PlaceCode::NotVisited);
  EXPECT_EQ(trip.Treasures, 5);
  EXPECT_EQ(trip.Chances, 4);
  EXPECT_EQ(trip.TotalTries, 20);
  EXPECT_EQ(trip.MinTries, 7);
  EXPECT_EQ(trip.SuddenFinds, 1);
}

TEST(RewardRecords, PlaceZeroClearsTheCountersAndABadPlaceChangesNothing) {
  TripRecord home = TripRecord::NewTrip();
  home.PlaceDates[0].clear();
  home.Treasures = 9;
  home.MinTries = 4;
  // The answer still carries 5 treasures and 7 tries, but at place 0 these are not copied: the
  // counters return to 0 and 99.
  EXPECT_EQ(SyncTripWithContest(home, TripData("00"), kToday), TripSync::CountersOnly);
  EXPECT_EQ(home.Treasures, 0);
  EXPECT_EQ(home.MinTries, 99);
  EXPECT_EQ(home.PlaceIndex, 0);

  TripRecord trip = TripRecord::NewTrip();
  const TripRecord before = trip;
  for (const std::string& place : {"62", "-1", "999"})
    EXPECT_EQ(SyncTripWithContest(trip, TripData(place), kToday), TripSync::Unchanged) << place;
  EXPECT_EQ(SyncTripWithContest(trip, "", kToday), TripSync::Unchanged);
  EXPECT_TRUE(trip == before);
}

TEST(RewardRecords, TheTreasureEventGoesWhenTheDivisionIsOnAndTheContestKeepsTheFurthestPlace) {
  Rewards r;
  r.records->SendTreasureRecord();  // nothing pending
  r.records->QueueTreasureRecord(0, 0, 0, 0, 1, 7);
  r.f.settings.ContestTreasure = false;
  r.records->SendTreasureRecord();
  EXPECT_TRUE(r.f.Log().empty());
  // With the division off the record is kept, so the next send after switching it on delivers it.
  EXPECT_TRUE(r.records->TreasurePending());
  r.f.settings.ContestTreasure = true;
  r.records->SendTreasureRecord();
  r.WaitSent();
  r.records->QueueTreasureRecord(2, 5, 0, 1, 0, 5);
  r.records->SendTreasureRecord();
  r.WaitSent();
  const auto log = r.f.Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].path, "/room3/savetakoyakikiroku.php");
  EXPECT_EQ(log[0].Field("testkiroku"), "000000107");
  EXPECT_EQ(log[1].Field("testkiroku"), "020501005");
  // The contest answers the furthest place, 7, for the trip that went back to
  // 5, and the trip is brought forward to it.
  ASSERT_EQ(r.answers->data.size(), 2u);
  EXPECT_EQ(GetDelimitedItem("\t", r.answers->data[1], 12), "07");
  TripRecord trip = TripRecord::NewTrip();
  trip.PlaceDates[0].clear();
  trip.PlaceIndex = 5;
  EXPECT_EQ(SyncTripWithContest(trip, r.answers->data[1], kToday), TripSync::Moved);
  EXPECT_EQ(trip.PlaceIndex, 7);
  // A return home starts the contest's trip again.
  r.records->QueueTreasureRecord(0, 0, 0, 0, 1, 0);
  r.records->SendTreasureRecord();
  r.WaitSent();
  EXPECT_EQ(GetDelimitedItem("\t", r.answers->data.back(), 12), "00");
}

TEST(RewardRecords, ItemTotalsGoOnlyWhenChanged) {
  Rewards r;
  const ItemTotals totals = {3, 0, 1, 0, 0, 0, 0, 0};
  // All-zero totals are not sent, however large the sum beside them.
  EXPECT_FALSE(r.records->SendItemRecord({0, 0, 0, 0, 0, 0, 0, 0}, 999999999));
  EXPECT_TRUE(r.records->SendItemRecord(totals, 40));
  EXPECT_EQ(r.lastTotals, "3 0 1 0 0 0 0 0");
  // Unchanged totals, also after a restart that restored the operation state.
  EXPECT_FALSE(r.records->SendItemRecord(totals, 41));
  Rewards restarted;
  // The last totals are the one thing carried over to the new object.
  restarted.lastTotals = r.lastTotals;
  EXPECT_FALSE(restarted.records->SendItemRecord(totals, 41));
  const std::vector<std::string> queued = r.f.QueueLines("アイテム");
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_NE(queued[0].find("testkiroku=" + ItemRecordText(totals, 40)), std::string::npos);
  // The items division off: nothing goes and the totals stay unsent.
  r.f.settings.ContestItems = false;
  // The first total differs here, so the division alone stops the send.
  EXPECT_FALSE(r.records->SendItemRecord({4, 0, 1, 0, 0, 0, 0, 0}, 50));
  EXPECT_EQ(r.lastTotals, "3 0 1 0 0 0 0 0");
}
