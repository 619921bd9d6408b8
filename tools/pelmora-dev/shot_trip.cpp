// shot TripMapPage OUT.png --data DIR [--player NAME] [--ticks T] [--seed S]
// [--guide radar]: the world-trip page with the built-in map and that
// player's trip of DIR's trip file loaded, the players of the file counted;
// with T the living map after T map ticks (carriers, requests, guides) drawn
// with the simple generator seeded with S, with the chatter balloons of
// DIR's standard chatter files.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include "Command.h"
#include "ShotOptions.h"
#include "app/LoadSettings.h"
#include "app/MainState.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/random/SimpleRandom.h"
#include "settings/DataPaths.h"
#include "trip/MapData.h"
#include "trip/MapPage.h"
#include "trip/PlayersAtPlaceWindow.h"
#include "trip/RadarBonusWindow.h"
#include "trip/RadarExchange.h"
#include "trip/RadarWindow.h"
#include "trip/StoryText.h"
#include "trip/TripCityWindow.h"
#include "trip/TripStore.h"
#include "trip/hunt/TreasureHunt.h"

namespace {

using namespace pm;

struct ShotTrip {
  RestTimeState rest;
  TripState trip;
};

}  // namespace

PELMORA_DEV_WINDOW("TMapPage", [](const std::string& dataDir) -> QWidget* {
  const std::string dir = dataDir.empty() ? QDir::currentPath().toStdString() : dataDir;
  pmdev::UseProgramFolderMarker(dir);
  static ShotTrip shot;
  shot.rest.restTimeFolder = DataPaths::ForProgramFolder(dir).RestTimeFolder;
  shot.rest.playerName = pmdev::ShotOption(QStringLiteral("--player")).toStdString();
  ResetTripForPlayer(shot.trip, shot.rest);
  LoadTripRecord(shot.trip, shot.rest, QDate::currentDate());
  MapPageHost host;
  host.trip = []() -> TripState& { return shot.trip; };
  host.rest = []() -> const RestTimeState& { return shot.rest; };
  auto* page = new TripMapPage(nullptr, host);
  page->resize(kMapWidth, kMapHeight);
  // The chatter balloons read the standard chatter files of DIR's tests folder.
  ChatterBalloons& chatter = page->Chatter();
  const std::string tests = DataPaths::ForProgramFolder(dir).TestsFolder;
  chatter.host.places = [tests] {
    ChatterPlaces p;
    p.testsFolder = p.chatterFolder = tests;
    p.standardMain = tests + "/99 ヘルプ/02 おしゃべり/メインキャラ_01.txt";
    p.standardRuma = tests + "/99 ヘルプ/02 おしゃべり/vu_01.txt";
    return p;
  };
  chatter.Main.FileName = chatter.host.places().standardMain;
  chatter.Ruma.FileName = chatter.host.places().standardRuma;
  MapData map;
  LoadMapData(map, "");
  page->LoadMap(map, BuiltinMapPicture());
  const int ticks = pmdev::ShotOption(QStringLiteral("--ticks")).toInt();
  if (ticks > 0) {
    SetRandSeed(static_cast<std::int32_t>(pmdev::ShotOption(QStringLiteral("--seed")).toInt()));
    page->Play().startGuide = !shot.trip.TripLineLoaded;
    page->Play().radarGuide = pmdev::ShotOption(QStringLiteral("--guide")) == QLatin1String("radar");
    for (int i = 0; i < ticks; ++i) page->Tick(RestPage::Map);
  }
  return page;
});

// shot RadarBonusWindow OUT.png: the exchange of items for extended
// measurements offering kinds 1 and 3, with some items held and the
// premium box of the final item checked.
static QWidget* GetRadarShot(const std::string&) {
  SettingsValues v;
  const int costs[4][6] = {
      {1, 20, 2, 20, 5, 5}, {3, 20, 4, 20, 6, 5}, {1, 20, 3, 20, 7, 5}, {2, 20, 4, 20, 8, 5}};
  const char* names[4] = {"時短測定", "３軸測定", "距離測定", "広範囲発掘"};
  for (std::size_t n = 0; n < 4; ++n) {
    v.Radars[n].Name = names[n];
    for (std::size_t j = 0; j < 3; ++j) {
      v.Radars[n].ItemKind[j] = costs[n][2 * j] - 1;
      v.Radars[n].Amount[j] = costs[n][2 * j + 1];
    }
  }
  int draw = 0;
  const RadarExchange x = OpenRadarExchange([&](int) { return draw++ == 0 ? 2 : 0; }, v, {3, 0, 12, 1});
  std::array<FruitData, 17> fruits{};
  for (std::size_t k = 0; k < 16; ++k)
    fruits[k].Count = static_cast<std::int32_t>(k < 8 ? 120 - 11 * k : 3 - k % 3);
  auto* w = new RadarBonusWindow(RadarBonusWindow::Host{});
  w->ShowRadarItemExchange(x, fruits, false, 2);
  w->cbF4[1]->setChecked(true);
  w->cbF4Click(1);
  return w;
}
PELMORA_DEV_WINDOW("TFormGetRadar", GetRadarShot);

// shot PlayersAtPlaceWindow OUT.png --data DIR [--player NAME] [--place N]: the
// players at place N (default: the player's place) of DIR's trip file.
PELMORA_DEV_WINDOW("TFormMapPlayer", [](const std::string& dataDir) -> QWidget* {
  const std::string dir = dataDir.empty() ? QDir::currentPath().toStdString() : dataDir;
  pmdev::UseProgramFolderMarker(dir);
  RestTimeState rest;
  rest.restTimeFolder = DataPaths::ForProgramFolder(dir).RestTimeFolder;
  rest.playerName = pmdev::ShotOption(QStringLiteral("--player")).toStdString();
  TripState trip;
  ResetTripForPlayer(trip, rest);
  LoadTripRecord(trip, rest, QDate::currentDate());
  bool ok = false;
  int place = pmdev::ShotOption(QStringLiteral("--place")).toInt(&ok);
  if (!ok || place < 0 || place >= kTripPlaces) place = trip.record.PlaceIndex;
  auto* form = new PlayersAtPlaceWindow;
  form->Fill(ListPlayersAtPlace(TripFilePath(rest), place, trip.record, rest.playerName), QString(), 11);
  return form;
});

// shot RadarWindow OUT.png: the radar window in the middle of a measurement
// (three marks read, 3軸測定 chosen), with a fixed seed.
static QWidget* ShotRadarWindow() {
  static TripRecord record;
  record.PlaceIndex = 12;
  record.Radars = 4;
  record.Measurements = {2, 3, 0, 1};
  static DigChance dig(record, kMapWidth, kMapHeight);
  SetRandSeed(7);
  dig.Start();
  auto* radar = new RadarWindow(dig);
  radar->ShowForChance();
  dig.win.radar.Selected = 2;
  dig.Try(QPoint(400, 200));
  dig.storms.clear();
  for (int i = 0; i < 50; ++i) dig.HakTreTick();
  dig.RadarTick();
  radar->Refresh();
  radar->Timer1->stop();
  return radar;
}

PELMORA_DEV_WINDOW("TFormRadar", [](const std::string&) -> QWidget* { return ShotRadarWindow(); });

// shot RadarCheckWindow OUT.png: the radar check showing the demonstration
// of ３軸測定.
static QWidget* ShotRadarCheckWindow() {
  auto* form = new RadarCheckWindow;
  form->SetCounts({"時短測定", "３軸測定", "距離測定", "広範囲発掘"}, {2, 5, 0, 1});
  form->Start();
  form->Timer1->stop();
  while (form->highlighted != 2 || form->tick != 20) form->Tick();
  form->Timer1->stop();
  form->startOnShow = false;
  return form;
}

PELMORA_DEV_WINDOW("TFormRadarKakunin",
                   [](const std::string&) -> QWidget* { return ShotRadarCheckWindow(); });

// shot TripCityWindow OUT.png [--data DIR] [--place N] [--code C] [--ticks T]
// [--seed S] [--story departure|return] [--days D] [--treasures K]: the place
// window as the trip's story opens it (TreasureHunt::ShowTripStory) for a
// trip at place N (default 7) with the place code C (default 900, the story
// not seen yet), K treasures; --story departure or return opens the home's
// story instead (the return after a trip of D days, default 30). The window
// is grabbed after T ticks of its scene timer (default 21; a story's own
// timer with --story), the simple
// generator seeded with S. DIR's settings give the points and names.
static QWidget* ShotTripCityWindow(const std::string& dataDir) {
  const std::string dir = pmdev::ShotDataFolder(dataDir);
  static RestTimeState rest;
  static SettingsValues settings;
  MainState m;
  m.Paths = DataPaths::ForProgramFolder(dir);
  LoadSettingsEnvironment env = LoadSettingsEnvironment::System();
  m.LoadingAtStart = true;
  if (ReadSettingsInto(m, m.Paths.StandardSettingsFile, env)) settings = m.Settings;
  rest.restTimeFolder = m.Paths.RestTimeFolder;
  rest.fruits[16].Count = 12500;
  const auto number = [](const char* name, int fallback) {
    const QString text = pmdev::ShotOption(QString::fromLatin1(name));
    if (text.isEmpty()) return fallback;
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok) throw pmdev::UsageError(std::string(name) + " needs a number");
    return v;
  };
  SetRandSeed(static_cast<std::int32_t>(number("--seed", 1)));
  TripHost host;
  host.rest = []() -> RestTimeState& { return rest; };
  host.settings = []() -> const SettingsValues& { return settings; };
  host.mapFile = [] { return std::string(); };
  host.random = [](int n) { return Random(std::max(n, 1)); };
  static TreasureHunt* hunt = new TreasureHunt(host);
  TripRecord& r = hunt->Trip().record;
  r = TripRecord::NewTrip();
  const QDate today = QDate::currentDate();
  const auto date = [](const QDate& d) { return d.toString(QStringLiteral("yyyy/MM/dd")).toStdString(); };
  r.Treasures = number("--treasures", 0);
  r.Radars = 2;
  const QString story = pmdev::ShotOption(QStringLiteral("--story"));
  int place = 0;
  if (story == QLatin1String("departure")) {
    r.PlaceCodes[0] = PlaceCode::Done;
  } else if (story == QLatin1String("return")) {
    r.PlaceCodes[0] = PlaceCode::Reached;
    r.PlaceDates[0] = date(today);
    r.PlaceDates[1] = date(today.addDays(-number("--days", 30)));
  } else if (!story.isEmpty()) {
    throw pmdev::UnknownWord("story", story.toStdString(), {"departure", "return"});
  } else {
    place = number("--place", 7);
    if (place < 1 || place >= kTripPlaces) throw pmdev::UsageError("--place needs 1 to 61");
    r.PlaceIndex = place;
    for (int i = 1; i <= place; ++i) {
      r.PlaceCodes[i] = PlaceCode::Done;
      r.PlaceDates[i] = date(today.addDays(i - place));
    }
    r.PlaceCodes[place] = static_cast<std::uint16_t>(number("--code", PlaceCode::Reached));
  }
  static QPixmap picture;
  const int ticks = number("--ticks", 21);
  // The stories run on timers of their own (departure Timer3, return
  // Timer4); the place's scene runs on Timer1.
  void (TripCityWindow::*tick)() = story == QLatin1String("departure") ? &TripCityWindow::Timer3Timer
                                   : story == QLatin1String("return")  ? &TripCityWindow::Timer4Timer
                                                                       : &TripCityWindow::Timer1Timer;
  CityShowHook() = [ticks, tick](TripCityWindow& city) {
    city.show();
    QCoreApplication::processEvents();
    for (int i = 0; i < ticks; ++i) (city.*tick)();
    for (QTimer* t : city.Timer) t->stop();
    picture = city.grab();
    city.hide();
    return kCityCancel;
  };
  hunt->ShowTripStory(place);
  CityShowHook() = nullptr;
  auto* shown = new QLabel;
  shown->setPixmap(picture);
  shown->resize(picture.size());
  return shown;
}

PELMORA_DEV_WINDOW("TFormCity",
                   [](const std::string& dataDir) -> QWidget* { return ShotTripCityWindow(dataDir); });
