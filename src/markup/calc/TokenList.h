#pragma once
// The token list of formulas and question text.
//
// BuildTokenList cuts a text into CalcToken tokens, classifies them, marks the
// implied groups of subscripts, superscripts, roots, fractions and mixed
// numbers with inserted brace tokens, numbers every bracket group by its
// nesting level and marks reading groups. In calculation mode the list is the
// calculator's input; in display mode the typesetter measures and places it.
//
// Notes for readers of the list:
// - A picture character 0x0E file "," size 0x0F becomes one token of kind 22
//   whose Text is the file and size between the markers, followed by a token
//   "\x0F" of kind -22.
// - The text of the bracket tokens is "(", ")", "{", "}" or the marker itself
//   (0x01 ... 0x04); implied braces have the kind of their group (2, 3, 4, 7,
//   8 and the negative codes for the closing member).
// - Implied-multiplication blanks (kind 5) are made in calculation mode only.
#include <functional>
#include <string>
#include <string_view>

#include "markup/calc/CalcToken.h"

namespace pm {

struct TokenOptions {
  // Characters shown half-width whatever they are (the setting "強制半角文字"),
  // UTF-8; they get kind 24.
  std::string forcedHalfWidthChars;
  // The test switched its calculation characters off: "+-*#=" keep their
  // half-width form in Text (their kind stays 9).
  bool calcOff = false;
  // Measures a new token on the question bitmap's canvas (sets FontSize,
  // Width and Height). Unset: they stay 0.
  std::function<void(CalcToken&)> measure;
};

// Rebuilds the token list of `text` (UTF-8 written or converted mark-up).
TokenList BuildTokenList(std::string_view text, bool calculationMode, const TokenOptions& options = {});

// Makes a token and inserts it at `index` (appended when the index is past
// the end). A term (kind 0) gets its number and letter part from SplitTerm.
void InsertToken(TokenList& list, std::size_t index, std::string text, int value, int kind,
                 const TokenOptions& options = {});

// Kind of one character (code point).
int TokenKindOfChar(char32_t c, const TokenOptions& options = {});
// The text a character is shown as ("+" as "＋", "*" as "×", 0x05 as "　").
std::string DisplayOperatorChar(char32_t c, bool calcOff = false);
// Number part (with its sign; "1" when the term has letters and no number)
// and letter part of a term.
void SplitTerm(std::string_view term, std::string& numberPart, std::string& letterPart);
// 1-9 for FRA, NUM, ROU, RAN, PRI, MIN, MAX, LCM, GCD; 0 otherwise.
int SpecialCalcIndex(std::string_view text);

}  // namespace pm
