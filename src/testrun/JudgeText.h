#pragma once
// Character-wise helpers of the answer judge. Texts are UTF-8; every routine
// here works on whole characters (code points), never on bytes, so that a
// two-byte Shift-JIS character can never be cut or half removed.
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/Fields.h"

namespace pm::judgetext {

std::u32string Decode(std::string_view utf8);
std::string Encode(std::u32string_view text);

// Full-width letters, digits, symbols and kana to half-width (HalfWidthOf); the
// full-width blank becomes a blank.
std::string ToHalfWidth(std::string_view utf8);

// A-Z to a-z; other characters stay.
std::string LowerAscii(std::string_view utf8);
char32_t LowerAscii(char32_t c);

// CR LF, a lone CR and a lone LF each become one blank.
std::string LineBreaksToBlanks(std::string_view utf8);

// Runs of blanks become one blank; blanks at both ends go.
std::string CollapseBlanks(std::string_view utf8);

// The words of a text separated by blanks (empty words dropped).
std::vector<std::string> SplitWords(std::string_view utf8);

// Every occurrence of `what` replaced by `with`.
using ::pm::ReplaceAll;

}  // namespace pm::judgetext
