/*
 * Refuses an oversized text by exception, keeping just three running counts and building nothing.
 */
#include "markup/typeset/TypesetLimits.h"

namespace pm {

void CheckTypesetBounds(std::string_view text) {
  std::size_t characters = 0, formulaMarks = 0;
  int depth = 0;
  for (const char c : text) {
    // A character is counted at its first byte (UTF-8: not 10xxxxxx).
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++characters > kMaxTypesetCharacters)
      throw TypesetLimitError("text too long");
    switch (c) {
      case '{':
      case '(':
      case '[':
      case '\x01':  // answer frame
      case '\x03':  // shown answer
      case '\x06':  // reading group
        // Raised before the test, so 32 open groups pass and the 33rd throws.
        if (++depth > kMaxTypesetNesting) throw TypesetLimitError("groups nested too deep");
        break;
      case '}':
      case ')':
      case ']':
      case '\x02':
      case '\x04':
      case '\x07':
        // Any closer ends any opener, and a stray one is ignored: below zero, depth would let
        // later openers nest past the bound.
        if (depth > 0) --depth;
        break;
      case '@':
      case '^':
      case '_':
      case '/':
        ++formulaMarks;
        break;
      default:
        break;
    }
  }
  // Tested after the walk, so excess length or nesting is reported first.
  if (formulaMarks > kMaxTypesetFormulaMarks) throw TypesetLimitError("too many formula marks");
}

}  // namespace pm
