/*
 * Expands the date, age, birthday and random-text marks of one line. Three of the expanders drive
 * a MarkWalk in the same order: Next finds a mark, the answer bracket around it is released, the
 * closing brace is located, and Replace writes the result and moves on; Result then joins whatever
 * is left. The birthday expander instead edits a copy of the line in place and handles its first
 * mark. Positions count code points, while the fields of a mark are cut from its UTF-8 text.
 */
#include "markup/calc/DynamicFunctions.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include "foundation/services/DatesAndPoints.h"
#include "foundation/services/TestTextFindings.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"
#include "foundation/text/Utf8.h"
#include "markup/calc/CalcBrackets.h"
#include "markup/calc/CalcDecimal.h"
#include "markup/calc/Calculator.h"

namespace pm {
namespace {

using u32 = std::u32string;

std::string Utf8(const u32& s) { return CodePointsToUtf8(s); }
u32 Wide(const std::string& s) { return Utf8ToCodePoints(s); }

std::string Two(int v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}

// An answer bracket around the mark at `pos` is removed (or becomes the frame
// markers 0x01 / 0x02); `pos` follows the mark.
void ReleaseAnswerFrame(u32& s, std::size_t& pos, const DynamicOptions& o) {
  const std::size_t close = s.find(U']', pos);
  if (close == u32::npos) return;
  // A "[" ahead of the "]" means that this bracket opens after the mark and does not enclose it.
  const std::size_t nextOpen = s.find(U'[', pos);
  if (nextOpen != u32::npos && nextOpen < close) return;
  const std::size_t open = pos == 0 ? u32::npos : s.rfind(U'[', pos - 1);
  if (open == u32::npos) return;
  if (o.eraser && !o.dropFrame) {
    s[open] = 0x01;
    s[close] = 0x02;
    return;
  }
  // The "]" goes first because erasing it leaves the index of the "[" valid; losing the "[" then
  // shifts the mark one place to the left.
  s.erase(close, 1);
  s.erase(open, 1);
  --pos;
}

// A line walked from one mark to the next, each mark expanded where it
// stands, in one walk however many marks the line holds. The line before the
// mark at hand is final in `out_` (but for the "[" of an answer bracket that
// a later mark releases); the rest of it is `in_` from `at_`. A character
// taken out of the line is left in place as kGone, so that nothing moves;
// the searches skip it as the erased line would.
class MarkWalk {
 public:
  explicit MarkWalk(const std::string& line) : in_(Wide(line)) { out_.reserve(in_.size()); }

  // To the next mark (its text before moves to out_); false when none is left.
  bool Next(std::u32string_view mark) {
    // After a hit at_ stays on the mark's "{", so the caller must call Replace before searching
    // again or the same mark is found once more. On a miss nothing moves, and Result copies the
    // rest.
    for (std::size_t k = at_; k < in_.size(); ++k) {
      if (in_[k] != mark[0]) continue;
      std::size_t m = 1, i = k + 1;
      for (; m < mark.size() && i < in_.size(); ++i) {
        if (in_[i] == kGone) continue;
        if (in_[i] != mark[m]) break;
        ++m;
      }
      if (m < mark.size()) continue;
      Keep(std::u32string_view(in_).substr(at_, k - at_));
      at_ = k;
      return true;
    }
    return false;
  }

  // An answer bracket around the mark at hand is removed (or becomes the frame
  // markers 0x01 / 0x02): the first "]" after the mark's start, when no "["
  // comes before it, with the last "[" before the mark.
  void ReleaseAnswerFrame(const DynamicOptions& o) {
    const std::size_t close = Scan(closeScan_, U']');
    if (close == u32::npos) return;
    const std::size_t nextOpen = Scan(openScan_, U'[');
    if (nextOpen != u32::npos && nextOpen < close) return;
    // opens_ also holds brackets that came in with earlier replacements. Popping the entry keeps a
    // later mark from releasing the same "[" twice.
    if (opens_.empty()) return;
    const std::size_t open = opens_.back();
    opens_.pop_back();
    if (o.eraser && !o.dropFrame) {
      out_[open] = 0x01;
      in_[close] = 0x02;
      return;
    }
    // A placeholder is written because a real erase would shift the positions that the walk still
    // holds.
    out_[open] = kGone;
    in_[close] = kGone;
  }

  // The first "}" after the mark's start (an index into the rest), npos when none.
  std::size_t FirstClose() { return Scan(braceScan_, U'}'); }

  // The "}" that closes the mark's "{", counting the braces between.
  std::size_t MatchingClose() const {
    // The walk stands on the mark's own "{", which raises the depth to 1, so the "}" that brings
    // it back to 0 is the partner: in "{文字列,{ab}c}" the inner pair is passed over and the last
    // brace is returned.
    int depth = 0;
    for (std::size_t i = at_; i < in_.size(); ++i) {
      if (in_[i] == U'{')
        ++depth;
      else if (in_[i] == U'}' && --depth == 0)
        return i;
    }
    return u32::npos;
  }

  // The mark's text from its "{" up to (not including) close.
  u32 Text(std::size_t close) const {
    u32 t;
    for (std::size_t i = at_; i < close; ++i)
      if (in_[i] != kGone) t.push_back(in_[i]);
    return t;
  }

  // The mark up to close replaced (or removed: an empty replacement).
  void Replace(std::size_t close, const u32& with) {
    // The new text goes straight to out_ and is not searched, so a mark inside it stays unexpanded
    // in this walk.
    Keep(with);
    at_ = close + 1;
  }

  std::string Result() {
    // This also carries over a mark that the caller gave up on for want of a closing brace.
    Keep(std::u32string_view(in_).substr(at_));
    at_ = in_.size();
    std::erase(out_, kGone);
    return Utf8(out_);
  }

 private:
  // Lies outside the Unicode range, so it cannot be mistaken for a character of the line.
  static constexpr char32_t kGone = 0xFFFFFFFF;

  void Keep(std::u32string_view text) {
    for (char32_t c : text) {
      if (c == kGone) continue;
      if (c == U'[') opens_.push_back(out_.size());
      out_.push_back(c);
    }
  }

  // The first c at or after the mark's start; the scan never goes back.
  std::size_t Scan(std::size_t& from, char32_t c) {
    // at_ only grows, so each kind of scan passes over the line once in total, however many marks
    // there are. Each target needs its own position, since one shared by "]" and "[" would skip
    // characters the other still has to see.
    from = std::max(from, at_);
    while (from < in_.size() && in_[from] != c) ++from;
    return from < in_.size() ? from : u32::npos;
  }

  u32 in_;
  u32 out_;
  std::size_t at_ = 0;
  std::vector<std::size_t> opens_;  // the "[" of out_ still standing
  std::size_t closeScan_ = 0, openScan_ = 0, braceScan_ = 0;
};

struct Era {
  int year, month, day;
  const char* name;
  const char* shortName;
};
// Must stay in ascending order of date: EraText reads from the end and takes the first era that
// has begun.
constexpr std::array<Era, 5> kEras = {{{1868, 9, 8, "明治", "明"},
                                       {1912, 7, 30, "大正", "大"},
                                       {1926, 12, 25, "昭和", "昭"},
                                       {1989, 1, 8, "平成", "平"},
                                       {2019, 5, 1, "令和", "令"}}};

std::string EraText(const QDate& d, bool shortForm) {
  for (std::size_t i = kEras.size(); i-- > 0;) {
    const Era& e = kEras[i];
    // The starting year counts as year 1: 2019-05-01 gives 令和1, while 2019-04-30 falls through to
    // 平成 and gives 31. A date before the first entry gets the plain year.
    if (d >= QDate(e.year, e.month, e.day))
      return std::string(shortForm ? e.shortName : e.name) + std::to_string(d.year() - e.year + 1);
  }
  return std::to_string(d.year());
}

QDate DateFromText(const std::string& text, const QDate& today) {
  std::string plain;
  try {
    plain = ConvertEraDate(text);
  } catch (const std::invalid_argument&) {
    throw DynamicFunctionError("unreadable date: " + text);
  }
  // Stands outside the try, so what ParseDateText throws passes through unchanged.
  return ParseDateText(plain, today);
}

std::string StripQuotes(std::string s) {
  // Quotes inside the text go as well as those around it. The quote is ASCII, so no multi-byte
  // UTF-8 character can be damaged.
  std::erase(s, '"');
  return s;
}

}  // namespace

std::string FormatNow(const std::string& format, const QDateTime& now) {
  const QDate d = now.date();
  const QTime t = now.time();
  // Hours 0 and 12 both show as 12, and 13 shows as 1.
  const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
  static const char* kEnglishDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* kUpperDays[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
  static const char* kJapaneseDays[] = {"日", "月", "火", "水", "木", "金", "土"};
  // Qt numbers the days from Monday = 1 to Sunday = 7; the remainder turns Sunday into 0, the
  // first entry of the tables above.
  const int wd = d.dayOfWeek() % 7;  // Sunday first
  struct Group {
    const char* letters;
    std::string text;
  };
  const std::string morning = t.hour() < 12 ? "午前" : "午後";
  // Longest groups first, so that "yyyy" wins over "yy" and "zzz" over "z".
  const Group groups[] = {
      {"yyyy", std::to_string(d.year())},
      {"zzz", StarSignName(2, false, d)},
      {"yy", Two(d.year() % 100)},
      {"gg", EraText(d, false)},
      {"mm", Two(d.month())},
      {"dd", Two(d.day())},
      {"hh", Two(t.hour())},
      {"ii", Two(h12)},
      {"jj", morning + Two(h12)},
      {"nn", Two(t.minute())},
      {"ss", Two(t.second())},
      {"zz", StarSignName(1, false, d)},
      {"tt", EtoName(0, true, d)},
      {"TT", EtoName(1, true, d)},
      {"g", EraText(d, true)},
      {"m", std::to_string(d.month())},
      {"d", std::to_string(d.day())},
      {"h", std::to_string(t.hour())},
      {"i", std::to_string(h12)},
      {"j", morning + std::to_string(h12)},
      {"n", std::to_string(t.minute())},
      {"s", std::to_string(t.second())},
      {"a", t.hour() < 12 ? "am" : "pm"},
      {"A", t.hour() < 12 ? "AM" : "PM"},
      {"e", kEnglishDays[wd]},
      {"E", kUpperDays[wd]},
      {"k", kJapaneseDays[wd]},
      {"z", StarSignName(0, false, d)},
      {"t", EtoName(0, false, d)},
      {"T", EtoName(1, false, d)},
  };
  std::string out;
  std::size_t i = 0;
  while (i < format.size()) {
    bool matched = false;
    for (const Group& g : groups) {
      const std::string_view l(g.letters);
      // The first group that fits wins, and i then jumps past its letters. "yyy" thus becomes the
      // two-digit year and a literal "y", as a single "y" is no group.
      if (format.compare(i, l.size(), l) == 0) {
        out += g.text;
        i += l.size();
        matched = true;
        break;
      }
    }
    // Copying byte by byte keeps UTF-8 text in the format intact, because the group letters are
    // all ASCII.
    if (!matched) out += format[i++];
  }
  return out;
}

std::string ExpandNowFunction(const std::string& line, const DynamicOptions& o, const QDateTime& now) {
  MarkWalk s(line);
  while (s.Next(U"{現在")) {
    s.ReleaseAnswerFrame(o);
    const std::size_t close = s.FirstClose();
    // Ends the walk; the unclosed mark and the rest of the line are copied by Result.
    if (close == u32::npos) break;
    if (o.eraser && o.removeMark) {
      s.Replace(close, u32());
      continue;
    }
    std::string format = GetField(',', Utf8(s.Text(close)), 1);
    if (format.empty()) format = "yyyy/mm/dd";
    u32 result = Wide(FormatNow(format, now));
    // A half-width "/" is the fraction sign in a token list, so a date such as 2024/05/01 would be
    // read as a fraction there.
    std::replace(result.begin(), result.end(), U'/', U'／');
    s.Replace(close, result);
  }
  return s.Result();
}

std::string ExpandAgeFunction(const std::string& line, const DynamicOptions& o, const QDate& today) {
  MarkWalk s(line);
  while (s.Next(U"{年齢")) {
    s.ReleaseAnswerFrame(o);
    const std::size_t close = s.FirstClose();
    if (close == u32::npos) break;
    if (o.eraser && o.removeMark) {
      s.Replace(close, u32());
      continue;
    }
    const std::string text = Utf8(s.Text(close));
    const QDate birth = DateFromText(GetField(',', text, 1), today);
    const std::string b = GetField(',', text, 2);
    std::string lower = b;
    // Changes ASCII capitals alone, so the bytes of Japanese text stay as they are; the copy
    // serves the "zodiac" test, which ignores case.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    auto has = [&](const char* w) { return b.find(w) != std::string::npos; };
    // The order of the tests matters. "干支" is caught by an exact match and gives the animal, so
    // the looser test for 干 and 支 is left for longer wordings such as "十干十二支". A word that matches
    // no test is read as the date on which the age is taken.
    std::string result;
    if (b == "星座")
      result = StarSignName(0, true, birth);
    else if (b == "せいざ")
      result = StarSignName(1, true, birth);
    else if (lower.find("zodiac") != std::string::npos)
      result = StarSignName(2, false, birth);
    else if (b == "十二支" || b == "干支")
      result = EtoName(0, false, birth);
    else if (b == "えと")
      result = EtoName(0, true, birth);
    else if (b == "十干")
      result = EtoName(1, false, birth);
    else if (b == "じっかん")
      result = EtoName(1, true, birth);
    else if (has("干") && has("支"))
      result = EtoName(2, false, birth);
    else if (b == "かんし")
      result = EtoName(2, true, birth);
    else
      result = std::to_string(AgeOnDate(birth, DateFromText(b, today)));
    s.Replace(close, Wide(result));
  }
  return s.Result();
}

std::string ExpandBirthdayFunction(const std::string& line, const DynamicOptions& o, const QDate& today) {
  u32 s = Wide(line);
  std::size_t p = s.find(U"{誕生日");
  // Without a mark the input is returned as it came, with no conversion.
  if (p == u32::npos) return line;
  ReleaseAnswerFrame(s, p, o);
  const std::size_t close = s.find(U'}', p);
  if (close == u32::npos) return Utf8(s);
  if (o.eraser && o.removeMark) {
    s.erase(p, close - p + 1);
    return Utf8(s);
  }
  const std::string text = Utf8(s.substr(p, close - p));
  const QDate birth = DateFromText(GetField(',', text, 1), today);
  // Stays at 14 days when the field is no integer or does not fit in 64 bits. A negative value
  // makes the window empty, so that even the birthday itself falls outside it.
  int notice = 14;
  if (auto v = CalcDecimal::Parse(GetField(',', text, 2)); v && v->IsInteger()) {
    if (auto i = v->ToInt64()) notice = static_cast<int>(std::clamp<std::int64_t>(*i, -100000, 100000));
  }
  const std::string message = StripQuotes(GetTopLevelField(2, U',', text, 3));

  // A birthday on 29 February is kept on the 28th in common years, since QDate would be invalid
  // otherwise, and dateText then adds a note with the real day.
  const bool leapBirthday = birth.month() == 2 && birth.day() == 29;
  auto birthdayIn = [&](int year) {
    int day = birth.day();
    if (leapBirthday && !QDate::isLeapYear(year)) day = 28;
    return QDate(year, birth.month(), day);
  };
  auto dateText = [&](const QDate& d) {
    std::string t = std::to_string(d.month()) + "月" + std::to_string(d.day()) + "日";
    if (leapBirthday && !QDate::isLeapYear(d.year())) t += "(本当は2月29日)";
    return t;
  };
  const QDate thisYear = birthdayIn(today.year());
  const QDate nextYear = birthdayIn(today.year() + 1);
  // Next year's birthday is needed for a window that crosses New Year: on 25 December a birthday
  // on 3 January has d1 far below 0 but d2 = 9, inside the default 14 days.
  const qint64 d1 = today.daysTo(thisYear), d2 = today.daysTo(nextYear);
  const bool in1 = d1 >= 0 && d1 <= notice, in2 = d2 >= 0 && d2 <= notice;
  std::string replacement;
  bool greet = false;
  if (in1 || in2) {
    if (d1 == 0) {
      replacement = "きょう" + dateText(thisYear);
      // The message is added on the day itself, never on the days leading up to it.
      greet = !message.empty();
    } else {
      // the date of the birthday that lies in the window
      replacement = dateText(in1 ? thisYear : nextYear);
    }
  } else {
    // The constant stands for the whole line, so the text around the mark is dropped too.
    if (o.deleteLine) return kBirthdayDeleteLine;
    replacement = dateText(thisYear);
  }
  s.replace(p, close - p + 1, Wide(replacement));
  if (greet) {
    std::string m = message;
    auto replaceAll = [&m](const std::string& what, const std::string& with) {
      // The search resumes behind the inserted text, so a replacement that contained the
      // placeholder could not loop forever.
      for (std::size_t q = m.find(what); q != std::string::npos; q = m.find(what, q + with.size()))
        m.replace(q, what.size(), with);
    };
    // Today is the birthday here, so the difference of the years is already the full age. In the
    // year of birth the placeholder is left standing.
    if (today.year() != birth.year()) replaceAll("%age", std::to_string(today.year() - birth.year()));
    replaceAll("%seiza", StarSignName(1, true, birth));
    replaceAll("%eto", EtoName(0, true, birth));
    replaceAll("%n", "{RET}");
    const u32 insert = Wide("{RET}" + m);
    // npos is the largest value of its type, so the minimum picks whichever section mark comes
    // first and is npos only when both are absent; the message then goes to the end of the line.
    // The search comes after the replacement above, which may have moved these positions.
    std::size_t at = std::min(s.find(U"{解説}"), s.find(U"{暗記}"));
    if (at == u32::npos) at = s.size();
    s.insert(at, insert);
  }
  return Utf8(s);
}

namespace {

// Shift-JIS codes that "{文字列" ranges may draw.
bool AllowedFullWidth(int code) {
  static constexpr std::pair<int, int> kRanges[] = {
      {0x8141, 0x817E}, {0x8180, 0x81AC}, {0x81B8, 0x81BF}, {0x81C8, 0x81CE}, {0x81DA, 0x81E8},
      {0x81F0, 0x81F7}, {0x81FC, 0x81FC}, {0x824F, 0x8258}, {0x8260, 0x8279}, {0x8281, 0x829A},
      {0x829F, 0x82F1}, {0x8340, 0x837E}, {0x8380, 0x8396}, {0x849F, 0x84BE}, {0x8740, 0x875D},
      {0x875F, 0x8775}, {0x877E, 0x877E}, {0x8780, 0x879C}};
  for (auto [lo, hi] : kRanges)
    if (code >= lo && code <= hi) return true;
  // First-level kanji. The trail byte has to be checked because a range is walked by counting
  // codes, which also passes numbers that are no characters, such as 0x897F.
  if (code >= 0x889F && code <= 0x9872) {
    const int trail = code & 0xFF;
    return (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC);
  }
  return false;
}

bool AllowedHalfWidth(int code) {
  // Printable ASCII without the space, then the half-width kana block without its middle dot at
  // 165.
  return (code >= 33 && code <= 126) || (code >= 161 && code <= 164) || (code >= 166 && code <= 223);
}

}  // namespace

std::string ExpandStringFunction(const std::string& line, const DynamicOptions& o, CalcRandom& random) {
  constexpr std::int64_t kMaxRepeatedLength = 10000;  // characters one mark may produce
  MarkWalk s(line);
  while (s.Next(U"{文字列")) {
    s.ReleaseAnswerFrame(o);
    // The text may hold brace groups of its own, so the first "}" need not be the end of the mark.
    const std::size_t close = s.MatchingClose();
    if (close == u32::npos) break;
    if (o.eraser && o.removeMark) {
      s.Replace(close, u32());
      continue;
    }
    const std::string text = Utf8(s.Text(close));
    const u32 a = Wide(StripQuotes(GetTopLevelField(2, U',', text, 1)));
    // The count may be a formula. It shares the random source, so a random count takes its draws
    // before the characters do.
    const std::string countText = CalculateFormula(GetTopLevelField(2, U',', text, 2), 0, false, random);
    // A count that is no integer leaves the text standing once. 0 gives nothing, -1 gives the text
    // once and shuffled, and other negative counts give it once.
    std::int64_t n = 1;
    if (auto v = CalcDecimal::Parse(countText); v && v->IsInteger()) {
      auto i = v->ToInt64();
      // A count beyond 64 bits becomes one that exceeds the limit for any text that is not empty;
      // a negative one becomes -2, which avoids the shuffle of -1.
      n = i ? *i : kMaxRepeatedLength + 1;
      if (!i && v->IsNegative()) n = -2;
    }
    // Checked before anything is built: 5 characters 2000 times just pass, 2001 times give the
    // error text.
    if (n > 0 && static_cast<std::int64_t>(a.size()) * n > kMaxRepeatedLength) {
      s.Replace(close, Wide(std::string(kCalcErrorText)));
      continue;
    }
    u32 out;
    if (n < 0)
      out = a;
    else
      for (std::int64_t i = 0; i < n; ++i) out += a;

    // Ranges "x..y": one character drawn between the two.
    std::string error;
    // Four characters shrink to one at q - 1, so the search goes on right behind the drawn one. In
    // "a..c..e" that character becomes the left end of the second range.
    for (std::size_t q = out.find(U".."); q != u32::npos; q = out.find(U"..", q)) {
      if (q == 0 || q + 2 >= out.size()) {
        error = "：Error (範囲記号\"..\"の両端に文字がない)";
        break;
      }
      // One-byte codes are half-width. A negative code counts as not half-width and is allowed in
      // neither set, so it ends in one of the errors below.
      const int c1 = Cp932CodeOf(out[q - 1]), c2 = Cp932CodeOf(out[q + 2]);
      const bool half1 = c1 >= 0 && c1 <= 0xFF, half2 = c2 >= 0 && c2 <= 0xFF;
      if (half1 != half2) {
        error = "：Error (半角文字と全角文字が混在している)";
        break;
      }
      if (half1 && !(AllowedHalfWidth(c1) && AllowedHalfWidth(c2))) {
        error = "：Error (範囲外の半角文字が指定されている)";
        break;
      }
      if (!half1 && !(AllowedFullWidth(c1) && AllowedFullWidth(c2))) {
        error = "：Error (範囲外の全角文字 または 第１水準以外の漢字が指定されている)";
        break;
      }
      // The ends may come in either order, and both are allowed by now, so codes holds at least
      // one entry.
      const int lo = std::min(c1, c2), hi = std::max(c1, c2);
      std::vector<int> codes;
      // Collecting the allowed codes first gives each the same chance despite gaps: from 126 to
      // 161 just those two remain.
      for (int c = lo; c <= hi; ++c)
        if (half1 ? AllowedHalfWidth(c) : AllowedFullWidth(c)) codes.push_back(c);
      const int code = codes[random.Below(static_cast<std::uint32_t>(codes.size()))];
      char32_t drawn = CharOfCp932Code(static_cast<std::uint16_t>(code));
      if (drawn == kNoCp932Char) drawn = U'?';
      // A drawn brace is masked so that the group pass below does not take it for the edge of a
      // group; it is restored after that pass.
      if (drawn == U'{')
        drawn = 0x11;
      else if (drawn == U'}')
        drawn = 0x12;
      out.replace(q - 1, 4, u32(1, drawn));
    }
    if (!error.empty()) {
      // The written text is shown with the message, and the return leaves later marks of the line
      // unexpanded.
      s.Replace(close, a + Wide(error));
      return s.Result();
    }
    // Brace groups: one of their characters.
    for (std::size_t c = out.find(U'}'); c != u32::npos; c = out.find(U'}', c)) {
      // Pairing the first "}" with the nearest "{" before it resolves inner groups first:
      // "{a{bc}}" becomes "{ab}" or "{ac}", then one character of that.
      const std::size_t open = c == 0 ? u32::npos : out.rfind(U'{', c - 1);
      if (open == u32::npos) {
        // A "}" without a partner stays as text.
        ++c;
        continue;
      }
      const u32 inner = out.substr(open + 1, c - open - 1);
      const u32 pick =
          inner.empty() ? u32() : u32(1, inner[random.Below(static_cast<std::uint32_t>(inner.size()))]);
      out.replace(open, c - open + 1, pick);
      // Continues right behind the pick, where the "}" of an enclosing group may stand.
      c = open + pick.size();
    }
    std::replace(out.begin(), out.end(), char32_t{0x11}, U'{');
    std::replace(out.begin(), out.end(), char32_t{0x12}, U'}');
    // Comes last, so that the drawn characters are shuffled rather than the range and group signs.
    if (n == -1) out = Wide(ShuffleLetters(Utf8(out), random));
    s.Replace(close, out);
  }
  return s.Result();
}

std::string ShuffleLetters(const std::string& text, CalcRandom& random) {
  u32 s = Wide(text);
  // Fisher-Yates shuffle: the last open place swaps with one of the first i places, itself
  // included, so a uniform source makes all orders of the positions equally likely. Texts of 0 or
  // 1 characters take no draw.
  for (std::size_t i = s.size(); i > 1; --i) {
    const std::size_t j = random.Below(static_cast<std::uint32_t>(i));
    std::swap(s[i - 1], s[j]);
  }
  // Lowers ASCII capitals alone; full-width letters keep their case.
  for (char32_t& c : s)
    if (c >= U'A' && c <= U'Z') c += 32;
  return Utf8(s);
}

}  // namespace pm
