/*
 * Moves a text edit's cursor to a numbered block, clamped to the text, and can extend the
 * selection before scrolling.
 */
#include "rewards/RichEditJump.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

namespace pm {

bool JumpToQuestion(QTextEdit& edit, int line, int mode) {
  QTextDocument* doc = edit.document();
  const int last = std::max(0, doc->blockCount() - 1);
  const QTextBlock block = doc->findBlockByNumber(std::clamp(line, 0, last));
  QTextCursor cursor(doc);
  cursor.setPosition(block.position());
  if (mode >= 1) {
    // The block length counts the separator, hence the minus 1; characterCount() - 1 is the last
    // position a cursor can take.
    const int end = std::min(block.position() + block.length() - 1 + mode, doc->characterCount() - 1);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
  }
  edit.setTextCursor(cursor);
  edit.ensureCursorVisible();
  return true;
}

}  // namespace pm
