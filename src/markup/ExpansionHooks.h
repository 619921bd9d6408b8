#pragma once
// The points at which loading and line conversion expand the marks that are
// computed rather than written: the dynamic functions "{現在", "{年齢",
// "{誕生日" and "{文字列", and the random-number and calculation brackets
// "{RND" and "{CAL" (with their "$a", "$b", ... references).
//
// LoadTest calls ExpandDynamicFunction once per line and function, last line
// first, in the order Now, Age, Birthday, String, only when the text holds the
// function's opening mark. ConvertQuestionLine calls ExpandCalcBrackets in its
// calculation step ("load": a line with "{CAL" and no "{RND"; "all": a line
// with either). The question display calls ExpandCalcBrackets again for lines
// that keep their "{RND".
//
// OWNERSHIP: the bodies live in ExpansionHooks.cpp, which belongs to the
// calculation code (pm_calc): that file alone is replaced to call it. Until it
// is, every hook gives the line back as it is. Callers depend only on this
// header.
//
// Contract of every hook:
// - Text in and out is UTF-8 written mark-up (not the internal form).
// - A hook never loops for ever: a mark without its closing "}" ends that
//   kind of expansion for the line, the rest stays as written, and a note is
//   appended to ExpansionContext::problems.
// - A failure that spoils the whole line (an unreadable date, say) is thrown
//   as ExpansionError; LoadTest then keeps the line unexpanded.
#include <QDateTime>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// The four dynamic functions, in the order the loader runs them.
enum class DynamicFunction { Now, Age, Birthday, String };

// The opening mark of each dynamic function ("{現在", "{年齢", "{誕生日",
// "{文字列").
std::string_view DynamicFunctionMark(DynamicFunction function);

// Options of one dynamic-function call. The loader passes all of them off.
struct DynamicFunctionOptions {
  bool eraser = false;      // the call comes from the function-mark eraser
  bool removeMark = false;  // with eraser: remove the mark instead of expanding it
  bool dropFrame = false;   // with eraser: remove an answer bracket around the mark
                            // (otherwise it becomes the frame markers 0x01 / 0x02)
  bool deleteLine = false;  // "{誕生日" only: outside its notice window the whole
                            // line becomes kDeleteLineResult
};

// The line that "{誕生日" gives back when the caller is to delete the line.
inline constexpr std::string_view kDeleteLineResult = "HenkanKinouBirth_DeleteLine";

// What an expansion needs besides the line.
struct ExpansionContext {
  // The current date and time. Unset: the system clock.
  std::function<QDateTime()> now;
  // A uniform draw in [0, n). Unset: the program's generator.
  std::function<std::uint32_t(std::uint32_t n)> randomBelow;

  // The loaded test: property field 2 switched the calculation characters
  // "+-*#/^@" off (they are then plain characters).
  bool calcOff = false;
  // The 0-based question being expanded; -1 when the line is no question of
  // the loaded test (a single line drawn elsewhere, a developer command).
  int questionIndex = -1;

  // Values of the line's "{RND" and "{CAL" marks in the order they were
  // expanded: "$a" is values[0], "$b" values[1], ... ExpandCalcBrackets
  // clears and refills it; lastValue is the value of the last mark.
  std::vector<std::string> values;
  std::string lastValue;

  // Notes on marks that could not be expanded (appended, never cleared by a
  // hook). The loader reports them with the question they belong to.
  std::vector<std::string> problems;
};

// A failure that leaves the whole line unexpanded.
struct ExpansionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Replaces every occurrence of the function's mark in the line by its text and
// returns the line.
std::string ExpandDynamicFunction(DynamicFunction function, const std::string& line,
                                  const DynamicFunctionOptions& options, ExpansionContext& context);

// Replaces every "{RND" and "{CAL" mark of the line by its value, in place;
// "<CAL Error>" stands for a calculation that fails.
void ExpandCalcBrackets(std::string& line, ExpansionContext& context);
// The same for a line of characters.
void ExpandCalcBrackets(std::u32string& line, ExpansionContext& context);

}  // namespace pm
