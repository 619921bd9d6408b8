#include "trip/hunt/TreasureHunt.h"

#include <exception>

#include "foundation/platform/Messages.h"
#include "rewards/News.h"
#include "trip/TFormMapPlayer.h"
#include "trip/TFormRadar.h"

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
  h.timerHooks.mapStateChanged = [this](MapStateKind state) {
    if (host_.mapStateChanged) host_.mapStateChanged(static_cast<int>(state));
  };
  h.timerHooks.arrived = [this](int place) {
    // The contest's arrival event (kind 1).
    contest_->QueueTreasureRecord(0, 0, place, 1, 0, 0);
    contest_->SendTreasureRecord();
  };
  h.digSettings = [this] {
    DigSettings d;
    if (host_.settings) {
      const SettingsValues& v = host_.settings();
      d.digPoints = v.DigPoints;
      d.bonusPoints = v.DigBonusPoints;
      d.triesPerChance = v.DigChanceTries;
      d.stormMin = v.StormMin;
      d.stormMax = v.StormMax;
      for (std::size_t k = 0; k < 4; ++k)
        if (!v.Radars[k].Name.empty()) d.names[k] = v.Radars[k].Name;
    }
    d.rarePictureCount = map_.RarePictureCount;
    d.searchHint = searchHint;
    return d;
  };
  h.digHooks.spendDigPoints = [this] {
    RestTimeState& rest = host_.rest();
    const int cost = host_.settings ? host_.settings().DigPoints : 5000;
    TFruitData& points = rest.fruits[16];
    points.Count = static_cast<std::int32_t>(std::max<std::int64_t>(0, std::int64_t{points.Count} - cost));
    SaveRestPoints(rest);
    if (host_.pointsChanged) host_.pointsChanged();
  };
  h.digHooks.payBonus = [this](std::int64_t gain) {
    RestTimeState& rest = host_.rest();
    TFruitData& points = rest.fruits[16];
    points.Count = AddPointsCapped(points.Count, gain);
    points.Total = AddPointsCapped(points.Total, gain);
    SaveRestPoints(rest);
    SaveRestPointsTotal(rest);
    if (host_.pointsChanged) host_.pointsChanged();
  };
  h.digHooks.news = [this](const std::string& text, const std::string& talk) {
    NewsSettings cfg;
    if (host_.settings) cfg.newsCount = host_.settings().NewsCount;
    NewsEvent e;
    e.kind = 6;
    e.text = text;
    AddNews(host_.rest(), cfg, e);
    e.text = talk;
    AddNewsTalk(host_.rest(), cfg, e);
  };
  h.digHooks.queueContest = [this](int treasures, int tries, int place, int kind, int rare, int sudden) {
    contest_->QueueTreasureRecord(treasures, tries, place, kind, rare, sudden);
  };
  h.digHooks.sendContest = [this] { contest_->SendTreasureRecord(); };
  h.digHooks.saveTrip = [this] { SaveTreasureData(); };
  h.pauseBgm = host_.pauseBgm;
  h.resumeBgm = host_.resumeBgm;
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
  if (page_) page_->Timer().SetMapState(MapStateKind::Idle);
  return true;
}

void TTreasureHunt::FindTreasure() {
  // Closing the program while digging: the chance ends without a find.
  if (!page_ || page_->Timer().mapState != MapStateKind::Digging) return;
  page_->Dig().DigResult = 2;
  page_->Dig().FindTreasure();
}

bool TTreasureHunt::RadarVisible() { return page_ && page_->Radar() && page_->Radar()->isVisible(); }

void TTreasureHunt::FocusRadar() {
  if (!RadarVisible()) return;
  page_->Radar()->activateWindow();
  page_->Radar()->raise();
}

void TTreasureHunt::CloseRadar() {
  if (RadarVisible()) page_->Radar()->CloseRadar();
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
