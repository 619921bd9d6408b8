// shot ChatterSettingsWindow OUT.png [--data DIR]: the talk settings window filled
// from the chatter's start values, the file edits blank (the standard files
// of DIR's tests folder named in their hints).
// shot TripMapPage.chatter OUT.png [--data DIR] [--ticks T] [--seed S]
// [--place N] [--frames 1]: the living map of a player staying at place N (default 12)
// after T map ticks (default 150) with the chatter balloons of DIR's
// standard chatter files (answers as answer frames with --frames 1); a flying mascot is clicked so that its
// balloon shows.
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "Command.h"
#include "ShotOptions.h"
#include "foundation/random/SimpleRandom.h"
#include "settings/DataPaths.h"
#include "settings/SettingsValues.h"
#include "trip/Chatter.h"
#include "trip/ChatterSettingsWindow.h"
#include "trip/MapPage.h"
#include "trip/TripStore.h"

namespace {

using namespace pm;

ChatterPlaces PlacesOf(const std::string& dir) {
  return ChatterPlacesOf(SettingsValues{}, DataPaths::ForProgramFolder(dir).TestsFolder);
}

struct ShotTrip {
  RestTimeState rest;
  TripState trip;
};

}  // namespace

PELMORA_DEV_WINDOW("TMapPage.chatter", [](const std::string& dataDir) -> QWidget* {
  const std::string dir = dataDir.empty() ? QDir::currentPath().toStdString() : dataDir;
  pmdev::UseProgramFolderMarker(dir);
  static ShotTrip shot;
  shot.rest.restTimeFolder = DataPaths::ForProgramFolder(dir).RestTimeFolder;
  ResetTripForPlayer(shot.trip, shot.rest);
  const QString place = pmdev::ShotOption(QStringLiteral("--place"));
  shot.trip.record.PlaceIndex = place.isEmpty() ? 12 : place.toInt();
  for (int i = 0; i <= shot.trip.record.PlaceIndex && i < kTripPlaces; ++i)
    shot.trip.record.PlaceCodes[static_cast<std::size_t>(i)] = PlaceCode::Done;
  MapPageHost host;
  host.trip = []() -> TripState& { return shot.trip; };
  host.rest = []() -> const RestTimeState& { return shot.rest; };
  auto* page = new TripMapPage(nullptr, host);
  page->resize(kMapWidth, kMapHeight);
  ChatterBalloons& chatter = page->Chatter();
  chatter.host.places = [dir] { return PlacesOf(dir); };
  chatter.Main.FileName = PlacesOf(dir).standardMain;
  chatter.Ruma.FileName = PlacesOf(dir).standardRuma;
  chatter.Main.AnswerFrames = pmdev::ShotOption(QStringLiteral("--frames")) == QLatin1String("1");
  MapData map;
  LoadMapData(map, "");
  page->LoadMap(map, BuiltinMapPicture());
  page->Play().startGuide = false;
  const QString ticks = pmdev::ShotOption(QStringLiteral("--ticks"));
  SetRandSeed(static_cast<std::int32_t>(pmdev::ShotOption(QStringLiteral("--seed")).toInt()));
  const int n = ticks.isEmpty() ? 150 : ticks.toInt();
  bool clicked = false;
  for (int i = 0; i < n; ++i) {
    page->Timer().SetMapState(MapStateKind::Idle);
    ++page->Timer().MapTick;
    page->TreasurePlayStep();
    // Near the end, the first flying mascot is clicked.
    for (int k = 2; k < 8 && !clicked && i >= n - 8; ++k)
      if (page->Play().MascotInFlight(k)) {
        const MapCharacter& c = page->Play().chars[static_cast<std::size_t>(k)];
        clicked = page->Play().ClickMascot(QPoint(c.x + 20, c.y + 40));
      }
  }
  return page;
});

PELMORA_DEV_WINDOW("TFormTalkSettei", [](const std::string& dataDir) -> QWidget* {
  const std::string dir = dataDir.empty() ? QDir::currentPath().toStdString() : dataDir;
  static ChatterBalloons chatter;
  chatter.host.places = [dir] { return PlacesOf(dir); };
  chatter.Main.FileName = PlacesOf(dir).standardMain;
  chatter.Ruma.FileName = PlacesOf(dir).standardRuma;
  ChatterSettingsWindow::Host host;
  host.places = [dir] { return PlacesOf(dir); };
  auto* form = new ChatterSettingsWindow(host);
  FillTalkSettings(*form, chatter);
  return form;
});
