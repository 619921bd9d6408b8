/*
 * Turns the rest-time result files into paged, ranked text tables. A redraw picks file, view and
 * list, lets Begin reload the cached text when the file's age has changed, sorts the lines
 * ascending as text, moves the unqualified ones to the front and walks from the back, so the best
 * line is met first. On the way NoteRows records where the player's row and the selected row land;
 * after the reversal ShowPage chooses the page and copies its rows into the StandingsView.
 * StandingsState carries texts, pages and row positions between calls, and ShowPage relies on the
 * positions NoteRows has just set.
 */
#include "league/standings/Standings.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"
#include "foundation/text/Utf8.h"
#include "rewards/ItemRanking.h"
#include "rewards/RestPoints.h"
#include "rewards/TextLines.h"
#include "rewards/leaguetable/ColumnStats.h"
#include "workstate/PlayerFiles.h"

namespace pm {

namespace {

constexpr const char* kHintTail =
    "クリックした行は反転表示します。【ｷｰﾎﾞｰﾄﾞ】<Tab>で表を選択し，行を移動して<Enter>";

const char* const kTournamentHints[] = {
    "トーナメント戦 通算勝率 … トーナメント戦で行ったゲーム対決の勝率です。",
    "トーナメント戦 平均順位 … トーナメント戦の平均順位です。",
    "トーナメント戦 順位回数 … トーナメント戦の順位の回数です。",
};
const char* const kLeagueHints[] = {
    "リーグ戦 通算勝率 … リーグ戦で行ったゲーム対決の勝率です。",
    "リーグ戦 前回順位 … 前回のリーグ戦の結果です。",
    "リーグ戦 平均順位 … 規定試合数以上で確定した順位の平均順位です。",
    "リーグ戦 順位回数 … 規定試合数以上で確定した順位の回数です。",
};

std::string Hint(bool tournament, int tag) {
  return std::string(tournament ? kTournamentHints[tag] : kLeagueHints[tag]) + kHintTail;
}

// Accepts a field only when the whole of it is a number: "00000012" gives 12, while "12a", an
// empty field or an overflow gives 0 and the row is still built.
long long Whole(const std::string& field) {
  try {
    std::size_t used = 0;
    const long long v = std::stoll(field, &used);
    return used == field.size() ? v : 0;
  } catch (...) {
    return 0;
  }
}

double Decimal(const std::string& field) {
  try {
    return std::stod(field);
  } catch (...) {
    return 0;
  }
}

std::string Field(const std::vector<std::string>& f, std::size_t i) {
  return i < f.size() ? f[i] : std::string();
}

std::string Fmt(const char* format, long long v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

std::string FmtF(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

// "%W.Dn": the number with thousands separators, D decimals, right-aligned
// to W characters.
std::string NumberN(double v, int decimals, int width) {
  // Works on the absolute value so that a sign does not disturb the grouping: 12345.678 with one
  // decimal and width 10 becomes "12345.7", then "12,345.7", then gets two blanks in front.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(v));
  std::string digits = buf;
  const std::size_t dot = digits.find('.');
  std::string whole = digits.substr(0, dot);
  const std::string rest = dot == std::string::npos ? std::string() : digits.substr(dot);
  std::string grouped;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
    grouped += whole[i];
  }
  std::string out = (v < 0 ? "-" : "") + grouped + rest;
  if (static_cast<int>(out.size()) < width) out.insert(0, static_cast<std::size_t>(width) - out.size(), ' ');
  return out;
}

// The own and selected rows of a line at `q` from the top.
void NoteRows(StandingsState& s, int list, const StandingsSource& src, const StandingsSettings& cfg,
              const std::string& name, const std::string& flag, int q, bool& result) {
  const int lpp = std::max(1, cfg.linesPerPage);
  bool registered = false;
  try {
    registered = FlagBitEquals(flag, 1);
  } catch (...) {
    registered = false;
  }
  if (name == src.playerName && registered) {
    s.OwnRow[static_cast<std::size_t>(list)].Page = q / lpp;
    s.OwnRow[static_cast<std::size_t>(list)].Line = q % lpp;
    result = true;
  }
  StandingRow& sel = s.SelectedRow[static_cast<std::size_t>(list)];
  if (!sel.Name.empty() && name == sel.Name) {
    sel.Page = q / lpp;
    sel.Line = q % lpp;
  }
}

// Brings the cache of a file up to date; false when the file is missing.
bool Refresh(StandingsState& s, const StandingsSource& src, int file) {
  const std::string path = src.restTimeFolder + StandingsFileName(file);
  // The age is taken before the text is read, so a file rewritten in between differs from the
  // stored age at the next redraw and is read again.
  const std::int64_t age = FileAge(path);
  if (age < 0) return false;
  if (age != s.age[static_cast<std::size_t>(file)]) {
    s.text[static_cast<std::size_t>(file)] = ReadCryptFile(path);
    s.age[static_cast<std::size_t>(file)] = age;
  }
  return true;
}

// Moves the lines whose `column` reads below t to the front, keeping the
// order within both groups.
void BelowFirst(std::vector<std::string>& lines, int column, long long t) {
  // Stable, so the sorted order survives: after the caller's reversal the qualified players stand
  // on top, best first, and the others follow below them.
  std::stable_partition(lines.begin(), lines.end(),
                        [&](const std::string& l) { return Whole(GetField(',', l, column)) < t; });
}

// The left title (8 bytes) and a blank fill the same nine columns as a row's rank part "%6lld位 ",
// and the name is 20 wide in both, so titles and values line up.
std::string Header(const char* left, const char* columns, const std::string& nameTitle) {
  return std::string(left) + " " + PadSjis(nameTitle, 20) + columns;
}

// Steps 9-11: the page, the rows shown and the selected row.
void ShowPage(StandingsState& s, StandingsView& v, int view, const std::vector<std::string>& rows,
              const StandingsSettings& cfg, int step) {
  const int lpp = std::max(1, cfg.linesPerPage);
  const auto list = static_cast<std::size_t>(v.list);
  int& page = s.page[static_cast<std::size_t>(view)];
  // With 250 rows at 100 per page, 250 / 100 = 2, so a step from page 2 to 3 is taken back;
  // stepping up stops at page 0.
  if (step != 0) {
    page = std::max(0, page + step);
    if (static_cast<int>(rows.size()) / lpp < page) --page;
  } else if (s.ownMode[list]) {
    // In own-row mode a redraw turns to the player's page and makes that row the selected one. If
    // the player is not in the table, the page stays.
    if (s.OwnRow[list].Line >= 0) {
      page = s.OwnRow[list].Page;
      s.SelectedRow[list].Page = s.OwnRow[list].Page;
      s.SelectedRow[list].Line = s.OwnRow[list].Line;
    }
  } else if (v.list != kListLeague && s.highlight[list] && s.SelectedRow[list].Line >= 0) {
    page = s.SelectedRow[list].Page;
  }
  page = std::max(0, page);
  v.page = page;
  v.totalRows = static_cast<int>(rows.size());
  for (int i = page * lpp; i < std::min(static_cast<int>(rows.size()), (page + 1) * lpp); ++i)
    v.rows.push_back(rows[static_cast<std::size_t>(i)]);
  const StandingRow& sel = s.SelectedRow[list];
  // The row is selected while its own page is shown. Its name is read back from the row because
  // own-row mode copied just the page and line.
  if (s.highlight[list] && sel.Line >= 0 && sel.Page == page && sel.Line < static_cast<int>(v.rows.size())) {
    v.selectLine = sel.Line;
    s.SelectedRow[list].Name = RowName(v.rows[static_cast<std::size_t>(sel.Line)]);
  }
}

// Steps 2-4: the result so far, the cache, the rows forgotten. False when
// the file is missing (the view emptied).
bool Begin(StandingsState& s, StandingsView& v, const StandingsSource& src, int file, int view) {
  v.result = s.ownLineShown[static_cast<std::size_t>(file)];
  if (!Refresh(s, src, file)) {
    s.page[static_cast<std::size_t>(view)] = 0;
    v.changed = true;
    return false;
  }
  v.result = false;
  // The positions are dropped but the selected name is kept, since NoteRows needs it to find the
  // row again. Line stays -1 for a row that is not in the new table.
  s.SelectedRow[static_cast<std::size_t>(v.list)].Line = -1;
  s.OwnRow[static_cast<std::size_t>(v.list)].Line = -1;
  return true;
}

}  // namespace

const char* StandingsFileName(int file) {
  static const char* const names[] = {"リーグ戦.txt", "リーグ戦_前回.txt", "リーグ戦_過去.txt",
                                      "トーナメント_過去.txt"};
  return names[std::clamp(file, 0, 3)];
}

void StandingsState::ResetForPlayer() {
  // Pages and button modes outlast a player change; selections, own-row modes, cached texts and
  // ages start afresh, so the next redraw reads the files again.
  const std::array<int, kStandingsViews> pages = page;
  const int tTag = tournamentTag;
  const int lTag = leagueTag;
  *this = StandingsState{};
  page = pages;
  tournamentTag = tTag;
  leagueTag = lTag;
}

std::string PadSjis(const std::string& text, std::size_t width) {
  // Counts Shift-JIS bytes because a full-width character takes two bytes and two columns: "みんな"
  // is 6 bytes and gets 14 blanks for a width of 20.
  const std::size_t n = SjisByteLength(text);
  return n >= width ? text : text + std::string(width - n, ' ');
}

std::string RowName(const std::string& row) {
  const std::vector<std::string> words = SplitCommaText(row);
  return words.size() > 1 ? words[1] : std::string();
}

StandingRow TreasureRowWords(const std::string& row, int key, bool pastTrips) {
  const std::vector<std::string> w = SplitCommaText(row);
  auto word = [&](std::size_t i) { return Field(w, i); };
  StandingRow r;
  // Positions of the name and the two further keys, which move with the sort key: the name is word
  // 2 for keys 0 and 1, but word 1 for keys 10 and 11.
  std::size_t a = 2, b = 3, c = 4;
  if (key == 0 || key == 1) {
    a = 2, b = 1, c = 3;
  } else if (key == 10 || key == 11) {
    a = 1, b = 2, c = 3;
  } else if (word(1).size() > 0 && word(1).back() == '(') {
    a = 3, b = 4, c = 5;
  }
  r.Name = word(a);
  r.Key2 = word(b);
  r.Key3 = word(c);
  if (!pastTrips) r.Key2.clear(), r.Key3.clear();
  return r;
}

std::string HeaderWordAtCaret(const std::string& header, std::size_t caret) {
  const std::u32string t = Utf8ToCodePoints(header);
  if (t.empty()) return {};
  caret = std::min(caret, t.size());
  // The blank before the caret (the character just before it counts).
  std::ptrdiff_t start = static_cast<std::ptrdiff_t>(caret) - 1;
  while (start >= 0 && t[static_cast<std::size_t>(start)] != U' ') --start;
  // The blank after it; the title runs to the end when none follows.
  std::size_t end = static_cast<std::size_t>(start + 1);
  while (end < t.size() && t[end] != U' ') ++end;
  // In "宝物 成功率" a caret at 4 finds the blank at 2 and the end at 6, which gives "成功率"; between two
  // blanks the word is empty.
  const std::u32string word =
      t.substr(static_cast<std::size_t>(start + 1), end - static_cast<std::size_t>(start + 1));
  return TrimBlanks(CodePointsToUtf8(word));
}

int TreasureSortKeyOfTitle(const std::string& title) {
  static const std::pair<const char*, int> kTitles[] = {
      {"宝物", 0},    {"成功率", 1},          {"成功", 2},           {"ﾁｬﾝｽ", 3},     {"平均出現", 4},
      {"ﾄﾗｲ平均", 5}, {"ﾄﾗｲ最小", 6},         {"レア", 7},           {"いきなり", 8}, {"日数", 9},
      {"出発日", 10}, {"旅行地(帰国日)", 11}, {"旅行地(到着日)", 11}};
  for (const auto& [text, key] : kTitles)
    if (title == text) return key;
  return -1;
}

StandingsView ShowLeagueStandings(StandingsState& s, const StandingsSource& src, const StandingsSettings& cfg,
                                  int kind, int step) {
  StandingsView v;
  if (kind < 0 || kind > 3) return v;
  // Kind is translated to file, view and list. Kinds 1 and 2 share a list but have separate views,
  // so each comes back to the page it was left at.
  static const int kFiles[] = {kFileLeague, kFileLeagueLast, kFileLeagueHistory, kFileTournament};
  static const int kViews[] = {0, 2, 1, 5};
  static const int kLists[] = {kListLeague, kListLeagueWins, kListLeagueWins, kListTournament};
  const int file = kFiles[kind];
  const int view = kViews[kind];
  v.list = kLists[kind];
  // 1: the captions, the button and the hint.
  const std::string path = src.restTimeFolder + StandingsFileName(file);
  switch (kind) {
    case 0:
      v.caption = "リーグ戦　順位表";
      break;
    case 1: {
      v.caption = "リーグ戦●前回順位";
      const QFileInfo info(QString::fromStdString(path));
      if (info.exists()) {
        const QDate d = info.lastModified().toLocalTime().date();
        v.caption += "(" + std::to_string(d.month()) + "月" + std::to_string(d.day()) + "日)";
      }
      v.buttonCaption = "→平均順位";
      s.leagueTag = 1;
      v.hint = Hint(false, 1);
      break;
    }
    case 2:
      v.caption = "★ リーグ戦●通算勝率 ★";
      v.buttonCaption = "→前回順位";
      s.leagueTag = 0;
      v.hint = Hint(false, 0);
      break;
    default:
      v.caption = "★ トーナメント戦●通算勝率 ★";
      v.buttonCaption = "→平均順位";
      s.tournamentTag = 0;
      v.hint = Hint(true, 0);
      break;
  }
  if (!Begin(s, v, src, file, view)) return v;
  v.changed = true;
  // 5: ascending as text (the win rate leads every line).
  std::vector<std::string> lines = SplitRestTimeLines(s.text[static_cast<std::size_t>(file)]);
  std::stable_sort(lines.begin(), lines.end(), RestTimeTextLess);
  // 6: the qualifying count; the lines below it go to the front.
  const bool formatB = kind >= 2;
  // The history tables get their qualifying count from ColumnStats over the games column; the
  // current and the last season use the fixed number from the settings.
  const long long t = formatB ? ColumnStats(lines, 1, cfg.qualifyAdjust) : cfg.specialPrizeGames;
  v.qualifying = static_cast<int>(t);
  BelowFirst(lines, 1, t);
  // 7: ranks from the best line down.
  std::string lastKey;
  bool first = true;
  long long rank = 0;
  // Runs from the back because the best line is last, and because erasing at p then leaves the
  // lines still to be visited in place.
  for (int p = static_cast<int>(lines.size()) - 1; p >= 0; --p) {
    const int n = static_cast<int>(lines.size());
    const std::vector<std::string> f = SplitCommaText(lines[static_cast<std::size_t>(p)]);
    // Lines without a game go before the ranking, so they use up no rank.
    if (Field(f, 1) == "00000000") {
      lines.erase(lines.begin() + p);
      continue;
    }
    const std::string key = Field(f, 0) + Field(f, 1) + Field(f, 2) + Field(f, 3);
    // Erased lines shrink n too, so n - p is one more than the lines kept so far. An equal key
    // keeps the earlier rank: two firsts are followed by rank 3.
    if (first || key != lastKey) rank = n - p;
    first = false;
    lastKey = key;
    if (rank > cfg.rankLimit) {
      lines.erase(lines.begin() + p);
      continue;
    }
    // n - p - 1 counts the better lines kept, which is the row's place from the top after the
    // reversal.
    NoteRows(s, v.list, src, cfg, Field(f, 9), Field(f, 4), n - p - 1, v.result);
    std::string row = Fmt("%6lld位 ", rank) + PadSjis(Field(f, 9), 20) + Fmt(" %-4lld", Whole(Field(f, 1))) +
                      Fmt(" %-4lld", Whole(Field(f, 2))) + Fmt(" %-4lld", Whole(Field(f, 3))) +
                      FmtF(" %-1.3f", Decimal(Field(f, 0)));
    if (formatB) row += Fmt("  %-4lld", Whole(Field(f, 15)));
    lines[static_cast<std::size_t>(p)] = row;
  }
  // 8: best first; the header.
  std::reverse(lines.begin(), lines.end());
  v.header = Header("勝率順位", formatB ? " 試合 勝ち 負け 勝率   参加  " : " 試合 勝ち 負け 勝率",
                    "名前 (規定試合数" + std::to_string(t) + ")");
  v.headerShown = true;
  ShowPage(s, v, view, lines, cfg, step);
  s.ownLineShown[static_cast<std::size_t>(file)] = v.result;
  return v;
}

StandingsView ShowPastStandings(StandingsState& s, const StandingsSource& src, const StandingsSettings& cfg,
                                int kind, int step) {
  StandingsView v;
  if (kind != 2 && kind != 3) return v;
  const bool tournament = kind == 3;
  const int tag = tournament ? s.tournamentTag : s.leagueTag;
  const int file = tournament ? kFileTournament : kFileLeagueHistory;
  bool average = false;
  // The league button has one mode more, so average and counts are tags 1 and 2 for the tournament
  // but 2 and 3 for the league. Other tags draw nothing and return the last result.
  if (tournament && (tag == 1 || tag == 2)) {
    average = tag == 1;
  } else if (!tournament && (tag == 2 || tag == 3)) {
    average = tag == 2;
  } else {
    v.result = s.ownLineShown[static_cast<std::size_t>(file)];
    return v;
  }
  v.list = tournament ? kListTournament : kListLeagueWins;
  const int view = tournament ? (average ? 6 : 7) : (average ? 3 : 4);
  const std::string who = tournament ? "トーナメント戦" : "リーグ戦";
  v.caption = who + (average ? "●平均順位" : "●順位回数");
  v.buttonCaption = average ? "→順位回数" : "→通算勝率";
  v.hint = Hint(tournament, tag);
  if (!Begin(s, v, src, file, view)) return v;
  v.changed = true;

  std::vector<std::string> lines;
  for (const std::string& l : SplitRestTimeLines(s.text[static_cast<std::size_t>(file)])) {
    const std::vector<std::string> f = SplitCommaText(l);
    const long long entries = Whole(Field(f, 15));
    if (average) {
      const long long sum = Whole(Field(f, 16));
      if (entries <= 0 || sum <= 0) continue;
      const double mean = static_cast<double>(sum) / static_cast<double>(entries);
      // A small mean is the better one, but the best line must sort last, hence the subtraction:
      // 12 / 5 = 2.4 becomes "999996.6000" for the tournament and "999996.60" for the league. Zero
      // padding to a fixed width makes text order agree with numeric order.
      const std::string key = FmtF(tournament ? "%011.4f" : "%09.2f", 999999.0 - mean);
      // Both record layouts put the entries in field 5, the name in 6 and the flag in 7, so the
      // ranking loop below can serve both.
      lines.push_back(MakeCommaText(
          {key, Field(f, 0), Field(f, 1), Field(f, 2), Field(f, 3), Field(f, 15), Field(f, 9), Field(f, 4)}));
    } else {
      if (entries < 1) continue;
      lines.push_back(MakeCommaText({Field(f, 10), Field(f, 11), Field(f, 12), Field(f, 13), Field(f, 14),
                                     Field(f, 15), Field(f, 9), Field(f, 4)}));
    }
  }
  long long t = 0;
  if (average) {
    v.header =
        Header("平均順位", " 試合 勝ち 負け 勝率   参加  ", "名前 (規定参加数" + std::to_string(0) + ")");
  } else {
    v.header = Header("回数順位", " 1位  2位  3位  4位  5位  参加  ", "名前");
  }
  v.headerShown = true;
  if (lines.empty()) {
    v.result = false;
    s.ownLineShown[static_cast<std::size_t>(file)] = false;
    return v;
  }
  std::stable_sort(lines.begin(), lines.end(), RestTimeTextLess);
  if (average) {
    t = ColumnStats(lines, 5, cfg.qualifyAdjust);
    v.qualifying = static_cast<int>(t);
    v.header =
        Header("平均順位", " 試合 勝ち 負け 勝率   参加  ", "名前 (規定参加数" + std::to_string(t) + ")");
    BelowFirst(lines, 5, t);
  }
  std::string lastKey;
  bool first = true;
  long long rank = 0;
  for (int p = static_cast<int>(lines.size()) - 1; p >= 0; --p) {
    const int n = static_cast<int>(lines.size());
    const std::vector<std::string> f = SplitCommaText(lines[static_cast<std::size_t>(p)]);
    // In the counts table, players with the same first four counts share a rank; the fifth count
    // and the entries do not separate them.
    const std::string key = average ? Field(f, 0) : Field(f, 0) + Field(f, 1) + Field(f, 2) + Field(f, 3);
    if (first || key != lastKey) rank = n - p;
    first = false;
    lastKey = key;
    if (rank > cfg.rankLimit) {
      lines.erase(lines.begin() + p);
      continue;
    }
    NoteRows(s, v.list, src, cfg, Field(f, 6), Field(f, 7), n - p - 1, v.result);
    std::string row;
    if (average) {
      // Undoes the subtraction in the sort key: 999999 - 999996.6 = 2.4. The average is printed
      // where the other tables print the rank, which serves here just for the cut at the limit.
      const double place = 999999.0 - Decimal(Field(f, 0));
      row = NumberN(place, tournament ? 3 : 1, 6) + "位 " + PadSjis(Field(f, 6), 20) +
            Fmt(" %-4lld", Whole(Field(f, 2))) + Fmt(" %-4lld", Whole(Field(f, 3))) +
            Fmt(" %-4lld", Whole(Field(f, 4))) + FmtF(" %-1.3f", Decimal(Field(f, 1))) +
            Fmt("  %-4lld", Whole(Field(f, 5)));
    } else {
      row = Fmt("%6lld位 ", rank) + PadSjis(Field(f, 6), 20);
      for (std::size_t i = 0; i <= 5; ++i) row += Fmt(" %-4lld", Whole(Field(f, i)));
    }
    lines[static_cast<std::size_t>(p)] = row;
  }
  std::reverse(lines.begin(), lines.end());
  ShowPage(s, v, view, lines, cfg, step);
  s.ownLineShown[static_cast<std::size_t>(file)] = v.result;
  return v;
}

}  // namespace pm
