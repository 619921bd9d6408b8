#include "testrun/PlainAnswer.h"

#include "markup/typeset/AnswerText.h"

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
  return FormatAlternatives(std::string(text), showAlternatives);
}

std::string MakePlainAnswer(std::string_view answer, bool keepSymbols, bool showAlternatives, bool lowerCase) {
  return MakePlainAnswer(std::string(answer), keepSymbols, showAlternatives, lowerCase);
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
