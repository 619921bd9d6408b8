#pragma once
// Looking for a mark such as "{必答}" or "{現在" in a question line. A line
// may hold a great many "{" (formula braces, reading groups), and a plain
// search stops at each of them to compare the rest; past the first few, the
// search looks for the character after the "{" and then for the "{" before.
// The result is that of text.find(mark, from).
#include <cstddef>
#include <cwchar>
#include <string_view>

namespace pm {

// The first `c` in text from `from` on, as text.find(c, from); the search
// runs through the C library's wide-character search (a wchar_t is 32 bits
// here), which looks at many characters a step.
inline std::size_t FindChar32(std::u32string_view text, char32_t c, std::size_t from = 0) {
  static_assert(sizeof(wchar_t) == sizeof(char32_t));
  if (from >= text.size()) return std::u32string_view::npos;
  const auto* start = reinterpret_cast<const wchar_t*>(text.data());
  const wchar_t* found = std::wmemchr(start + from, static_cast<wchar_t>(c), text.size() - from);
  return found ? static_cast<std::size_t>(found - start) : std::u32string_view::npos;
}

// How many "{" a search compares the mark at before it turns to the
// characters after them.
inline constexpr int kBracesComparedFirst = 8;

// FindBraceMark with findChar(text, c, from) as the search for one character.
// Most lines hold few "{", and the characters after one (the first byte of a
// Japanese mark name in UTF-8 above all) are common in the rest of the text:
// the mark is compared at each of the first few "{". A line of many "{" then
// goes on with a search for the character after the "{".
template <typename Char, typename FindChar>
std::size_t FindBraceMarkWith(std::basic_string_view<Char> text, std::basic_string_view<Char> mark,
                              std::size_t from, FindChar&& findChar) {
  using View = std::basic_string_view<Char>;
  if (mark.size() < 2) return text.find(mark, from);
  std::size_t p = findChar(text, mark[0], from);
  for (int compared = 0; p != View::npos; p = findChar(text, mark[0], p + 1)) {
    if (text.substr(p, mark.size()) == mark) return p;
    if (++compared == kBracesComparedFirst) break;
  }
  if (p == View::npos) return View::npos;
  // Every "{" up to p has been compared.
  const View rest = mark.substr(1);
  for (std::size_t q = findChar(text, rest[0], p + 1); q != View::npos; q = findChar(text, rest[0], q + 1))
    if (text.substr(q, rest.size()) == rest && text[q - 1] == mark[0]) return q - 1;
  return View::npos;
}

inline std::size_t FindBraceMark(std::string_view text, std::string_view mark, std::size_t from = 0) {
  return FindBraceMarkWith<char>(text, mark, from,
                                 [](std::string_view t, char c, std::size_t at) { return t.find(c, at); });
}
inline std::size_t FindBraceMark(std::u32string_view text, std::u32string_view mark, std::size_t from = 0) {
  return FindBraceMarkWith<char32_t>(text, mark, from, [](std::u32string_view t, char32_t c, std::size_t at) {
    return FindChar32(t, c, at);
  });
}

inline bool HoldsBraceMark(std::string_view text, std::string_view mark) {
  return FindBraceMark(text, mark) != std::string_view::npos;
}
inline bool HoldsBraceMark(std::u32string_view text, std::u32string_view mark) {
  return FindBraceMark(text, mark) != std::u32string_view::npos;
}

}  // namespace pm
