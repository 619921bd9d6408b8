/*
 * Turns league settings into display texts and item tables, renews an expired season, and unpacks
 * the contest's settings line into the same settings. Number fields are read leniently, with
 * unreadable text becoming 0, while the contest line as a whole is checked before anything is
 * stored. The season length it stores decides whether RenewLeagueSeason may act, and the two lists
 * it hands back are the input of LeagueItemTables. A renewal closes the old season first and only
 * then moves the end date.
 */
#include "league/LeagueSeason.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "foundation/text/Fields.h"
#include "settings/IniText.h"
#include "settings/SettingsFile.h"
#include "workstate/PlayerFiles.h"

namespace pm {

namespace {

// Limits the value instead of letting a plain cast wrap it round to a wrong sign.
std::int32_t Clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// A trimmed field as a whole number (0 when empty or not a number), kept
// within the 32-bit range.
std::int32_t NumberField(const std::string& field) {
  const std::string t = ini::Trim(field);
  if (t.empty()) return 0;
  try {
    std::size_t used = 0;
    const long long v = std::stoll(t, &used);
    // Text left over after the digits makes the field 0, so "12a" is not read as 12. 3000000000 is
    // cut to 2147483647, but a number too long even for 64 bits throws and gives 0.
    return used == t.size() ? Clamp32(v) : 0;
  } catch (...) {
    return 0;
  }
}

// Needs no test for empty text: stof throws on it and the handler returns 0. The decimal sign
// follows the C locale.
float DecimalField(const std::string& field) {
  const std::string t = ini::Trim(field);
  try {
    std::size_t used = 0;
    const float v = std::stof(t, &used);
    return used == t.size() ? v : 0.0f;
  } catch (...) {
    return 0.0f;
  }
}

// The result is cut at 255 bytes, and the arguments must match the pattern's types because nothing
// checks them here.
std::string Format(const char* pattern, auto... args) {
  char buf[256];
  std::snprintf(buf, sizeof buf, pattern, args...);
  return buf;
}

std::string DateText(const QDate& d) { return d.toString(QStringLiteral("yyyy/MM/dd")).toStdString(); }

}  // namespace

QDate ParseSeasonDate(const std::string& text) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  // The extra %c detects trailing text: "2024/05/16" converts three items, "2024/05/16x" four and
  // is refused. QDate itself turns down impossible days such as 2024/02/30.
  if (std::sscanf(text.c_str(), "%d/%d/%d%c", &y, &m, &d, &tail) != 3) return {};
  return QDate(y, m, d);
}

std::string SeasonEndText(const std::string& endDate) {
  static const char* const kDays[] = {"月", "火", "水", "木", "金", "土", "日"};
  const QDate d = ParseSeasonDate(endDate);
  std::string text = "シーズン終了　" + endDate;
  // dayOfWeek runs from 1 for Monday to 7, hence the - 1: 2024/05/16 gives 4 and picks 木. An
  // invalid date gives 0, which would index before the array.
  if (d.isValid()) text += std::string("(") + kDays[d.dayOfWeek() - 1] + ")";
  return text + "まで";
}

LeagueTexts MakeLeagueTexts(const SettingsValues& v) {
  LeagueTexts t;
  t.seasonEnd = SeasonEndText(v.LeagueSeasonEnd);
  t.bonus = Format("ボーナス　1位=%dpt, 2位=%dpt, 3位=%dpt (＋消費pt)", v.LeaguePrizes[0], v.LeaguePrizes[1],
                   v.LeaguePrizes[2]);
  t.specialPrize = Format("特 別 賞　消費pt (条件：%d試合以上, 勝率%1.3f以上)", v.SpecialPrizeMinGames,
                          static_cast<double>(v.SpecialPrizeMinWinRate));
  return t;
}

ItemTables LeagueItemTables(const std::string& weightText, const std::string& pointText) {
  ItemTables t;
  std::array<std::int64_t, 10> w{};
  for (int j = 0; j < 10; ++j) w[j] = std::max<std::int32_t>(0, NumberField(GetField(',', weightText, j)));
  t.benchmarkItem = 0;
  for (int j = 1; j < 10; ++j)
    if (w[j] > w[0]) t.benchmarkItem = j;
  std::int64_t sum = 0;
  // Summed from the end, so each entry holds its own weight plus all later ones and entry 0 the
  // total. Weights 5, 3, 2 and then zeros become 10, 5, 2, 0 and so on.
  for (int j = 9; j >= 0; --j) {
    sum += w[j];
    t.weights[j] = Clamp32(sum);
  }
  t.chanceScale = 1;
  if (t.weights[0] > 0) {
    // Powers of ten counted in integers: log10 of an exact power may come
    // out a hair below the whole number.
    std::int64_t scale = 1;
    while (scale * 10 <= t.weights[0]) scale *= 10;
    t.chanceScale = static_cast<int>(scale);
  }
  for (int k = 0; k < 16; ++k) t.values[k] = NumberField(GetField(',', pointText, k));
  return t;
}

QDate NextSeasonEnd(const QDate& today, int seasonLength) {
  if (seasonLength > 0 && seasonLength % 30 == 0) {
    QDate d = today.addMonths(seasonLength / 30);
    // Keeps month-end seasons at the month's end: 30 days from 2024/01/31 lands on 02/29, and from
    // 2024/02/28 on 03/28, which becomes 03/31.
    if (d.day() >= 28) d = QDate(d.year(), d.month(), d.daysInMonth());
    return d;
  }
  if (seasonLength == 1) return today.addDays(1);
  // Today counts as the first day, so 7 days from 05/16 end on 05/22. A length of 1 is handled
  // above because this formula would end the season today.
  return today.addDays(seasonLength - 1);
}

bool RenewLeagueSeason(SettingsValues& v, const SeasonRenewal& r) {
  if (!r.serverFlag || v.LeagueSeasonDays <= 0) return false;
  const QDate end = ParseSeasonDate(v.LeagueSeasonEnd);
  // An end date that cannot be read is left for the teacher to mend in the
  // settings window; renewing on it would end a season every start.
  if (!end.isValid() || !(r.today > end)) return false;
  // Runs while v still holds the old end date.
  if (r.closeSeason) r.closeSeason();
  v.LeagueSeasonEnd = DateText(NextSeasonEnd(r.today, v.LeagueSeasonDays));
  if (!r.settingsFile.empty()) {
    UpdateSettingsFile(r.settingsFile, [&](IniText& ini) {
      ini.WriteString(section::kItem, "リーグ戦期限", v.LeagueSeasonEnd);
      return true;
    });
  }
  return true;
}

bool ApplyNationalContestSettings(const std::string& line, SettingsValues& v, ServiceInfo& service,
                                  NationalContestSettings& lists) {
  std::vector<std::string> fields;
  {
    std::size_t start = 0;
    // Empty fields are kept, since the code below finds values by field position. At least one
    // field results even for an empty line, so fields[0] exists.
    for (;;) {
      const std::size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
  }
  if (fields[0].empty()) return false;
  auto items = [&](std::size_t i) {
    if (i >= fields.size() || fields[i].empty()) return std::vector<std::string>{};
    return ini::SplitList(fields[i]);
  };
  const std::vector<std::string> counts = ini::SplitList(fields[0]);
  const int n = NumberField(counts[0]);
  // The first count says how many fields to check and the rest give their sizes: "2,10,16" asks
  // for 10 items in field 1 and 16 in field 2. This loop must stay ahead of the assignments, or a
  // refused line would leave the settings half changed.
  for (int i = 1; i <= n; ++i) {
    const int expected = i < static_cast<int>(counts.size()) ? NumberField(counts[i]) : 0;
    if (static_cast<int>(items(i).size()) != expected) return false;
  }
  // The count line may cover fewer fields than are read below, so a missing item yields 0 here and
  // empty text in the next helper.
  auto num = [&](std::size_t f, std::size_t k) {
    const auto it = items(f);
    return k < it.size() ? NumberField(it[k]) : 0;
  };
  auto text = [&](std::size_t f, std::size_t k) {
    const auto it = items(f);
    return k < it.size() ? it[k] : std::string();
  };
  lists.weightText = fields.size() > 1 ? fields[1] : std::string();
  lists.pointText = fields.size() > 2 ? fields[2] : std::string();
  v.RouletteBonusPoints = num(3, 0);
  v.RouletteBonusPercent = num(3, 1);
  // The second item works as a switch: when it is 0 the length becomes 0, and RenewLeagueSeason
  // then does nothing.
  v.LeagueSeasonDays = num(4, 1) == 0 ? 0 : num(4, 0);
  v.DuelsPerDay = num(5, 0);
  v.TournamentEntryPoints = num(5, 1);
  v.PointsPerLeagueGame = num(5, 2);
  for (int i = 0; i < 3; ++i) v.LeaguePrizes[i] = num(6, i);
  v.SpecialPrizeMinGames = num(7, 0);
  v.SpecialPrizeMinWinRate = DecimalField(text(7, 1));
  v.SpecialPrizePoints = num(7, 2);
  v.TravelPoints = num(8, 0);
  v.DigPoints = num(8, 1);
  v.DigBonusPoints = std::max(0, num(9, 0));
  v.DigBonusPercent = num(9, 1);
  v.DigChanceTries = num(10, 0);
  v.StormMin = num(10, 1);
  v.StormMax = num(10, 2);
  for (int r = 0; r < 4; ++r)
    for (int j = 0; j < 3; ++j) {
      // Fields 11 to 14 hold three pairs of kind and amount for each radar; radar 1, pair 2 reads
      // items 4 and 5 of field 12. Kinds count from 1 in the line and from 0 in the settings, so a
      // missing or zero kind is stored as -1.
      v.Radars[r].ItemKind[j] = num(11 + r, 2 * j) - 1;
      v.Radars[r].Amount[j] = num(11 + r, 2 * j + 1);
    }
  for (int i = 0; i < 8; ++i) v.RadarOptions[i] = num(15, i);
  {
    const auto phrases = items(16);
    v.TripStoryPhrases.clear();
    // Phrases come in pairs, and an odd one at the end is dropped.
    for (std::size_t i = 0; i + 1 < phrases.size(); i += 2)
      v.TripStoryPhrases.emplace_back(phrases[i], phrases[i + 1]);
  }
  service.notice = text(17, 0);
  service.latestVersion = num(17, 1);
  {
    // A colour value of the service: blue, green, red from the high byte down.
    const std::uint32_t c = static_cast<std::uint32_t>(num(17, 2));
    // For example 0xFF8000 gives red 0, green 128 and blue 255.
    service.colour = QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  }
  service.name = text(17, 3);
  v.QuestionCountA = num(18, 0);
  v.QuestionCountB = num(18, 1);
  v.QuestionCountC = num(18, 2);
  {
    std::string chars = text(19, 0);
    // A comma would split the list, so the line spells it "#comma". Each replacement shortens the
    // text, so the loop ends.
    for (std::size_t p; (p = chars.find("#comma")) != std::string::npos;) chars.replace(p, 6, ",");
    v.IgnoredChars = chars;
  }
  v.Abbreviations = items(20);
  return true;
}

}  // namespace pm

namespace pm {
// The file names are appended directly, so the folder must end with its separator.
void PruneRestTimeFiles(const std::string& folder, const std::vector<std::string>& computerPlayers) {
  PruneComputerPlayerLines(folder + "アイテム.txt", 23, 18, computerPlayers);
  PruneComputerPlayerLines(folder + "アイテム_積算.txt", 23, 18, computerPlayers);
  PruneComputerPlayerLines(folder + "宝探し.txt", 28, 23, computerPlayers);
}
}  // namespace pm
