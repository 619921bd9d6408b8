#pragma once
// The contest's items and treasure-hunt divisions, fed from the rest-time
// rewards and the world trip: the last treasure event waits until it can be
// sent, the item totals go when they changed since the last send, and a
// treasure answer that shows the player elsewhere on the trip brings the
// local trip in line with the contest.
#include <QDate>
#include <array>
#include <functional>
#include <string>

#include "rewards/RestPoints.h"
#include "trip/TripRecord.h"

namespace pm {

class NationalContest;

// "%.2d%.2d%.1d%.1d%.1d%.2d": treasures, tries, sudden, rare, event, place
// (a value that outgrows its width widens the text).
std::string TreasureRecordText(int treasures, int tries, int sudden, int rare, int event, int place);

// The eight totals of the items record: item 9, the final item and the
// straights of 5 to 10.
using ItemTotals = std::array<long long, 8>;
// "%.4d" × 8 + "%.12d" of the sum of items 1 to 9 and the final item.
std::string ItemRecordText(const ItemTotals& totals, long long sum);
// "%d %d %d %d %d %d %d %d": the last sent totals as the operation state keeps them.
std::string ItemTotalsText(const ItemTotals& totals);
// The eight totals of the player's cumulative item counts (kinds 8 and 9,
// then the straights 10-15) and the sum of items 1 to 9 and the final item.
ItemTotals ItemRecordTotals(const std::array<FruitData, 17>& fruits);
long long ItemRecordSum(const std::array<FruitData, 17>& fruits);

// What a treasure answer did to the trip.
enum class TripSync {
  Unchanged,     // no trip data, a place outside the map, or nothing to do
  CountersOnly,  // counters taken, the player stays where the trip is
  Moved          // the trip now stands at the contest's place
};
// Steps 1-6 of bringing the trip in line with a treasure answer's data part
// (its first TAB field unused, the place in field 11). A place outside
// 0 … 61 leaves the trip as it is.
TripSync SyncTripWithContest(TripRecord& trip, const std::string& data, const QDate& today);

class ContestRewardRecords {
 public:
  struct Host {
    std::function<NationalContest*()> contest;
    // The last sent item totals of the player's operation state.
    std::function<std::string()> lastItemTotals;
    std::function<void(const std::string&)> setLastItemTotals;
  };
  explicit ContestRewardRecords(Host host) : host_(std::move(host)) {}

  // The pending treasure event; a later call replaces an unsent one.
  void QueueTreasureRecord(int treasures, int tries, int sudden, int rare, int event, int place);
  // Sends the pending event when the treasure division is active; it stays
  // pending until a contest reply has been handled (ClearPendingTreasure).
  void SendTreasureRecord();
  void ClearPendingTreasure() { pending_ = false; }
  bool TreasurePending() const { return pending_; }
  std::string PendingTreasureText() const;

  // True when the totals differ from the last sent ones (which then become
  // these).
  bool ItemCountsChanged(const ItemTotals& totals);
  // Queues the items record when the items division is active and the
  // totals are worth sending and changed; true when it was queued.
  bool SendItemRecord(const ItemTotals& totals, long long sum);

 private:
  bool DivisionActive(bool treasure) const;
  Host host_;
  bool pending_ = false;
  int treasures_ = 0, tries_ = 0, sudden_ = 0, rare_ = 0, event_ = 0, place_ = 0;
};

}  // namespace pm
