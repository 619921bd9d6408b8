// Dates written with a Japanese era ("平成10/4/1", "H10/4/1") as Western years.
#include <stdexcept>

#include "foundation/services/TestTextFindings.h"
#include "foundation/text/Utf8.h"

namespace pm {

// Replaces an era year by its Western year in place. Without a known era it returns false and
// leaves the text alone; an era followed by anything but a whole number throws
// std::invalid_argument.
bool EraYearToWestern(std::string& utf8Year) {
  const std::u32string year = Utf8ToCodePoints(utf8Year);
  struct Era {
    std::u32string_view text;
    int base;
  };
  // Tried before the single characters: otherwise "平成10" would match "平" and leave "成10", which is
  // no number.
  static constexpr Era kTwoCharacter[] = {
      {U"元号", 2019}, {U"平成", 1989}, {U"昭和", 1926}, {U"大正", 1912}, {U"明治", 1868}};
  static constexpr Era kOneCharacter[] = {{U"GgＧｇ元", 2019},
                                          {U"HhＨｈ平", 1989},
                                          {U"SsＳｓ昭", 1926},
                                          {U"TtＴｔ大", 1912},
                                          {U"MmＭｍ明", 1868}};
  int base = 0;
  std::size_t eraLength = 0;
  for (const Era& era : kTwoCharacter) {
    if (year.compare(0, 2, era.text) == 0) {
      base = era.base;
      eraLength = 2;
      break;
    }
  }
  if (eraLength == 0 && !year.empty()) {
    for (const Era& era : kOneCharacter) {
      // Each text in this table is a set of alternatives for one character, not a word.
      if (era.text.find(year[0]) != std::u32string_view::npos) {
        base = era.base;
        eraLength = 1;
        break;
      }
    }
  }
  if (eraLength == 0) return false;
  const std::string rest = CodePointsToUtf8(std::u32string_view(year).substr(eraLength));
  std::size_t used = 0;
  int n = 0;
  try {
    n = std::stoi(rest, &used, 10);
  } catch (const std::exception&) {
    throw std::invalid_argument("'" + rest + "' is not a valid integer value");
  }
  // stoi stops quietly at the first character that is no digit, so "10a" is caught here.
  if (used != rest.size()) throw std::invalid_argument("'" + rest + "' is not a valid integer value");
  // The base is the era's year 1, hence the minus 1: "平成10" gives 1989 + 10 - 1 = 1998.
  utf8Year = std::to_string(base + n - 1);
  return true;
}

std::string ConvertEraDate(std::string_view utf8Date) {
  std::string result(utf8Date);
  // The first "/" after the first character.
  const std::size_t firstLength = utf8Date.empty() ? 0 : Utf8CharLength(utf8Date, 0);
  const std::size_t slash = utf8Date.find('/', firstLength);
  if (slash == std::string_view::npos) return result;
  std::string year(utf8Date.substr(0, slash));
  // Only the part before the slash changes: "H10/4/1" becomes "1998/4/1". An exception for a
  // malformed year passes on to the caller.
  if (!year.empty() && EraYearToWestern(year)) result = year + std::string(utf8Date.substr(slash));
  return result;
}

}  // namespace pm
