/*
 * Builds the fixed-width texts of the treasure and item records, sends them to the contest, and
 * brings a trip in line with the contest's answer. A treasure record is first stored by
 * QueueTreasureRecord and goes out when SendTreasureRecord finds its division active. An item
 * record is sent directly, but only if its totals differ from the text remembered through the
 * host. SyncTripWithContest works on the given trip alone and reports how much it changed.
 */
#include "contest/records/RewardRecords.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <vector>

#include "contest/ContestClient.h"
#include "foundation/text/Fields.h"

namespace pm {
namespace {

// Unlike a plain digit check this lets negative numbers through, so callers have to test the range
// themselves.
std::optional<long long> Number(const std::string& s) {
  if (s.empty()) return std::nullopt;
  long long v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

std::string TreasureRecordText(int treasures, int tries, int sudden, int rare, int event, int place) {
  char buf[64];
  // The values 3, 12, 1, 0, 0, 7 give "031210007". The widths are minimums, so positions hold only
  // while each value fits its field.
  std::snprintf(buf, sizeof buf, "%.2d%.2d%.1d%.1d%.1d%.2d", treasures, tries, sudden, rare, event, place);
  return buf;
}

std::string ItemRecordText(const ItemTotals& t, long long sum) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%.4lld%.4lld%.4lld%.4lld%.4lld%.4lld%.4lld%.4lld%.12lld", t[0], t[1], t[2],
                t[3], t[4], t[5], t[6], t[7], sum);
  return buf;
}

std::string ItemTotalsText(const ItemTotals& t) {
  std::string text;
  for (std::size_t i = 0; i < t.size(); ++i) text += (i ? " " : "") + std::to_string(t[i]);
  return text;
}

// Totals 0 to 7 come from fruits 8 to 15; fruit 16 is left out.
ItemTotals ItemRecordTotals(const std::array<FruitData, 17>& fruits) {
  ItemTotals t{};
  t[0] = fruits[8].Total;
  t[1] = fruits[9].Total;
  for (std::size_t k = 0; k < 6; ++k) t[2 + k] = fruits[10 + k].Total;
  return t;
}

long long ItemRecordSum(const std::array<FruitData, 17>& fruits) {
  long long sum = 0;
  // Covers fruits 0 to 9, so fruits 8 and 9 count here as well as in the totals.
  for (std::size_t k = 0; k < 10; ++k) sum += fruits[k].Total;
  return sum;
}

TripSync SyncTripWithContest(TripRecord& trip, const std::string& data, const QDate& today) {
  if (data.empty()) return TripSync::Unchanged;
  std::vector<std::string> all = SplitFields('\t', data);
  // The first field is not part of the trip.
  std::vector<std::string> f(all.begin() + (all.empty() ? 0 : 1), all.end());
  auto field = [&f](std::size_t i) { return i < f.size() ? f[i] : std::string(); };
  const long long place = Number(field(11)).value_or(0);
  // The place is checked before the trip is touched, because it later serves as an array index. A
  // missing or unreadable place counts as 0.
  if (place < 0 || place >= kTripPlaces) return TripSync::Unchanged;
  std::int32_t* counters[] = {&trip.Treasures,     &trip.Successes,       &trip.Chances,
                              &trip.TotalTries,    &trip.MinTries,        &trip.MinTriesCount,
                              &trip.RareTreasures, &trip.SuddenTreasures, &trip.SuddenFinds};
  // Runs parallel to counters: entry k names the answer field for counter k, and fields 1 and 5
  // are skipped.
  const std::size_t fields[] = {0, 2, 3, 4, 6, 7, 8, 9, 10};
  for (std::size_t k = 0; k < 9; ++k) {
    const bool minTries = counters[k] == &trip.MinTries;
    // At place 0 the answer's counters are ignored and reset; the minimum of tries starts at 99 so
    // that a real count can be lower.
    if (place == 0) {
      *counters[k] = minTries ? 99 : 0;
    } else {
      const auto v = Number(field(fields[k]));
      *counters[k] = static_cast<std::int32_t>(v.value_or(minTries ? 99 : 0));
    }
  }
  // A dated first place or an unchanged position keeps the route as it is; the counters above have
  // already been taken over.
  if (!trip.PlaceDates[0].empty() || trip.PlaceIndex == place) return TripSync::CountersOnly;
  for (int i = 0; i <= trip.PlaceIndex && i < kTripPlaces; ++i) {
    trip.PlaceCodes[i] = PlaceCode::NotVisited;
    trip.PlaceDates[i].clear();
  }
  const std::string yesterday = today.addDays(-1).toString(QStringLiteral("yyyy/MM/dd")).toStdString();
  // For place 3 the codes of places 1 to 3 become 2, 3 and 4, all dated yesterday; the last
  // possible place wraps round to code 0.
  for (int i = 1; i <= place; ++i) {
    trip.PlaceCodes[i] = static_cast<std::uint16_t>((i + 1) % kTripPlaces);
    trip.PlaceDates[i] = yesterday;
  }
  trip.PlaceCodes[0] = 1;
  trip.PlaceDates[0].clear();
  trip.PlaceIndex = static_cast<std::int32_t>(place);
  // Must follow the loop and the reset of place 0, since it overwrites the code set there for the
  // current place.
  trip.PlaceCodes[place] = PlaceCode::Done;
  if (place != 0) trip.PlaceDates[place] = today.toString(QStringLiteral("yyyy/MM/dd")).toStdString();
  return TripSync::Moved;
}

bool ContestRewardRecords::DivisionActive(bool treasure) const {
  NationalContest* contest = host_.contest ? host_.contest() : nullptr;
  if (!contest) return false;
  const ContestHost& h = contest->Host();
  if (h.contestState() != 0 || h.playerFlag() != 0) return false;
  return treasure ? h.settings().ContestTreasure : h.settings().ContestItems;
}

void ContestRewardRecords::QueueTreasureRecord(int treasures, int tries, int sudden, int rare, int event,
                                               int place) {
  treasures_ = treasures;
  tries_ = tries;
  sudden_ = sudden;
  rare_ = rare;
  event_ = event;
  place_ = place;
  // There is room for one record only, so a newer one replaces the values of the one before.
  pending_ = true;
}

std::string ContestRewardRecords::PendingTreasureText() const {
  return TreasureRecordText(treasures_, tries_, sudden_, rare_, event_, place_);
}

void ContestRewardRecords::SendTreasureRecord() {
  if (!pending_ || !DivisionActive(true)) return;
  host_.contest()->SendContestRecord(5, PendingTreasureText());
}

bool ContestRewardRecords::ItemCountsChanged(const ItemTotals& totals) {
  const std::string text = ItemTotalsText(totals);
  if (host_.lastItemTotals && host_.lastItemTotals() == text) return false;
  // Asking also remembers the new totals, so a second call with the same totals returns false.
  if (host_.setLastItemTotals) host_.setLastItemTotals(text);
  return true;
}

bool ContestRewardRecords::SendItemRecord(const ItemTotals& totals, long long sum) {
  if (!DivisionActive(false)) return false;
  bool any = sum > 999999999;
  for (long long t : totals) any = any || t != 0;
  // The change test comes last because it stores the totals; run earlier, it would mark a record
  // as known that is then not sent.
  if (!any || !ItemCountsChanged(totals)) return false;
  host_.contest()->SendContestRecord(1, ItemRecordText(totals, sum));
  return true;
}

}  // namespace pm
