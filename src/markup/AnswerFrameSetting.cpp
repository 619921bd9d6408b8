/*
 * Parses the compact setting text into a mode, a bracket range and a default hint, which then
 * decide bracket by bracket what is asked.
 */
#include "markup/AnswerFrameSetting.h"

#include <algorithm>
#include <charconv>

namespace pm {

bool AnswerFrameSetting::Asks(int i, int drawn) const {
  if (mode == 0) return true;
  if (mode == 'a') return i + 1 >= first && i + 1 <= last;
  if (mode == 'b') return i + 1 == drawn;
  return i >= first && i <= last;
}

AnswerFrameSetting ReadAnswerFrameSetting(const std::string& text, int brackets) {
  AnswerFrameSetting f;
  // A two-digit number at `at`; 0 when there is none.
  auto number = [&](std::size_t at) {
    // substr throws for a start beyond the end, which number(m + 3) reaches with a text of just
    // "a".
    if (at >= text.size()) return 0;
    const std::string digits = text.substr(at, 2);
    int v = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    return error == std::errc() && end == digits.data() + digits.size() ? v : 0;
  };
  if (text.empty() || text == "0") return f;
  std::size_t m = 0;
  if (text[0] == 'h') {
    f.defaultHint = number(1);
    // A bare "h05" leaves mode 0, so every bracket is asked; text[3] exists below.
    if (text.size() < 4) return f;
    m = 3;
  }
  f.mode = text[m];
  f.first = std::min(number(m + 1), brackets);
  // With 5 brackets, "a0209" becomes 2..5, so Asks accepts i from 1 to 4.
  f.last = std::min(number(m + 3), brackets);
  return f;
}

}  // namespace pm
