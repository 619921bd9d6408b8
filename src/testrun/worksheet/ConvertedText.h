#pragma once
// Text in test form read as converted question lines, for printing and for
// the talk balloons of the world trip. The file's property line is applied to
// the display state (display fields only), comments are removed, the dynamic
// functions expanded, and a run of lines from a start index (wrapping from
// the last line to the first) converted to the internal form.
#include <functional>
#include <string>
#include <vector>

#include "markup/LoadedTest.h"
#include "markup/TestLoader.h"

namespace pm {

struct ExpansionContext;

struct ConvertedTextContext {
  // The display state that the property line and the conversion change.
  LoadedTest* test = nullptr;
  TestLoadSettings settings;
  // "文章フォントサイズ" (section "問題表示").
  int textFontSize = 12;
  // Clock and draws of the dynamic functions; none: the system clock and the
  // program's generator.
  const ExpansionContext* expansion = nullptr;
  // The draw of a random start line; none: the program's simple generator.
  std::function<int(int n)> random;
};

// Fills `lines` with up to `wanted` converted lines from index `first`
// (0-based; -1 a random line) and returns how many it delivered. A start
// past the last line, a file without lines or a wanted count below 1
// delivers none and draws nothing.
int LoadConvertedText(const std::string& path, std::vector<std::string>& lines, int first, int wanted,
                      ConvertedTextContext& context);

// The same on a text already in memory (property line first).
int ConvertText(const std::string& text, std::vector<std::string>& lines, int first, int wanted,
                ConvertedTextContext& context);

// The body steps on their own: range comments across lines and "//"
// comments (the rest of such a line keeps a CR LF at its end); empty lines
// go.
std::vector<std::string> RemoveComments(const std::vector<std::string>& body);

}  // namespace pm
