#pragma once
// Writes internal markers in test tables as "<NN>" (two hex digits), the way
// pelmora-dev prints them, so that a marker next to text can't be misread.
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

namespace pm::test {

inline std::string M(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<' && i + 3 < text.size() && text[i + 3] == '>' && std::isxdigit(text[i + 1]) &&
        std::isxdigit(text[i + 2])) {
      out.push_back(static_cast<char>(std::strtol(std::string(text.substr(i + 1, 2)).c_str(), nullptr, 16)));
      i += 3;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace pm::test
