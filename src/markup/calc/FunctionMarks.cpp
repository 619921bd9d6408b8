/*
 * Strips function marks from a text. It decodes the UTF-8 to code points, erases the plain marks,
 * then erases each mark with arguments up to its matching brace. For an answer option it goes on
 * to rewrite choice groups and square brackets as brace groups before it encodes the result.
 * Working on code points keeps positions and lengths from cutting a character in two.
 */
#include "foundation/text/Utf8.h"
#include "markup/calc/MojiList.h"

namespace pm {
namespace {

void RemoveAll(std::u32string& s, const std::u32string& what) {
  for (std::size_t p = s.find(what); p != std::u32string::npos; p = s.find(what, p))
    s.erase(p, what.size());
}

// Index of the "}" that closes the brace opened at `open`; npos when none.
std::size_t MatchingBrace(const std::u32string& s, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < s.size(); ++i) {
    if (s[i] == U'{') ++depth;
    else if (s[i] == U'}' && --depth == 0) return i;
  }
  return std::u32string::npos;
}

}  // namespace

std::string StripMarksForTokens(std::string_view text, bool answerOption) {
  std::u32string s = Utf8ToCodePoints(text);
  for (const char32_t* mark : {U"{必答}", U"{RET}", U"{解説}", U"{暗記}", U"{タイピング}", U"{B}",
                               U"{/B}", U"{WEB}", U"{/WEB}"})
    RemoveAll(s, mark);
  for (const char32_t* mark : {U"{順不同", U"{RND", U"{CAL", U"{ヒント", U"{並べ替え", U"{PIC", U"{SND",
                               U"{誕生日", U"{文字列", U"{現在", U"{年齢"}) {
    const std::u32string m(mark);
    for (std::size_t p = s.find(m); p != std::u32string::npos; p = s.find(m, p)) {
      // p stands on the mark's own "{", so nested groups go with it: "{RND{1}{2}}" is erased
      // whole.
      const std::size_t close = MatchingBrace(s, p);
      if (close == std::u32string::npos) break;
      s.erase(p, close - p + 1);
    }
  }
  if (!answerOption) return CodePointsToUtf8(s);

  // Choice groups keep their correct choices as brace groups.
  for (std::size_t start = s.find(U'\x14'); start != std::u32string::npos;
       start = s.find(U'\x14', start)) {
    const std::size_t close = s.find(U'\x15', start);
    if (close == std::u32string::npos) break;
    std::u32string kept;
    for (std::size_t i = start; i < close; ++i) {
      if (s[i] != U'\x03') continue;
      const std::size_t end = s.find(U'\x04', i);
      // A correct choice has to close inside its group; one that does not ends the search, and the
      // choices gathered before it are kept.
      if (end == std::u32string::npos || end > close) break;
      kept += U'{' + s.substr(i + 1, end - i - 1) + U'}';
      i = end;
    }
    s.replace(start, close - start + 1, kept);
    start += kept.size();
  }
  for (char32_t& c : s) {
    if (c == U'[') c = U'{';
    else if (c == U']') c = U'}';
  }
  return CodePointsToUtf8(s);
}

}  // namespace pm
