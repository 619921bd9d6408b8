#pragma once
// One token of a formula or of question text, and the kind codes the token
// list gives them.
//
// The calculator and the question typesetter share one token list: the
// calculator reads and rewrites it (calculation mode), the typesetter
// measures, places and paints its tokens (display mode). BuildTokenList
// (markup/calc/TokenList.h) makes the list; the layout fields below are zero
// until the typesetter fills them.
#include <cstdint>
#include <string>
#include <vector>

namespace pm {

// Kind codes of CalcToken::Kind. A negative code is the closing member of a pair
// (for example -kTokenRoot is the "}" that closes a root group).
enum TokenKind : int {
  kTokenTerm = 0,         // run of half-width digits, letters and "."
  kTokenMarker = 1,       // 0x01, 0x03, 0x05 (closing 0x02, 0x04: -1)
  kTokenSubscript = 2,    // "_" and the braces of its group
  kTokenSuperscript = 3,  // "^" and the braces of its group
  kTokenRoot = 4,         // "@" and the braces of its group
  kTokenBlank = 5,        // " " standing for an implied multiplication
  kTokenBracket = 6,      // "(", ")", "{", "}" (closing ones -6 after the level pass)
  kTokenNumerator = 7,    // implied braces around a numerator
  kTokenFraction = 8,     // "/" and the implied braces around a denominator
  kTokenOperator = 9,     // "=", "+", "-", "*", "#", "&" and the word operators
  kTokenFRA = 10,         // special calculations FRA ... GCD and their commas
  kTokenNUM = 11,
  kTokenROU = 12,
  kTokenRAN = 13,
  kTokenPRI = 14,
  kTokenMIN = 15,
  kTokenMAX = 16,
  kTokenLCM = 17,
  kTokenGCD = 18,
  kTokenReadingWord = 20,   // reading group: start, end of word / reading above
  kTokenReadingBelow = 21,  // reading group: start of the reading below
  kTokenPictureChar = 22,   // picture character (0x0E ... 0x0F)
  kTokenForcedHalf = 24,    // a character of the forced half-width set
  kTokenOther = 25,         // any other character
};

// True for the kinds of the special calculations FRA ... GCD (10-18).
constexpr bool IsSpecialCalcKind(int kind) { return kind >= kTokenFRA && kind <= kTokenGCD; }

struct CalcToken {
  std::string Text;             // the token as shown (operators in display form)
  std::string NumberPart;       // term: leading number with its sign ("1" for letters only)
  std::string LetterPart;       // term: the rest after the number; "KIM" on calculator braces
  std::string GroupText;        // letters of a product run (calculator)
  std::int32_t GroupCount = 0;  // tokens covered by the product run
  std::int32_t Kind = kTokenOther;
  std::int32_t Value = 0;  // bracket nesting level or number of an implied group
  std::int32_t Left = 0;   // layout position in pixels (typesetter)
  std::int32_t Top = 0;
  std::int32_t FontSize = 0;  // font size of the canvas when the token was made
  std::int32_t Width = 0;     // measured text size
  std::int32_t Height = 0;
  std::int32_t Baseline = 0;  // layout line number (typesetter)
  std::uint8_t Flag = 0;      // frame style of an answer-frame marker (typesetter)
};

using TokenList = std::vector<CalcToken>;

}  // namespace pm
