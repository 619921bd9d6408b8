#include "foundation/testtext/QuestionMap.h"

#include <algorithm>
#include <limits>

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

namespace pm {
namespace {

// Every character of a test is one UTF-16 unit.
std::u32string Widen(QStringView text) {
  std::u32string wide(static_cast<std::size_t>(text.size()), U'\0');
  for (qsizetype i = 0; i < text.size(); ++i) wide[static_cast<std::size_t>(i)] = text[i].unicode();
  return wide;
}

// The block comments of text[from, to) paired as the question scan pairs
// them, the scan starting at from: the first "{*" there that no "*}" of the
// rest of the text closes (-1 when every one is closed), and in closedTo
// the end of the last "*}" that closes one (it may lie after to).
int FirstUnclosed(QStringView text, int from, int to, int* closedTo) {
  *closedTo = from;
  for (int at = from; at < to;) {
    const qsizetype open = text.mid(at, to - at).indexOf(u"{*");
    if (open < 0) break;
    const int opened = at + static_cast<int>(open);
    const qsizetype close = text.indexOf(u"*}", opened + 2);
    if (close < 0) return opened;
    at = static_cast<int>(close) + 2;
    *closedTo = at;
  }
  return -1;
}

// The end of the line that holds position pos (after its line end), or the
// text's length.
int AfterLineEnd(QStringView text, int pos) {
  if (pos >= text.size()) return static_cast<int>(text.size());
  const qsizetype lf = text.indexOf(QLatin1Char('\n'), pos);
  return lf < 0 ? static_cast<int>(text.size()) : static_cast<int>(lf) + 1;
}

}  // namespace

void QuestionLines::Rebuild(QStringView text) {
  lines_.clear();
  int ordinal = 0;
  for (const QuestionLineSpan& span : QuestionLineSpans(Widen(text))) {
    lines_.push_back(Line{span.start, span.end, ordinal, span.counted});
    ordinal += span.counted;
  }
  int closedTo = 0;
  unclosed_ = FirstUnclosed(text, 0, static_cast<int>(text.size()), &closedTo);
  scanned_ = static_cast<long long>(lines_.size());
}

std::size_t QuestionLines::LineAt(int pos) const {
  const auto it =
      std::lower_bound(lines_.begin(), lines_.end(), pos, [](const Line& l, int p) { return l.end < p; });
  return std::min(static_cast<std::size_t>(it - lines_.begin()), lines_.size() - 1);
}

std::size_t QuestionLines::CountedLine(int n) const {
  const auto it = std::upper_bound(lines_.begin(), lines_.end(), n,
                                   [](int v, const Line& l) { return v < l.ordinal + (l.counted ? 1 : 0); });
  if (it == lines_.end() || !it->counted || it->ordinal != n) return static_cast<std::size_t>(-1);
  return static_cast<std::size_t>(it - lines_.begin());
}

void QuestionLines::Update(QStringView text, int from, int to, int delta) {
  if (lines_.empty()) return Rebuild(text);
  scanned_ = 0;
  const int length = static_cast<int>(text.size());
  from = std::clamp(from, 0, length);
  to = std::clamp(to, from, length);
  // The text before from is as it was: the lines there stand, up to the one
  // that holds from (a removed line end joins that line to the next).
  std::size_t first = LineAt(from);
  // A "{*" before it that nothing closed is closed by a "*}" the change
  // brought: the lines from that "{*" change.
  if (unclosed_ >= 0 && unclosed_ < lines_[first].start) {
    const int a = std::max(from - 1, 0);
    if (text.mid(a, std::min(to + 1, length) - a).contains(u"*}")) first = LineAt(unclosed_);
  }
  const int start = lines_[first].start;
  // Lines are scanned from there to a few line ends after the change (and
  // on past every "*}" that closes a comment opened in them), until a line
  // starts where an old line started with the same text after it.
  std::vector<QuestionLineSpan> spans;
  std::size_t taken = 0;   // the new lines taken from spans
  std::size_t oldEnd = 0;  // the old lines they replace: [first, oldEnd)
  int windowOpen = -1;
  for (int extraLines = 2;; extraLines *= 2) {
    int end = to;
    for (int i = 0; i < extraLines && end < length; ++i) end = AfterLineEnd(text, end);
    int closedTo = 0;
    windowOpen = FirstUnclosed(text, start, end, &closedTo);
    while (closedTo > end) {
      end = AfterLineEnd(text, closedTo);
      windowOpen = FirstUnclosed(text, start, end, &closedTo);
    }
    spans = QuestionLineSpans(Widen(text.mid(start, end - start)));
    scanned_ += static_cast<long long>(spans.size());
    if (end >= length) {
      taken = spans.size();
      oldEnd = lines_.size();
      break;
    }
    bool settled = false;
    for (std::size_t k = 0; k < spans.size() && !settled; ++k) {
      const int s = start + spans[k].start;
      if (s < to) continue;
      const auto it = std::lower_bound(lines_.begin() + static_cast<std::ptrdiff_t>(first), lines_.end(),
                                       s - delta, [](const Line& l, int p) { return l.start < p; });
      if (it != lines_.end() && it->start == s - delta) {
        settled = true;
        taken = k;
        oldEnd = static_cast<std::size_t>(it - lines_.begin());
      }
    }
    if (settled) break;
  }
  const int base = first == 0 ? 0 : lines_[first - 1].ordinal + lines_[first - 1].counted;
  const int oldCounted = (oldEnd < lines_.size() ? lines_[oldEnd].ordinal : countedLineCount()) - base;
  std::vector<Line> fresh;
  fresh.reserve(taken);
  int ordinal = base;
  for (std::size_t k = 0; k < taken; ++k) {
    fresh.push_back(Line{start + spans[k].start, start + spans[k].end, ordinal, spans[k].counted});
    ordinal += spans[k].counted;
  }
  const int countedShift = ordinal - base - oldCounted;
  // Where the old lines after the change start (old positions), for the
  // unclosed "{*" below.
  const int oldRestStart = oldEnd < lines_.size() ? lines_[oldEnd].start : std::numeric_limits<int>::max();
  if (delta != 0 || countedShift != 0) {
    for (std::size_t i = oldEnd; i < lines_.size(); ++i) {
      lines_[i].start += delta;
      lines_[i].end += delta;
      lines_[i].ordinal += countedShift;
    }
  }
  const auto at = lines_.begin() + static_cast<std::ptrdiff_t>(first);
  if (oldEnd - first == fresh.size()) {
    std::copy(fresh.begin(), fresh.end(), at);
  } else {
    lines_.erase(at, lines_.begin() + static_cast<std::ptrdiff_t>(oldEnd));
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(first), fresh.begin(), fresh.end());
  }
  // The first "{*" nothing closes: one before the scanned lines stays; one
  // in them is found by the scan; one after them moves with the text. When
  // the old one was among the scanned lines and they hold none now, the
  // first "{*" after them is one (no "*}" followed the old one).
  if (unclosed_ >= 0 && unclosed_ < start) return;
  if (windowOpen >= 0 && (taken == spans.size() || windowOpen < start + spans[taken].start)) {
    unclosed_ = windowOpen;
  } else if (unclosed_ >= oldRestStart) {
    unclosed_ += delta;
  } else if (unclosed_ >= 0) {
    const int rest = oldRestStart == std::numeric_limits<int>::max() ? length : oldRestStart + delta;
    const qsizetype open = text.indexOf(u"{*", rest);
    unclosed_ = open < 0 ? -1 : static_cast<int>(open);
  }
}

}  // namespace pm
