/*
 * Strips the internal marks from an answer to give plain text, and reads numbers out of marks.
 * MakePlainAnswer works in stages: choice heads first, then whole marked spans, then the
 * alternatives through FormatAlternatives, and last letter case and symbols. Each stage searches
 * what the one before it left, so their order matters. GetMarkArgument stands apart from this: it
 * looks at the first matching mark and can cut it out of the caller's text.
 */
#include "markup/typeset/AnswerText.h"

#include <cctype>

#include "foundation/text/Fields.h"
#include "markup/InternalMarkers.h"

namespace pm {

namespace {

// Each removal takes both end characters along. An opener with no closer after it ends the work
// and stays in the text with all that follows.
void DeleteRanges(std::string& text, char open, char close) {
  for (;;) {
    const auto a = text.find(open);
    if (a == std::string::npos) return;
    const auto b = text.find(close, a + 1);
    if (b == std::string::npos) return;
    text.erase(a, b - a + 1);
  }
}

bool ParseInteger(std::string field, int& value) {
  while (!field.empty() && field.front() == ' ') field.erase(field.begin());
  while (!field.empty() && field.back() == ' ') field.pop_back();
  if (field.empty()) return false;
  std::size_t i = 0;
  bool negative = false;
  if (field[0] == '+' || field[0] == '-') {
    negative = field[0] == '-';
    i = 1;
  }
  if (i >= field.size()) return false;
  long long v = 0;
  for (; i < field.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(field[i]))) return false;
    v = v * 10 + (field[i] - '0');
    // Testing after each digit keeps v from overflowing on long input. The bound applies to the
    // magnitude, so -2147483647 is the lowest number accepted.
    if (v > 2147483647LL) return false;
  }
  value = static_cast<int>(negative ? -v : v);
  return true;
}

}  // namespace

std::string FormatAlternatives(const std::string& text, bool showAlternatives) {
  const auto first = text.find(marker::kAltSeparator);
  if (first == std::string::npos) return text;
  if (!showAlternatives) return text.substr(0, first);
  std::string result = text.substr(0, first) + ";(";
  for (std::size_t i = first + 1; i < text.size(); ++i) {
    result += text[i] == marker::kAltSeparator ? ',' : text[i];
  }
  return result + ")";
}

std::string MakePlainAnswer(const std::string& answer, bool keepSymbols, bool showAlternatives,
                            bool lowerCase) {
  std::string text = answer;
  const auto choiceEnd = text.rfind(marker::kChoiceClose);
  // The last closer counts, so everything up to it is dropped, however many closers come before.
  if (choiceEnd != std::string::npos) text.erase(0, choiceEnd + 1);
  ReplaceAllIn(text, std::string(1, marker::kChoiceOpen), ", ");
  DeleteRanges(text, marker::kAnyOrderOpen, marker::kAnyOrderClose);
  DeleteRanges(text, marker::kHintOpen, marker::kHintClose);
  DeleteRanges(text, marker::kReorderOpen, marker::kReorderClose);

  // Without kRequiredStart the whole text is one set of alternatives. With it, each required group
  // is formatted by itself and the text between groups is copied as it stands.
  if (text.find(marker::kRequiredStart) == std::string::npos) {
    text = FormatAlternatives(text, showAlternatives);
  } else {
    std::string out;
    for (char c : text) {
      if (c != marker::kRequiredStart) out += c;
    }
    text.clear();
    std::size_t pos = 0;
    for (;;) {
      const auto a = out.find(marker::kRequiredOpen, pos);
      const auto b = a == std::string::npos ? a : out.find(marker::kRequiredClose, a + 1);
      // An opener without a closer also ends here: the rest is copied unformatted, opener
      // included.
      if (b == std::string::npos) {
        text += out.substr(pos);
        break;
      }
      text += out.substr(pos, a - pos);
      text += FormatAlternatives(out.substr(a + 1, b - a - 1), showAlternatives);
      pos = b + 1;
    }
  }

  const std::string keepOpen{marker::kRangeOpen, marker::kRangeUpperCase};
  const std::string keepClose{marker::kRangeClose, marker::kRangeUpperCase};
  if (lowerCase) {
    bool keep = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // The two-character range marks must still be in the text here, so they are removed only
      // after this loop.
      if (text.compare(i, 2, keepOpen) == 0) keep = true;
      if (text.compare(i, 2, keepClose) == 0) keep = false;
      if (!keep && text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] + 32);
    }
  }
  ReplaceAllIn(text, keepOpen, "");
  ReplaceAllIn(text, keepClose, "");

  if (!keepSymbols) {
    std::string out;
    for (char c : text) {
      // This also takes out the semicolon that FormatAlternatives puts in: "a;(b,c)" becomes
      // "a(b,c)".
      if (c != '{' && c != '}' && c != '^' && c != '_' && c != ';') out += c;
    }
    text = out;
  }
  return text;
}

int GetMarkArgument(std::string& text, std::string_view mark, bool deleteMark, int argumentIndex,
                    std::string_view terminator) {
  const auto a = text.find(mark);
  if (a == std::string::npos) return 0;
  const auto b = text.find(terminator, a + mark.size());
  if (b == std::string::npos) return 0;
  const std::string segment = text.substr(a, b - a);
  int value = 9999;
  // The segment starts at the mark, so field 0 contains the mark itself and the number after the
  // first comma is argument 1.
  if (!ParseInteger(GetTopLevelField(1, U',', segment, argumentIndex), value)) value = 9999;
  // The mark is removed even when its argument was no integer.
  if (deleteMark) text.erase(a, b + terminator.size() - a);
  return value;
}

int GetMarkArgument(std::string& text, char mark, bool deleteMark, int argumentIndex, char terminator) {
  return GetMarkArgument(text, std::string_view(&mark, 1), deleteMark, argumentIndex,
                         std::string_view(&terminator, 1));
}

}  // namespace pm
