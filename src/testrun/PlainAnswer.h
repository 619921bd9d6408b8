#pragma once
// Answers of the internal question form in readable form, and the numeric
// arguments of internal marks, for the judge. The readable form itself is the
// typesetter's (markup/typeset/AnswerText.h); these are its string_view forms.
#include <string>
#include <string_view>

namespace pm {

// An answer entry of the internal form as the player would read it: choice
// numbers and hint, any-order and word-group marks removed, required groups
// and alternatives through FormatAlternatives, letters lower-cased when asked
// (except in a kept-upper-case range), and unless keepSymbols the characters
// "{}^_;" deleted.
std::string MakePlainAnswer(std::string_view answer, bool keepSymbols, bool showAlternatives, bool lowerCase);

// Without showAlternatives: the part before the first alternative separator.
// With it: "a;(b,c)" for the alternatives a, b, c; a text without separator
// is returned unchanged.
std::string FormatAlternatives(std::string_view text, bool showAlternatives);

// Reads argument `argumentIndex` (comma field, 0-based, counted from the
// mark itself) of the first `mark` up to the following `terminator`: 9999 when
// the field is empty or not a number, 0 when the mark or its terminator is
// missing. With deleteMark the mark through its terminator is cut out of
// `text`. This one is the typesetter's own (defined with AnswerText.h).
int GetMarkArgument(std::string& text, std::string_view mark, bool deleteMark, int argumentIndex,
                    std::string_view terminator);

// Removes every range from `open` to the next `close` (both inclusive),
// first opener to the first closer after it, while both are present.
std::string RemoveMarkedRanges(std::string_view text, std::string_view open, std::string_view close);

}  // namespace pm
