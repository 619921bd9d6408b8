#include "foundation/testtext/QuestionMap.h"

#include <algorithm>

#include "foundation/services/TestTextFindings.h"

namespace pm {

QuestionMap BuildQuestionMap(const QString& text, int testVersion,
                             const std::function<int(int)>& displayLineOf, int displayLineCount) {
  QuestionMap map;
  if (text.isEmpty()) return map;
  map.labels.assign(static_cast<std::size_t>(std::max(displayLineCount, 0)), QString());
  const int cycle = testVersion == 0 ? 5 : 1;
  static const QString kRoles[] = {QString(), QStringLiteral("解答"), QStringLiteral("画像"),
                                   QStringLiteral("音声"), QString()};
  const std::u32string wide = text.toStdU32String();
  int next = 0;  // the first display line not yet given an entry
  for (const QuestionLineSpan& span : QuestionLineSpans(wide)) {
    // A lone LF ends a question line but not a display line: such a line
    // shares the display line where the one before it ended.
    const int last = displayLineOf(span.end);
    const int first = last < next ? next - 1 : next;
    if (span.counted) {
      const int role = map.countedLineCount % cycle;
      if (role == 0) {
        ++map.questionCount;
        map.questionLines.push_back(first);
      }
      if (first < static_cast<int>(map.labels.size()))
        map.labels[first] = role == 0 ? QStringLiteral("(%1)").arg(map.questionCount) : kRoles[role];
      ++map.countedLineCount;
    }
    const int entry = span.counted || map.questionCount == 0 ? map.questionCount : -map.questionCount;
    for (int line = next; line <= last; ++line) map.questionOfLine.push_back(entry);
    next = last + 1;
  }
  return map;
}

}  // namespace pm
