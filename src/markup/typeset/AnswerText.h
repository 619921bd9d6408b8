#pragma once
// Answers in readable form, and the numeric arguments of internal marks.
//
// The judging reaches these through testrun/PlainAnswer.h (std::string_view
// forms of the same routines).
//
// Both routines work on the internal form of a question line (markers of
// markup/InternalMarkers.h, UTF-8 text). The question display, the choice
// lists and word groups, the judging and the printing use them.
#include <string>
#include <string_view>

namespace pm {

// The alternatives of an answer: without `showAlternatives` the part before
// the first kAltSeparator; with it, "a;(b,c)" for the alternatives a, b, c.
// A text without kAltSeparator comes back unchanged in both modes.
std::string FormatAlternatives(const std::string& text, bool showAlternatives);

// An answer in the internal form as a player reads it: choice numbers and
// group heads, hints and reordering marks dropped, alternatives formatted,
// required groups written out. `lowerCase` lower-cases every letter except
// between kRangeOpen '2' and kRangeClose '2'; without `keepSymbols` the
// characters "{}^_;" are dropped.
std::string MakePlainAnswer(const std::string& answer, bool keepSymbols, bool showAlternatives,
                            bool lowerCase);

// Reads argument `argumentIndex` (0-based comma field, counted from the mark
// itself, commas inside quotes and brackets not counting) of the first `mark`
// up to the next `terminator`. 9999 when the field is empty or no integer;
// 0 when the mark or its terminator is missing. With `deleteMark` the text
// from the mark through the terminator is taken out of `text`.
int GetMarkArgument(std::string& text, std::string_view mark, bool deleteMark, int argumentIndex,
                    std::string_view terminator);
// The same for a one-character mark and terminator.
int GetMarkArgument(std::string& text, char mark, bool deleteMark, int argumentIndex, char terminator);

}  // namespace pm
