// The expansion hooks, carried out by the calculation code (pm_calc).
#include "markup/ExpansionHooks.h"

#include <optional>

#include "markup/calc/CalcBrackets.h"
#include "markup/calc/CalcRandom.h"
#include "markup/calc/DynamicFunctions.h"

namespace pm {
// The marks are left open, without "}", since arguments may follow the name. ExpandDynamicFunction
// searches for this same text before and after the expansion.
std::string_view DynamicFunctionMark(DynamicFunction function) {
  switch (function) {
    case DynamicFunction::Now:
      return "{現在";
    case DynamicFunction::Age:
      return "{年齢";
    case DynamicFunction::Birthday:
      return "{誕生日";
    case DynamicFunction::String:
      return "{文字列";
  }
  return {};
}

std::string ExpandDynamicFunction(DynamicFunction function, const std::string& line,
                                  const DynamicFunctionOptions& options, ExpansionContext& context) {
  const std::string_view mark = DynamicFunctionMark(function);
  if (line.find(mark) == std::string::npos) return line;
  DynamicOptions o;
  o.eraser = options.eraser;
  o.removeMark = options.removeMark;
  o.dropFrame = options.dropFrame;
  o.deleteLine = options.deleteLine;
  const QDateTime now = context.now ? context.now() : QDateTime::currentDateTime();
  // FunctionRandom wraps the caller's draw function and must live as long as the reference taken
  // to it below, so it sits in an optional of the function's own scope. Without a caller's source
  // the shared generator is used.
  std::optional<FunctionRandom> fixed;
  if (context.randomBelow) fixed.emplace(context.randomBelow);
  CalcRandom& random = fixed ? static_cast<CalcRandom&>(*fixed) : SharedCalcRandom();
  std::string result;
  try {
    switch (function) {
      case DynamicFunction::Now:
        result = ExpandNowFunction(line, o, now);
        break;
      case DynamicFunction::Age:
        result = ExpandAgeFunction(line, o, now.date());
        break;
      case DynamicFunction::Birthday:
        result = ExpandBirthdayFunction(line, o, now.date());
        break;
      case DynamicFunction::String:
        result = ExpandStringFunction(line, o, random);
        break;
    }
  } catch (const DynamicFunctionError& e) {
    // The calculation code's own exception is turned into the type the header promises, so callers
    // need to catch just that one.
    throw ExpansionError(e.what());
  }
  // A mark left behind had no closing "}".
  const std::size_t left = result.find(mark);
  // Looks at the first mark still present: "abc{現在" gets a note, while a mark with a "}" anywhere
  // after it, even one belonging to something else, gets none.
  if (left != std::string::npos && result.find('}', left) == std::string::npos && result != kDeleteLineResult)
    context.problems.push_back(std::string(mark) + " without its closing }");
  return result;
}

namespace {

template <typename Text>
void ExpandCalcBracketsWith(Text& line, ExpansionContext& context) {
  std::optional<FunctionRandom> fixed;
  if (context.randomBelow) fixed.emplace(context.randomBelow);
  CalcRandom& random = fixed ? static_cast<CalcRandom&>(*fixed) : SharedCalcRandom();
  CalcBracketResult r = ExpandCalcBrackets(line, random);
  // Values of an earlier call are overwritten even when this line fails, while problems is
  // appended to and keeps the notes of earlier lines.
  context.values = std::move(r.values);
  context.lastValue = std::move(r.lastValue);
  if (r.failed) context.problems.push_back(std::move(r.problem));
}

}  // namespace

void ExpandCalcBrackets(std::string& line, ExpansionContext& context) {
  ExpandCalcBracketsWith(line, context);
}

void ExpandCalcBrackets(std::u32string& line, ExpansionContext& context) {
  ExpandCalcBracketsWith(line, context);
}

}  // namespace pm
