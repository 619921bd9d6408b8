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
#include <QStringView>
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

// The question lines of a text (QuestionLineSpans: CR LF line ends, a lone
// LF ending a line too, closed block comments joining their lines) kept up
// to date through the text's changes: a change scans again only the lines
// it touched and the lines it may have changed through a block comment
// that opens or closes, until the lines agree again with those before it;
// the lines after it are shifted. The result is always that of a scan of
// the whole text.
class QuestionLines {
 public:
  struct Line {
    int start = 0;    // first character (text position)
    int end = 0;      // its line end, or the text length
    int ordinal = 0;  // counted lines before it
    bool counted = false;
    bool operator==(const Line&) const = default;
  };
  // Scans the whole text.
  void Rebuild(QStringView text);
  // After the text changed from the state of the last scan: the changed
  // characters lie in [from, to) of text as it is now, and the text's length
  // changed by delta.
  void Update(QStringView text, int from, int to, int delta);
  const std::vector<Line>& lines() const { return lines_; }
  int countedLineCount() const { return lines_.empty() ? 0 : lines_.back().ordinal + lines_.back().counted; }
  // The lines the last Rebuild or Update scanned (for checks of its work).
  long long scannedLines() const { return scanned_; }
  // The line holding a text position (a line end belongs to its line).
  std::size_t LineAt(int pos) const;
  // The counted line whose ordinal is n (from 0); npos when none.
  std::size_t CountedLine(int n) const;

 private:
  std::vector<Line> lines_;
  int unclosed_ = -1;  // the first "{*" that no "*}" closes, -1 when none
  long long scanned_ = 0;
};

}  // namespace pm
