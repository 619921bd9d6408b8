#pragma once
// The league season as the settings give it: the three texts of the bonus
// games page, the item tables from the two comma lists, the renewal of an
// expired season (server only) and the settings line the contest sends back.
#include <QColor>
#include <QDate>
#include <functional>
#include <string>

#include "rewards/ItemAward.h"
#include "settings/SettingsValues.h"

namespace pm {

// seasonEndLabel, bonusLabel, specialPrizeLabel.
struct LeagueTexts {
  std::string seasonEnd;
  std::string bonus;
  std::string specialPrize;
};

// "シーズン終了　2024/05/16(木)まで"; an end text that is no date keeps the
// weekday out.
std::string SeasonEndText(const std::string& endDate);
LeagueTexts MakeLeagueTexts(const SettingsValues& v);

// The item tables of the weight list (10 fields) and the point list (10
// points and 6 straight bonuses): fields trimmed, 0 when empty or not a
// number; a negative weight counts as 0, sums are formed in 64 bits and
// kept within the 32-bit range; the scale is 1 for a total of 0.
ItemTables LeagueItemTables(const std::string& weightText, const std::string& pointText);

// The end date of a season renewed on `today`: whole months for a length
// that is a multiple of 30 (a day of 28 or more becomes the month's last
// day), tomorrow for 1, else today + length - 1.
QDate NextSeasonEnd(const QDate& today, int seasonLength);
// "yyyy/mm/dd" whatever the locale; an invalid text gives QDate().
QDate ParseSeasonDate(const std::string& text);

struct SeasonRenewal {
  bool serverFlag = false;
  QDate today;
  std::string settingsFile;           // the current settings file
  std::function<void()> closeSeason;  // CloseLeagueSeason
};
// Ends an expired season and starts the next one: acts only on the server,
// with a season length above 0 and today later than the end date. The new
// date goes into `v.LeagueSeasonEnd` and under the lock into the settings
// file's "リーグ戦期限" (left alone when the file cannot be locked). True
// when the season was renewed.
bool RenewLeagueSeason(SettingsValues& v, const SeasonRenewal& r);

// What the contest's service information carries.
struct ServiceInfo {
  std::string notice;  // shown in the About box
  int latestVersion = 0;
  QColor colour;
  std::string name;  // the banner text
};

// The values of the contest's settings line (TAB-separated comma lists led
// by the count line). False when the count line is empty or a field's item
// count differs: nothing is applied then. On success the settings copies,
// the service information and the two lists for the item tables are set.
struct NationalContestSettings {
  std::string weightText;
  std::string pointText;
};
bool ApplyNationalContestSettings(const std::string& line, SettingsValues& v, ServiceInfo& service,
                                  NationalContestSettings& lists);

}  // namespace pm

namespace pm {
// ShowLeagueTexts' tidy-up: the lines of computer players no longer
// configured leave "アイテム.txt", "アイテム_積算.txt" (name 23, flag 18) and
// "宝探し.txt" (name 28, flag 23) of the rest-time folder.
void PruneRestTimeFiles(const std::string& restTimeFolder, const std::vector<std::string>& computerPlayers);
}  // namespace pm
