#pragma once
// Looking for a mark such as "{必答}" or "{現在" in a question line. A line
// may hold a great many "{" (formula braces, reading groups), and a plain
// search stops at each of them to compare the rest; the characters after the
// "{" are rare, so the search looks for them and then for the "{" before.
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

template <typename Char>
std::size_t FindBraceMark(std::basic_string_view<Char> text, std::basic_string_view<Char> mark, std::size_t from = 0) {
  if (mark.size() < 2) return text.find(mark, from);
  const std::basic_string_view<Char> rest = mark.substr(1);
  for (std::size_t p = text.find(rest, from + 1); p != std::basic_string_view<Char>::npos;
       p = text.find(rest, p + 1))
    if (text[p - 1] == mark[0]) return p - 1;
  return std::basic_string_view<Char>::npos;
}

inline std::size_t FindBraceMark(std::string_view text, std::string_view mark, std::size_t from = 0) {
  return FindBraceMark<char>(text, mark, from);
}
inline std::size_t FindBraceMark(std::u32string_view text, std::u32string_view mark, std::size_t from = 0) {
  if (mark.size() < 2) return text.find(mark, from);
  // The character after the brace found by the wide search, then the rest.
  const std::u32string_view rest = mark.substr(1);
  for (std::size_t p = FindChar32(text, rest[0], from + 1); p != std::u32string_view::npos;
       p = FindChar32(text, rest[0], p + 1))
    if (text.substr(p, rest.size()) == rest && text[p - 1] == mark[0]) return p - 1;
  return std::u32string_view::npos;
}

inline bool HoldsBraceMark(std::string_view text, std::string_view mark) {
  return FindBraceMark(text, mark) != std::string_view::npos;
}
inline bool HoldsBraceMark(std::u32string_view text, std::u32string_view mark) {
  return FindBraceMark(text, mark) != std::u32string_view::npos;
}

}  // namespace pm
