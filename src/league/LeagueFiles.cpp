/*
 * Reads, formats and closes the league's files. The helpers turn counts into fixed-width fields
 * and back and recognise a participant by name and flag. CloseLeagueSeason uses them under file
 * locks to copy the season, rank its lines and merge them into the history, then removes or
 * empties the league file. Only after the locks are released does it pay the bonuses and add the
 * news. Numbers are padded with zeros so that sorting lines as text also orders them by value.
 */
#include "league/LeagueFiles.h"

#include <QFile>
#include <algorithm>
#include <cstdio>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/services/DatesAndPoints.h"
#include "foundation/text/Fields.h"
#include "players/ClassNames.h"
#include "rewards/ItemRanking.h"
#include "rewards/TextLines.h"
#include "workstate/PlayerFiles.h"

namespace pm {

namespace {
// League lines (this season and the last) and history lines hold all their
// fields; the tournament's past is lines of its own.
const bool kLeagueLinesChecked = AddLineCheck(
    [](std::string_view path) {
      return FileNameIs(path, kLeagueFileName) || FileNameIs(path, kLeagueLastFileName);
    },
    [](std::string_view line) { return static_cast<int>(SplitCommaText(line).size()) >= kLeagueLineFields; });
// Like its neighbours, this constant is there for its initialiser, which registers the check when
// the program starts. A history line needs kHistoryLineFields fields, more than a league line.
const bool kLeagueHistoryLinesChecked =
    AddLineCheck([](std::string_view path) { return FileNameIs(path, kLeagueHistoryFileName); },
                 [](std::string_view line) {
                   return static_cast<int>(SplitCommaText(line).size()) >= kHistoryLineFields;
                 });
const bool kTournamentLinesChecked =
    AddLineCheck([](std::string_view path) { return FileNameIs(path, kTournamentHistoryFileName); },
                 [](std::string_view) { return true; });
}  // namespace

LeagueSettings LeagueSettings::From(const SettingsValues& v) {
  LeagueSettings c;
  c.bonusGames = v.BonusGames;
  c.duelsPerDay = v.DuelsPerDay;
  c.tournamentMinEntry = v.TournamentEntryPoints;
  c.leagueCost = v.PointsPerLeagueGame;
  c.prizes = v.LeaguePrizes;
  c.specialPrizeGames = v.SpecialPrizeMinGames;
  c.specialPrizeRate = v.SpecialPrizeMinWinRate;
  c.gameSet = v.LeagueGameSet;
  c.comTeams = v.ComputerPlayerNames;
  c.requiredGames = v.RequiredGames;
  return c;
}

// Two wins in three games give "0.66667"; no games give "0.00000" and no division by zero. Ranking
// compares this text, so rates that agree to five decimals are a tie.
std::string WinRateText(std::int64_t wins, std::int64_t games) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%1.5f",
                games > 0 ? static_cast<double>(wins) / static_cast<double>(games) : 0.0);
  return buf;
}

// The precision pads with zeros: 12 becomes "00000012". A number of more than eight digits is
// written in full, not cut.
std::string EightDigits(std::int64_t v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.8lld", static_cast<long long>(v));
  return buf;
}

std::string TwelveDigits(std::int64_t v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.12lld", static_cast<long long>(v));
  return buf;
}

// The whole field must be a number. "00000012" gives 12, while "12a", an empty field and a number
// too large for the type give 0.
std::int64_t FieldNumber(const std::string& field) {
  try {
    std::size_t used = 0;
    const long long v = std::stoll(field, &used);
    return used == field.size() ? v : 0;
  } catch (...) {
    return 0;
  }
}

std::string LeagueLine(std::int64_t games, std::int64_t wins, std::int64_t losses,
                       const std::vector<std::string>& identity) {
  // The rate comes first and the games second, so sorting the lines as text ranks by rate and then
  // by games.
  std::vector<std::string> f = {WinRateText(wins, games), EightDigits(games), EightDigits(wins),
                                EightDigits(losses)};
  f.insert(f.end(), identity.begin(), identity.end());
  return MakeCommaText(f);
}

bool IsParticipantLine(const std::vector<std::string>& f, int nameField, int flagField,
                       const std::string& name, bool registered) {
  // The length is tested before a field is touched, so short lines simply do not match. The flag
  // separates a registered player from a computer player of the same name, and an unreadable flag
  // matches neither.
  if (static_cast<int>(f.size()) <= std::max(nameField, flagField) || f[nameField] != name) return false;
  try {
    return FlagBitEquals(f[flagField], registered ? 1 : 0);
  } catch (const std::invalid_argument&) {
    return false;
  }
}

std::string GradeNameOf(const std::vector<std::string>& f) {
  // The bit stays 0 when the flag is missing or unreadable, which gives the general name. So do
  // computer players and years outside 1 to 13.
  int bit = 0;
  try {
    bit = FlagPlayerBit(f.at(kLgFlag));
  } catch (...) {
  }
  if (bit == 0) return "一般";
  const std::int64_t year = FieldNumber(f.size() > 6 ? f[6] : std::string());
  if (year >= 1 && year <= 13) return YearNames[static_cast<std::size_t>(year)];
  return "一般";
}

// Adds one season's line p to the participant's history line, or makes a new one. p must hold at
// least kLeagueLineFields fields. `place` counts from 1, and `counted` says whether the season
// enters the place columns; games, wins and losses are added either way.
void MergeHistoryLine(std::vector<std::string>& history, const std::vector<std::string>& p, int place,
                      bool counted) {
  int bit = 0;
  try {
    bit = FlagPlayerBit(p[kLgFlag]);
  } catch (...) {
  }
  for (std::string& line : history) {
    std::vector<std::string> h = SplitCommaText(line);
    if (!IsParticipantLine(h, kLgName, kLgFlag, p[kLgName], bit == 1)) continue;
    // Brings a short history line up to full length with zeros, so the place columns below can be
    // indexed.
    h.resize(kHistoryLineFields, EightDigits(0));
    const std::int64_t games = FieldNumber(h[kLgGames]) + FieldNumber(p[kLgGames]);
    const std::int64_t wins = FieldNumber(h[kLgWins]) + FieldNumber(p[kLgWins]);
    const std::int64_t losses = FieldNumber(h[kLgLosses]) + FieldNumber(p[kLgLosses]);
    // The rate is worked out from the new totals, not averaged: 1 win of 2 and 9 of 10 make 10 of
    // 12, "0.83333".
    h[kLgRate] = WinRateText(wins, games);
    h[kLgGames] = EightDigits(games);
    h[kLgWins] = EightDigits(wins);
    h[kLgLosses] = EightDigits(losses);
    int mark = 0;
    try {
      mark = FlagContestMark(p[kLgFlag]);
    } catch (...) {
    }
    // The history line keeps its own flag but takes the contest mark of the season's line, or 0
    // when that cannot be read.
    h[kLgFlag] = ComposeFlagHex(h[kLgFlag], mark);
    if (counted) {
      // Places 1 to 5 have a column each; lower places show only in the season count and the place
      // sum. Places 1, 2 and 7 leave 3 seasons and a sum of 10.
      if (place >= 1 && place <= 5)
        h[kHistPlaces + place - 1] = EightDigits(FieldNumber(h[kHistPlaces + place - 1]) + 1);
      h[kHistSeasons] = EightDigits(FieldNumber(h[kHistSeasons]) + 1);
      h[kHistPlaceSum] = TwelveDigits(FieldNumber(h[kHistPlaceSum]) + place);
    }
    line = MakeCommaText(h);
    return;
  }
  // A new line starts with the season's fields, then the five place columns, the season count and
  // the place sum. This order must match the kHist indexes used above.
  std::vector<std::string> h(p.begin(), p.begin() + kLeagueLineFields);
  for (int k = 1; k <= 5; ++k) h.push_back(EightDigits(counted && place == k ? 1 : 0));
  h.push_back(EightDigits(counted ? 1 : 0));
  h.push_back(TwelveDigits(counted ? place : 0));
  history.push_back(MakeCommaText(h));
}

namespace {

// The pupil's points moved in the text of one item file.
void BookPupilPoints(const RestTimeState& s, std::string& text, const std::vector<std::string>& identity,
                     std::int64_t points) {
  // Only the first line with this name and the registered bit gets the points. identity[5] is the
  // name and identity[0] the flag, as in the tail of a league line.
  std::vector<std::string> lines = SplitRestTimeLines(text);
  bool found = false;
  for (std::string& line : lines) {
    std::vector<std::string> f = SplitCommaText(line);
    if (!IsParticipantLine(f, kNameField, kFlagField, identity[5], true)) continue;
    f[kPointsField] = TenDigits(AddPointsCapped(PointsFromText(f[kPointsField]), points));
    f[kFlagField] = ComposeFlagHex(f[kFlagField], s.CurrentContestMark());
    line = MakeCommaText(f);
    found = true;
    break;
  }
  if (!found) {
    // A pupil without a line gets one: zeros up to the points field, the points, one more "0",
    // then the identity. The flag is then rewritten with the current contest mark.
    std::vector<std::string> f;
    for (int k = 0; k < kPointsField; ++k) f.push_back(TenDigits(0));
    f.push_back(TenDigits(AddPointsCapped(0, points)));
    f.push_back("0");
    f.insert(f.end(), identity.begin(), identity.end());
    f[kFlagField] = ComposeFlagHex(identity[0], s.CurrentContestMark());
    lines.push_back(MakeCommaText(f));
  }
  text = JoinRestTimeLines(lines);
}

bool Exists(const std::string& path) { return QFile::exists(QString::fromStdString(path)); }

}  // namespace

// Books points for a registered pupil other than through the loaded state. False when the identity
// has fewer than six fields, when there is no item file, or when the update fails. Only gains
// reach the total file; a deduction, or a gain without a total file, changes the item file alone.
bool AddPupilRestPoints(const RestTimeState& s, const std::vector<std::string>& identity,
                        std::int64_t points) {
  if (identity.size() < 6) return false;
  if (FileAge(s.ItemFile()) < 0) return false;
  if (points > 0 && FileAge(s.ItemTotalFile()) >= 0)
    // A gain reaches both files as one.
    return UpdateLockedCryptPair(s.ItemFile(), s.ItemTotalFile(), [&](std::string& item, std::string& total) {
      BookPupilPoints(s, item, identity, points);
      BookPupilPoints(s, total, identity, points);
      return true;
    });
  return UpdateLockedCrypt(s.ItemFile(), [&](std::string& item) {
    BookPupilPoints(s, item, identity, points);
    return true;
  });
}

// Closes the season and returns the bonuses paid. If either lock cannot be had it returns an empty
// list with the last-season copy, the history and the league file unchanged, and adds no news.
// Without a league file it skips straight to the news that a new league has begun. c.state must be
// set.
std::vector<SeasonBonus> CloseLeagueSeason(const LeagueSettings& cfg, LeagueCloseContext& c) {
  RestTimeState& s = *c.state;
  const std::string league = s.restTimeFolder + kLeagueFileName;
  const std::string last = s.restTimeFolder + kLeagueLastFileName;
  const std::string historyPath = s.restTimeFolder + kLeagueHistoryFileName;
  std::vector<SeasonBonus> bonuses;

  if (Exists(league)) {
    if (!PushLockedFile(league)) return {};
    // The last season is copied from the locked file: no PC can be writing
    // it, and a close that gives up at a lock leaves the old copy.
    const std::string bytes = ReadLockedBytes();
    std::vector<std::string> lines = SplitRestTimeLines(ReadLockedCrypt());
    // Ascending order, so the best line is the last one and the ranking loop runs from the end.
    std::stable_sort(lines.begin(), lines.end(), RestTimeTextLess);
    if (lines.empty()) {
      WriteRawBytes(last, bytes);
      PopLockedFile(league);
    } else {
      // The league lock is held while the history lock is taken, and they are released in reverse.
      // Every way out from here must release what it holds.
      if (!PushLockedFile(historyPath)) {
        PopLockedFile(league);
        return {};
      }
      WriteRawBytes(last, bytes);
      std::vector<std::string> history;
      if (FileAge(historyPath) >= 0) history = SplitRestTimeLines(ReadLockedCrypt());
      const int n = static_cast<int>(lines.size());
      std::string previousRate;
      int rank = 0;
      for (int p = n - 1; p >= 0; --p) {
        std::vector<std::string> f = SplitCommaText(lines[p]);
        if (static_cast<int>(f.size()) < kLeagueLineFields) continue;
        // Equal rates share a rank and the next rate takes its position: "0.80000", "0.80000",
        // "0.60000" rank 1, 1, 3. The games order lines within a rate but do not split a rank.
        if (p == n - 1 || f[kLgRate] != previousRate) rank = n - p;
        previousRate = f[kLgRate];
        const std::int64_t games = FieldNumber(f[kLgGames]);
        // Every full line is added to the history, but its place counts only from
        // specialPrizeGames games upwards.
        MergeHistoryLine(history, f, rank, games >= cfg.specialPrizeGames);
        // Ranks 1 to 3 get a bonus whatever their games. Any other rank needs both the special
        // rate and the special number of games.
        bool qualifies = rank <= 3;
        if (!qualifies) {
          // Both in single precision: a rate equal to the setting qualifies.
          const float rate = static_cast<float>(std::strtod(f[kLgRate].c_str(), nullptr));
          qualifies = rate >= cfg.specialPrizeRate && games >= cfg.specialPrizeGames;
        }
        if (!qualifies) continue;
        SeasonBonus b;
        b.Name = f[kLgName];
        try {
          b.IsPlayer = FlagPlayerBit(f[kLgFlag]);
        } catch (...) {
        }
        b.GradeName = GradeNameOf(f);
        b.Rank = rank;
        // The bonus gives back the cost of each game and adds the prize for ranks 1 to 3. With 20
        // games at a cost of 5 and a prize of 100, it is 200 before the cap.
        std::int64_t points = games * static_cast<std::int64_t>(cfg.leagueCost);
        if (rank <= 3) points += cfg.prizes[static_cast<std::size_t>(rank - 1)];
        b.Points = CapPoints(static_cast<double>(points));
        // The fields from the flag onwards, in the order AddPupilRestPoints expects.
        b.Identity.assign(f.begin() + kLgFlag, f.begin() + kLeagueLineFields);
        bonuses.push_back(b);
      }
      // Written while both locks are held, so no other PC's history change falls between the read
      // and this write.
      WriteLockedCrypt(JoinRestTimeLines(history));
      PopLockedFile(historyPath);
      PopLockedFile(league);
    }
    // The next duel starts a new file. A file that cannot be deleted is
    // emptied under its lock instead, so the closed season is never counted
    // again.
    if (!(TestOpenExclusive(league) && QFile::remove(QString::fromStdString(league)))) {
      if (PushLockedFile(league)) {
        WriteLockedCrypt("");
        PopLockedFile(league);
      }
    }
  }

  // Three ways to pay. The current player's points are changed in the loaded state, count and
  // total, and then saved. Another registered player is booked in the files by identity, and a
  // computer player by name.
  for (const SeasonBonus& b : bonuses) {
    if (b.IsPlayer == 1 && b.Name == s.playerName) {
      FruitData& d = s.fruits[kPointsField];
      d.Count = AddPointsCapped(d.Count, b.Points);
      d.Total = AddPointsCapped(d.Total, b.Points);
      SaveRestPointsBoth(s);
    } else if (b.IsPlayer == 1) {
      AddPupilRestPoints(s, b.Identity, b.Points);
    } else {
      AddRestPoints(s, b.Name, b.Points);
    }
    // A special-prize bonus below rank 3 is paid without news. Tied players each get their own
    // news with the same rank.
    if (b.Rank <= 3) {
      NewsEvent e;
      e.kind = 5;
      e.name = b.Name;
      e.group = b.GradeName;
      e.text = "リーグ戦で，" + std::to_string(b.Rank) + "位に決定";
      AddNews(s, c.news, e);
      // The same event is used again with wording for the talk; its kind, name and group carry
      // over.
      e.text = "リーグ戦で" + std::to_string(b.Rank) + "位に決定だ";
      AddNewsTalk(s, c.news, e);
    }
  }
  // Added at each close that gets this far, even when nobody earned a bonus.
  NewsEvent talk;
  talk.kind = 0;
  talk.name = "新しいリーグ戦が";
  talk.text = "始まってま～す";
  AddNewsTalk(s, c.news, talk);
  return bonuses;
}

}  // namespace pm
