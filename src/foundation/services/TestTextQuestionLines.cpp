// The question lines of a test's text: the lines that count as questions once
// the block comments, the line comments and the blank lines are left out.
#include <algorithm>

#include "foundation/services/TestTextFindings.h"
#include "foundation/text/Utf8.h"

namespace pm {

std::string RemoveBlockComments(std::string_view utf8Text) {
  std::string text(utf8Text);
  for (std::size_t from = 0;;) {
    const std::size_t open = text.find("{*", from);
    if (open == std::string::npos) break;
    const std::size_t close = text.find("*}", open + 2);
    if (close == std::string::npos) break;
    text.erase(open, close + 2 - open);
    from = open;
  }
  return text;
}

std::vector<QuestionLineSpan> QuestionLineSpans(std::u32string_view text) {
  // The text without its closed block comments, each character with its
  // position in the text given (the removal of RemoveBlockComments).
  std::u32string kept;
  std::vector<int> from;
  kept.reserve(text.size());
  from.reserve(text.size());
  auto keep = [&](std::size_t a, std::size_t b) {
    for (std::size_t k = a; k < b; ++k) {
      kept.push_back(text[k]);
      from.push_back(static_cast<int>(k));
    }
  };
  std::size_t at = 0;
  for (;;) {
    const std::size_t open = text.find(U"{*", at);
    const std::size_t close = open == std::u32string_view::npos ? open : text.find(U"*}", open + 2);
    if (close == std::u32string_view::npos) break;
    keep(at, open);
    at = close + 2;
  }
  keep(at, text.size());

  std::vector<QuestionLineSpan> spans;
  const int textLength = static_cast<int>(text.size());
  std::size_t start = 0;
  int spanStart = 0;
  for (;;) {
    std::size_t end = start;
    while (end < kept.size() && kept[end] != U'\r' && kept[end] != U'\n') ++end;
    std::u32string_view line(kept.data() + start, end - start);
    if (auto cut = line.find(U"//"); cut != std::u32string_view::npos) line = line.substr(0, cut);
    const bool counted = std::any_of(line.begin(), line.end(), [](char32_t c) { return c > U' '; });
    const int spanEnd = end < kept.size() ? from[end] : textLength;
    spans.push_back(QuestionLineSpan{spanStart, spanEnd, counted});
    if (end == kept.size()) break;
    start = end + ((kept[end] == U'\r' && end + 1 < kept.size() && kept[end + 1] == U'\n') ? 2 : 1);
    spanStart = from[start - 1] + 1;
  }
  return spans;
}

int CountQuestionLines(std::string_view utf8Text) {
  const std::vector<QuestionLineSpan> spans = QuestionLineSpans(Utf8ToCodePoints(utf8Text));
  return static_cast<int>(
      std::count_if(spans.begin(), spans.end(), [](const QuestionLineSpan& s) { return s.counted; }));
}

}  // namespace pm
