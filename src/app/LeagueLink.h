#pragma once
// The rest-time league on the main window: the season texts and item
// tables after every settings load, the renewal of an expired season, and
// the contest's settings line.
#include <string>

namespace pm {

class MainWindow;
class TTournamentPage;
class TWinnersPage;
struct LeagueTexts;

// ShowLeagueTexts with the two lists, then (outside the contest)
// RenewLeagueSeason; the settings load calls it after the screen took the
// settings.
void ApplyLeagueSettings(MainWindow& form);
void ShowLeagueTexts(MainWindow& form, const std::string& weightText, const std::string& pointText);
void RenewLeagueSeason(MainWindow& form);
// The contest's settings line in place of the file's values; false when
// its counts do not match (nothing applied).
bool ApplyZenkokuSettings(MainWindow& form, const std::string& line);
// CloseLeagueSeason on the main window's player and news (the reward
// service of the settings window's "新しく始める" and of the renewal).
void CloseLeagueSeasonOf(MainWindow& form);
// The league button `bbLgGame` (also the key map's LeagueGame) and the
// table button `bbLgGameData`.
void bbLgGameClick(MainWindow& form);
void bbLgGameDataClick(MainWindow& form);
// The key map's LeagueGame and LeagueGameAsk (after the features that set
// the key actions at the creation); the page made when no settings load
// made it.
void LinkLeagueKeys(MainWindow& form);
// The winners board's title frames on `imWinnerTitle` (the first shown),
// made again with every settings load.
void MakeBoardTitleBitmaps(MainWindow& form);
// The winners page with its list controls and the standings' state (the
// treasure ranking fills its treasure list); null before the page is made.
TWinnersPage* WinnersPageOf(MainWindow& form);
// The mini tournament's page on the bonus-games page.
TTournamentPage* TournamentPageOf(MainWindow& form);
// The texts of lbLgMes1-3 as last set.
const LeagueTexts& CurrentLeagueTexts(MainWindow& form);

}  // namespace pm
