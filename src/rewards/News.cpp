/*
 * Composes, stores and lists the news of the rest time. AddNews and AddNewsTalk turn one event
 * into finished lines and append them through UpdatePlainTrimmed, which drops the oldest lines
 * beyond a limit. NewsRows goes the other way and relies on the field order AddNews writes: text,
 * stamp, kind. Names and texts pass Blanked before they are stored, so the tabs and line ends in
 * the files are those the writers put there.
 */
#include "rewards/News.h"

#include <algorithm>
#include <cstdio>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Fields.h"
#include "players/ClassNames.h"
#include "rewards/TextLines.h"

namespace pm {

namespace {
// The news and its talk: lines of text.
const bool kNewsLinesChecked = AddLineCheck(
    [](std::string_view path) {
      return FileNameIs(path, kNewsFileName) || FileNameIs(path, kNewsTalkFileName);
    },
    [](std::string_view) { return true; });
}  // namespace

// The order pairs with kNewsBoxKinds and is not the order of the kinds: entry 3 (宝探し) shows kind
// 6. Change both arrays together.
const std::array<const char*, 6> kNewsBoxCaptions = {"テスト", "ルーレット",     "アイテム",
                                                     "宝探し", "トーナメント戦", "リーグ戦"};

namespace {

// Control characters would break the line and field layout of the files.
std::string Blanked(std::string t) {
  for (char& c : t)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return t;
}

std::string YearName(int year) { return (year >= 0 && year < kYearCount) ? YearNames[year] : ""; }

std::string Who(const RestTimeState& s, const NewsEvent& e) {
  if (!e.name) return s.playerName + "さん(" + YearName(s.schoolYear) + ")";
  if (e.group) return *e.name + "さん(" + *e.group + ")";
  return *e.name + "さん";
}

// An automatic write: kept and made later when another PC holds the file.
bool UpdatePlainTrimmed(const std::string& path, const std::vector<std::string>& add, std::size_t keep,
                        std::size_t step) {
  return UpdateLockedRawOrKeep(path, [add, keep, step](std::string& text) {
           std::vector<std::string> lines = SplitRestTimeLines(text);
           lines.insert(lines.end(), add.begin(), add.end());
           // Whole steps are dropped so the talk file's pairs stay together: with keep 40 and step
           // 2, 42 lines lose 2, and 41 lose 2 as well, leaving 39. The min covers a step that
           // runs past the end.
           std::size_t drop = 0;
           while (lines.size() - drop > keep) drop += step;
           drop = std::min(drop, lines.size());
           lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(drop));
           text = JoinRestTimeLines(lines);
           return true;
         }) != AutoWrite::Failed;
}

// Counts columns of UTF-8 text, taking each character's length from its lead byte: ASCII and
// half-width katakana one, others two, so 火 is 2 and ｱ (EF BD B1) is 1.
int DisplayWidth(const std::string& t) {
  int w = 0;
  for (std::size_t i = 0; i < t.size();) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // Half-width katakana (U+FF61-U+FF9F) are one byte in CP932.
    const bool halfKana =
        len == 3 && c == 0xEF && i + 1 < t.size() &&
        ((static_cast<unsigned char>(t[i + 1]) == 0xBD && static_cast<unsigned char>(t[i + 2]) >= 0xA1) ||
         static_cast<unsigned char>(t[i + 1]) == 0xBE);
    w += (c < 0x80 || halfKana) ? 1 : 2;
    i += len;
  }
  return w;
}

}  // namespace

std::array<int, 10> CumulativeItemWeights(const std::array<int, 10>& weights) {
  std::array<int, 10> c{};
  int sum = 0;
  for (int j = 9; j >= 0; --j) c[j] = sum += weights[j];
  return c;
}

std::array<int, 10> DefaultItemWeights() {
  return CumulativeItemWeights({2000, 2000, 2000, 2000, 1500, 1000, 500, 200, 10, 1});
}

// The share is that of kind j or a rarer one, as w is cumulative. With the defaults j=8 gives
// 11/11211, about 0.00098, and is rare; j=7 gives 211/11211, about 0.019, and is not. A zero total
// is refused before the division.
bool IsRareItem(const std::array<int, 10>& w, int j) {
  if (j < 0 || j > 9 || w[0] <= 0) return false;
  return static_cast<double>(w[j]) / static_cast<double>(w[0]) <= 0.001;
}

std::string FormatNewsStamp(const QDateTime& when) {
  static const char* const kDays[] = {"月", "火", "水", "木", "金", "土", "日"};
  const QDate d = when.date();
  const QTime t = when.time();
  int hour = t.hour() % 12;
  if (hour == 0) hour = 12;
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.2d/%.2d(%s)%s%.2d:%.2d", d.month(), d.day(), kDays[d.dayOfWeek() - 1],
                t.hour() < 12 ? "午前" : "午後", hour, t.minute());
  std::string out = buf;
  // Positions 0 and 3 are the tens digits of month and day, since both are printed with two
  // digits.
  if (out[0] == '0') out[0] = ' ';
  if (out[3] == '0') out[3] = ' ';
  return out;
}

std::string NewsText(const RestTimeState& s, const NewsSettings& cfg, const NewsEvent& e) {
  const std::string text = Blanked(e.text);
  const std::string who = Blanked(Who(s, e));
  if (e.kind != NewsItem) return who + "が，" + text;
  const int i = e.index;
  const int n = e.count;
  if (n < 1 || i < 0 || i > 15 || (i <= 9 && !IsRareItem(cfg.itemWeights, i))) return text;
  char buf[512];
  const char* lead = i <= 13 ? "快挙！" : i == 14 ? "希有！" : "奇跡！";
  if (i <= 8) {
    if (n == 1)
      std::snprintf(buf, sizeof buf, "%sが，%d番アイテムを獲得", who.c_str(), i + 1);
    else
      std::snprintf(buf, sizeof buf, "%sが，%d番アイテムを%d個同時獲得", who.c_str(), i + 1, n);
  } else if (i == 9) {
    if (n == 1)
      std::snprintf(buf, sizeof buf, "快挙！%sが，最終アイテムを獲得！", who.c_str());
    else
      std::snprintf(buf, sizeof buf, "快挙！%sが，最終アイテムを%d個同時獲得", who.c_str(), n);
  } else {
    if (n == 1)
      std::snprintf(buf, sizeof buf, "%s%sが，ストレート%dを獲得", lead, who.c_str(), i - 5);
    else
      std::snprintf(buf, sizeof buf, "%s%sが，ストレート%dを%d個同時獲得", lead, who.c_str(), i - 5, n);
  }
  return buf;
}

std::pair<std::string, std::string> NewsTalkLines(const RestTimeState& s, const NewsSettings& cfg,
                                                  const NewsEvent& e) {
  std::string first;
  if (e.kind == NewsTalkOnly)
    first = e.name.value_or("") + e.group.value_or("");
  else if (!e.name)
    first = s.playerName + "さん(" + YearName(s.schoolYear) + ")が，";
  else if (e.group)
    first = *e.name + "さん(" + *e.group + ")が，";
  else
    first = *e.name + "さんが，";
  const int i = e.index;
  const int n = e.count;
  std::string second = e.text;
  // The same test as in NewsText, so both files word an event as an item in the same cases.
  const bool item =
      e.kind == NewsItem && n >= 1 && i >= 0 && i <= 15 && (i > 9 || IsRareItem(cfg.itemWeights, i));
  if (item) {
    const std::string num = std::to_string(n);
    if (i <= 8)
      second =
          std::to_string(i + 1) + (n == 1 ? "番アイテムをとったよ。" : "番アイテムを" + num + "個とった～");
    else if (i == 9)
      second = n == 1 ? "最終アイテムを出した～！" : "最終アイテムを" + num + "個出した～！";
    else {
      second = "ストレート" + std::to_string(i - 5) + (n == 1 ? "を出した～！" : "を" + num + "個出した～！");
      if (i >= 13) second += "すごー！";
    }
  }
  return {Blanked(first), Blanked(second)};
}

bool AddNews(const RestTimeState& s, const NewsSettings& cfg, const NewsEvent& e) {
  const QDateTime when = cfg.now.isValid() ? cfg.now : QDateTime::currentDateTime();
  // The stamp is made now and not in the write, so a line that is stored later still shows when
  // the event happened.
  const std::string line = NewsText(s, cfg, e) + "\t" + FormatNewsStamp(when) + "\t" + std::to_string(e.kind);
  const std::size_t keep = static_cast<std::size_t>(std::max(cfg.newsCount, 100));
  return UpdatePlainTrimmed(s.restTimeFolder + kNewsFileName, {line}, keep, 1);
}

bool AddNewsTalk(const RestTimeState& s, const NewsSettings& cfg, const NewsEvent& e) {
  const auto [who, what] = NewsTalkLines(s, cfg, e);
  return UpdatePlainTrimmed(s.restTimeFolder + kNewsTalkFileName, {who, what}, kNewsTalkMaxLines, 2);
}

std::vector<std::string> NewsRows(const std::string& fileText, const std::array<bool, 6>& boxes,
                                  const std::string& playerName, int& firstLine) {
  firstLine = -1;
  std::vector<std::string> rows;
  const std::vector<std::string> lines = SplitRestTimeLines(fileText);
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    const std::string kindText = GetField('\t', *it, 2);
    // A missing, overflowing or partly numeric kind ("3x") counts as kind 1, a test record.
    int kind = 1;
    try {
      std::size_t used = 0;
      const int k = std::stoi(kindText, &used);
      if (used == kindText.size()) kind = k;
    } catch (...) {
    }
    for (int b = 0; b < 6; ++b) {
      if (!boxes[b] || kNewsBoxKinds[b] != kind) continue;
      std::string stamp = GetField('\t', *it, 1);
      // A stamp such as " 6/ 5(水)午前09:05" is 18 columns wide already; shorter ones are padded on
      // the left so the texts line up.
      const int pad = 18 - DisplayWidth(stamp);
      if (pad > 0) stamp.insert(0, static_cast<std::size_t>(pad), ' ');
      const std::string row = stamp + " " + GetField('\t', *it, 0);
      // An empty name would be found in any row, so it is skipped and firstLine stays -1.
      if (firstLine < 0 && !playerName.empty() && row.find(playerName) != std::string::npos)
        firstLine = static_cast<int>(rows.size());
      rows.push_back(row);
    }
  }
  return rows;
}

}  // namespace pm
