/*
 * Turns marked-up story text into plain text with a list of format spans, and shows the result in
 * a text box. Parsing works on a copy from which the line breaks and the background have been
 * resolved first, then walks it once with a stack of open marks. The display step relies on the
 * order and the positions of the spans that the parser leaves.
 */
#include "trip/StoryText.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace pm {

namespace {

// In the order of StoryMark, since an index here is cast to the enum and back.
const char* const kMarkNames[5] = {"w", "u", "r", "g", "b"};

// The mark at `i` of `s`: its kind and whether it closes; the length of the
// mark, 0 when there is none.
int MarkAt(const QString& s, int i, StoryMark& mark, bool& closing) {
  if (s[i] != u'<') return 0;
  closing = i + 1 < s.size() && s[i + 1] == u'/';
  const int at = i + (closing ? 2 : 1);
  // Needs one letter and then the bracket, so "<r>" has length 3 and "</r>" 4; "<bg=" is no mark
  // and stays text.
  if (at + 1 >= s.size() || s[at + 1] != u'>') return 0;
  for (int k = 0; k < 5; ++k)
    if (s[at] == QLatin1Char(kMarkNames[k][0])) {
      mark = static_cast<StoryMark>(k);
      return at + 2 - i;
    }
  return 0;
}

StoryText NestingMessage(StoryMark mark) {
  const QString name = QLatin1String(kMarkNames[static_cast<int>(mark)]);
  StoryText t;
  t.text = QStringLiteral("<%1>..</%1> でネストエラーです。").arg(name);
  // The message replaces the whole story, so one red span covers it.
  t.spans.push_back({0, static_cast<int>(t.text.size()), StoryMark::Red});
  t.nestingError = true;
  return t;
}

}  // namespace

StoryText ParseStoryText(const std::string& marked) {
  QString s = QString::fromStdString(marked);
  s.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
  StoryText out;
  // Only the first background mark counts; one that is not hexadecimal
  // stays in the text.
  const int bg = s.indexOf(QStringLiteral("<bg="));
  if (bg >= 0) {
    bool ok = false;
    const uint v = s.mid(bg + 4, 6).toUInt(&ok, 16);
    if (ok && s.mid(bg + 4, 6).size() == 6) {
      // The lowest byte is red: FF0000 has v >> 16 = 255 and gives pure blue.
      out.background = QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
      s.remove(bg, 11);
    }
  }
  struct Open {
    StoryMark mark;
    int start;
    std::size_t slot;
  };
  std::vector<Open> stack;
  for (int i = 0; i < s.size();) {
    StoryMark mark{};
    bool closing = false;
    const int len = MarkAt(s, i, mark, closing);
    if (len == 0) {
      out.text += s[i];
      ++i;
      continue;
    }
    i += len;
    if (!closing) {
      // The slot keeps the outer span ahead of the inner ones.
      out.spans.push_back({static_cast<int>(out.text.size()), 0, mark});
      // An index, not a pointer, because push_back may move the spans.
      stack.push_back({mark, static_cast<int>(out.text.size()), out.spans.size() - 1});
      continue;
    }
    // A closing mark must close the mark opened last; one with nothing
    // open reports its own kind.
    if (stack.empty()) return NestingMessage(mark);
    if (stack.back().mark != mark) return NestingMessage(stack.back().mark);
    // The length is known only now; until then the span holds 0.
    out.spans[stack.back().slot].length = static_cast<int>(out.text.size()) - stack.back().start;
    stack.pop_back();
  }
  if (!stack.empty()) return NestingMessage(stack.back().mark);
  return out;
}

void ShowCityStoryText(QTextEdit* box, const std::string& marked) {
  const StoryText story = ParseStoryText(marked);
  box->setUpdatesEnabled(false);
  QPalette pal = box->palette();
  pal.setColor(QPalette::Base, story.nestingError ? QColor(238, 255, 238) : story.background);
  box->setPalette(pal);
  box->setPlainText(story.text);
  QTextCursor cursor(box->document());
  for (const StorySpan& span : story.spans) {
    // A mark closed at once, as in "<r></r>", has nothing to format.
    if (span.length <= 0) continue;
    cursor.setPosition(span.start);
    cursor.setPosition(span.start + span.length, QTextCursor::KeepAnchor);
    QTextCharFormat f;
    switch (span.mark) {
      case StoryMark::Bold:
        f.setFontWeight(QFont::Bold);
        break;
      case StoryMark::Underline:
        f.setFontUnderline(true);
        break;
      case StoryMark::Red:
        f.setForeground(QColor(215, 0, 0));
        break;
      case StoryMark::Green:
        f.setForeground(QColor(0, 175, 0));
        break;
      case StoryMark::Blue:
        f.setForeground(QColor(74, 106, 255));
        break;
    }
    // Merging sets only the properties in f, so bold inside red keeps both, while blue inside red
    // wins because inner spans come later.
    cursor.mergeCharFormat(f);
  }
  QTextCursor start(box->document());
  start.setPosition(0);
  box->setTextCursor(start);
  box->ensureCursorVisible();
  box->setUpdatesEnabled(true);
}

}  // namespace pm
