/*
 * Turns test text into display-ready lines in a fixed order: property line, comments, dynamic
 * functions, choice of lines, conversion. Start index and count apply to the lines left after the
 * first three steps, not to lines of the file. Only the chosen lines are converted, and the
 * display state passed in by the caller is changed on the way.
 */
#include "testrun/worksheet/ConvertedText.h"

#include "foundation/random/SimpleRandom.h"
#include "foundation/text/Fields.h"
#include "markup/ExpansionHooks.h"
#include "markup/QuestionConverter.h"
#include "markup/ResolvePath.h"
#include "markup/TestFile.h"
#include "markup/TestLoader.h"

namespace pm {
namespace {

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) text += "\r\n";
    text += lines[i];
  }
  return text;
}

void ExpandFunctions(std::vector<std::string>& lines, ExpansionContext& context) {
  const DynamicFunction order[] = {DynamicFunction::Now, DynamicFunction::Age, DynamicFunction::Birthday,
                                   DynamicFunction::String};
  // Joined once, before any expansion: a function whose mark is not in the text at this point is
  // skipped, even if an earlier expansion writes one.
  const std::string whole = JoinLines(lines);
  for (DynamicFunction function : order) {
    if (whole.find(DynamicFunctionMark(function)) == std::string::npos) continue;
    // Runs backwards so that erasing a line does not shift those still to be visited.
    for (std::size_t k = lines.size(); k-- > 0;) {
      try {
        std::string result = ExpandDynamicFunction(function, lines[k], DynamicFunctionOptions{}, context);
        if (function == DynamicFunction::Birthday && result == kDeleteLineResult) {
          lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(k));
          continue;
        }
        lines[k] = std::move(result);
      } catch (const std::exception&) {
        // A line whose expansion fails stays as it was.
      }
    }
  }
}

}  // namespace

std::vector<std::string> RemoveComments(const std::vector<std::string>& body) {
  // Range comments: the search for the closing mark starts behind the
  // opening one, so a "*}" before the first "{*" is plain text.
  std::string text = JoinLines(body);
  // An opening mark that is never closed stays as text. Searching from open + 2 keeps "{*}" from
  // closing itself with its own star.
  for (;;) {
    const std::size_t open = text.find("{*");
    if (open == std::string::npos) break;
    const std::size_t close = text.find("*}", open + 2);
    if (close == std::string::npos) break;
    text.erase(open, close + 2 - open);
  }
  // Split anew because a comment across lines takes the breaks with it: "ab{*" and "*}cd" become
  // the one line "abcd".
  std::vector<std::string> lines = SplitTextLines(text);
  for (std::size_t k = lines.size(); k-- > 0;) {
    std::string& line = lines[k];
    if (const std::size_t cut = line.find("//"); cut != std::string::npos) {
      line.erase(cut);
      while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
      line += "\r\n";
    }
    if (TrimBlanks(line).empty()) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(k));
  }
  return lines;
}

int ConvertText(const std::string& text, std::vector<std::string>& lines, int first, int wanted,
                ConvertedTextContext& context) {
  lines.clear();
  std::vector<std::string> body = SplitTextLines(text);
  LoadedTest scratch;
  LoadedTest& test = context.test ? *context.test : scratch;
  if (!body.empty()) {
    // Applied before comments are removed and functions expanded, because calcOff is read from the
    // test below.
    ApplyTestProperties(test, context.settings, PropertyTextOf(body.front()), false);
    body.erase(body.begin());
  }
  body = RemoveComments(body);

  // A fresh context takes over only the clock and the draws; the caller's own is not changed.
  ExpansionContext expansion;
  if (context.expansion) {
    expansion.now = context.expansion->now;
    expansion.randomBelow = context.expansion->randomBelow;
  }
  expansion.calcOff = test.calcOff;
  ExpandFunctions(body, expansion);

  const int available = static_cast<int>(body.size());
  if (available == 0 || wanted < 1) return 0;
  // Capped at the lines there are, so wrapping never delivers one twice. With 5 lines, start 3 and
  // 4 wanted, the indexes are 3, 4, 0, 1.
  const int count = std::min(available, wanted);
  int start = first;
  if (first == -1) start = context.random ? context.random(available) : Random(available);
  if (start < 0 || start >= available) return 0;
  for (int i = 0; i < count; ++i) lines.push_back(body[static_cast<std::size_t>((start + i) % available)]);

  // Set after the property line so that these values win over the ones it may bring.
  test.displayFormat = 1;
  test.questionFontSize = context.textFontSize;

  LoadFuriganaLines(test);
  {
    // The block ends the table and the conversion that uses it before the furigana lines are
    // cleared.
    const FuriganaTable furigana(test.furiganaLines);
    ConversionContext conversion;
    SetLoadConversion(conversion, test, context.settings, furigana);
    conversion.expansion = &expansion;
    for (std::string& line : lines) line = ConvertQuestionLine(line, CalcMode::Load, conversion);
  }
  test.furiganaLines.clear();
  return count;
}

int LoadConvertedText(const std::string& path, std::vector<std::string>& lines, int first, int wanted,
                      ConvertedTextContext& context) {
  lines.clear();
  const TestFileRead read = LoadTestFile(path);
  // A failed read also returns 0, like a text without lines, and leaves the display state as it
  // was.
  if (!read.ok) return 0;
  return ConvertText(read.text, lines, first, wanted, context);
}

}  // namespace pm
