#include "testrun/PlainAnswer.h"

#include <cctype>
#include <charconv>

#include "markup/InternalMarkers.h"
#include "testrun/JudgeText.h"

namespace pm {

namespace {

// Field n of the text cut at commas outside double quotes, round brackets and
// braces.
std::string TopLevelCommaField(std::string_view text, int n) {
  int field = 0;
  int depth = 0;
  bool quoted = false;
  std::string current;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && (c == '(' || c == '{')) {
      ++depth;
    } else if (!quoted && (c == ')' || c == '}') && depth > 0) {
      --depth;
    } else if (!quoted && depth == 0 && c == ',') {
      if (field == n) return current;
      ++field;
      current.clear();
      continue;
    }
    if (field == n) current.push_back(c);
  }
  return field == n ? current : std::string();
}

// StrToIntDef(text, 9999) with blanks around the number allowed.
int ParseArgument(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  text = text.substr(b, e - b);
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  int value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return 9999;
  return value;
}

}  // namespace

std::string RemoveMarkedRanges(std::string_view text, std::string_view open, std::string_view close) {
  std::string out(text);
  while (true) {
    const std::size_t a = out.find(open);
    if (a == std::string::npos) break;
    const std::size_t b = out.find(close, a + open.size());
    if (b == std::string::npos) break;
    out.erase(a, b + close.size() - a);
  }
  return out;
}

std::string FormatAlternatives(std::string_view text, bool showAlternatives) {
  const std::size_t first = text.find(marker::kAltSeparator);
  if (first == std::string_view::npos) return std::string(text);
  if (!showAlternatives) return std::string(text.substr(0, first));
  std::string out(text.substr(0, first));
  out += ";(";
  for (std::size_t i = first + 1; i < text.size(); ++i)
    out.push_back(text[i] == marker::kAltSeparator ? ',' : text[i]);
  out += ")";
  return out;
}

std::string MakePlainAnswer(std::string_view answer, bool keepSymbols, bool showAlternatives,
                            bool lowerCase) {
  using namespace marker;
  std::string text(answer);
  // Everything up to the last choice-list end is the count and symbols.
  if (const std::size_t end = text.rfind(kChoiceClose); end != std::string::npos) text.erase(0, end + 1);
  text = judgetext::ReplaceAll(text, std::string(1, kChoiceOpen), ", ");
  text = RemoveMarkedRanges(text, std::string(1, kAnyOrderOpen), std::string(1, kAnyOrderClose));
  text = RemoveMarkedRanges(text, std::string(1, kHintOpen), std::string(1, kHintClose));
  text = RemoveMarkedRanges(text, std::string(1, kReorderOpen), std::string(1, kReorderClose));

  if (text.find(kRequiredStart) == std::string::npos) {
    text = FormatAlternatives(text, showAlternatives);
  } else {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == kRequiredStart) continue;
      if (c == kRequiredOpen) {
        const std::size_t close = text.find(kRequiredClose, i + 1);
        if (close != std::string::npos) {
          out += FormatAlternatives(std::string_view(text).substr(i + 1, close - i - 1), showAlternatives);
          i = close;
          continue;
        }
      }
      out.push_back(c);
    }
    text = std::move(out);
  }

  const std::string keepOpen{kRangeOpen, kRangeUpperCase};
  const std::string keepClose{kRangeClose, kRangeUpperCase};
  if (lowerCase) {
    bool kept = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text.compare(i, 2, keepOpen) == 0) kept = true;
      if (text.compare(i, 2, keepClose) == 0) kept = false;
      if (!kept && text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] + 32);
    }
  }
  text = judgetext::ReplaceAll(text, keepOpen, "");
  text = judgetext::ReplaceAll(text, keepClose, "");

  if (!keepSymbols) {
    std::string out;
    for (char c : text)
      if (std::string_view("{}^_;").find(c) == std::string_view::npos) out.push_back(c);
    text = std::move(out);
  }
  return text;
}

int GetMarkArgument(std::string& text, std::string_view mark, bool deleteMark, int argumentIndex,
                    std::string_view terminator) {
  const std::size_t at = text.find(mark);
  if (at == std::string::npos) return 0;
  const std::size_t end = text.find(terminator, at + mark.size());
  if (end == std::string::npos) return 0;
  const int value = ParseArgument(TopLevelCommaField(std::string_view(text).substr(at, end - at), argumentIndex));
  if (deleteMark) text.erase(at, end + terminator.size() - at);
  return value;
}

}  // namespace pm
