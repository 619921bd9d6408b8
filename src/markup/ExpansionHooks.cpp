// Stand-in bodies of the expansion hooks: every hook gives the line back as it
// is. The calculation code replaces this file (see ExpansionHooks.h).
#include "markup/ExpansionHooks.h"

namespace pm {

std::string_view DynamicFunctionMark(DynamicFunction function) {
  switch (function) {
    case DynamicFunction::Now: return "{現在";
    case DynamicFunction::Age: return "{年齢";
    case DynamicFunction::Birthday: return "{誕生日";
    case DynamicFunction::String: return "{文字列";
  }
  return {};
}

std::string ExpandDynamicFunction(DynamicFunction, const std::string& line,
                                  const DynamicFunctionOptions&, ExpansionContext&) {
  return line;
}

void ExpandCalcBrackets(std::string&, ExpansionContext& context) {
  context.values.clear();
  context.lastValue.clear();
}

}  // namespace pm
