/*
 * Turns the stored lines of one game kind into a page of a ranking table. BuildGameRows picks one
 * view's block from each line, filters by school year and class, and has GameStatisticsColumns
 * expand the packed digits into the kind's columns. It then sorts from worst to best, puts players
 * with too few games at the worst end, and walks backwards to give ranks. The kind's title list
 * fixes the number of statistics columns, and field positions depend on it throughout. The
 * caller's state keeps a page for each sort column and receives the places of the own and the
 * selected player.
 */
#include "rewards/leaguetable/GameTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/text/Fields.h"
#include "rewards/ItemRanking.h"
#include "rewards/leaguetable/ColumnStats.h"

namespace pm {

namespace {

// The eleven columns ahead of the statistics, in the order BuildGameRows fills them. The closing
// comma lets a kind's titles follow directly as further fields.
const char* const kBaseTitles = "  順位,    名前    ,全#試合,手動#試合,自動#試合,,勝ち,負け,勝率,最高#連勝,,";

// Reads a leading number and ignores what follows it, so "12a" gives 12; blank text or text
// without a number gives 0.
std::int64_t ToInt(const std::string& text) {
  const std::string t = TrimBlanks(text);
  if (t.empty()) return 0;
  char* end = nullptr;
  const long long v = std::strtoll(t.c_str(), &end, 10);
  return end == t.c_str() ? 0 : v;
}

// The numeric value of a key: quotes and blanks left out; 0 when no number.
double KeyValue(const std::string& text) {
  std::string t;
  for (char c : text)
    if (c != '"' && c != ' ' && c != '\t') t += c;
  if (t.empty()) return 0;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  return end == t.c_str() ? 0 : v;
}

// The buffer bounds the result: text beyond 63 characters is cut.
std::string Fmt(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

std::string FmtInt(const char* format, std::int64_t v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, static_cast<long long>(v));
  return buf;
}

}  // namespace

// Built once, at the first call, from the shared list of games; the order of that list is the kind
// index used throughout.
const std::array<GameTableKind, kGameKindCount>& GameTableKinds() {
  static const std::array<GameTableKind, kGameKindCount> kinds = [] {
    std::array<GameTableKind, kGameKindCount> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
      const games::GameKindInfo& game = games::kGameKinds[i];
      // The names are literals of the list, so their views end with a NUL.
      out[i] = {game.name.data(), game.table.settings, game.table.titles, game.table.suffixes};
    }
    return out;
  }();
  return kinds;
}

const std::array<const char*, 3>& GameTableViews() {
  static const std::array<const char*, 3> views = {"全試合（手動試合も自動試合も合わせた試合）",
                                                   "手動試合（手動操作だけで行った試合）",
                                                   "自動試合（自動操作を使った試合）"};
  return views;
}

std::string GameTableTitles(int kindIndex) {
  return std::string(kBaseTitles) + GameTableKinds()[static_cast<std::size_t>(kindIndex)].titles;
}

// A name's place in this list is the sort number of the query: 0 to 2 are the fixed columns, and 3
// is the kind's first statistics column.
std::vector<std::string> GameTableSortColumns(int kindIndex) {
  std::vector<std::string> out = {"勝率", "勝ち数", "最高連勝"};
  for (const std::string& t : SplitFields(',', GameTableKinds()[static_cast<std::size_t>(kindIndex)].titles))
    out.push_back(TrimBlanks(ReplaceAll(t, "#", "")));
  return out;
}

// The kind is written 1-based with two digits and the option in lower-case hexadecimal: kind 0
// with option 10 gives "GAME01_a.txt".
std::string GameRecordFileName(int kindIndex, int option) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "GAME%.2d_%1x.txt", kindIndex + 1, static_cast<unsigned>(option));
  return buf;
}

int GameColumnStats(const std::vector<std::string>& lines, int column, int qualifyAdjust) {
  return ColumnStats(lines, column, qualifyAdjust);
}

std::string HideSeekActionName(double value) {
  static const char* const kNames[] = {"「鳥」",       "「まる見え」", "「巨大化」", "「足あと」",
                                       "「ガタガタ」", "「ミクロ化」", "「透明化」"};
  // The value may be an average, so its fraction is dropped: 2.7 gives the second name, while 0.5
  // is out of range and gives an empty text.
  const double t = std::trunc(value);
  if (t >= 1 && t <= 7) return kNames[static_cast<int>(t) - 1];
  return {};
}

std::vector<std::string> GameStatisticsColumns(int kindIndex, const std::string& digits, std::int64_t games,
                                               std::int64_t wins) {
  const std::size_t columns =
      SplitFields(',', GameTableKinds()[static_cast<std::size_t>(kindIndex)].titles).size();
  // Without digits the columns stay blank but keep their number, so the fields behind them do not
  // shift.
  if (digits.empty()) return std::vector<std::string>(columns);
  // The 8-digit pieces; the last three are not values. A value a damaged
  // line lacks reads as 0.
  std::vector<std::int64_t> d;
  const std::size_t pieces = digits.size() / 8;
  // The test adds 3 to i because subtracting from an unsigned count below 3 would wrap. 40 digits
  // make 5 pieces, of which the first 2 are values.
  for (std::size_t i = 0; i + 3 < pieces; ++i) d.push_back(ToInt(digits.substr(i * 8, 8)));
  auto D = [&d](std::size_t i) -> double { return i < d.size() ? static_cast<double>(d[i]) : 0.0; };
  auto I = [&d](std::size_t i) -> std::int64_t { return i < d.size() ? d[i] : 0; };
  const double n = static_cast<double>(games);
  // x ? f : zero, and the per-game averages (no games: the zero text).
  auto ratio = [](double num, double den, const char* format, const char* zero) {
    return den != 0 ? Fmt(format, num / den) : std::string(zero);
  };
  auto pct = [](double num, double den, const char* zero = "0.0") {
    // A share in percent with one decimal: 3 of 8 gives "37.5".
    return den != 0 ? Fmt("%2.1f", num * 100 / den) : std::string(zero);
  };
  std::vector<std::string> c;
  switch (kindIndex) {
    case 0:  // ＰＫ
      c = {FmtInt("%8d", I(0)), FmtInt("%8d", I(0) - I(6)), pct(D(0), D(4)), pct(D(2), D(5))};
      break;
    case 1:  // かくれんぼ
      // The last column is an average kept as a number, so that it can be sorted; BuildGameRows
      // turns it into an action name when it fills the row.
      c = {ratio(D(0), n, "%1.2f", "0.0"), ratio(D(6), static_cast<double>(wins), "%1.2f", "0.0"),
           pct(D(1), D(0)), pct(D(3), D(1)), ratio(D(5), D(4), "%1.1f", "0.0")};
      break;
    case 2:  // かけっこ
      // The first two values are stored with 10000000 added, which lets eight plain digits carry a
      // negative number: 10000012 shows 12 and 09999995 shows -5.
      c = {FmtInt("%8d", I(0) - 10000000), FmtInt("%8d", I(1) - 10000000), ratio(D(2), n, "%3.1f", "0.0"),
           pct(D(2), D(3)), FmtInt("%8d", I(4))};
      break;
    case 3:  // ゴルフ
      // The fourth column needs both value 0 and value 7 to be non-zero; the second guards the
      // division.
      c = {ratio(D(0), n, "%1.2f", "0.00"), ratio(D(0) - D(6), n, "%1.2f", "0.00"),
           ratio(D(2), D(0), "%1.2f", "0.00"), D(0) != 0 && D(7) != 0 ? pct(D(1), D(7)) : std::string("0.0"),
           FmtInt("%8d", I(8))};
      break;
    case 4:  // まと当て
      // The second column divides the sum of values 0 to 3 by value 5; the four after it take
      // those values singly, from 3 down to 0, each with its own divisor.
      c = {ratio(D(10) - D(11), n, "%2.2f", "0.00"),
           pct(D(0) + D(1) + D(2) + D(3), D(5)),
           pct(D(3), D(9)),
           pct(D(2), D(8)),
           pct(D(1), D(7)),
           pct(D(0), D(6))};
      break;
    case 5:  // ハードル
      c = {ratio(D(0), n, "%1.2f", "0.00"), ratio(D(1), n, "%1.2f", "0.00"), ratio(D(2), n, "%1.2f", "0.00"),
           pct(D(4), n)};
      break;
    case 6:  // 野球
      // Value 15 packs three small numbers: bits 0-2, bits 3-4 and bits 5-6. 77 is 64 + 8 + 4 + 1,
      // so the last three columns show 5, 1 and 2.
      c = {FmtInt("%8d", I(12) - 10000000),
           FmtInt("%8d", I(14) - 10000000),
           ratio(D(2), D(3), "%1.3f", "0.000"),
           ratio(D(6), D(7), "%1.3f", "0.000"),
           ratio(D(8), D(9), "%1.3f", "0.000"),
           ratio(D(10), n, "%1.2f", "0.00"),
           pct(D(4), D(5)),
           FmtInt("%3d", I(13)),
           FmtInt("%3d", I(15) & 7),
           FmtInt("%2d", (I(15) & 24) >> 3),
           FmtInt("%2d", (I(15) & 96) >> 5)};
      break;
    case 7:  // サッカー
      c = {FmtInt("%8d", I(0) - I(9)),
           FmtInt("%8d", I(12) - 10000000),
           ratio(D(0), n, "%1.2f", "0.00"),
           ratio(D(9), n, "%1.2f", "0.00"),
           pct(D(0), D(1)),
           pct(D(3), D(2)),
           pct(D(5), D(4)),
           pct(D(7), D(6)),
           ratio(D(11), n, "%1.2f", "0.00")};
      break;
    default:  // ３本勝負
      c = {pct(D(0), n), pct(D(1), n), pct(D(2), n), pct(D(3), n)};
      break;
  }
  // BuildGameRows reads as many columns as there are titles, so the list is brought to exactly
  // that length.
  c.resize(columns);
  return c;
}

GameTableResult BuildGameRows(GameTableState& state, const GameTableQuery& q, int step) {
  GameTableResult out;
  // Both places are cleared first, so a player who is filtered out or beyond the rank limit keeps
  // row -1. The selected name stays, since it is what the new place is found by.
  state.own.row = -1;
  state.selected.row = -1;
  const int kinds =
      static_cast<int>(SplitFields(',', GameTableKinds()[static_cast<std::size_t>(q.kind)].titles).size());
  // The view's block normalised to 16 fields.
  std::vector<std::vector<std::string>> work;
  for (const std::string& line : state.lines) {
    if (TrimBlanks(line).empty()) continue;
    std::vector<std::string> f = SplitCommaText(line);
    // A short line is filled with empty fields, so the fixed positions below exist in every line.
    f.resize(27);
    std::vector<std::string> n;
    // The three views are blocks of seven fields starting at 0, 7 and 14.
    const int from = q.view == 0 ? 0 : q.view == 1 ? 7 : 14;
    for (int i = 0; i < 7; ++i) n.push_back(f[static_cast<std::size_t>(from + i)]);
    // Field 1 of each block is its number of games; all three are kept because the table shows
    // them whichever view is chosen.
    n.push_back(f[1]);
    n.push_back(f[8]);
    n.push_back(f[15]);
    // The closing six fields land at 10-15, which puts the name at 12, the school year at 13 and
    // the class at 14.
    for (int i = 21; i < 27; ++i) n.push_back(f[static_cast<std::size_t>(i)]);
    work.push_back(std::move(n));
  }
  // School year and class.
  if (q.grade > 0) {
    char year[8], klass[8];
    // The fields are compared as text, so the numbers need the same two digits: year 3 must become
    // "03".
    std::snprintf(year, sizeof year, "%.2d", q.grade);
    std::snprintf(klass, sizeof klass, "%.2d", q.klass);
    std::erase_if(work, [&](const std::vector<std::string>& f) {
      return !(f[13] == year && (q.klass == 0 || f[14] == klass));
    });
  }
  // `ComputeGameRanking`: no games in this view leaves the line out; the
  // digits become the kind's statistics columns.
  // A damaged line whose games are no number counts as no game too.
  std::erase_if(work, [](const std::vector<std::string>& f) { return ToInt(f[1]) <= 0; });
  for (auto& f : work) {
    // Field 6, the packed digits, gives way to one field for each title, which moves everything
    // behind it by the number of titles less one.
    std::vector<std::string> stats = GameStatisticsColumns(q.kind, f[6], ToInt(f[1]), ToInt(f[2]));
    f.erase(f.begin() + 6);
    f.insert(f.begin() + 6, stats.begin(), stats.end());
  }
  // This returns before the step is applied, so an empty list leaves the remembered page as it
  // was.
  if (work.empty()) {
    out.redraw = true;
    return out;
  }
  // The key in front; numeric order, equal values by the rest of the line.
  const int keyField = q.sort == 0 ? 0 : q.sort == 1 ? 2 : q.sort == 2 ? 3 : q.sort + 3;
  struct Line {
    std::vector<std::string> f;  // f[0] the key
    std::string rest;
    double value;
  };
  std::vector<Line> lines;
  for (auto& f : work) {
    Line l;
    const std::string key =
        keyField < static_cast<int>(f.size()) ? f[static_cast<std::size_t>(keyField)] : "";
    // Taken before the key is inserted, so the tie-break compares the line itself.
    l.rest = MakeCommaText(f);
    f.insert(f.begin(), key);
    l.f = std::move(f);
    l.value = KeyValue(key);
    lines.push_back(std::move(l));
  }
  // Ascending order puts the best line last, which is why the ranks are given from the end.
  std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
    if (a.value != b.value) return a.value < b.value;
    return RestTimeTextLess(a.rest, b.rest);
  });
  // The qualifying count; players below it go behind the others.
  std::vector<std::string> joined;
  for (const Line& l : lines) joined.push_back(MakeCommaText(l.f));
  // With the key in front the number of games is field 2. A function supplied by the query
  // replaces the built-in calculation.
  const int t = q.columnStats ? q.columnStats(joined, 2) : GameColumnStats(joined, 2, q.qualifyAdjust);
  out.qualifying = t;
  // Lines with too few games move to the front, the worst end, and both groups keep their sorted
  // order.
  std::stable_partition(lines.begin(), lines.end(), [t](const Line& l) { return ToInt(l.f[2]) < t; });
  // Ranks from the best line down, equal keys sharing a rank.
  const int lpp = std::max(1, q.linesPerPage);
  std::vector<std::pair<std::int64_t, std::vector<std::string>>> display;
  std::int64_t rank = 0;
  std::string previousKey;
  bool first = true;
  for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i) {
    const Line& l = lines[static_cast<std::size_t>(i)];
    // Lines beyond the rank limit go; every later line ranks lower still, so
    // the count of the lines before them is the whole list's.
    if (first || l.f[0] != previousKey) rank = static_cast<int>(lines.size()) - i;
    first = false;
    previousKey = l.f[0];
    if (rank > q.rankLimit) continue;  // this line and every worse one
    const std::size_t size = l.f.size();
    // Counted from the end because the number of statistics columns differs by kind.
    const std::string name = size >= 4 ? l.f[size - 4] : std::string();
    const int pos = static_cast<int>(display.size());
    // Place 23 at 10 lines a page is page 2, row 3, both counted from 0. If two lines share the
    // name, the lower-ranked one remains.
    if (name == state.playerName) state.own = {pos / lpp, pos % lpp, name};
    if (!state.selected.name.empty() && name == state.selected.name)
      state.selected = {pos / lpp, pos % lpp, state.selected.name};
    std::vector<std::string> d;
    d.push_back(std::to_string(rank));
    d.push_back(name);
    const std::size_t games = static_cast<std::size_t>(7 + kinds);
    for (std::size_t g = 0; g < 3; ++g)
      d.push_back(std::to_string(ToInt(games + g < size ? l.f[games + g] : "")));
    d.push_back(" ");
    d.push_back(std::to_string(ToInt(l.f[3])));
    // Losses are stored as 99999999 minus their number, so a larger stored value means fewer
    // losses: 99999987 shows 12.
    d.push_back(std::to_string(99999999 - ToInt(l.f[6])));
    d.push_back(l.f[1]);
    d.push_back(std::to_string(ToInt(l.f[4])));
    d.push_back(" ");
    const std::vector<std::string> suffixes =
        SplitFields(',', GameTableKinds()[static_cast<std::size_t>(q.kind)].suffixes);
    for (int k = 0; k < kinds; ++k) {
      const std::string value = l.f[static_cast<std::size_t>(7 + k)];
      const std::string suffix =
          static_cast<std::size_t>(k) < suffixes.size() ? suffixes[static_cast<std::size_t>(k)] : "";
      // Only this column of kind 1 becomes a name; sorting has already used its number.
      if (q.kind == 1 && k == 4) {
        d.push_back(value.empty() ? std::string() : HideSeekActionName(KeyValue(value)) + suffix);
      } else if (q.kind == 1) {
        d.push_back(value.empty() ? std::string() : value + suffix);
      } else {
        // The padding from formats such as "%8d" is removed before the suffix is attached, and a
        // blank value gets no suffix.
        const std::string v = TrimBlanks(ReplaceAll(value, "\"", ""));
        d.push_back(v.empty() ? std::string() : v + suffix);
      }
    }
    display.push_back({rank, std::move(d)});
  }
  // The page of the sort column.
  if (state.gamePage.size() < static_cast<std::size_t>(q.sort + 1))
    state.gamePage.resize(static_cast<std::size_t>(q.sort + 1), 0);
  // The reference is taken after the resize, which may move the elements. Changing it changes the
  // remembered page.
  int& page = state.gamePage[static_cast<std::size_t>(q.sort)];
  out.totalRows = static_cast<int>(display.size());
  out.participants = out.totalRows;
  page += step;
  // A step back from the first page stays there and returns before any rows are filled.
  if (page < 0) {
    page = 0;
    out.page = page;
    return out;
  }
  // With 25 rows at 10 a page, 25 / 10 is 2, so page 3 goes back to 2 and no rows are filled.
  if (out.totalRows / lpp < page) {
    --page;
    out.page = page;
    return out;
  }
  // The rows of the page.
  out.redraw = true;
  out.page = page;
  // The grid's current row is one higher than the row counted here, and the highlight needs the
  // selected player to be on the page shown.
  state.rowHighlight = q.gridTag && state.selected.row == q.currentRow - 1 && state.selected.page == page;
  for (int i = page * lpp; i < page * lpp + lpp && i < out.totalRows; ++i) {
    auto& [r, d] = display[static_cast<std::size_t>(i)];
    std::vector<std::string> row;
    row.push_back(FmtInt("%4d位", r));
    // The first entry is the bare rank, already added above in its display form, so copying starts
    // at the second.
    row.insert(row.end(), d.begin() + 1, d.end());
    out.rows.push_back(std::move(row));
  }
  return out;
}

}  // namespace pm
