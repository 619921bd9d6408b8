#pragma once
// The mark-up check of a test body as loading runs it: every question line is
// checked on its own for brackets and quotes that do not close, crossed
// brackets and misused function marks, so that each faulty question is
// reported and a fault never spreads to the questions after it.
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// The faults of one question line (its comments as written); empty when the
// line is sound. testVersion: the test's format version.
std::vector<std::string> CheckQuestionLine(std::string_view line, int testVersion);

// Message of a range comment "{*" without its "*}".
inline constexpr std::string_view kUnclosedCommentMessage = "範囲コメント「{*」が閉じていません。";

}  // namespace pm
