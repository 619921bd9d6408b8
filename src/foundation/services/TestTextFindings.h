#pragma once
// Findings on the text of a test: brackets and quotes that do not close on
// their line, crossed brackets, misused function marks, the number of question
// lines, and Western years for dates written with a Japanese era.
//
// These are plain routines on the text; the test-text control shows their
// results (colours, caret), the editor and the loader their messages.
//
// Text is examined as characters (code points; every character of a test is
// one UTF-16 unit, so the positions are those of the wide text). Positions
// are 0-based character offsets into the text given.
//
// Comments: "//" to the end of its line, "{*" ... "*}" over any number of
// lines. A line end is a CR, or an LF that does not follow a CR; a line end
// inside a block comment does not count. Line numbers are 0-based counts of
// the line ends before a position (the question lines of a one-line-a-question
// test).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pm {

enum class BracketFindingKind {
  None = 0,
  AnswerBracket = 1,    // "[ ]" not closed on its line, or a stray "]"
  FunctionBracket = 2,  // "{ }" not closed on its line, or a stray "}"
  CalcBracket = 3,      // "( )" not closed on its line, or a stray ")"
  Quote = 4,            // a double quote inside a function mark not closed
  Crossed = 5           // a closing bracket of another kind than the innermost open one
};

struct BracketFinding {
  BracketFindingKind kind = BracketFindingKind::None;
  int position = -1;  // the offending character
  int line = -1;
};

// The first fault of the text: the answer pair, then the function pair, then
// the calculation pair, then quotes, then crossed brackets. True when one is
// found; its line is appended to lines. False: kind None, position -1.
bool CheckMarkupBrackets(std::u32string_view text, BracketFinding& finding, std::vector<int>& lines);

// Misused function marks and answer brackets (too deep, in the wrong place,
// with the wrong number of arguments, a second picture or sound of a line).
// testVersion is the test's format version (0 = five lines a question, where
// the marks that belong inside answer brackets may stand anywhere).
//
// Every line is judged on its own: the bracket and brace depths start again
// at each line, and a stray ")" is passed over, so that one faulty question
// never makes later questions faulty or hides their faults.
struct MisuseFindings {
  std::vector<std::pair<int, int>> ranges;  // [start, end) of each misused mark
  std::vector<int> lines;                   // the line of each range
};
MisuseFindings ScanMarkupMisuse(std::u32string_view text, int testVersion);

// Both of the above in one walk over the text: the misuse as
// ScanMarkupMisuse gives it, and in bracketFault, finding and lines what
// CheckMarkupBrackets gives.
MisuseFindings CheckMarkupAndMisuse(std::u32string_view text, int testVersion, BracketFinding& finding,
                                    std::vector<int>& lines, bool& bracketFault);

// True when CheckMarkupAndMisuse, run on each line of the text alone (the
// lines ended by line ends), would find nothing on any of them: one walk
// over the whole text. A text that holds a block comment "{*" answers false
// (the lines alone would not see it as one).
bool NoMarkupFaultOnAnyLine(std::u32string_view text, int testVersion);
// The quick first part of that walk alone: true only when it finds every
// line sound; false when it cannot tell (a fault, a block comment, brackets
// nested very deep), which only a full walk can.
bool NoMarkupFaultByQuickWalk(std::u32string_view text, int testVersion);

// The mark-up colouring of a text, found by the same walk as the misuse:
// answer brackets "[ ]", function marks "{ }" (of marks whose name is not
// known only the braces and the first and last comma; the braces of a block
// comment too) and misused marks. Each switch turns one kind off; with the
// misuse switch off no misuse rule is applied and every known mark counts as
// a function mark. An answer bracket may run over several lines.
struct MarkupColorSwitches {
  bool answers = true;
  bool functions = true;
  bool misuse = true;
};
struct MarkupColorRanges {
  std::vector<std::pair<int, int>> answers;    // [start, end)
  std::vector<std::pair<int, int>> functions;  // [start, end)
  MisuseFindings misuse;
};
MarkupColorRanges ScanMarkupColors(std::u32string_view text, int testVersion,
                                   MarkupColorSwitches switches = {});

// True when any mark is misused; the line of every misuse is appended to
// lines, and ranges (when given) receives the ranges.
bool FindMarkupMisuse(std::u32string_view text, int testVersion, std::vector<int>& lines,
                      std::vector<std::pair<int, int>>* ranges = nullptr);

// The text without its closed block comments "{*" ... "*}" (a "*}" with no
// "{*" before it stays as text, and an unclosed "{*" stays too).
std::string RemoveBlockComments(std::string_view utf8Text);

// The lines of a text as the question count sees them: closed block comments
// taken out (the text on both sides joined), then split at its line ends;
// each line is cut at its first "//" and trimmed, and counted when something
// is left. start is the first character of the line, end its line end (or
// the text length), both in the text given; a block comment belongs to the
// line in which it stands.
struct QuestionLineSpan {
  int start = 0;
  int end = 0;
  bool counted = false;
};
std::vector<QuestionLineSpan> QuestionLineSpans(std::u32string_view text);

// The number of question lines of a text: block comments removed (a "*}"
// with no "{*" before it stays as text, and an unclosed "{*" stays too), then
// every line cut at its first "//", trimmed, and counted when not empty.
int CountQuestionLines(std::string_view utf8Text);

// A date whose year is written with a Japanese era ("H12/3/4", "平成1/1/8",
// "昭和64/1/7", "元号1/5/1") as a Western date ("2000/3/4"); any other text is
// given back unchanged. Throws std::invalid_argument when the era is known
// but the rest of the year is no decimal number.
std::string ConvertEraDate(std::string_view utf8Date);

// The year text with its era turned into a Western year; false (and the text
// unchanged) when it begins with no known era. Throws std::invalid_argument
// when the rest is no decimal number.
bool EraYearToWestern(std::string& utf8Year);

}  // namespace pm
