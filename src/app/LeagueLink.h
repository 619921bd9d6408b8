#pragma once
// The rest-time league on the main window: the season texts and item
// tables after every settings load, the renewal of an expired season, and
// the contest's settings line.
#include <string>

namespace pm {

class MainWindowHost;
class TournamentPage;
class WinnersPage;
struct LeagueTexts;

// ShowLeagueTexts with the two lists, then (outside the contest)
// RenewLeagueSeason; the settings load calls it after the screen took the
// settings.
void ApplyLeagueSettings(MainWindowHost& form);
void ShowLeagueTexts(MainWindowHost& form, const std::string& weightText, const std::string& pointText);
void RenewLeagueSeason(MainWindowHost& form);
// The contest's settings line in place of the file's values; false when
// its counts do not match (nothing applied).
bool ApplyContestSettings(MainWindowHost& form, const std::string& line);
// CloseLeagueSeason on the main window's player and news (the reward
// service of the settings window's "新しく始める" and of the renewal).
void CloseLeagueSeasonOf(MainWindowHost& form);
// The league button `bbLgGame` (also the key map's LeagueGame) and the
// table button `bbLgGameData`.
void bbLgGameClick(MainWindowHost& form);
void bbLgGameDataClick(MainWindowHost& form);
// The key map's LeagueGame and LeagueGameAsk (after the features that set
// the key actions at the creation); the page made when no settings load
// made it.
void LinkLeagueKeys(MainWindowHost& form);
// The winners board's title frames on `imWinnerTitle` (the first shown),
// made again with every settings load.
void MakeBoardTitleBitmaps(MainWindowHost& form);
// The winners page with its list controls and the standings' state (the
// treasure ranking fills its treasure list); null before the page is made.
WinnersPage* WinnersPageOf(MainWindowHost& form);
// The mini tournament's page on the bonus-games page.
TournamentPage* TournamentPageOf(MainWindowHost& form);
// The texts of lbLgMes1-3 as last set.
const LeagueTexts& CurrentLeagueTexts(MainWindowHost& form);

}  // namespace pm
