#pragma once
// The question map of the gutter beside a test's text: for each display line
// the question it belongs to, and the label drawn beside it.
//
// A line counts as a question line exactly when the main mode counts it (the
// rule of CountQuestionLines), so the gutter, the status line and the jumps
// name the same questions as the main mode. In a five-lines-a-question test
// (version 0) the five counted lines of a question are labelled "(n)",
// "解答", "画像", "音声" and nothing; in versions 1 to 9 every counted line is
// a question "(n)".
#include <QString>
#include <functional>
#include <vector>

namespace pm {

struct QuestionMap {
  // One entry per display line: +n on a counted line of question n, -n on
  // any other line after question n, 0 before the first question.
  std::vector<int> questionOfLine;
  // The display line of each question's number, in question order.
  std::vector<int> questionLines;
  // The label beside each display line (empty for none).
  std::vector<QString> labels;
  int questionCount = 0;
  int countedLineCount = 0;
};

// text: the control's text (CR LF line ends). displayLineOf gives the display
// line of a position (0 to text length); displayLineCount the number of
// display lines. An empty text gives an empty map.
QuestionMap BuildQuestionMap(const QString& text, int testVersion,
                             const std::function<int(int)>& displayLineOf, int displayLineCount);

}  // namespace pm
