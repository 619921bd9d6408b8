/*
 * Ranks players by their count of one item kind, straight or points, from the item file or the
 * cumulative one, and cuts out one page for display. RankItems keeps the text of both files in the
 * ranking state, reading one again only when its age differs, and refreshes the player's counts on
 * the way. Each call then sorts the kept lines anew, finds the own and the selected position and
 * picks the page. Between calls each view keeps a page per kind and the selected name.
 */
#include "rewards/ItemRanking.h"

#include <algorithm>
#include <cmath>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/services/DatesAndPoints.h"
#include "foundation/text/Fields.h"
#include "rewards/TextLines.h"
#include "testrun/RecordFile.h"

namespace pm {

namespace {

// Blanks around the number and one leading sign are accepted; an empty text, a lone sign or a
// blank between digits is not.
bool IsNumber(const std::string& t) {
  std::size_t b = t.find_first_not_of(' ');
  if (b == std::string::npos) return false;
  std::size_t e = t.find_last_not_of(' ');
  std::size_t i = b;
  if (t[i] == '-' || t[i] == '+') ++i;
  if (i > e) return false;
  for (; i <= e; ++i)
    if (t[i] < '0' || t[i] > '9') return false;
  return true;
}

}  // namespace

bool RestTimeTextLess(const std::string& a, const std::string& b) { return RecordLineLess(a, b); }

std::string GroupedNumber(std::int64_t value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::string out;
  // A comma goes in wherever the digits still to come are a multiple of three: 1234567 gets one
  // before the 2 and the 5, giving 1,234,567.
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

std::string ItemKindLabel(int kind, const ItemTables& t) {
  char buf[64];
  // Must return before the table lookup: values has 16 entries, so 16 is no valid index.
  if (kind == 16) return "休み時間ポイント";
  const int value = t.values[static_cast<std::size_t>(kind)];
  if (kind <= 8)
    std::snprintf(buf, sizeof buf, "%d番ｱｲﾃﾑ (%dpt)", kind + 1, value);
  else if (kind == 9)
    std::snprintf(buf, sizeof buf, "最終ｱｲﾃﾑ (%dpt)", value);
  else
    std::snprintf(buf, sizeof buf, "ｽﾄﾚｰﾄ%d (%dpt)", kind - 5, value);
  return buf;
}

ItemRankingPage RankItems(ItemRankingState& r, RestTimeState& s, const ItemTables& tables, int pageSize,
                          bool totalView, int kind, int step) {
  // At least 1, since positions are divided by it below.
  pageSize = std::max(1, pageSize);
  kind = std::clamp(kind, 0, 16);
  // 1: the files, read again when their ages changed.
  for (int which = 0; which < 2; ++which) {
    const std::string path = which == 0 ? s.ItemFile() : s.ItemTotalFile();
    // Taken before the read, so a write that falls in between shows up as a changed age on the
    // next call.
    const std::int64_t age = FileAge(path);
    if (age == r.age[static_cast<std::size_t>(which)]) continue;
    // Zeroed first, so a player without a line, or a missing file, ends at 0 and not at the
    // previous counts.
    for (FruitData& d : s.fruits) (which == 0 ? d.Count : d.Total) = 0;
    if (which == 1)
      for (FruitData& d : s.fruits) d.Holders = 0;
    r.text[static_cast<std::size_t>(which)] = age >= 0 ? ReadCryptFile(path) : std::string();
    bool own = false;
    for (const std::string& line : SplitRestTimeLines(r.text[static_cast<std::size_t>(which)])) {
      const std::vector<std::string> f = SplitCommaText(line);
      // The first matching line counts, as in BookPlayer, which also stops there.
      if (!own && IsItemLineOf(f, s.playerName, true)) {
        own = true;
        for (int k = 0; k <= kPointsField; ++k)
          (which == 0 ? s.fruits[k].Count : s.fruits[k].Total) = PointsFromText(f[k]);
      }
      if (which == 1)
        for (int k = 0; k <= kPointsField && k < static_cast<int>(f.size()); ++k)
          if (PointsFromText(f[k]) > 0) ++s.fruits[k].Holders;
    }
    NoteStoredCounts(s, which == 1);
    r.age[static_cast<std::size_t>(which)] = age;
  }
  // 2: the view; its positions are found again.
  const int c = totalView ? 1 : 0;
  ItemRankingView& v = r.views[static_cast<std::size_t>(c)];
  v.ownPage = v.ownIndex = -1;
  v.selectedPage = v.selectedIndex = -1;
  r.limit = false;
  // 3: the lines holding the kind, largest first, equal counts by name descending.
  std::vector<std::string> list;
  for (const std::string& line : SplitRestTimeLines(r.text[static_cast<std::size_t>(c)])) {
    const std::vector<std::string> f = SplitCommaText(line);
    if (static_cast<int>(f.size()) < kind + 1 || f.size() <= static_cast<std::size_t>(kFlagField)) continue;
    const std::string& field = f[static_cast<std::size_t>(kind)];
    if (!IsNumber(field) || PointsFromText(field) == 0) continue;
    const std::string name = f.size() > static_cast<std::size_t>(kNameField) ? f[kNameField] : std::string();
    // The count leads so that it decides the order; the flag is carried along to recognise the
    // player's own line.
    list.push_back(MakeCommaText({field, name, f[kFlagField]}));
  }
  std::stable_sort(list.begin(), list.end(), RestTimeTextLess);
  std::reverse(list.begin(), list.end());
  // 4: the rows, the player's position and the selected line.
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::vector<std::string> f = SplitCommaText(list[i]);
    const std::int32_t value = PointsFromText(f[0]);
    rows.push_back(std::to_string(value) + (kind == 16 ? "pt " : "個 ") + f[1]);
    const int index = static_cast<int>(i);
    // The player's own line: the name with the registered flag (bit 0).
    if (v.ownIndex < 0 && f[1] == s.playerName && ComposeFlagHex(f[2], 0) == "01") {
      // With 10 rows a page, index 23 is row 3 of page 2, both counted from 0.
      v.ownPage = index / pageSize;
      v.ownIndex = index % pageSize;
      if (value >= 1000000000) r.limit = true;
    }
    if (v.selectedIndex < 0 && !v.selectedName.empty() && f[1] == v.selectedName) {
      v.selectedPage = index / pageSize;
      v.selectedIndex = index % pageSize;
    }
  }
  // 5: the page.
  const int last = static_cast<int>(rows.size()) / pageSize;
  int& page = v.page[static_cast<std::size_t>(kind)];
  // A page step outranks both jumps; without a step the own position comes before the selected
  // one, and otherwise the remembered page stays.
  if (step != 0) {
    page = std::clamp(page + step, 0, last);
  } else if (r.myPosition && v.ownPage >= 0) {
    page = v.ownPage;
    v.selectedPage = v.ownPage;
    v.selectedIndex = v.ownIndex;
  } else if (r.selectionFlag && v.selectedPage >= 0) {
    page = v.selectedPage;
  }
  // The remembered page may lie past the end when the list has become shorter.
  page = std::clamp(page, 0, last);
  // 6: the page's rows; the selected line when it lies here.
  ItemRankingPage out;
  out.page = page;
  for (int i = page * pageSize; i < std::min<int>((page + 1) * pageSize, static_cast<int>(rows.size())); ++i)
    out.rows.push_back(rows[static_cast<std::size_t>(i)]);
  if ((r.selectionFlag || r.myPosition) && v.selectedPage == page && v.selectedIndex >= 0) {
    out.selectLine = v.selectedIndex;
    const std::string& row = out.rows[static_cast<std::size_t>(v.selectedIndex)];
    // Rows read "12個 name", so the name starts after the first blank.
    const std::size_t blank = row.find(' ');
    std::string name = blank == std::string::npos ? std::string() : row.substr(blank + 1);
    v.selectedName = name.substr(0, name.find(' '));
  }
  // 7: the labels and the chance.
  r.shownKind = kind;
  out.label = ItemKindLabel(kind, tables);
  if (kind <= 9 && tables.weights[0] > 0) {
    // The weights are cumulative, so a kind's own share is its entry less the next one. With the
    // default weights kind 8 has 11 - 1 = 10 of 11211, shown as 9 in 10000.
    const int own = tables.weights[static_cast<std::size_t>(kind)] -
                    (kind < 9 ? tables.weights[static_cast<std::size_t>(kind) + 1] : 0);
    out.si = std::to_string(static_cast<long long>(
        std::lround(static_cast<double>(own) / tables.weights[0] * tables.chanceScale)));
    out.bo = std::to_string(tables.chanceScale);
  } else {
    // Straights and points have no single draw weight, hence no chance to show.
    out.si = out.bo = "- - -";
  }
  return out;
}

}  // namespace pm
