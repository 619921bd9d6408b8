#pragma once
// The three league files of the rest-time folder and the season close:
// "リーグ戦.txt" (the current season, one line per participant),
// "リーグ戦_前回.txt" (the last season as it was closed) and
// "リーグ戦_過去.txt" (every season summed; the tournament history
// "トーナメント_過去.txt" has the same layout). Lines are comma text; a
// participant is its name together with bit 0 of its flag.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rewards/News.h"
#include "rewards/RestPoints.h"
#include "settings/SettingsValues.h"

namespace pm {

inline constexpr const char* kLeagueFileName = "リーグ戦.txt";
inline constexpr const char* kLeagueLastFileName = "リーグ戦_前回.txt";
inline constexpr const char* kLeagueHistoryFileName = "リーグ戦_過去.txt";
inline constexpr const char* kTournamentHistoryFileName = "トーナメント_過去.txt";

// Fields of a league line and of a history line.
inline constexpr int kLgRate = 0, kLgGames = 1, kLgWins = 2, kLgLosses = 3, kLgFlag = 4, kLgName = 9;
inline constexpr int kLeagueLineFields = 10;
inline constexpr int kHistoryLineFields = 17;
inline constexpr int kHistPlaces = 10, kHistSeasons = 15, kHistPlaceSum = 16;

// The league values of the settings.
struct LeagueSettings {
  bool bonusGames = true;                          // BonusGamesOn
  int duelsPerDay = 20;                            // DuelsPerDay
  int tournamentMinEntry = 5000;                   // TournamentMinEntry
  int leagueCost = 1000;                           // LeagueCost
  std::array<int, 3> prizes{50000, 30000, 20000};  // LeaguePrizes
  int specialPrizeGames = 10;                      // SpecialPrizeGames
  float specialPrizeRate = 0.5f;                   // SpecialPrizeRate
  std::uint16_t gameSet = 65535;                   // LeagueGameSet
  std::vector<std::string> comTeams;               // ComTeams, in list order
  int requiredGames = 100;                         // 規定試合数 (the standings)
  static LeagueSettings From(const SettingsValues& v);
};

// "%1.5f" of wins / games (0.00000 without games).
std::string WinRateText(std::int64_t wins, std::int64_t games);
// "%.8d" / "%.12d".
std::string EightDigits(std::int64_t v);
std::string TwelveDigits(std::int64_t v);
// The whole-number value of a field (0 when it is none).
std::int64_t FieldNumber(const std::string& field);
// A league line: rate, games, wins, losses, then the identity fields, as
// comma text.
std::string LeagueLine(std::int64_t games, std::int64_t wins, std::int64_t losses,
                       const std::vector<std::string>& identity);
// Whether the fields are a line of `name` with bit 0 of the flag as
// `registered` (a damaged flag matches nothing).
bool IsParticipantLine(const std::vector<std::string>& f, int nameField, int flagField,
                       const std::string& name, bool registered);
// The school-year name of a registered player's line ("小１" .. "一般"),
// "一般" for a computer player.
std::string GradeNameOf(const std::vector<std::string>& leagueFields);

// One payout of the season (SeasonBonus).
struct SeasonBonus {
  std::string Name;
  int IsPlayer = 0;
  std::string GradeName;
  std::int32_t Points = 0;
  int Rank = 0;
  std::vector<std::string> Identity;  // the six identity fields of the league line
};

// The fields of the history line for one finished season or tournament:
// adds games, wins and losses to fields 1-3 (the rate again), recomposes the
// flag, and when `counted` adds the place (1-5 counted by place) to fields
// A new line is appended from the participant's ten fields.
void MergeHistoryLine(std::vector<std::string>& historyLines, const std::vector<std::string>& participant,
                      int place, bool counted);

// Pays a registered player other than the current one into his own lines
// of both item files (a line made from `identity` when missing); nothing
// for a missing file.
bool AddPupilRestPoints(const RestTimeState& s, const std::vector<std::string>& identity,
                        std::int64_t points);

// Where the close pays and writes news.
struct LeagueCloseContext {
  RestTimeState* state = nullptr;  // the current player and the folder
  NewsSettings news;
};
// Ends the current season (see the file comment); the payouts in the order
// they were made. A close that stops at a lock pays nothing and writes no
// news.
std::vector<SeasonBonus> CloseLeagueSeason(const LeagueSettings& cfg, LeagueCloseContext& c);

}  // namespace pm
