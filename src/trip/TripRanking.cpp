/*
 * Ranks the lines of a treasure hunt list by one of twelve keys and lays out one page of them as
 * fixed-width text. ShowTreasureRanking rereads and splits the list when its age changes, puts the
 * key's fields in front of each line, sorts the results as bytes and walks them from the end, so
 * the greatest text ranks first. Ranks, the player's own row and the selected row come out of that
 * one walk; LineText and FormatLine then build the visible lines. Pages, cached lines and found
 * rows stay in TreasureRankingState between calls.
 */
#include "trip/TripRanking.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <unordered_map>

#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"
#include "rewards/TextLines.h"
#include "trip/TripNumbers.h"

namespace pm {
namespace {

const std::string& Field(const std::vector<std::string>& f, std::size_t i) {
  static const std::string kEmpty;
  return i < f.size() ? f[i] : kEmpty;
}

struct KeyText {
  const char* title;
  const char* button;
  const char* description;
};

const KeyText kKeys[kTreasureKeys] = {
    {"★   ★   ★   ★   ★宝探し●発見した宝物の個数★   ★   ★   ★   ★", "→ 成功率  ", "発見した宝物の個数順に"},
    {"宝探し●発掘チャンス成功率", "→ 成功回数", "発掘チャンスの成功率順に"},
    {"宝探し●発掘チャンス成功回数", "→ ﾁｬﾝｽ回数", "発掘チャンスの成功回数順に"},
    {"宝探し●発掘チャンス回数", "→ 平均出現", "発掘チャンスの回数順に"},
    {"宝探し●平均出現個数", "→ ﾄﾗｲ平均 ", "発掘チャンスに成功したときの宝物の出現個数の平均順に"},
    {"宝探し●平均発掘トライ数", "→ ﾄﾗｲ最小 ", "発掘チャンスに成功したときの発掘トライ回数の平均順に"},
    {"宝探し●最小発掘トライ数", "→ レア個数", "発掘チャンスに成功したときの発掘トライ回数の最小順に"},
    {"宝探し●レア宝物個数", "→ いきなり", "発見したレア宝物の個数順に"},
    {"宝探し●いきなり発見個数", "→ 日数    ", "いきなり発見した宝物の個数順に"},
    {"宝探し●日数", "→ 出発日 ", "現在の旅行地到着までの日数順に"},
    {"宝探し●出発日", "→ 旅行地  ", "宝探しに出発した日付順に"},
    {"宝探し●現在の旅行地(到着日)", "→ ★宝物★", "現在の旅行地番号順に"},
};

// The fields put in front of a line for its order, and the fields whose
// texts decide equal ranks (numbered in the line's own fields).
std::vector<int> OrderFields(int key, bool history) {
  // Key 0 needs no front because a line already starts with field 0. Key 11 orders trips in
  // progress by place number and then field 19, the history by field 19 alone.
  static const std::vector<int> kOrder[kTreasureKeys] = {{},     {1}, {2},     {3},  {4},  {5},
                                                         {6, 7}, {8}, {9, 10}, {18}, {20}, {29, 19}};
  if (key == 11 && history) return {19};
  return kOrder[key];
}

// Ranks are shared on these fields, not on the whole sort text: under key 1 two lines with the
// same rate and the same treasure count get one rank, whatever follows in the line.
std::vector<int> TieFields(int key, bool history) {
  static const std::vector<int> kTie[kTreasureKeys] = {{0, 1},        {1, 0},    {2, 0, 1},    {3, 0, 1},
                                                       {4, 0, 1},     {5, 0, 1}, {6, 7, 0, 1}, {8, 0, 1},
                                                       {9, 10, 0, 1}, {18, 0},   {20, 0},      {29, 19}};
  if (key == 11 && history) return {19, 0};
  return kTie[key];
}

const char* const kHeaders[kTreasureKeys] = {
    "  順位  宝物  名前                  成功率  成功  ﾁｬﾝｽ  平均出現  ﾄﾗｲ平均  ﾄﾗｲ最小   レア  いきなり   日数  出発日    旅行地(到着日)     ",
    "  順位  成功率  名前                 宝物  成功  ﾁｬﾝｽ  平均出現  ﾄﾗｲ平均  ﾄﾗｲ最小   レア  いきなり   日数  出発日    旅行地(到着日)     ",
    "  順位  成功  名前                 宝物  成功率  ﾁｬﾝｽ  平均出現  ﾄﾗｲ平均  ﾄﾗｲ最小   レア  いきなり   日数  出発日    旅行地(到着日)     ",
    "  順位  ﾁｬﾝｽ  名前                 宝物  成功率  成功  平均出現  ﾄﾗｲ平均  ﾄﾗｲ最小   レア  いきなり   日数  出発日    旅行地(到着日)     ",
    "  順位  平均出現 名前                 宝物  成功率  成功  ﾁｬﾝｽ  ﾄﾗｲ平均  ﾄﾗｲ最小   レア  いきなり   日数  出発日    旅行地(到着日)     ",
    "  順位  ﾄﾗｲ平均  名前                 宝物  成功率  成功  ﾁｬﾝｽ  平均出現  ﾄﾗｲ最小   レア  いきなり   日数  出発日    旅行地(到着日)     ",
    "  順位  ﾄﾗｲ最小  名前                 宝物  成功率  成功  ﾁｬﾝｽ  平均出現  ﾄﾗｲ平均  レア  いきなり   日数  出発日    旅行地(到着日)     ",
    "  順位  レア  名前                 宝物  成功率  成功  ﾁｬﾝｽ  平均出現  ﾄﾗｲ平均  ﾄﾗｲ最小  いきなり   日数  出発日    旅行地(到着日)     ",
    "  順位  いきなり  名前                 宝物  成功率  成功  ﾁｬﾝｽ  平均出現  ﾄﾗｲ平均  ﾄﾗｲ最小   レア   日数  出発日    旅行地(到着日)     ",
    "  順位   日数  名前                 宝物   成功率  成功  ﾁｬﾝｽ  平均出現  ﾄﾗｲ平均  ﾄﾗｲ最小   レア   いきなり  出発日    旅行地(到着日)     ",
    "出発日    名前                 宝物   成功率  成功  ﾁｬﾝｽ  平均出現  ﾄﾗｲ平均  ﾄﾗｲ最小   レア  いきなり   日数  旅行地(到着日)     ",
    "旅行地(到着日)    名前                 宝物   成功率  成功  ﾁｬﾝｽ  平均出現  ﾄﾗｲ平均  ﾄﾗｲ最小   レア  いきなり   日数  出発日    ",
};
const char* const kHistoryHeader11 =
    "帰国日    名前                 宝物   成功率  成功  ﾁｬﾝｽ  平均出現  ﾄﾗｲ平均  ﾄﾗｲ最小   レア  いきなり   日数  出発日     ";

// The line formats. The "%1.3f" columns come formatted already (rounded on
// the exact quotient) and are placed as text.
const char* const kFormats[kTreasureKeys] = {
    "%4d位  %2d個  %-20s %7s  %2d回  %2d回  %1.3f個   %1.3f回  %2d回(%2d)  %2d個  %2d個(%2d) %4d日  %s  %2d番目(%s)",
    "%4d位 %7s  %-20s %2d個  %2d回  %2d回  %1.3f個   %1.3f回  %2d回(%2d)  %2d個  %2d個(%2d) %4d日  %s  %2d番目(%s)",
    "%4d位  %2d回  %-20s %2d個 %7s  %2d回  %1.3f個   %1.3f回  %2d回(%2d)  %2d個  %2d個(%2d) %4d日  %s  %2d番目(%s)",
    "%4d位  %2d回  %-20s %2d個 %7s  %2d回  %1.3f個   %1.3f回  %2d回(%2d)  %2d個  %2d個(%2d) %4d日  %s  %2d番目(%s)",
    "%4d位  %1.3f個  %-20s %2d個 %7s  %2d回  %2d回  %1.3f回  %2d回(%2d)  %2d個  %2d個(%2d) %4d日  %s  %2d番目(%s)",
    "%4d位  %1.3f回  %-20s %2d個 %7s  %2d回  %2d回  %1.3f個   %2d回(%2d)  %2d個  %2d個(%2d) %4d日  %s  %2d番目(%s)",
    "%4d位 %2d回(%2d)  %-20s %2d個 %7s  %2d回  %2d回  %1.3f個   %1.3f回  %2d個  %2d個(%2d) %4d日  %s  %2d番目(%s)",
    "%4d位  %2d個  %-20s %2d個 %7s  %2d回  %2d回  %1.3f個   %1.3f回  %2d回(%2d) %2d個(%2d) %4d日  %s  %2d番目(%s)",
    "%4d位  %2d個(%2d)  %-20s %2d個 %7s  %2d回  %2d回  %1.3f個   %1.3f回  %2d回(%2d)  %2d個 %4d日  %s  %2d番目(%s)",
    "%4d位 %4d日  %-20s %2d個  %7s  %2d回  %2d回  %1.3f個   %1.3f回  %2d回(%2d)  %2d個  %2d個(%2d)   %s  %2d番目(%s)",
    "%s  %-20s %2d個  %7s  %2d回  %2d回  %1.3f個   %1.3f回  %2d回(%2d)  %2d個  %2d個(%2d) %4d日  %2d番目(%s)",
    "%2d番目(%s)  %-20s %2d個  %7s  %2d回  %2d回  %1.3f個   %1.3f回  %2d回(%2d)  %2d個  %2d個(%2d) %4d日  %s",
};
const char* const kHistoryFormat11 =
    "%s  %-20s %2d個  %7s  %2d回  %2d回  %1.3f個   %1.3f回  %2d回(%2d)  %2d個  %2d個(%2d) %4d日  %s";

// One argument of a line format: a number or a CP932 text.
struct Arg {
  bool number = false;
  std::int64_t value = 0;
  std::string text;
};
Arg Num(std::int64_t v) { return Arg{true, v, {}}; }
Arg Text(const std::string& utf8) { return Arg{false, 0, Utf8ToCp932(utf8)}; }

// The format applied in CP932 bytes, so that "%-20s" pads a name to 20
// bytes as the lists have always been laid out.
std::string FormatLine(const char* format, const std::vector<Arg>& args) {
  // The formats are the few of this file: each converted once.
  static std::unordered_map<const char*, std::string> converted;
  // The cache is keyed by the pointer, not the characters, so a format must be a literal or other
  // text that keeps its address and content for the whole run.
  auto found = converted.find(format);
  if (found == converted.end()) found = converted.emplace(format, Utf8ToCp932(format)).first;
  const std::string& f = found->second;
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(f[i]);
    // A double-byte character is copied whole, so its second byte is not examined as part of the
    // format.
    if (IsSjisLeadByte(c) && i + 1 < f.size()) {
      out += f.substr(i, 2);
      ++i;
      continue;
    }
    if (c != '%') {
      out += static_cast<char>(c);
      continue;
    }
    bool left = false;
    if (f[i + 1] == '-') left = true, ++i;
    std::size_t width = 0;
    while (i + 1 < f.size() && f[i + 1] >= '0' && f[i + 1] <= '9') width = width * 10 + (f[++i] - '0');
    // For "%1.3f" i stands on the '1' here; the jump of two lands on the '3' and the next
    // increment on the 'f'. One precision digit is assumed.
    if (f[i + 1] == '.') {  // "%1.3f": the precision is in the text already
      i += 2;
      width = 0;
    }
    ++i;  // the conversion letter
    static const Arg kNone;
    const Arg& a = next < args.size() ? args[next] : kNone;
    ++next;
    std::string piece = a.number ? std::to_string(a.value) : a.text;
    // Longer text is not cut: a name over 20 bytes pushes the rest of the line to the right.
    if (piece.size() < width) {
      const std::string pad(width - piece.size(), ' ');
      piece = left ? piece + pad : pad + piece;
    }
    out += piece;
  }
  return Cp932ToUtf8(out);
}

// A fixed-point field ("0.50000") in hundred-thousandths; 0 when unreadable.
std::int64_t Fixed5(const std::string& text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::int64_t whole = 0, fraction = 0;
  int digits = 0, fractionDigits = 0;
  // Stopping at 12 whole digits keeps whole * 100000 within 64 bits; a thirteenth digit stays
  // unread and makes the length check below return 0.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 12; ++i, ++digits)
    whole = whole * 10 + (text[i] - '0');
  if (i < text.size() && text[i] == '.') {
    // Digits past the fifth are checked but dropped without rounding: "0.123456" gives 12345.
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
      if (fractionDigits < 5)
        fraction = fraction * 10 + (text[i] - '0'), ++fractionDigits;
      else
        ++digits;
  }
  if (i != text.size() || (digits == 0 && fractionDigits == 0)) return 0;
  for (; fractionDigits < 5; ++fractionDigits) fraction *= 10;
  const std::int64_t v = whole * 100000 + fraction;
  return negative ? -v : v;
}

std::int64_t Int(const std::vector<std::string>& f, int i) {
  const std::optional<std::int32_t> v = ParseTripInt(Field(f, static_cast<std::size_t>(i)));
  return v ? *v : 0;
}

// Characters 3-10 of a date field, counted in CP932 bytes.
std::string DateColumn(const std::string& text) { return SjisSubstr(text, 2, 8); }

// Builds a row from fixed field positions of the file line: the values are prepared once, then the
// switch puts them into the order of the key's format. Order and count must match that format,
// because FormatLine pairs them by position without checking.
std::string LineText(const std::vector<std::string>& f, int key, bool history, int rank) {
  const Arg treasures = Num(Int(f, 0));
  const Arg name = Text(Field(f, 28));
  // The rate is stored as a fraction: "0.50000" reads as 50000, and 5000000 / 100000 with one
  // decimal gives "50.0".
  const Arg rate = Text(FormatQuotient(Fixed5(Field(f, 1)) * 100, 100000, 1) + "％");
  const Arg successes = Num(Int(f, 2)), chances = Num(Int(f, 3));
  const Arg finds = Text(FormatQuotient(Fixed5(Field(f, 4)), 100000, 3));
  // Stored as 9 minus the average, so that fewer tries make a greater text and rank better:
  // "6.50000" gives 900000 - 650000 = 250000, shown as 2.500. An unreadable field shows as 9.000.
  const Arg tries = Text(FormatQuotient(900000 - Fixed5(Field(f, 5)), 100000, 3));
  // The same reversal with 99: a stored 97 means 2 tries.
  const Arg minTries = Num(99 - Int(f, 6)), minCount = Num(Int(f, 7));
  const Arg rare = Num(Int(f, 8));
  const Arg sudden = Num(Int(f, 9)), suddenFinds = Num(Int(f, 10));
  // Days are reversed against 1000000, so a stored 999990 shows as 10 and the shorter trip ranks
  // higher under key 9.
  const Arg days = Num(1000000 - Int(f, 18));
  const Arg departure = Text(DateColumn(Field(f, 22)));
  const Arg place = Num(Int(f, 29)), placeDate = Text(DateColumn(Field(f, 21)));
  const Arg r = Num(rank);
  std::vector<Arg> a;
  switch (key) {
    case 0:
      a = {r,        treasures, name,   rate,        successes, chances,   finds, tries,    minTries,
           minCount, rare,      sudden, suddenFinds, days,      departure, place, placeDate};
      break;
    case 1:
      a = {r,        rate, name,   treasures,   successes, chances,   finds, tries,    minTries,
           minCount, rare, sudden, suddenFinds, days,      departure, place, placeDate};
      break;
    case 2:
      a = {r,        successes, name,   treasures,   rate, chances,   finds, tries,    minTries,
           minCount, rare,      sudden, suddenFinds, days, departure, place, placeDate};
      break;
    case 3:
      a = {r,        chances, name,   treasures,   rate, successes, finds, tries,    minTries,
           minCount, rare,    sudden, suddenFinds, days, departure, place, placeDate};
      break;
    case 4:
      a = {r,        finds, name,   treasures,   rate, successes, chances, tries,    minTries,
           minCount, rare,  sudden, suddenFinds, days, departure, place,   placeDate};
      break;
    case 5:
      a = {r,        tries, name,   treasures,   rate, successes, chances, finds,    minTries,
           minCount, rare,  sudden, suddenFinds, days, departure, place,   placeDate};
      break;
    case 6:
      a = {r,     minTries, minCount, name,        treasures, rate,      successes, chances,  finds,
           tries, rare,     sudden,   suddenFinds, days,      departure, place,     placeDate};
      break;
    case 7:
      a = {r,        rare,     name,   treasures,   rate, successes, chances, finds,    tries,
           minTries, minCount, sudden, suddenFinds, days, departure, place,   placeDate};
      break;
    case 8:
      a = {r,     sudden,   suddenFinds, name, treasures, rate,      successes, chances,  finds,
           tries, minTries, minCount,    rare, days,      departure, place,     placeDate};
      break;
    case 9:
      a = {r,        days,     name, treasures, rate,        successes, chances, finds,    tries,
           minTries, minCount, rare, sudden,    suddenFinds, departure, place,   placeDate};
      break;
    case 10:
      a = {departure, name,     treasures, rate,   successes,   chances, finds, tries,
           minTries,  minCount, rare,      sudden, suddenFinds, days,    place, placeDate};
      break;
    // Key 11 has a different argument list for each of the two lists, so it picks the matching
    // format itself and returns here.
    default:
      if (history)
        a = {placeDate, name,     treasures, rate,   successes,   chances, finds,    tries,
             minTries,  minCount, rare,      sudden, suddenFinds, days,    departure};
      else
        a = {place, placeDate, name,     treasures, rate,   successes,   chances, finds,
             tries, minTries,  minCount, rare,      sudden, suddenFinds, days,    departure};
      return FormatLine(history ? kHistoryFormat11 : kFormats[11], a);
  }
  return FormatLine(kFormats[key], a);
}

// Bit 0 of a two-digit hexadecimal flag: a registered player's line.
bool RegisteredFlag(const std::string& flag) {
  if (flag.empty()) return false;
  const char c = flag.back();
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  // A character that is no hexadecimal digit spoils the whole flag: "0B" ends in 11, which is odd,
  // and counts; "0A" and "G1" do not.
  for (char d : flag)
    if (!std::isxdigit(static_cast<unsigned char>(d))) return false;
  return v >= 0 && (v & 1) == 1;
}

// The sort key of a line: the CP932 text with ASCII letters folded, so
// that the order is the one the files are kept in everywhere.
std::string FoldedCp932(const std::string& utf8) {
  std::string s = Utf8ToCp932(utf8);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The second byte of a pair can have the value of an ASCII capital: "ア" is 83 41 in
    // hexadecimal, and 41 is 'A'. Folding it would make a different character, so it is skipped.
    if (IsSjisLeadByte(c)) {
      ++i;
      continue;
    }
    if (c >= 'A' && c <= 'Z') s[i] = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  const std::size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

bool TreasureIsAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

// A list file's lines as the ranking reads them: split into fields once
// per read of the file, the folded sort text made once.
struct TreasureListLines {
  struct Line {
    // Kept beside the fields for order fronts with non-ASCII characters, where front and line are
    // converted together.
    std::string text;
    std::vector<std::string> fields;  // up to the last field the ranking reads
    std::string folded;               // FoldedCp932(text)
  };
  std::vector<Line> lines;  // the file's lines but the empty ones
};

namespace {

// One more than the highest field read, number 29. A column read beyond it needs a larger value
// here, since Field would otherwise see an empty text.
constexpr std::size_t kTreasureRankedFields = 30;

std::shared_ptr<const TreasureListLines> SplitTreasureList(const std::string& text) {
  auto list = std::make_shared<TreasureListLines>();
  for (std::string& line : SplitRestTimeLines(text)) {
    if (line.empty()) continue;
    TreasureListLines::Line l;
    l.fields = SplitCommaText(line);
    if (l.fields.size() > kTreasureRankedFields) l.fields.resize(kTreasureRankedFields);
    // The folded text comes from the whole line, so columns past the thirtieth still take part in
    // the order though their fields were cut off.
    l.folded = FoldedCp932(line);
    l.text = std::move(line);
    list->lines.push_back(std::move(l));
  }
  return list;
}

}  // namespace

void TreasureRankingState::ResetForPlayer() {
  for (auto& pages : TreasurePage) pages = {0, 0};
  // The old text and split stay until the next ranking sees a differing age and replaces both.
  for (Cache& c : TreasureListCache) c.age = -1;
  // ShowTreasureRanking turns these two around when it meets the player's registered line under
  // key 0.
  TripStoryKnown = false;
  NewcomerHint = true;
}

std::string TreasureKeyTitle(int key, bool history) {
  key = std::clamp(key, 0, kTreasureKeys - 1);
  if (key == 11 && history) return "宝探し●帰国日";
  return kKeys[key].title;
}

std::string TreasureKeyButton(int key, bool history) {
  key = std::clamp(key, 0, kTreasureKeys - 1);
  if (key == 10 && history) return "→ 帰国日  ";
  return kKeys[key].button;
}

std::string TreasureKeyDescription(int key, bool history) {
  key = std::clamp(key, 0, kTreasureKeys - 1);
  if (history) {
    if (key == 9) return "宝探しで帰国にかかった日数順に";
    if (key == 11) return "宝探しで帰国した日付順に";
  }
  return kKeys[key].description;
}

TreasureRankingView ShowTreasureRanking(TreasureRankingState& state, const TreasureRankingSettings& settings,
                                        const TreasureRankingAsk& ask) {
  const int key = std::clamp(state.Key, 0, kTreasureKeys - 1);
  const bool history = ask.History;
  const std::size_t L = history ? 1 : 0;
  // At least 1, since page and line numbers are found by dividing by ps.
  const int ps = std::max(settings.LinesPerPage, 1);
  TreasureRankingView view;

  // Captions and hints of the key.
  view.Title = TreasureKeyTitle(key, history);
  view.Button = TreasureKeyButton(key, history);
  const std::string d = TreasureKeyDescription(key, history);
  const std::string prefix =
      "宝探しの結果 … ***，最大" + std::to_string(settings.HistoryCount) + "件表示します。";
  view.MemoHint = Replaced(
      prefix + "クリックした行は反転表示します。【ｷｰﾎﾞｰﾄﾞ】<Tab>で表を選択し，行を移動して<Enter>", "***", d);
  view.HeaderHint = Replaced(
      prefix +
          "項目名部分をクリックすると，順位表示を切り替えます。【ｷｰﾎﾞｰﾄﾞ】<矢印>でキャレット（入力縦棒）を項目名部分に移して<Enter>",
      "***", d);
  view.TitleHint = d + "表示します。 " + settings.LeagueTitleHint;

  // Ranking by treasures over the history names the islands of the top three.
  std::array<std::string, 3> top = {"１位無人", "２位無人", "３位無人"};
  // Has to run after the walk that fills top. With a missing file or fewer than three lines, the
  // unfilled places keep their placeholders.
  auto islands = [&] {
    if (key != 0 || !history) return;
    view.IslandsDue = true;
    for (std::size_t i = 0; i < 3; ++i) view.Islands[i] = top[i] + "の島";
  };

  TreasureRankingRow& selected = state.SelectedRow[L];
  TreasureRankingRow& own = state.OwnRow[L];
  // Just Line is reset: Name, Key2 and Key3 are the words to search for, and Page counts for
  // nothing while Line is -1.
  selected.Line = -1;
  own.Line = -1;
  int& page = state.TreasurePage[static_cast<std::size_t>(key)][L];
  int& shown = state.TreasureShownPage[static_cast<std::size_t>(key)][L];

  const std::optional<std::int64_t> age = ask.FileAge ? ask.FileAge(history) : std::nullopt;
  // A missing file gives the captions without header or lines. The cache stays, so a file that
  // returns with its old age is not read again.
  if (!age) {
    page = 0;
    shown = 0;
    islands();
    return view;
  }
  TreasureRankingState::Cache& cache = state.TreasureListCache[L];
  if (*age != cache.age) {
    cache.text = ask.ReadFile ? ask.ReadFile(history) : std::string();
    cache.age = *age;
    cache.lines.reset();
  }
  if (!cache.lines) cache.lines = SplitTreasureList(cache.text);

  // Each line with its order fields in front, sorted as text (best last).
  struct Entry {
    // Points into cache.lines, which nothing below replaces; this avoids copying the fields of
    // every line.
    const std::vector<std::string>* fields;
    std::string order;
  };
  std::vector<Entry> entries;
  entries.reserve(cache.lines->lines.size());
  const std::vector<int> orderFields = OrderFields(key, history);
  for (const TreasureListLines::Line& line : cache.lines->lines) {
    Entry e;
    e.fields = &line.fields;
    std::string prefixed;
    for (int i : orderFields) prefixed += Field(line.fields, static_cast<std::size_t>(i)) + ",";
    // Folding goes character by character: an ASCII front folds by itself.
    if (TreasureIsAscii(prefixed)) {
      e.order = FoldedCp932(prefixed);
      e.order += line.folded;
    } else {
      e.order = FoldedCp932(prefixed + line.text);
    }
    entries.push_back(std::move(e));
  }
  // Comparison goes by bytes, so numbers order by size just where the file pads them to one width:
  // "9" stands above "10". Lines with equal text keep file order, and the backward walk below
  // therefore meets the later one first.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.order < b.order; });

  // Walked from the best: equal tie texts share the rank of the first of them.
  const int n = static_cast<int>(entries.size());
  const std::vector<int> tieFields = TieFields(key, history);
  // The ranked lines, best first; a line's text is made when it is shown
  // (or its words are looked for), not for every line of the file.
  struct Ranked {
    const std::vector<std::string>* fields;
    int rank;
  };
  std::vector<Ranked> ranked;
  ranked.reserve(entries.size());
  std::string lastTie;
  bool first = true;
  int rank = 0;
  for (int index = n - 1; index >= 0; --index) {
    const std::vector<std::string>& f = *entries[static_cast<std::size_t>(index)].fields;
    std::string tie;
    for (int i : tieFields) tie += Field(f, static_cast<std::size_t>(i));
    // With n = 5 and equal ties at indexes 3 and 2, indexes 4 down to 1 get the ranks 1, 2, 2, 4.
    // The first flag matters because an empty tie text would equal the initial lastTie and leave
    // rank at 0.
    if (first || tie != lastTie) rank = n - index;
    first = false;
    lastTie = std::move(tie);
    const std::string& name = Field(f, 28);
    // A name alone is not enough: the line must also carry the registered bit in field 23, and
    // with no current player nothing matches.
    const bool mine = !ask.PlayerName.empty() && name == ask.PlayerName && RegisteredFlag(Field(f, 23));
    if (key == 0) {
      // Goes by position, not rank, so three names are taken even when the leaders are tied.
      if (n - index <= 3) top[static_cast<std::size_t>(n - index - 1)] = name;
      // Done before the rank limit is applied, so a player placed beyond the limit still counts as
      // having a trip.
      if (mine && own.Line == -1) {
        state.TripStoryKnown = true;
        state.NewcomerHint = false;
      }
    }
    // Skipping instead of leaving the loop lets key 0 still look for the player's line further
    // down.
    if (rank > settings.RankLimit) continue;  // every later line ranks lower still
    const int pos = static_cast<int>(ranked.size());
    if (mine && own.Line == -1) {
      own.Page = pos / ps;
      own.Line = pos % ps;
    }
    if (!selected.Name.empty() && name == selected.Name) {
      // The list in progress keeps the best line of that name. In the history the assignments
      // below overwrite one another, so the last match in ranking order wins.
      if (!history) {
        if (selected.Line == -1) selected.Page = pos / ps, selected.Line = pos % ps;
      } else if (selected.Key2.empty() && selected.Key3.empty()) {
        selected.Page = pos / ps;
        selected.Line = pos % ps;
      } else {
        // Key2 and Key3 are searched in the displayed text, so it is built here with the same key
        // and rank the page would use.
        const std::string text = LineText(f, key, history, rank);
        if (text.find(selected.Key2) != std::string::npos && text.find(selected.Key3) != std::string::npos) {
          selected.Page = pos / ps;
          selected.Line = pos % ps;
        }
      }
    }
    ranked.push_back({&f, rank});
  }
  std::string header = key == 11 && history ? kHistoryHeader11 : kHeaders[key];
  if (history) header = Replaced(header, "到着日", "帰国日");
  view.Header = header;

  // The page.
  const int count = static_cast<int>(ranked.size());
  // A page step takes precedence over the jump to the player's own line, and that over the jump to
  // the selected line.
  if (ask.Step != 0) {
    page += ask.Step;
    if (page < 0) page = 0;
    // With 250 lines and 100 per page, a step from page 2 to 3 finds 250 / 100 = 2 and goes back
    // to 2.
    if (count / ps < page) --page;
  } else if (ask.OwnLineMode && own.Line != -1) {
    page = own.Page;
    // The selection moves along, so focus mode marks the player's own line.
    selected.Page = own.Page;
    selected.Line = own.Line;
  } else if (ask.FocusMode && selected.Line != -1) {
    page = selected.Page;
  } else {
    page = shown;
  }
  page = std::max(page, 0);
  shown = page;
  view.Page = page;
  view.LineCount = count;
  for (int i = page * ps; i < std::min(count, page * ps + ps); ++i) {
    const Ranked& r = ranked[static_cast<std::size_t>(i)];
    view.Lines.push_back(LineText(*r.fields, key, history, r.rank));
  }
  // After a step the selected row may lie on another page; SelectLine then stays -1.
  if (ask.FocusMode && selected.Line != -1 && selected.Page == page) view.SelectLine = selected.Line;
  islands();
  return view;
}

void btWinnerTreClick(TreasureRankingState& state) {
  // Adding kTreasureKeys - 1 before the modulo steps back without going negative: 0 + 11 gives 11,
  // and 5 + 11 = 16 gives 4.
  if (state.PreviousKeyMark)
    state.Key = (state.Key + kTreasureKeys - 1) % kTreasureKeys;
  else
    state.Key = (state.Key + 1) % kTreasureKeys;
  // The mark holds for one click, so the next plain click goes forward again.
  state.PreviousKeyMark = false;
}

}  // namespace pm
