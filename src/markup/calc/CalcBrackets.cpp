#include "markup/calc/CalcBrackets.h"

#include <array>
#include <string_view>
#include <unordered_map>

#include "foundation/text/Fields.h"
#include "foundation/text/Utf8.h"
#include "markup/calc/CalcDecimal.h"
#include "markup/calc/Calculator.h"

namespace pm {
namespace {

// The characters a formula is made of: digits, letters, the operators and
// brackets, and the control characters that stand for the marks of a
// formula. All of them are below 128, so one table read tells.
constexpr std::array<bool, 128> kFormulaChars = [] {
  std::array<bool, 128> is{};
  for (char32_t c = U'0'; c <= U'9'; ++c) is[c] = true;
  for (char32_t c = U'a'; c <= U'z'; ++c) is[c] = true;
  for (char32_t c = U'A'; c <= U'Z'; ++c) is[c] = true;
  for (char32_t c : std::u32string_view(U".+-*#/^@(){}&,[]\x14\x03\x04\x15")) is[c] = true;
  return is;
}();

bool IsFormulaChar(char32_t c) { return c < kFormulaChars.size() && kFormulaChars[c]; }

std::string Field(std::u32string_view markWithoutClose, int n) {
  return CodePointsToUtf8(TopLevelFieldChars(2, U',', markWithoutClose, n));
}

// "$a", "$b", ... replaced by the values they name.
std::string ReplaceReferences(const std::string& formula, const std::vector<std::string>& values) {
  const std::u32string f = Utf8ToCodePoints(formula);
  std::string out;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f[i] == U'$' && i + 1 < f.size() && f[i + 1] >= U'a' && f[i + 1] - U'a' < values.size()) {
      out += values[f[i + 1] - U'a'];
      ++i;
    } else {
      out += CodePointToUtf8(f[i]);
    }
  }
  return out;
}

int MethodOf(const std::string& text) {
  const std::string t = TrimWideSpaces(text);
  auto v = CalcDecimal::Parse(t);
  if (!v || !v->IsInteger()) return 0;
  auto i = v->ToInt64();
  if (!i || *i > 1000000 || *i < -1000000) return 0;
  return static_cast<int>(*i);
}

}  // namespace

std::size_t MatchingBrace(std::u32string_view s, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < s.size(); ++i) {
    if (s[i] == U'{')
      ++depth;
    else if (s[i] == U'}' && --depth == 0)
      return i;
  }
  return std::u32string_view::npos;
}

std::u32string TrailingFormula(std::u32string_view text) {
  std::size_t last = text.size();
  while (last > 0 && !IsFormulaChar(text[last - 1])) --last;
  if (last == 0) return std::u32string(text);
  std::size_t first = last - 1;
  while (first > 0 && IsFormulaChar(text[first - 1])) --first;
  return std::u32string(text.substr(first, last - first));
}

void FormulaStart(std::size_t& start, std::size_t markPos, std::u32string_view text) {
  int depth = 0;
  for (std::size_t i = markPos; i-- > start + 1;) {
    const char32_t c = text[i];
    if (c == U')' || c == U'}') {
      ++depth;
    } else if (c == U'(' || c == U'{') {
      if (depth == 0) {
        start = i + 1;
        return;
      }
      --depth;
    }
  }
}

namespace {

bool IsFormulaOpen(char32_t c) { return c == U'(' || c == U'{'; }
bool IsFormulaClose(char32_t c) { return c == U')' || c == U'}'; }

// FormulaStart over a text that only grows at its end, for marks met left to
// right: the brackets still open after `from` are kept, so that a line of
// many marks is scanned once rather than back to the start for every mark.
// The bracket a backward scan stops at (the nearest one not closed before
// the mark) is the innermost bracket a forward scan leaves open.
class FormulaStarts {
 public:
  void Move(std::size_t& start, std::size_t markPos, std::u32string_view text) {
    if (start != from_ || markPos < scanned_) {
      from_ = start;
      scanned_ = start + 1;
      open_.clear();
    }
    for (; scanned_ < markPos; ++scanned_) {
      const char32_t c = text[scanned_];
      if (IsFormulaClose(c)) {
        if (!open_.empty()) open_.pop_back();
      } else if (IsFormulaOpen(c)) {
        open_.push_back(scanned_);
      }
    }
    if (!open_.empty()) start = open_.back() + 1;
  }

 private:
  std::size_t from_ = std::u32string::npos;
  std::size_t scanned_ = 0;
  std::vector<std::size_t> open_;
};

// "#I", "#J" and "#K" are shown as "#": every letter of the kind that follows
// a "#" directly is dropped, one kind after the other.
void DropDivisionLetters(std::u32string& s) {
  for (char32_t letter : {U'I', U'J', U'K'}) {
    if (s.find(std::u32string{U'#', letter}) == std::u32string::npos) continue;
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
      out.push_back(s[i]);
      if (s[i] == U'#')
        while (i + 1 < s.size() && s[i + 1] == letter) ++i;
    }
    s = std::move(out);
  }
}

// Writes a random value where its mark stood: the mark is gone from the
// line, out ends with what stood before it and s from `rest` on follows it.
// A value of a bound written with "+" shows its sign, parentheses around the
// mark alone go, and a signed value after an operator or before a product
// is put in parentheses.
void WriteRandomValue(std::u32string& out, const std::u32string& s, std::size_t& rest, std::string value,
                      bool sign) {
  const char32_t previous = out.empty() ? 0 : out.back();
  if (sign && value.find('-') == std::string::npos) {
    if (value != "0")
      value = "+" + value;
    else if (previous >= U'0' && previous <= U'9')
      value = "+" + value;
  }
  const bool signedValue = !value.empty() && (value[0] == '+' || value[0] == '-');
  if (previous == U'(' && rest < s.size() && s[rest] == U')' && !signedValue) {
    out.pop_back();
    ++rest;
  }
  const char32_t before = out.empty() ? 0 : out.back();
  const char32_t after = rest < s.size() ? s[rest] : 0;
  if (signedValue && (std::u32string_view(U"+-*#IJK^").find(before) != std::u32string_view::npos ||
                      after == U'*' || after == U'#'))
    value = "(" + value + ")";
  out += Utf8ToCodePoints(value);
}

}  // namespace

CalcBracketResult ExpandCalcBrackets(std::string& text, CalcRandom& random) {
  std::u32string chars = Utf8ToCodePoints(text);
  CalcBracketResult r = ExpandCalcBrackets(chars, random);
  text = CodePointsToUtf8(chars);
  return r;
}

CalcBracketResult ExpandCalcBrackets(std::u32string& s, CalcRandom& random) {
  CalcBracketResult r;
  // Each step rebuilds the line once: `out` holds the line before the mark
  // being expanded, final for the step, and s from `rest` on is still to go.
  // A position in the line as the step has made it so far is one into out
  // below out.size(), and one into s from `rest` on above it.
  std::u32string out;
  std::size_t rest = 0;
  auto endStep = [&] {
    out.append(s, rest);
    s = std::move(out);
    out.clear();
    rest = 0;
  };
  auto finish = [&] {
    DropDivisionLetters(s);
    return r;
  };
  auto fail = [&](std::string why) {
    endStep();
    r.failed = true;
    r.problem = std::move(why);
    return finish();
  };

  // Random numbers.
  out.reserve(s.size());
  for (std::size_t p = s.find(U"{RND"); p != std::u32string::npos; p = s.find(U"{RND", rest)) {
    const std::size_t close = MatchingBrace(s, p);
    if (close == std::u32string::npos) return fail("{RND without its closing }");
    const std::u32string_view mark = std::u32string_view(s).substr(p, close - p);
    std::string fields[3];
    CalcDecimal bounds[3] = {CalcDecimal(), CalcDecimal(), CalcDecimal::FromInt(1)};
    bool sign = false, fraction = false;
    for (int i = 0; i < 3; ++i) {
      fields[i] = TrimWideSpaces(Field(mark, i + 1));
      if (fields[i].find('/') != std::string::npos) fraction = true;
      if (i < 2 && !fields[i].empty() && fields[i][0] == '+') sign = true;
      if (fields[i].empty()) {
        if (i < 2) return fail("{RND without its bounds");
        continue;
      }
      const std::string value = CalculateFormula(fields[i], 1, true, random);
      auto d = CalcDecimal::Parse(value);
      if (!d) return fail("{RND bound that is no number: " + fields[i]);
      bounds[i] = *d;
    }
    std::string value;
    try {
      const CalcDecimal v = RandomInRange(bounds[0], bounds[1], bounds[2], random);
      value = fraction ? FormatFraction(v.ToPlain(), 0) : v.ToPlain();
    } catch (const CalcError& e) {
      return fail(std::string("{RND: ") + e.what());
    }
    r.values.push_back(value);
    out.append(s, rest, p - rest);
    rest = close + 1;
    WriteRandomValue(out, s, rest, std::move(value), sign);
  }
  endStep();

  // Calculation marks: pass 1 gives every mark its value (for references),
  // pass 2 writes the values.
  ReplayRandom replay(random);
  std::unordered_map<std::string, std::string> drawless;  // the results of calculations that took no draw
  std::u32string before;  // the text before a mark without a formula of its own (its room kept)
  const std::u32string renamed = U"{\x11\x11\x11";
  for (int pass = 1; pass <= 2; ++pass) {
    const std::u32string pattern = pass == 1 ? U"{CAL" : renamed;
    FormulaStarts starts;
    auto at = [&](std::size_t i) { return i < out.size() ? out[i] : s[rest + (i - out.size())]; };
    const auto lineSize = [&] { return out.size() + (s.size() - rest); };
    std::size_t start = 0, ordinal = 0;
    out.reserve(s.size());
    for (std::size_t found = s.find(pattern); found != std::u32string::npos;
         found = s.find(pattern, rest), ++ordinal) {
      out.append(s, rest, found - rest);
      rest = found;
      const std::size_t p = out.size();  // the mark's place in the line
      if (start > p) start = p;
      starts.Move(start, p, out);
      const std::size_t close = MatchingBrace(s, found);
      if (close == std::u32string::npos) return fail("{CAL without its closing }");
      // The mark is read where it stands: s does not change before the step ends.
      const std::u32string_view mark = std::u32string_view(s).substr(found, close - found);
      std::string formula = Field(mark, 1);
      const int method = MethodOf(Field(mark, 2));
      const bool own = !TrimWideSpaces(formula).empty();
      std::string trailing;
      if (own) {
        formula = ReplaceReferences(formula, r.values);
        trailing = CodePointsToUtf8(TrailingFormula(Utf8ToCodePoints(formula)));
      } else {
        // The formula is the text before the mark, which is only ever
        // calculated, never shown.
        std::size_t end = p;
        if (end > 0 && out[end - 1] == U'[') --end;
        before.clear();
        if (end > start) before.assign(out, start, end - start);
        std::erase_if(before, [](char32_t c) { return c == 0x01 || c == 0x02; });
        trailing = CodePointsToUtf8(TrailingFormula(before));
      }
      replay.Begin(ordinal, pass == 1);
      // A calculation that took no draw depends on nothing but its formula,
      // method and switch: the same one again on the line (a worksheet line
      // of the same sum thousands of times) takes its result.
      const bool forceNumeric = pass == 1 && own;
      std::string key = trailing;
      key += '\0';
      key += std::to_string(method);
      key += forceNumeric ? '1' : '0';
      std::string result;
      if (const auto known = drawless.find(key); known != drawless.end()) {
        result = known->second;
      } else {
        const std::size_t drawsBefore = replay.Draws();
        result = CalculateFormula(trailing, method, forceNumeric, replay);
        if (replay.Draws() == drawsBefore) drawless.emplace(std::move(key), result);
      }
      if (result != " " && result != kCalcErrorText) r.lastValue = result;
      if (pass == 1) {
        r.values.push_back(result);
        // The mark is renamed in place: the line keeps its length.
        out += renamed;
        rest = found + pattern.size();
        if (!own) start = close + 1;
      } else {
        r.shown.push_back(result);
        out += Utf8ToCodePoints(own && method == -1 ? formula : result);
        rest = close + 1;
        if (!own) start = out.size();
      }
      if (start < lineSize() && at(start) == U']') ++start;
    }
    endStep();
  }
  return finish();
}

}  // namespace pm
