/*
 * Cuts marked ranges out of an answer text and passes string_view calls on to the typesetter's
 * std::string functions.
 */
#include "testrun/PlainAnswer.h"

#include "markup/typeset/AnswerText.h"

namespace pm {

std::string RemoveMarkedRanges(std::string_view text, std::string_view open, std::string_view close) {
  std::string out(text);
  while (true) {
    const std::size_t a = out.find(open);
    if (a == std::string::npos) break;
    const std::size_t b = out.find(close, a + open.size());
    // An opener without a closer after it stays in the text.
    if (b == std::string::npos) break;
    out.erase(a, b + close.size() - a);
  }
  return out;
}

std::string FormatAlternatives(std::string_view text, bool showAlternatives) {
  // The std::string argument picks the typesetter's overload; passing the view on would call this
  // function again.
  return FormatAlternatives(std::string(text), showAlternatives);
}

std::string MakePlainAnswer(std::string_view answer, bool keepSymbols, bool showAlternatives,
                            bool lowerCase) {
  return MakePlainAnswer(std::string(answer), keepSymbols, showAlternatives, lowerCase);
}

}  // namespace pm
