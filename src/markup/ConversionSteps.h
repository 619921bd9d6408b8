#pragma once
// The small routines and working texts that the conversion steps of
// QuestionConverter.cpp and QuestionPicturesAndReadings.cpp share.
#include <algorithm>
#include <string>
#include <string_view>

#include "markup/FindBraceMark.h"
#include "markup/InternalMarkers.h"
#include "markup/QuestionConverter.h"

namespace pm::convert {

using namespace marker::wide;

// The working texts of the conversion steps, kept from line to line on each
// thread, so that converting the lines of a test asks the heap for room only
// while the lines grow. A step works in its buffers where they stand (taken
// out and put back, each would be moved twice a line), empties them first,
// and hands the line's old room back by swapping it with the line.
struct StepBuffers {
  std::u32string out, group, pending, replacement, previousGroup;
  std::u32string choices;
  std::u32string done;
};
inline StepBuffers& Buffers() {
  thread_local StepBuffers buffers;
  return buffers;
}
// A buffer past this many characters (a hostile line) gives its room back.
inline constexpr std::size_t kKeptBufferRoom = 1 << 16;
inline void Emptied(std::u32string& buffer) {
  if (buffer.capacity() > kKeptBufferRoom)
    std::u32string().swap(buffer);
  else
    buffer.clear();
}

inline bool Contains(std::u32string_view s, std::u32string_view what) {
  return FindBraceMark(s, what) != std::u32string_view::npos;
}

inline void ReplaceChar(std::u32string& s, char32_t from, char32_t to) {
  std::replace(s.begin(), s.end(), from, to);
}

// The transient braces and comma of the conversion as the written "{", "}"
// and ",", in one pass.
inline void RestoreTransientMarks(std::u32string& s) {
  static_assert(kTempClose == kTempOpen + 1 && kTempComma == kTempOpen + 2);
  static constexpr char32_t kWritten[] = {U'{', U'}', U','};
  for (char32_t& c : s) {
    const char32_t k = c - kTempOpen;
    if (k < 3) c = kWritten[k];
  }
}

inline std::u32string StripQuotes(std::u32string s) {
  if (!s.empty() && s.front() == U'"') s.erase(0, 1);
  if (!s.empty() && s.back() == U'"') s.pop_back();
  return s;
}

inline bool IsInteger(std::u32string_view s) {
  std::size_t i = (!s.empty() && (s[0] == U'-' || s[0] == U'+')) ? 1 : 0;
  if (i >= s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < U'0' || s[i] > U'9') return false;
  return true;
}

inline std::u32string TrimSpaces(std::u32string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && s[a] <= U' ') ++a;
  while (b > a && s[b - 1] <= U' ') --b;
  return std::u32string(s.substr(a, b - a));
}

inline constexpr std::u32string_view kKeptMarks[] = {
    U"{RND",      U"{CAL",         U"{PIC",   U"{SND",   U"{RET}",  U"{順不同", U"{ヒント",
    U"{並べ替え", U"{タイピング}", U"{必答}", U"{解説}", U"{暗記}", U"{誕生日", U"{文字列",
    U"{年齢",     U"{B}",          U"{/B}",   U"{WEB}",  U"{/WEB}"};

inline bool BeginsWithKeptMark(std::u32string_view group) {
  // Every kept mark is a "{" and one of these characters, then its name.
  if (group.size() < 2) return false;
  switch (group[1]) {
    case U'R':
    case U'C':
    case U'P':
    case U'S':
    case U'順':
    case U'ヒ':
    case U'並':
    case U'タ':
    case U'必':
    case U'解':
    case U'暗':
    case U'誕':
    case U'文':
    case U'年':
    case U'B':
    case U'/':
    case U'W':
      break;
    default:
      return false;
  }
  for (auto m : kKeptMarks)
    if (group.substr(0, m.size()) == m) return true;
  return false;
}

// The written form of a word whose inner groups carry transient markers.
inline std::u32string WrittenWord(std::u32string w) {
  ReplaceChar(w, kTempOpen, U'{');
  ReplaceChar(w, kTempClose, U'}');
  ReplaceChar(w, kPictureOpen, U'{');
  ReplaceChar(w, kPictureClose, U'}');
  ReplaceChar(w, kTempComma, U',');
  return w;
}

// Hands each field of the text at top level (a separator inside quotes,
// brackets or braces does not count) to take(index, field), up to the
// field numbered `last`; fields beyond it are not looked for.
template <class Take>
void WalkTopLevelFields(std::u32string_view text, char32_t sep, int last, Take&& take) {
  int field = 0;
  int depth = 0;
  bool quoted = false;
  std::size_t start = 0;
  // A character above all of those looked for (kana and kanji above all)
  // is passed over with one comparison.
  const char32_t highest = std::max(U'}', sep);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c > highest) continue;
    if (c == U'"')
      quoted = !quoted;
    else if (!quoted && (c == U'(' || c == U'{' || c == kTempOpen))
      ++depth;
    else if (!quoted && (c == U')' || c == U'}' || c == kTempClose))
      --depth;
    else if (!quoted && depth <= 0 && c == sep) {
      take(field, text.substr(start, i - start));
      if (++field > last) return;
      start = i + 1;
    }
  }
  take(field, text.substr(start));
}

// ConvertPicturesAndReadings; mayHoldTransientMarks false: the line is known
// to hold no transient brace or comma, mayHoldBraces false: no "{",
// mayHoldDots false: no ".". False when the line held no "{" (and so holds
// none now, unless it held transient marks).
bool PicturesAndReadings(std::u32string& line, const ConversionContext& context, bool mayHoldTransientMarks,
                         bool mayHoldBraces, bool mayHoldDots);

}  // namespace pm::convert
