#pragma once
// Whole texts of the rest-time files as lines and back (CR LF line ends).
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// The lines of a text; LF, CR LF and CR all end a line; a last line
// without an end counts, an empty text has none.
std::vector<std::string> SplitRestTimeLines(std::string_view text);
// Every line followed by CR LF.
std::string JoinRestTimeLines(const std::vector<std::string>& lines);

}  // namespace pm
