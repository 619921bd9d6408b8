// shot TMapPage OUT.png --data DIR [--player NAME]: the world-trip page with
// the built-in map and that player's trip of DIR's trip file loaded, the
// players of the file counted.
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "Command.h"
#include "foundation/datastore/DataFileStore.h"
#include "settings/DataPaths.h"
#include "trip/MapData.h"
#include "trip/MapPage.h"
#include "trip/TFormMapPlayer.h"
#include "trip/TripStore.h"

namespace {

using namespace pm;

QString Option(const QString& name) {
  QStringList args;
  QFile cmdline(QStringLiteral("/proc/self/cmdline"));
  if (cmdline.open(QIODevice::ReadOnly))
    for (const QByteArray& word : cmdline.readAll().split('\0')) args << QString::fromLocal8Bit(word);
  const int i = args.indexOf(name);
  return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
}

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
  shot.rest.playerName = Option(QStringLiteral("--player")).toStdString();
  ResetTripForPlayer(shot.trip, shot.rest);
  LoadTripRecord(shot.trip, shot.rest, QDate::currentDate());
  MapPageHost host;
  host.trip = []() -> TripState& { return shot.trip; };
  host.rest = []() -> const RestTimeState& { return shot.rest; };
  auto* page = new TMapPage(nullptr, host);
  page->resize(kMapWidth, kMapHeight);
  TMapData map;
  LoadMapData(map, "");
  page->LoadMap(map, BuiltinMapPicture());
  return page;
});

// shot TFormMapPlayer OUT.png --data DIR [--player NAME] [--place N]: the
// players at place N (default: the player's place) of DIR's trip file.
PELMORA_DEV_WINDOW("TFormMapPlayer", [](const std::string& dataDir) -> QWidget* {
  const std::string dir = dataDir.empty() ? QDir::currentPath().toStdString() : dataDir;
  pmdev::UseProgramFolderMarker(dir);
  RestTimeState rest;
  rest.restTimeFolder = DataPaths::ForProgramFolder(dir).RestTimeFolder;
  rest.playerName = Option(QStringLiteral("--player")).toStdString();
  TripState trip;
  ResetTripForPlayer(trip, rest);
  LoadTripRecord(trip, rest, QDate::currentDate());
  bool ok = false;
  int place = Option(QStringLiteral("--place")).toInt(&ok);
  if (!ok || place < 0 || place >= kTripPlaces) place = trip.record.PlaceIndex;
  auto* form = new TFormMapPlayer;
  form->Fill(ListPlayersAtPlace(TripFilePath(rest), place, trip.record, rest.playerName), QString(), 11);
  return form;
});
