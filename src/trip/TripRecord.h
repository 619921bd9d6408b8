#pragma once
// One player's trip around the 62 places of the world map, and its line in
// the trip file "宝探し.txt" and the history file "宝探し_過去.txt".
//
// A line holds 162 comma fields: counters and derived values (0-22), the
// six identity fields (23-28), the state (29-37), the 62 place codes
// (38-99) and the 62 place dates (100-161). When field 161 is empty an
// extra empty field 162 follows, so that a reader dropping one trailing
// empty field still finds 162.
#include <QDate>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rewards/RestPoints.h"

namespace pm {

inline constexpr int kTripPlaces = 62;
inline constexpr const char* kTripFileName = "宝探し.txt";
inline constexpr const char* kTripHistoryFileName = "宝探し_過去.txt";
inline constexpr int kTripFlagField = 23;
inline constexpr int kTripNameField = 28;
inline constexpr int kTripPlaceField = 29;
inline constexpr int kTripCodesField = 38;
inline constexpr int kTripDatesField = 100;
inline constexpr int kTripLineFields = 162;

// The state of one place of a trip.
namespace PlaceCode {
inline constexpr std::uint16_t NotVisited = 999;
inline constexpr std::uint16_t Reached = 900;     // story not shown yet (also: home again)
inline constexpr std::uint16_t StoryFirst = 901;  // 901-906: story variant 1-6 on show
inline constexpr std::uint16_t DigOffered = 910;  // + variant: the story offered a dig
inline constexpr std::uint16_t Found = 920;       // + 1-7 treasures found here
inline constexpr std::uint16_t Digging = 928;     // a dig chance started, or ended empty
inline constexpr std::uint16_t Done = 930;        // done without a dig; home of a new trip
inline constexpr std::uint16_t BonusWon = 931;    // done with the story bonus won
}  // namespace PlaceCode

struct TripRecord {
  std::int32_t PlaceIndex = 0;
  std::int32_t Treasures = 0;
  std::int32_t Successes = 0;
  std::int32_t Chances = 0;
  std::int32_t TotalTries = 0;
  std::int32_t MinTries = 99;
  std::int32_t MinTriesCount = 0;
  std::int32_t RareTreasures = 0;
  std::int32_t SuddenTreasures = 0;
  std::int32_t SuddenFinds = 0;
  std::array<std::int32_t, 4> MeasureUses{};
  std::int32_t Radars = 0;
  std::array<std::int32_t, 4> Measurements{};
  std::int32_t PreparedFind = 0;
  std::int32_t SuddenFindNow = 0;
  std::array<std::uint16_t, kTripPlaces> PlaceCodes{};
  std::array<std::string, kTripPlaces>
      PlaceDates{};  // "yyyy/mm/dd", at most 10 characters; empty: not visited

  TripRecord();
  // A new trip: place 0 with code 930, every other place not visited.
  static TripRecord NewTrip();
  std::uint16_t CurrentCode() const { return PlaceCodes[PlaceIndex]; }
};

bool operator==(const TripRecord& a, const TripRecord& b);

// A marker moving from one place to the next.
struct MarkerWalk {
  std::int32_t FromPlace = 0;
  std::int32_t ToPlace = 0;
  std::int32_t SegmentX = 0;
  std::int32_t SegmentY = 0;
  std::int32_t MarkerX = 0;
  std::int32_t MarkerY = 0;
  std::int32_t Step = 0;
  std::int32_t Steps = 0;
  std::int32_t StepLength = 0;
  float Heading = 0;
  std::uint8_t Active = 0;
  std::string Names;  // shown with an arrival of other players
  std::string Days;
};

// One kind of extended measurement and the items one measurement costs.
struct RadarMeasureKind {
  std::string Name;
  std::array<int, 3> ItemKinds{};  // item kind − 1 (0-8)
  std::array<int, 3> Amounts{};
};

// Fills a record from a trip line's fields (none: a new trip). With repair
// the line is made consistent for the player who continues it today.
void ReadTreasureRecord(const std::vector<std::string>* fields, bool repair, TripRecord& record,
                        const QDate& today);

// The fields of a record's line, in order; the identity fields come from
// AddIdentityFields with `flag`: a computer player's (name given) or the
// current player's (name none).
void MakeTreasureRecord(const TripRecord& record, const RestTimeState& rest,
                        const std::optional<std::string>& computerName, std::vector<std::string>& list,
                        const std::string& flag);
// The same joined as one comma line.
std::string MakeTreasureLine(const TripRecord& record, const RestTimeState& rest,
                             const std::optional<std::string>& computerName, const std::string& flag);

// Whole days from the date of place 1 to the date of place 0; 0 when either
// cannot be read.
std::int64_t TripDays(const TripRecord& record);
// "##0.0" of Successes × 100 / Chances; "0.0" without a chance.
std::string TripSuccessRate(const TripRecord& record);

// True when a line's fields name a player: field 28 is the name and bit 0 of
// the flag (field 23) is set for a registered player, clear for a computer
// player.
bool IsTripLineOf(const std::vector<std::string>& fields, const std::string& name, bool registered);

}  // namespace pm
