// "MainWindow.tournament": the main window on the rest-time panel's bonus-games
// page for --player NAME after the start button: the bracket with the eight
// seats (the entry is the edit's, the player's points at least 50000 pt).
#include <QPushButton>
#include <cstdio>

#include "Command.h"
#include "app/LeagueLink.h"
#include "app/MainWindow.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Fields.h"
#include "league/tournament/TournamentPage.h"
#include "rewards/MainRewards.h"

QWidget* RestTimeShot(const std::string& dataDir, QString page);

PELMORA_DEV_WINDOW("TForm1.tournament", [](const std::string& dataDir) -> QWidget* {
  QWidget* w = RestTimeShot(dataDir, QStringLiteral("league"));
  auto* form = dynamic_cast<pm::MainWindow*>(w);
  if (!form) return w;
  if (auto* rewards = dynamic_cast<pm::MainRewards*>(form->Services().runRewards.get())) {
    std::int32_t& points = rewards->State().fruits[pm::kPointsField].Count;
    points = std::max(points, 50000);
  }
  // A folder without a settings file has no computer players yet.
  std::vector<std::string>& names = form->State().Settings.ComputerPlayerNames;
  if (names.empty()) {
    const std::string list = pm::kDefaultComputerPlayerNames;
    for (int i = 0; i < pm::CountFields(',', list); ++i) names.push_back(pm::GetField(',', list, i));
  }
  // A refusal box is recorded, not waited for.
  static pm::MessageTestHook boxes;
  if (pm::TournamentPage* page = pm::TournamentPageOf(*form)) page->EnterTournament();
  for (const std::string& t : boxes.texts()) std::fprintf(stderr, "box: %s\n", t.c_str());
  return w;
});
