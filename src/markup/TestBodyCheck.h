#pragma once
// The mark-up check of a test body as loading runs it: every question line is
// checked on its own for brackets and quotes that do not close, crossed
// brackets and misused function marks, so that each faulty question is
// reported and a fault never spreads to the questions after it.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pm {

// The faults of one question line (its comments as written); empty when the
// line is sound. testVersion: the test's format version.
std::vector<std::string> CheckQuestionLine(std::string_view line, int testVersion);
// The same with the line's characters already decoded (text: the code
// points of line), so that a caller that goes on to convert the line decodes
// it once.
// mayHoldArgumentMarks false: the caller knows that the line holds none of
// the marks whose arguments are checked ("{誕生日", "{文字列", "{年齢").
std::vector<std::string> CheckQuestionLine(std::u32string_view text, std::string_view line, int testVersion,
                                           bool mayHoldArgumentMarks = true);

// The places the misuse messages of a line name: misuse ranges [start, end)
// that overlap (marks or answer brackets misused inside one another) make
// one place, from the first start to the last end, so a line of brackets
// thousands deep gives one message rather than one a bracket. Ranges that
// overlap nothing stay as they are, in their order.
std::vector<std::pair<int, int>> MisusePlaces(const std::vector<std::pair<int, int>>& ranges);

// Message of a range comment "{*" without its "*}".
inline constexpr std::string_view kUnclosedCommentMessage = "範囲コメント「{*」が閉じていません。";

}  // namespace pm
