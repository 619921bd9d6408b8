#include "trip/hunt/TreasureHunt.h"

#include <exception>

#include "foundation/platform/Messages.h"

namespace pm {

void TripContest::QueueTreasureRecord(int treasures, int tries, int place, int kind, int rare, int sudden) {
  calls.push_back("QueueTreasureRecord " + std::to_string(treasures) + " " + std::to_string(tries) + " " +
                  std::to_string(place) + " " + std::to_string(kind) + " " + std::to_string(rare) + " " +
                  std::to_string(sudden));
}

void TripContest::SendTreasureRecord() { calls.push_back("SendTreasureRecord"); }

TTreasureHunt::TTreasureHunt(TripHost host, std::shared_ptr<TripContest> contest)
    : host_(std::move(host)), contest_(std::move(contest)) {
  walk_.FromPlace = 0;
  walk_.ToPlace = 1;
}

void TTreasureHunt::SaveTreasureData() {
  if (!trip_.RecordLoaded() || !host_.rest) return;
  const RestTimeState& rest = host_.rest();
  try {
    pm::SaveTreasureData(trip_, rest);
  } catch (const std::exception&) {
    ShowFailure("次のデータを，保存できませんでした。\r\n\r\n\"" + TripFilePath(rest) + "\"");
  }
}

void TTreasureHunt::ResetPlayerState() {
  if (host_.rest) ResetTripForPlayer(trip_, host_.rest());
  walk_ = TWalk();
  walk_.FromPlace = 0;
  walk_.ToPlace = 1;
  mapState_ = 0;
}

void TTreasureHunt::LoadTripIfNeeded() {
  if (trip_.RecordLoaded() || !host_.rest) return;
  LoadTripRecord(trip_, host_.rest(), host_.today());
}

ReturnHomeResult TTreasureHunt::ReturnHome() {
  ReturnHomeSettings settings;
  if (host_.settings) {
    settings.historyCount = host_.settings().TreasureHistoryCount;
    settings.news.newsCount = host_.settings().NewsCount;
  }
  settings.resetTreasureRanking = host_.resetTreasureRanking;
  const ReturnHomeResult result = TreasureReturnHome(host_.rest(), std::nullopt, trip_.record, settings);
  trip_.snapshot.code = -1;
  return result;
}

void TTreasureHunt::LoadMap() { LoadMapData(map_, host_.mapFile ? host_.mapFile() : std::string()); }

}  // namespace pm
