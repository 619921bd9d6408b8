#include "trip/hunt/TreasureHunt.h"

#include <exception>

#include "foundation/platform/Messages.h"
#include "trip/TFormMapPlayer.h"

namespace pm {

void TripContest::QueueTreasureRecord(int treasures, int tries, int place, int kind, int rare, int sudden) {
  calls.push_back("QueueTreasureRecord " + std::to_string(treasures) + " " + std::to_string(tries) + " " +
                  std::to_string(place) + " " + std::to_string(kind) + " " + std::to_string(rare) + " " +
                  std::to_string(sudden));
}

void TripContest::SendTreasureRecord() { calls.push_back("SendTreasureRecord"); }

TTreasureHunt::TTreasureHunt(TripHost host, std::shared_ptr<TripContest> contest)
    : host_(std::move(host)), contest_(std::move(contest)) {}

int TTreasureHunt::MapState() { return page_ ? static_cast<int>(page_->Timer().mapState) : 1; }

TMapPage* TTreasureHunt::CreateMapPage(QWidget* parent) {
  if (page_) return page_;
  MapPageHost h;
  h.trip = [this]() -> TripState& { return trip_; };
  h.rest = [this]() -> const RestTimeState& { return host_.rest(); };
  h.treasureHuntOn = [this] { return !host_.settings || host_.settings().TreasureHunt; };
  h.showTripStory = [this](int place) { return ShowTripStory(place); };
  h.timerHooks.today = host_.today;
  h.timerHooks.arrived = [this](int place) {
    // The contest's arrival event (kind 1).
    contest_->QueueTreasureRecord(0, 0, place, 1, 0, 0);
    contest_->SendTreasureRecord();
  };
  page_ = new TMapPage(parent, h);
  // The place list of this user and installation: the program folder is the
  // one above the rest-time folder.
  std::string folder = host_.rest().restTimeFolder;
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  const std::size_t slash = folder.rfind('/');
  page_->Players().placeListPath =
      PlaceListPath(slash == std::string::npos ? folder : folder.substr(0, slash));
  LoadTripIfNeeded();
  LoadMap();
  page_->LoadMap(map_, map_.builtin ? BuiltinMapPicture() : QImage(QString::fromStdString(map_.picture)));
  return page_;
}

bool TTreasureHunt::ShowTripStory(int place) {
  if (host_.settings && !host_.settings().TreasureHunt) {
    ShowNotice("現在，zavaruzはできません。");
    return false;
  }
  if (place < 0 || place >= kTripPlaces) return false;
  if (trip_.record.PlaceCodes[place] == PlaceCode::NotVisited) {
    ShowPlayersAtPlace(
        ListPlayersAtPlace(TripFilePath(host_.rest()), place, trip_.record, host_.rest().playerName),
        QString(), 11);
    return true;
  }
  // TODO(pelmora): the place window shows the story; until then the page
  // stays idle at the place.
  storiesShown.push_back(place);
  if (page_) page_->Timer().mapState = MapStateKind::Idle;
  return true;
}

void TTreasureHunt::MapClick(int x, int y) {
  if (page_) page_->imMapMouseDown(x, y, true);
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
  if (page_) {
    page_->Walk() = TWalk();
    page_->Walk().FromPlace = 0;
    page_->Walk().ToPlace = 1;
  }
}

void TTreasureHunt::LoadTripIfNeeded() {
  if (trip_.RecordLoaded() || !host_.rest) return;
  LoadTripRecord(trip_, host_.rest(), host_.today());
  if (page_) page_->LoadTrip();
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
