/*
 * Turns plain values into the texts and numbers the editor shows or acts on, without touching a
 * window. The functions keep no state, so results depend on the arguments alone, apart from the
 * path and file-name work that goes through Qt's file classes. Captions and status lines are put
 * together from smaller helpers, the tab rules work on bare indexes where 0 is the test page, and
 * the bounds check decides whether a text may be opened at all.
 */
#include "editor/EditorText.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace pm {

const char* const kPageKeyboardHint =
    "　　【ｷｰﾎﾞｰﾄﾞ】●ボタン選択<Tab>　●本文入力<Esc>　●コメント(行)//，(範囲){* *}　●計算 ^ @ & / * # #D #M #I（整数部） #J（小数部） #K（小数余り） + -　●解答<Alt>＋<A>";

namespace {

// Spells out the keys whose hint text is fixed here; Return and the keypad's Enter share one name.
// Any other key takes Qt's portable text, which does not change with the user's language.
QString KeyName(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return QStringLiteral("Enter");
    case Qt::Key_Delete:
      return QStringLiteral("Del");
    case Qt::Key_Insert:
      return QStringLiteral("Ins");
    case Qt::Key_Escape:
      return QStringLiteral("Esc");
    case Qt::Key_Backspace:
      return QStringLiteral("BkSp");
    case Qt::Key_PageUp:
      return QStringLiteral("PgUp");
    case Qt::Key_PageDown:
      return QStringLiteral("PgDn");
    case Qt::Key_Left:
      return QStringLiteral("Left");
    case Qt::Key_Right:
      return QStringLiteral("Right");
    case Qt::Key_Up:
      return QStringLiteral("Up");
    case Qt::Key_Down:
      return QStringLiteral("Down");
    case Qt::Key_Space:
      return QStringLiteral("Space");
    default:
      return QKeySequence(key).toString(QKeySequence::PortableText);
  }
}

}  // namespace

QString ShortCutText(const QKeySequence& shortcut) {
  if (shortcut.isEmpty()) return {};
  // Only the first key combination of a sequence counts; the isEmpty test above makes sure there
  // is one.
  const QKeyCombination c = shortcut[0];
  const Qt::KeyboardModifiers m = c.keyboardModifiers();
  QString text;
  if (m & Qt::ShiftModifier) text += QStringLiteral("Shift+");
  if (m & Qt::ControlModifier) text += QStringLiteral("Ctrl+");
  if (m & Qt::AltModifier) text += QStringLiteral("Alt+");
  return text + KeyName(c.key());
}

QString ShortCutKeyText(const QKeySequence& shortcut) {
  const QString text = ShortCutText(shortcut);
  if (text.isEmpty()) return {};
  // At most three parts: a "+" beyond the second stays inside the last part.
  QStringList parts;
  int from = 0;
  // "Shift+Ctrl+Alt+S" is cut at its first two plus signs and becomes "<Shift>+<Ctrl>+<Alt+S>".
  while (parts.size() < 2) {
    const int plus = text.indexOf(QLatin1Char('+'), from);
    if (plus < 0) break;
    parts << text.mid(from, plus - from);
    from = plus + 1;
  }
  parts << text.mid(from);
  for (QString& p : parts) p = QLatin1Char('<') + p + QLatin1Char('>');
  return parts.join(QLatin1Char('+'));
}

QString RemoveAmpersands(const QString& text) {
  QString out = text;
  out.remove(QLatin1Char('&'));
  return out;
}

std::string RestoreExtensionDot(const std::string& name, const std::string& pictureExtensions,
                                const std::string& soundExtensions) {
  const QString q = QString::fromStdString(name);
  const QString fileName = QFileInfo(q).fileName();
  // Only the last path component is checked, so a dot in a folder name does not matter. With at
  // least four characters something is left before the new dot: "ajpg" becomes "a.jpg", while
  // "jpg" stays.
  if (fileName.contains(QLatin1Char('.')) || fileName.size() < 4) return name;
  // The matched extension is written back in this lower-case form, so "picJPG" becomes "pic.jpg".
  const QString tail = q.right(3).toLower();
  const QStringList extensions =
      (QString::fromStdString(pictureExtensions) + QLatin1Char(',') + QString::fromStdString(soundExtensions))
          .split(QLatin1Char(','), Qt::SkipEmptyParts);
  for (const QString& e : extensions)
    if (e.trimmed().toLower() == tail) return (q.left(q.size() - 3) + QLatin1Char('.') + tail).toStdString();
  return name;
}

std::string NameForFileType(const std::string& name, int type, const char* first, const char* second) {
  if ((type != 1 && type != 2) || name.empty()) return name;
  const QString n = QString::fromStdString(name);
  const QFileInfo info(n);
  // Only the last suffix is replaced: "a.b.png" loses four characters and with ".bmp" becomes
  // "a.b.bmp".
  const QString base = info.suffix().isEmpty() ? n : n.left(n.size() - info.suffix().size() - 1);
  return (base + QString::fromUtf8(type == 1 ? first : second)).toStdString();
}

std::string ConvertProgramRelativePath(const std::string& programFolder, const std::string& path,
                                       bool toRelative) {
  const QString p = QString::fromStdString(path);
  if (toRelative) {
    if (p.isEmpty()) return path;
    return QDir(QString::fromStdString(programFolder)).relativeFilePath(p).toStdString();
  }
  // An empty path must stay empty; joined, it would turn into the program folder itself.
  if (p.isEmpty() || QDir::isAbsolutePath(p)) return path;
  QString relative = p;
  // Backslashes are changed first so that cleanPath can fold the parts: "/app/bin" with
  // "..\tests\a.txt" gives "/app/tests/a.txt".
  relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QDir::cleanPath(QString::fromStdString(programFolder) + QLatin1Char('/') + relative).toStdString();
}

QString RefPageCaption(int n) { return QStringLiteral(" ちょい置き-%1 ").arg(n); }

QString TabCaption(const QString& caption, bool changed) {
  if (!changed) return caption;
  QString out = caption;
  while (!out.isEmpty() && out.back().isSpace()) out.chop(1);
  // The blanks at the end are gone by now but the leading one is kept, so " ちょい置き-2 " becomes "
  // ちょい置き-2*".
  return out + QLatin1Char('*');
}

QString EditorCaption(bool teacher, int refPage, const QString& relativePath) {
  const QString mode = teacher ? QStringLiteral("先生用") : QStringLiteral("生徒用");
  const QString page = refPage > 0
                           ? QStringLiteral("（") + RefPageCaption(refPage).trimmed() + QStringLiteral("） ")
                           : QString();
  if (!relativePath.isEmpty()) return mode + QStringLiteral("編集モード ～ ") + page + relativePath;
  QString caption = mode + QStringLiteral("編集モード");
  if (refPage > 0) caption += QStringLiteral(" ～ ") + page;
  return caption;
}

QString StatusPrefix(const StatusFacts& f) {
  // Read-only is tested first and hides the changed state.
  if (f.readOnly) return QStringLiteral("編集不可：");
  if (f.changed)
    return f.testPage ? QStringLiteral("変更あり") + f.undoIndex + QStringLiteral("：")
                      : QStringLiteral("変更あり");
  return QStringLiteral("変更なし：");
}

QString StatusText(const StatusFacts& f) {
  const QString prefix = StatusPrefix(f);
  if (!f.counted) return QStringLiteral("%1　%2行 %3列　空行").arg(prefix).arg(f.line).arg(f.column);
  QString text =
      QStringLiteral("%1　%2行 %3列　問題（%4）").arg(prefix).arg(f.line).arg(f.column).arg(f.question);
  if (f.version == 0) {
    static const char* const kRoles[] = {":問題", ":解答", ":画像", ":音声", ":予備"};
    // A role outside 0 to 4 is read as 4, which keeps the index inside the table.
    text += QString::fromUtf8(kRoles[f.role < 0 || f.role > 4 ? 4 : f.role]);
  }
  return text;
}

int NewPageIndex(int activeIndex) { return activeIndex + 1; }

int MoveLeftIndex(int activeIndex, int tabCount) {
  // Tab 1 may not move left, since it would take the test page's place at index 0. Tab 2 moves to
  // 1.
  if (activeIndex < 2 || activeIndex >= tabCount) return -1;
  return activeIndex - 1;
}

int MoveRightIndex(int activeIndex, int tabCount) {
  if (activeIndex < 1 || activeIndex >= tabCount - 1) return -1;
  return activeIndex + 1;
}

int ActiveIndexAfterClose(int closedIndex, int tabCountAfter) {
  // With three tabs left, closing index 1 selects 1; closing index 3 finds no successor, falls to
  // 0 and is then turned into 2, the last tab.
  int next = closedIndex < tabCountAfter ? closedIndex : 0;
  if (next == 0 && tabCountAfter > 1) next = tabCountAfter - 1;
  return next;
}

int NeighbourPageIndex(int activeIndex, int tabCount, bool forward) {
  if (tabCount <= 0) return 0;
  // Adding tabCount keeps the remainder from going negative: back from tab 0 of 5 is (-1 + 5) % 5
  // = 4.
  return ((forward ? activeIndex + 1 : activeIndex - 1) + tabCount) % tabCount;
}

bool CanDockAt(int pointerY, int firstTabBottom) { return pointerY >= 0 && pointerY <= firstTabBottom; }

EditorTextFault CheckEditorTextBounds(std::string_view utf8) {
  std::size_t characters = 0, line = 0, lineEnds = 0;
  char before = 0;
  for (const char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    // A character is counted at its lead byte, so the three bytes of "あ" count as one. Line breaks
    // count as characters too, but not towards the length of a line.
    if ((b & 0xC0) == 0x80) continue;  // a UTF-8 continuation byte
    if (b == 0) return EditorTextFault::NulCharacter;
    ++characters;
    if (b == '\r' || b == '\n') {
      // CR LF is one line end; a lone CR or LF counts as one too.
      if (!(b == '\n' && before == '\r')) ++lineEnds;
      line = 0;
    } else if (++line > kEditorLongestLine) {
      return EditorTextFault::LineTooLong;
    }
    before = c;
  }
  // The totals are judged after the walk, so a NUL or an overlong line found on the way is
  // reported in preference to the size. The limits themselves are still allowed: 40000 line ends
  // pass, 40001 do not.
  return characters > kEditorLargestText || lineEnds > kEditorMostLines ? EditorTextFault::TooLarge
                                                                        : EditorTextFault::None;
}

std::string EditorTextFaultMessage(const std::string& fileName, EditorTextFault fault) {
  switch (fault) {
    case EditorTextFault::TooLarge:
      return fileName +
             "\r\nテストが大きすぎるので，編集モードで開くことができません。\r\n\r\n※編集モードで開けるのは，120万文字，4万行までのテストです。";
    case EditorTextFault::LineTooLong:
      return fileName +
             "\r\n1行が長すぎるので，編集モードで開くことができません。\r\n\r\n※編集モードで開けるのは，1行が30万文字までのテストです。";
    case EditorTextFault::NulCharacter:
      return fileName + "\r\n文字ではないデータ（NUL文字）があるので，編集モードで開くことができません。";
    case EditorTextFault::None:
      break;
  }
  return {};
}

}  // namespace pm
