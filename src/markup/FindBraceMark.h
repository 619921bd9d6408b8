#pragma once
// Looking for a mark such as "{必答}" or "{現在" in a question line. A line
// may hold a great many "{" (formula braces, reading groups), and a plain
// search stops at each of them to compare the rest; the characters after the
// "{" are rare, so the search looks for them and then for the "{" before.
// The result is that of text.find(mark, from).
#include <cstddef>
#include <string_view>

namespace pm {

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
  return FindBraceMark<char32_t>(text, mark, from);
}

inline bool HoldsBraceMark(std::string_view text, std::string_view mark) {
  return FindBraceMark(text, mark) != std::string_view::npos;
}
inline bool HoldsBraceMark(std::u32string_view text, std::u32string_view mark) {
  return FindBraceMark(text, mark) != std::u32string_view::npos;
}

}  // namespace pm
