/*
 * Converts one trip between its record in memory and the list of text fields that stands for it in
 * the trip files, and derives the days and rates shown from it. Reading starts from a new trip and
 * overwrites it field by field, so an unreadable field costs that value and not the whole line.
 * With repair, the place index is taken as the truth and the codes and dates around it are made to
 * agree. Writing pushes the fields strictly in order, because the reader finds them by position.
 */
#include "trip/TripRecord.h"

#include <algorithm>
#include <limits>

#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"
#include "trip/TripNumbers.h"

namespace pm {

namespace {

// A field past the end of a short line, or one that is not a number, counts as 0, so a cut line
// can still be read.
std::int32_t IntField(const std::vector<std::string>& f, int n) {
  if (n >= static_cast<int>(f.size())) return 0;
  return ParseTripInt(f[n]).value_or(0);
}

// Codes are kept in 16 bits, so the range is tested before the cast: 65536 would otherwise become
// 0. Whatever does not fit, or is missing, reads as 999.
std::uint16_t CodeField(const std::vector<std::string>& f, int n) {
  if (n >= static_cast<int>(f.size())) return PlaceCode::NotVisited;
  const auto v = ParseTripInt(f[n]);
  if (!v || *v < 0 || *v > 0xFFFF) return PlaceCode::NotVisited;
  return static_cast<std::uint16_t>(*v);
}

// Reads one to four hex digits: "1A" gives 1 × 16 + 10 = 26. An empty or longer text, or one with
// another character, gives 0 and so a clear bit 0.
int HexFlag(const std::string& flag) {
  if (flag.empty() || flag.size() > 4) return 0;
  int v = 0;
  for (char c : flag) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else
      return 0;
    v = v * 16 + d;
  }
  return v;
}

std::string Four(std::int64_t v) { return ZeroPadded(v, 4); }

}  // namespace

TripRecord::TripRecord() {
  // The array starts with zeros, and 0 is not the code for a place not visited, so it is filled
  // before home gets its own code.
  PlaceCodes.fill(PlaceCode::NotVisited);
  PlaceCodes[0] = PlaceCode::Done;
}

TripRecord TripRecord::NewTrip() { return TripRecord(); }

// A field added to the record must be added here too, or two records that differ in it compare
// equal.
bool operator==(const TripRecord& a, const TripRecord& b) {
  return a.PlaceIndex == b.PlaceIndex && a.Treasures == b.Treasures && a.Successes == b.Successes &&
         a.Chances == b.Chances && a.TotalTries == b.TotalTries && a.MinTries == b.MinTries &&
         a.MinTriesCount == b.MinTriesCount && a.RareTreasures == b.RareTreasures &&
         a.SuddenTreasures == b.SuddenTreasures && a.SuddenFinds == b.SuddenFinds &&
         a.MeasureUses == b.MeasureUses && a.Radars == b.Radars && a.Measurements == b.Measurements &&
         a.PreparedFind == b.PreparedFind && a.SuddenFindNow == b.SuddenFindNow &&
         a.PlaceCodes == b.PlaceCodes && a.PlaceDates == b.PlaceDates;
}

void ReadTreasureRecord(const std::vector<std::string>* fields, bool repair, TripRecord& r,
                        const QDate& today) {
  // The reset comes before the null check, so nothing of the caller's old record survives a call
  // without fields.
  r = TripRecord::NewTrip();
  if (!fields) return;
  const std::vector<std::string>& f = *fields;
  r.PlaceIndex = IntField(f, kTripPlaceField);
  // An index outside the map would address no place: the line is read as
  // standing at home.
  if (r.PlaceIndex < 0 || r.PlaceIndex >= kTripPlaces) r.PlaceIndex = 0;
  r.Treasures = IntField(f, 0);
  r.Successes = IntField(f, 2);
  r.Chances = IntField(f, 3);
  r.TotalTries = IntField(f, 30);
  // 99 − field 6, when that fits; an unreadable field counts as 0.
  const std::int64_t minTries = 99 - static_cast<std::int64_t>(IntField(f, 6));
  // The file holds the difference: "0096" gives 99 − 96 = 3. A result that does not fit 32 bits
  // falls back to 99, the value of a new trip.
  r.MinTries = minTries >= INT32_MIN && minTries <= INT32_MAX ? static_cast<std::int32_t>(minTries) : 99;
  r.MinTriesCount = IntField(f, 7);
  r.RareTreasures = IntField(f, 8);
  r.SuddenTreasures = IntField(f, 9);
  r.SuddenFinds = IntField(f, 10);
  for (int k = 0; k < 4; ++k) r.MeasureUses[k] = IntField(f, 11 + k);
  r.Radars = IntField(f, 33);
  for (int k = 0; k < 4; ++k) r.Measurements[k] = IntField(f, 34 + k);
  r.PreparedFind = IntField(f, 31);
  r.SuddenFindNow = IntField(f, 32);
  for (int i = 0; i < kTripPlaces; ++i) {
    r.PlaceCodes[i] = CodeField(f, kTripCodesField + i);
    const int n = kTripDatesField + i;
    r.PlaceDates[i] = n < static_cast<int>(f.size()) ? CutToSjisBytes(f[n], 10) : std::string();
  }
  if (!repair) return;

  // Counted before the loops below change the codes: a miss standing beyond the current place
  // still counts, although its code is then cleared.
  int misses = 0;
  for (std::uint16_t c : r.PlaceCodes)
    if (c / 100 == 8 || c == PlaceCode::Digging) ++misses;
  const std::string todayText = FormatTripDate(today);
  // Places before the current one must hold a finished code below 900. With i = 4, 923 becomes 3 ×
  // 100 + 5 = 305, 928 becomes 805, and other codes from 900 up become 5. A place changed here
  // gets today as its date.
  for (int i = 0; i < r.PlaceIndex; ++i) {
    std::uint16_t& c = r.PlaceCodes[i];
    if (c < 900) continue;
    if (c >= 921 && c <= 928)
      c = static_cast<std::uint16_t>((c % 10) * 100 + i + 1);
    else
      c = static_cast<std::uint16_t>(i + 1);
    r.PlaceDates[i] = todayText;
  }
  for (int i = r.PlaceIndex + 1; i < kTripPlaces; ++i) {
    if (r.PlaceCodes[i] == PlaceCode::NotVisited) continue;
    r.PlaceCodes[i] = PlaceCode::NotVisited;
    r.PlaceDates[i].clear();
  }
  std::uint16_t& here = r.PlaceCodes[r.PlaceIndex];
  // The current place must be one the player can continue from, so a finished code goes back to
  // 930 while the next place is unvisited. The modulo makes home the place after the last: (61 +
  // 1) % 62 = 0.
  if (here == PlaceCode::NotVisited)
    here = PlaceCode::Reached;
  else if (here < 900 && r.PlaceCodes[(r.PlaceIndex + 1) % kTripPlaces] == PlaceCode::NotVisited)
    here = PlaceCode::Done;
  // Any 32-bit values may stand in the file: the sums are made wide and the
  // result kept within the field's range.
  const std::int64_t successes = r.Successes;
  // Each chance ended in a success or a miss, so 12 successes and 3 misses give 15 chances,
  // whatever the line said.
  if (successes != static_cast<std::int64_t>(r.Chances) - misses)
    r.Chances = static_cast<std::int32_t>(std::clamp<std::int64_t>(successes + misses,
                                                                   std::numeric_limits<std::int32_t>::min(),
                                                                   std::numeric_limits<std::int32_t>::max()));
}

std::int64_t TripDays(const TripRecord& r) {
  const auto from = ParseTripDate(r.PlaceDates[1]);
  const auto to = ParseTripDate(r.PlaceDates[0]);
  if (!from || !to) return 0;
  return to->toJulianDay() - from->toJulianDay();
}

std::string TripSuccessRate(const TripRecord& r) {
  // Avoids a division by zero; below, the product is made in 64 bits, as 100 times a large count
  // would overflow 32.
  if (r.Chances == 0) return "0.0";
  return FormatRate(static_cast<std::int64_t>(r.Successes) * 100, r.Chances);
}

void MakeTreasureRecord(const TripRecord& r, const RestTimeState& rest,
                        const std::optional<std::string>& computerName, std::vector<std::string>& list,
                        const std::string& flag) {
  // Used only as a divisor and in the average of field 5, so that a trip without success divides
  // by 1; field 2 still gets the real count.
  const std::int64_t successes = r.Successes == 0 ? 1 : r.Successes;
  list.push_back(Four(r.Treasures));
  list.push_back(FormatQuotient(r.Successes, r.Chances == 0 ? 1 : r.Chances, 5));
  list.push_back(Four(r.Successes));
  list.push_back(Four(r.Chances));
  list.push_back(FormatQuotient(static_cast<std::int64_t>(r.Treasures) - r.SuddenTreasures, successes, 5));
  // Field 5 is 9 minus the average tries per success: 4 successes in 10 tries give (36 − 10) / 4 =
  // 6.5, so fewer tries give a higher value.
  if (r.TotalTries == 0)
    list.push_back(FormatQuotient(0, 1, 5));
  else
    list.push_back(FormatQuotient(9 * successes - r.TotalTries, successes, 5));
  list.push_back(Four(99 - static_cast<std::int64_t>(r.MinTries)));
  list.push_back(Four(r.MinTriesCount));
  list.push_back(Four(r.RareTreasures));
  list.push_back(Four(r.SuddenTreasures));
  list.push_back(Four(r.SuddenFinds));
  for (int k = 0; k < 4; ++k) list.push_back(Four(r.MeasureUses[k]));
  for (int k = 0; k < 3; ++k) list.emplace_back();

  // Fields 18-22: the trip's days and dates. The end is the date of home
  // once the trip came back, else the date of the current place.
  const auto start = ParseTripDate(r.PlaceDates[1]);
  if (r.PlaceDates[1].empty()) {
    list.insert(list.end(), {"999999", "000000", "000000", "---出発前-", "---出発前-"});
  } else {
    const std::string& endText = !r.PlaceDates[0].empty() ? r.PlaceDates[0] : r.PlaceDates[r.PlaceIndex];
    const auto end = ParseTripDate(endText);
    const std::int64_t days = start && end ? end->toJulianDay() - start->toJulianDay() : 0;
    // Counted down from 999999, so a shorter trip has the larger number: 30 days give 999969. An
    // unreadable date makes the days 0.
    list.push_back(ZeroPadded(999999 - days, 6));
    list.push_back(ZeroPadded(end ? DayNumber(*end) : 0, 6));
    list.push_back(ZeroPadded(start ? DayNumber(*start) : 0, 6));
    // A date that cannot be parsed is written back as it stands, not lost.
    list.push_back(end ? FormatTripDate(*end) : endText);
    list.push_back(start ? FormatTripDate(*start) : r.PlaceDates[1]);
  }

  const std::size_t before = list.size();
  if (computerName)
    AddIdentityFields(rest, 0, flag, list, *computerName);
  else
    AddIdentityFields(rest, 1, flag, list, rest.playerName);
  // Without anybody to name the identity holds the flag only: keep the
  // layout of six fields so that the state fields stay at their places.
  while (list.size() < before + 6) list.emplace_back();

  list.push_back(Four(r.PlaceIndex));
  list.push_back(Four(r.TotalTries));
  list.push_back(std::to_string(r.PreparedFind));
  list.push_back(std::to_string(r.SuddenFindNow));
  list.push_back(Four(r.Radars));
  for (int k = 0; k < 4; ++k) list.push_back(Four(r.Measurements[k]));
  for (std::uint16_t c : r.PlaceCodes) list.push_back(std::to_string(c));
  for (const std::string& d : r.PlaceDates) list.push_back(d);
  if (r.PlaceDates[kTripPlaces - 1].empty()) list.emplace_back();
}

std::string MakeTreasureLine(const TripRecord& r, const RestTimeState& rest,
                             const std::optional<std::string>& computerName, const std::string& flag) {
  std::vector<std::string> list;
  MakeTreasureRecord(r, rest, computerName, list, flag);
  return MakeCommaText(list);
}

bool IsTripLineOf(const std::vector<std::string>& f, const std::string& name, bool registered) {
  // The name field lies behind the flag field, so this one test covers both accesses below.
  if (static_cast<int>(f.size()) <= kTripNameField) return false;
  return f[kTripNameField] == name && ((HexFlag(f[kTripFlagField]) & 1) != 0) == registered;
}

}  // namespace pm
