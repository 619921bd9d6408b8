// shot MainWindow.items OUT.png --data DIR [--player NAME] [--ticks T] [--seed S]
//   [--arrival NAMES/DAYS/PLACE]
// The main window on the rest-time panel's items page after T ticks of the
// map timer (default 40): the cells, the walking children and their
// remarks; with --arrival other players shown arriving at PLACE (0: coming
// home, DAYS their day counts) under the flash news band.
#include <QFile>
#include <QTabWidget>

#include "Command.h"
#include "ShotOptions.h"
#include "app/MainScreen.h"
#include "app/MainWindow.h"
#include "foundation/random/SimpleRandom.h"
#include "foundation/text/Fields.h"
#include "trip/MapPage.h"
#include "trip/hunt/TreasureHunt.h"

// shot_rewards.cpp: the main window on a page of the rest-time panel.
QWidget* RestTimeShot(const std::string& dataDir, QString page);

PELMORA_DEV_WINDOW("TForm1.items", [](const std::string& dataDir) -> QWidget* {
  const QString seed = pmdev::ShotOption(QStringLiteral("--seed"));
  pm::SetRandSeed(seed.isEmpty() ? 7 : seed.toInt());
  QWidget* window = RestTimeShot(dataDir, QStringLiteral("items"));
  auto* form = static_cast<pm::MainWindow*>(window);
  auto hunt = std::dynamic_pointer_cast<pm::TreasureHunt>(form->Services().treasure);
  pm::TripMapPage* page = hunt ? hunt->MapPage() : nullptr;
  if (!page) return window;
  const QString arrival = pmdev::ShotOption(QStringLiteral("--arrival"));
  if (!arrival.isEmpty()) {
    const QStringList parts = arrival.split(QLatin1Char('/'));
    pm::MarkerWalk& walk = page->ArrivalWalk();
    walk.Names = parts.value(0).toStdString();
    walk.Days = parts.value(1).toStdString();
    walk.ToPlace = parts.value(2).toInt();
    walk.FromPlace = (walk.ToPlace + pm::kTripPlaces - 1) % pm::kTripPlaces;
    pm::StartWalk(walk, page->Places());
    walk.Active = 1;
  }
  const QString ticks = pmdev::ShotOption(QStringLiteral("--ticks"));
  const int n = ticks.isEmpty() ? 40 : ticks.toInt();
  for (int i = 0; i < n; ++i) page->Tick(pm::RestPage::Items);
  return window;
});
