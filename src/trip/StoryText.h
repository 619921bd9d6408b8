#pragma once
// The story text of a place with its mark-up: "\n" line breaks, one
// "<bg=BBGGRR>" background, and the nesting marks <w> bold, <u> underlined,
// <r> red, <g> green and <b> blue. A text whose marks do not nest becomes
// the nesting message of the mark concerned, shown in red.
#include <QColor>
#include <QString>
#include <optional>
#include <string>
#include <vector>

class QTextEdit;

namespace pm {

enum class StoryMark { Bold = 0, Underline, Red, Green, Blue };

struct StorySpan {
  int start = 0;  // in the plain text (UTF-16 positions)
  int length = 0;
  StoryMark mark = StoryMark::Bold;
};

struct StoryText {
  QString text;                      // without marks, "\n" for line breaks
  QColor background{238, 255, 238};  // pale green unless the text sets one
  std::vector<StorySpan> spans;      // outer spans before inner ones
  bool nestingError = false;
};

StoryText ParseStoryText(const std::string& marked);
// Fills the box (ShowCityStoryText): text, formats, background, caret at
// the start.
void ShowCityStoryText(QTextEdit* box, const std::string& marked);

}  // namespace pm
