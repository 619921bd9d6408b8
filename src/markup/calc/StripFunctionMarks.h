#pragma once
// Removal of function marks, so that only what a question shows remains. The
// token list of formulas and the plain-text length of a test use it.
#include <string>
#include <string_view>

namespace pm {

// The text without its function marks: the plain marks ("{必答}", "{RET}",
// "{解説}", "{暗記}", "{タイピング}", "{B}", "{/B}", "{WEB}", "{/WEB}") and every
// mark with arguments ("{順不同", "{RND", "{CAL", "{ヒント", "{並べ替え", "{PIC",
// "{SND", "{誕生日", "{文字列", "{現在", "{年齢") together with everything up to
// its matching "}". A mark without its closing brace stays, and the removal
// of that mark ends there.
//
// With answerOption, answer brackets become invisible braces: the "[" and "]"
// of a plain answer bracket turn into "{" and "}", and a choice group (in the
// internal form) is replaced by its correct choices, each in braces.
std::string StripFunctionMarks(std::string_view text, bool answerOption);

}  // namespace pm
