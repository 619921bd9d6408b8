#pragma once
// The current player's trip as the main window keeps it, and the trip files
// on disk: loading the player's line, saving it when it changed, and the
// return home that ends a trip.
//
// Every write holds its file on the store's lock stack from the read to the
// write. A write of the current player's line is refused when the trip file
// became younger than the age remembered at the player change or the last
// own write (another copy put in its place, or removed while the line was
// loaded).
#include <QDate>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "rewards/News.h"
#include "rewards/RestPoints.h"
#include "trip/TripRecord.h"

namespace pm {

inline constexpr const char* kTripWhat = "宝探しデータを更新できません。";

// What was last written of the current player's record; code -1: no record
// is loaded, and the rest-time page must load one.
struct TripSaveSnapshot {
  std::int32_t place = 0;
  std::int32_t code = -1;
  std::int32_t radars = 0;
  std::array<std::int32_t, 4> measurements{};
  // A sudden find books its treasures without a new place code (the code is
  // completed at the next walk's start): the count itself tells the change.
  std::int32_t treasures = 0;
};

struct TripState {
  TripRecord record;
  TripSaveSnapshot snapshot;
  std::int64_t TripFileAge = -1;  // age of "宝探し.txt" for the age guard
  bool TripLineLoaded = false;    // the player's line was in the file at the load

  bool RecordLoaded() const { return snapshot.code != -1; }
};

inline std::string TripFilePath(const RestTimeState& rest) { return rest.restTimeFolder + kTripFileName; }
inline std::string TripHistoryPath(const RestTimeState& rest) {
  return rest.restTimeFolder + kTripHistoryFileName;
}

// The snapshot of the record as it is now.
TripSaveSnapshot SnapshotOf(const TripRecord& record);

// The trip's part of a player change: remembers the trip file's age,
// forgets the loaded line and marks the record as not loaded.
void ResetTripForPlayer(TripState& trip, const RestTimeState& rest);

// The rest-time page's load of a record that is not loaded: a new trip, or
// the player's line read with the repair (TripLineLoaded then set); the
// snapshot is taken from the result.
void LoadTripRecord(TripState& trip, const RestTimeState& rest, const QDate& today);

// Writes the current player's line when the place, its code, the radars,
// the measurements or the treasures found changed since the last write (or a
// sudden find runs).
// True when the file was written.
bool SaveTreasureData(TripState& trip, const RestTimeState& rest);

struct ReturnHomeSettings {
  int historyCount = 300;  // "宝探し表示数"
  NewsSettings news;
  // Resets the treasure ranking to its first sort key and redraws it.
  std::function<void()> resetTreasureRanking;
};

struct ReturnHomeResult {
  bool done = false;          // the trip line and the item line are gone
  bool historyAdded = false;  // the trip entered the history file
  std::string news;           // the news text added (empty when none)
};

// Ends a trip at home: the player's line leaves the item file and, with 10
// treasures or more, the trip enters the history and the news. For the
// current player (no name) the trip line is removed as well, and only once
// the item and history files were written, so that a failed access leaves
// the trip for the next try. A computer player's trip line is removed by
// the caller.
ReturnHomeResult TreasureReturnHome(const RestTimeState& rest, const std::optional<std::string>& computerName,
                                    const TripRecord& record, const ReturnHomeSettings& settings);

// The news text of a trip that came home.
std::string ReturnHomeNewsText(const TripRecord& record);

}  // namespace pm
