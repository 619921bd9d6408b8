#pragma once
// How many players stand at each place of the map, who moved on since the
// last count, and the list of the players at one place.
//
// The count compares the trip file with the place list of the previous
// count, a plain file of this PC ("宝探し.txt" in a private folder of the
// user and this installation, see PlaceListPath), to find the players that
// left a place; the highest place that changed starts the arrival walk of
// the other players' marker.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "trip/MapWalk.h"
#include "trip/TripRecord.h"

namespace pm {

struct PlayersPerPlace {
  std::array<int, kTripPlaces> counts{};
  // The age of the trip file at the last count (the count's own; the
  // ranking of the trips in progress keeps another). -2: never counted.
  std::int64_t rememberedAge = -2;
  std::string placeListPath;  // empty: no place list is kept
};

// The place list of this user and this installation: the user's state
// folder, a folder named after a hash of the program folder (mode 0700),
// "宝探し.txt". Empty when the folder cannot be made private.
std::string PlaceListPath(const std::string& programFolder);

// Counts the trips in progress of the trip file per place (place 0 always
// 0) and writes the new place list. With animate, and the arrival walk not
// active, the highest place i whose count fell (or whose next place's count
// rose) starts the arrival walk i → i + 1 with the names and days of the
// players who left i, the current player (registered, `playerName`) never
// among them. False when nothing was counted (file missing or unchanged).
bool CountPlayersPerPlace(PlayersPerPlace& state, const std::string& tripFile, bool animate,
                          MarkerWalk& arrival, const PlacePoints& places, const std::string& playerName);

// The lines of the players at place n, the header first, the current
// player (from the record in memory) next when n is the player's place,
// the others most treasures first; and the window's caption.
struct PlaceListing {
  std::vector<std::string> lines;
  std::string caption;
};
PlaceListing ListPlayersAtPlace(const std::string& tripFile, int n, const TripRecord& record,
                                const std::string& playerName);

}  // namespace pm
