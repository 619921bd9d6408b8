#pragma once
// Random-number marks "{RND,A,B,(C)}" and calculation marks "{CAL,(A),(B)}"
// of a question text replaced by their values.
//
// Random numbers are drawn first, left to right; then the calculation marks
// are computed in two passes. Every value gets a reference name ("$a" for the
// first, "$b" for the second, ...) by which later marks can use it. A
// calculation mark without a formula computes the formula written just
// before it. A formula holding RAN( draws once per mark: the value a
// reference sees is the value shown.
#include <string>
#include <string_view>
#include <vector>

#include "markup/calc/CalcRandom.h"

namespace pm {

struct CalcBracketResult {
  // The values by reference name: the random numbers, then the results of
  // the calculation marks.
  std::vector<std::string> values;
  // The results written into the text, one per calculation mark.
  std::vector<std::string> shown;
  // The last result that is neither " " nor "<CAL Error>"; "<CAL Error>" when
  // there is none.
  std::string lastValue = "<CAL Error>";
  // The expansion stopped at a mark it could not read (no closing "}", a
  // random bound that is no number, a step <= 0): the marks from there on
  // stay as written. `problem` says why.
  bool failed = false;
  std::string problem;
};

// Expands every "{RND" and "{CAL" mark of the UTF-8 text in place.
CalcBracketResult ExpandCalcBrackets(std::string& text, CalcRandom& random);
// The same for a text of characters.
CalcBracketResult ExpandCalcBrackets(std::u32string& text, CalcRandom& random);

// The position of the "}" that closes the "{" at `open` (braces nest); npos
// when it is not closed. Shared with the dynamic functions.
std::size_t MatchingBrace(std::u32string_view s, std::size_t open);

// The last run of formula characters of the text ("0-9 . a-z A-Z
// +-*#/^@(){}&,[]" and the markers 0x14, 0x03, 0x04, 0x15); the whole text
// when it holds none.
std::u32string TrailingFormula(std::u32string_view text);

// Moves `start` to just after the nearest "{" or "(" before `markPos` that is
// not closed before the mark (scanning back to start + 1).
void FormulaStart(std::size_t& start, std::size_t markPos, std::u32string_view text);

}  // namespace pm
