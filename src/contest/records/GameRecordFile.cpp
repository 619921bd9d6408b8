/*
 * Keeps win statistics per player as comma-separated lines in one text file per game kind and
 * option. SaveLocalGameRanking derives the file from the result code and hands the file's text to
 * UpdateGameRecordText, which finds or appends the player's line. A local result is counted by
 * CountGame into two of the line's three blocks, whereas an answer from the contest replaces all
 * three. StampLine then renews the date and player fields in either case.
 */
#include "contest/records/GameRecordFile.h"

#include <QDir>
#include <QString>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <vector>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Fields.h"

namespace pm {
namespace {

constexpr int kFields = 27;
// The three blocks start at these fields and hold seven each: rate, games, wins, best run, current
// run, losses left and result digits. Fields 21 to 26 belong to StampLine.
constexpr int kAllBlock = 0;
constexpr int kManualBlock = 7;
constexpr int kAutomaticBlock = 14;
// Losses are counted downwards from this value, so one loss is stored as 99999998.
constexpr long long kNoLosses = 99999999;

// A whole number of digits; nullopt for anything else (a damaged field).
std::optional<long long> Digits(std::string_view s) {
  if (s.empty()) return std::nullopt;
  long long v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops quietly at the first foreign character and accepts a minus sign, so "12a" and
  // "-5" have to be refused here.
  if (ec != std::errc() || end != s.data() + s.size() || v < 0) return std::nullopt;
  return v;
}

std::string Pad(long long value, int width) {
  char buf[32];
  // The precision is a minimum number of digits: 7 at width 4 becomes "0007", but 12345 stays
  // "12345".
  std::snprintf(buf, sizeof buf, "%.*lld", width, value);
  return buf;
}

// "%1.3f", whatever the locale's decimal sign.
std::string Rate(long long wins, long long games) {
  if (games <= 0) return "0.000";
  return QString::number(static_cast<double>(wins) / static_cast<double>(games), 'f', 3).toStdString();
}

void EmptyBlock(std::vector<std::string>& f, int base) {
  f[base] = "0.000";
  f[base + 1] = Pad(0, 8);
  f[base + 2] = Pad(0, 8);
  f[base + 3] = Pad(0, 4);
  f[base + 4] = Pad(0, 4);
  f[base + 5] = Pad(kNoLosses, 8);
  f[base + 6].clear();
}

// One more game in a block. A damaged count reads as none: 0 games, wins and
// runs, no losses.
void CountGame(std::vector<std::string>& f, int base, bool won, const std::string& digits) {
  long long games = Digits(f[base + 1]).value_or(0);
  long long wins = Digits(f[base + 2]).value_or(0);
  long long best = Digits(f[base + 3]).value_or(0);
  long long run = Digits(f[base + 4]).value_or(0);
  long long lossesLeft = Digits(f[base + 5]).value_or(kNoLosses);
  // The run must be updated before the best run is compared with it. From an empty block, win,
  // win, loss gives 3 games, 2 wins, best run 2, run 0, losses left 99999998 and rate 0.667.
  run = won ? run + 1 : 0;
  if (won) ++wins;
  ++games;
  best = std::max(best, run);
  if (!won && lossesLeft > 0) --lossesLeft;
  f[base] = Rate(wins, games);
  f[base + 1] = Pad(games, 8);
  f[base + 2] = Pad(wins, 8);
  f[base + 3] = Pad(best, 4);
  f[base + 4] = Pad(run, 4);
  f[base + 5] = Pad(lossesLeft, 8);
  f[base + 6] = MergeResultDigits(f[base + 6], digits);
}

void StampLine(std::vector<std::string>& f, const User& player, const QDateTime& now) {
  f[21] = now.toString(QStringLiteral("yy/MM/dd-hh:mm:ss")).toStdString();
  f[22] = Pad(player.ReadingRow, 2);
  f[23] = player.Name;
  f[24] = Pad(player.Year, 2);
  f[25] = Pad(player.ClassNumber, 2);
  f[26] = "0";
}

}  // namespace

std::string GameRecordFileOf(int gameKind, int option) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "GAME%02X_%d.txt", static_cast<unsigned>(gameKind & 0xFF), option & 7);
  return buf;
}

std::string MergeResultDigits(const std::string& stored, const std::string& added) {
  std::string merged;
  for (std::size_t i = 0; i + 8 <= added.size(); i += 8) {
    // A field that is missing from the stored digits counts as 0, so a player's first result is
    // taken over as it is.
    const long long a =
        i + 8 <= stored.size() ? Digits(std::string_view(stored).substr(i, 8)).value_or(0) : 0;
    long long b = Digits(std::string_view(added).substr(i, 8)).value_or(0);
    // The added field alone decides the rule. Stored "0000000510000030" and added
    // "0000000310000020" give "0000000810000030": 5 + 3 is summed, and the larger best value
    // stays.
    if (b / 10000000 == 1) {
      // A best value (1xxxxxxx): the larger one stays.
      if (b < a) b = a;
    } else {
      b += a;
    }
    merged += Pad(b, 8);
  }
  return merged;
}

GameRecordKey GameRecordKeyOf(const std::string& data) {
  const std::string head = data.substr(0, data.find('\t'));
  unsigned code = 0;
  // Parsing stops at the first character that is not hexadecimal, and text without a leading
  // number leaves code 0. "2A03" yields kind 3 and option 2.
  std::from_chars(head.data(), head.data() + head.size(), code, 16);
  return {static_cast<int>(code & 0xFF), static_cast<int>((code >> 8) & 7)};
}

std::string UpdateGameRecordText(const std::string& text, bool fromContest, const std::string& data,
                                 const User& player, const QDateTime& now) {
  const auto tab = data.find('\t');
  const std::string head = data.substr(0, tab);
  const std::string rest = tab == std::string::npos ? std::string() : data.substr(tab + 1);
  unsigned code = 0;
  std::from_chars(head.data(), head.data() + head.size(), code, 16);
  // Bit 0x2000 marks a win and bit 0x0800 selects the automatic block, so 0x2A03 is a win counted
  // there. Both matter for local results only.
  const bool won = (code & 0x2000) != 0;
  const int modeBlock = (code & 0x0800) != 0 ? kAutomaticBlock : kManualBlock;
  // The service's values stay on the player's line: a line break in one
  // would split the line and lose the player's statistics.
  std::vector<std::string> service = SplitFields('\t', rest);
  for (std::string& value : service)
    value.erase(std::remove_if(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; }),
                value.end());

  std::vector<std::string> lines;
  std::size_t start = 0;
  // Accepts "\n" as well as "\r\n" and drops empty lines; the output loop writes every remaining
  // line with "\r\n" again.
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }

  bool found = false;
  for (std::string& line : lines) {
    std::vector<std::string> f = SplitCommaText(line);
    // The name is field 23, so a shorter line cannot belong to a player; it is passed over and
    // written back unchanged.
    if (f.size() < 24 || f[23] != player.Name) continue;
    // Gives a short line the fields up to 26 that StampLine writes by index.
    f.resize(kFields);
    if (fromContest) {
      for (int i = 0; i <= 20; ++i) f[i] = i < static_cast<int>(service.size()) ? service[i] : std::string();
    } else {
      CountGame(f, kAllBlock, won, rest);
      CountGame(f, modeBlock, won, rest);
    }
    StampLine(f, player, now);
    line = MakeCommaText(f);
    found = true;
    break;
  }
  if (!found) {
    std::vector<std::string> f(kFields);
    if (fromContest) {
      for (int i = 0; i <= 20; ++i) f[i] = i < static_cast<int>(service.size()) ? service[i] : std::string();
    } else {
      // All three blocks need their starting values, because the game below fills only two of
      // them.
      for (int base : {kAllBlock, kManualBlock, kAutomaticBlock}) EmptyBlock(f, base);
      CountGame(f, kAllBlock, won, rest);
      CountGame(f, modeBlock, won, rest);
    }
    StampLine(f, player, now);
    lines.push_back(MakeCommaText(f));
  }
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

bool SaveLocalGameRanking(const std::string& leagueFolder, bool fromContest, const std::string& data,
                          const User& player, const QDateTime& now) {
  const GameRecordKey key = GameRecordKeyOf(data);
  QDir().mkpath(QString::fromStdString(leagueFolder));
  const std::string path = leagueFolder + GameRecordFileOf(key.gameKind, key.option);
  // An automatic write: kept and made later when another PC holds the file.
  return UpdateLockedRawOrKeep(path, [fromContest, data, player, now](std::string& text) {
           // The values are captured by copy because a kept write may run after this call has
           // returned. Such a postponed write also counts as success below.
           text = UpdateGameRecordText(text, fromContest, data, player, now);
           return true;
         }) != AutoWrite::Failed;
}

}  // namespace pm
