// "TForm1.tournament": the main window on the rest-time panel's bonus-games
// page for --player NAME after the start button: the bracket with the eight
// seats (the player needs the entry in his rest-time points).
#include <QPushButton>

#include "Command.h"
#include "app/LeagueLink.h"
#include "app/TForm1.h"
#include "league/tournament/TournamentPage.h"

QWidget* RestTimeShot(const std::string& dataDir, QString page);

PELMORA_DEV_WINDOW("TForm1.tournament", [](const std::string& dataDir) -> QWidget* {
  QWidget* w = RestTimeShot(dataDir, QStringLiteral("league"));
  if (auto* form = dynamic_cast<pm::TForm1*>(w))
    if (pm::TTournamentPage* page = pm::TournamentPageOf(*form)) page->bbTmSankaClick();
  return w;
});
