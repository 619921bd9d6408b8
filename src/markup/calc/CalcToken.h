#pragma once
// One token of a formula or of question text, and the kind codes the token
// list gives them.
//
// The calculator and the question typesetter share one token list: the
// calculator reads and rewrites it (calculation mode), the typesetter
// measures, places and paints its tokens (display mode). BuildMojiList
// (markup/calc/MojiList.h) makes the list; the layout fields below are zero
// until the typesetter fills them.
#include <cstdint>
#include <string>
#include <vector>

namespace pm {

// Kind codes of CalcToken::Kind. A negative code is the closing member of a pair
// (for example -kMojiRoot is the "}" that closes a root group).
enum MojiKind : int {
  kMojiTerm = 0,         // run of half-width digits, letters and "."
  kMojiMarker = 1,       // 0x01, 0x03, 0x05 (closing 0x02, 0x04: -1)
  kMojiSubscript = 2,    // "_" and the braces of its group
  kMojiSuperscript = 3,  // "^" and the braces of its group
  kMojiRoot = 4,         // "@" and the braces of its group
  kMojiBlank = 5,        // " " standing for an implied multiplication
  kMojiBracket = 6,      // "(", ")", "{", "}" (closing ones -6 after the level pass)
  kMojiNumerator = 7,    // implied braces around a numerator
  kMojiFraction = 8,     // "/" and the implied braces around a denominator
  kMojiOperator = 9,     // "=", "+", "-", "*", "#", "&" and the word operators
  kMojiFRA = 10,         // special calculations FRA ... GCD and their commas
  kMojiNUM = 11,
  kMojiROU = 12,
  kMojiRAN = 13,
  kMojiPRI = 14,
  kMojiMIN = 15,
  kMojiMAX = 16,
  kMojiLCM = 17,
  kMojiGCD = 18,
  kMojiReadingWord = 20,   // reading group: start, end of word / reading above
  kMojiReadingBelow = 21,  // reading group: start of the reading below
  kMojiPictureChar = 22,   // picture character (0x0E ... 0x0F)
  kMojiForcedHalf = 24,    // a character of the forced half-width set
  kMojiOther = 25,         // any other character
};

// True for the kinds of the special calculations FRA ... GCD (10-18).
constexpr bool IsSpecialCalcKind(int kind) { return kind >= kMojiFRA && kind <= kMojiGCD; }

struct CalcToken {
  std::string Text;             // the token as shown (operators in display form)
  std::string NumberPart;       // term: leading number with its sign ("1" for letters only)
  std::string LetterPart;       // term: the rest after the number; "KIM" on calculator braces
  std::string GroupText;        // letters of a product run (calculator)
  std::int32_t GroupCount = 0;  // tokens covered by the product run
  std::int32_t Kind = kMojiOther;
  std::int32_t Value = 0;  // bracket nesting level or number of an implied group
  std::int32_t Left = 0;   // layout position in pixels (typesetter)
  std::int32_t Top = 0;
  std::int32_t FontSize = 0;  // font size of the canvas when the token was made
  std::int32_t Width = 0;     // measured text size
  std::int32_t Height = 0;
  std::int32_t Baseline = 0;  // layout line number (typesetter)
  std::uint8_t Flag = 0;      // frame style of an answer-frame marker (typesetter)
};

using MojiList = std::vector<CalcToken>;

}  // namespace pm
