/*
 * Reduces a text to what remains without its function marks. The text is decoded once, and each
 * step edits the same code point string in place: plain marks first, then marks with arguments,
 * then, for answer options, the answer brackets. That order means the bracket step does not see
 * brackets that stood in an erased mark's arguments.
 */
#include "markup/calc/StripFunctionMarks.h"

#include <vector>

#include "foundation/text/Utf8.h"
#include "markup/InternalMarkers.h"

namespace pm {
namespace {

// Going through unsigned char keeps a char above 0x7F from turning into a huge code point where
// char is signed.
constexpr char32_t M(char c) { return static_cast<char32_t>(static_cast<unsigned char>(c)); }

void EraseAll(std::u32string& s, std::u32string_view what) {
  for (std::size_t p = s.find(what); p != std::u32string::npos; p = s.find(what, p)) s.erase(p, what.size());
}

// Removes every occurrence of the mark up to its matching "}".
void RemoveMarkGroups(std::u32string& s, std::u32string_view mark) {
  for (std::size_t p = s.find(mark); p != std::u32string::npos; p = s.find(mark, p)) {
    int depth = 0;
    std::size_t end = std::u32string::npos;
    for (std::size_t i = p; i < s.size(); ++i) {
      if (s[i] == U'{')
        ++depth;
      else if (s[i] == U'}' && --depth == 0) {
        end = i;
        break;
      }
    }
    // The length to erase is computed from end, so an unclosed mark has to leave before that.
    if (end == std::u32string::npos) return;
    s.erase(p, end - p + 1);
  }
}

void AnswersToBraces(std::u32string& s) {
  const char32_t choiceOpen = M(marker::kChoiceOpen);
  const char32_t choiceClose = M(marker::kChoiceClose);
  const char32_t correctOpen = M(marker::kCorrectOpen);
  const char32_t correctClose = M(marker::kCorrectClose);
  // Choice groups, from the end of the text.
  for (std::size_t b = s.rfind(choiceClose); b != std::u32string::npos;
       b = b == 0 ? std::u32string::npos : s.rfind(choiceClose, b - 1)) {
    const std::size_t previous = b == 0 ? std::u32string::npos : s.rfind(choiceClose, b - 1);
    const std::size_t from = previous == std::u32string::npos ? 0 : previous + 1;
    const std::size_t a = s.find(choiceOpen, from);
    if (a == std::u32string::npos || a > b) continue;
    std::u32string kept;
    for (std::size_t i = a; i < b; ++i) {
      if (s[i] != correctOpen) continue;
      const std::size_t j = s.find(correctClose, i);
      if (j == std::u32string::npos || j > b) break;
      kept += U'{' + s.substr(i + 1, j - i - 1) + U'}';
      i = j;
    }
    s.replace(a, b - a + 1, kept);
    b = a;
  }
  // Plain answer brackets.
  std::vector<std::size_t> open;
  // Brackets are paired through a stack, and one without a partner stays as it is: "a]b[c[d]"
  // becomes "a]b[c{d}".
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == U'[') {
      open.push_back(i);
    } else if (s[i] == U']' && !open.empty()) {
      s[open.back()] = U'{';
      s[i] = U'}';
      open.pop_back();
    }
  }
}

}  // namespace

std::string StripFunctionMarks(std::string_view text, bool answerOption) {
  std::u32string s = Utf8ToCodePoints(text);
  for (std::u32string_view mark :
       {U"{必答}", U"{RET}", U"{解説}", U"{暗記}", U"{タイピング}", U"{B}", U"{/B}", U"{WEB}", U"{/WEB}"})
    EraseAll(s, mark);
  for (std::u32string_view mark : {U"{順不同", U"{RND", U"{CAL", U"{ヒント", U"{並べ替え", U"{PIC", U"{SND",
                                   U"{誕生日", U"{文字列", U"{現在", U"{年齢"})
    RemoveMarkGroups(s, mark);
  if (answerOption) AnswersToBraces(s);
  return CodePointsToUtf8(s);
}

}  // namespace pm
