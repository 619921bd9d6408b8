/*
 * Prepares answer text for comparison word by word: decoding, half-width and lower-case forms,
 * blanks and the split into words. The blank and line-break routines scan bytes, which cannot cut
 * a character, since the bytes of a multi-byte UTF-8 character are never ASCII values. Only plain
 * blanks separate words, so line breaks have to become blanks before the split.
 */
#include "testrun/JudgeText.h"

#include "foundation/text/Fields.h"
#include "foundation/text/JapaneseText.h"
#include "foundation/text/Utf8.h"

namespace pm::judgetext {

std::u32string Decode(std::string_view utf8) { return Utf8ToCodePoints(utf8); }

std::string Encode(std::u32string_view text) { return CodePointsToUtf8(text); }

std::string ToHalfWidth(std::string_view utf8) { return HalfWidthOf(utf8); }

char32_t LowerAscii(char32_t c) { return (c >= U'A' && c <= U'Z') ? c + 32 : c; }

std::string LowerAscii(std::string_view utf8) {
  std::string out(utf8);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

std::string LineBreaksToBlanks(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') {
      out.push_back(' ');
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else if (s[i] == '\n') {
      out.push_back(' ');
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

std::string CollapseBlanks(std::string_view s) {
  std::string out;
  for (char c : s) {
    // Dropping a blank at the start or after another leaves at most one at the end, so a single
    // pop_back is enough.
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out.push_back(c);
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::vector<std::string> SplitWords(std::string_view s) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ') ++j;
    if (j > i) words.emplace_back(s.substr(i, j - i));
    i = j;
  }
  return words;
}

}  // namespace pm::judgetext
